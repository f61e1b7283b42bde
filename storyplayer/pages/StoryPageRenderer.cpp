/*
 * Builds one page as scene objects in drawing order: background, elements, shared buttons, then
 * the game. RenderPage appends to the renderer's lists and is meant to run once per renderer.
 * Milestone rules are applied while building, so a milestone reached later does not change a page
 * already shown. The navigation layer and the game's root are not children of the page object,
 * which is why they are tracked by references and destroyed separately.
 */
#include "storyplayer/pages/StoryPageRenderer.h"

#include "engine/anim/Tween.h"
#include "engine/core/EngineState.h"
#include "engine/device/screen/Screen.h"
#include "engine/ui/RectTransform.h"
#include "framework/Toolkit/extensions/LayoutRectExtension.h"
#include "storyplayer/elements/StoryElementLayoutRenderers.h"
#include "storyplayer/elements/StoryElementRenderer.h"
#include "storyplayer/elements/StoryImageResourceRenderer.h"
#include "storyplayer/games/IGameExtraInfoEvents.h"
#include "storyplayer/games/StoryGameHost.h"
#include "storyplayer/navigation/StoryNavigationStore.h"
#include "storyplayer/pages/StorySharedElements.h"
#include "storyplayer/player/StoryPlayContext.h"
#include "storyplayer/util/StoryPlayerLogger.h"

namespace vta {
namespace {

struct CurrentPageSlot {
  engine::Ref<StoryPageRenderer> current;
};

engine::Ref<StoryPageRenderer>& CurrentSlot() { return engine::EngineState<CurrentPageSlot>().current; }

}  // namespace

StoryPageRenderer::StoryPageRenderer() = default;
StoryPageRenderer::~StoryPageRenderer() = default;

StoryPageRenderer* StoryPageRenderer::CurrentPageRenderer() { return CurrentSlot().Get(); }

void StoryPageRenderer::OnEnable() { CurrentSlot() = engine::Ref<StoryPageRenderer>(this); }

void StoryPageRenderer::OnDisable() {
  // When the next page is enabled before this one is disabled, the slot already names the next
  // page and must be left alone.
  if (CurrentSlot().Get() == this) CurrentSlot() = {};
}

bool StoryPageRenderer::IsElementShown(const StoryElement& element) const {
  const auto reached = [&] {
    return StoryNavigationStore::Instance()->CurrentProgress.ReachedMilestone(element.MilestonePageToReach.PageIndex);
  };
  // This rule wins when an element has both flags set. The progress is looked up only for elements
  // that have a rule.
  if (element.ShowOnlyIfMilestoneReached) return reached();
  if (element.HideIfMilestoneReached) return !reached();
  return true;
}

StoryElementRenderer* StoryPageRenderer::RenderElement(const StoryElement& element, const StoryPage& page, bool hidden,
                                                      engine::Transform& parent) {
  // Elements and shared buttons share one counter: after three elements the first button is
  // "Element 3".
  engine::SceneObject* object = engine::SceneObject::Create("Element " + std::to_string(m_numbered++), &parent);
  StoryLayoutRect(*object);
  auto* renderer = object->AddComponent<StoryElementRenderer>();
  renderer->RenderElement(element, page);
  // Hidden means scaled to zero, not inactive, so ShowAllNavigationElements can grow the button in
  // later. It is set before the delegate is told, so the delegate sees the final start state.
  if (hidden) object->GetTransform().SetLocalScale(engine::Vector3::Zero());
  if (const auto& delegate = StoryPlayContext::Current().PageRendererDelegate)
    delegate->DidAddElementRendererToPage(*renderer, page);
  return renderer;
}

void StoryPageRenderer::RenderPage(const StoryPage& page, const StorySharedElements& sharedElements) {
  // Only the address is kept, so the story holding the page must outlive this renderer.
  Page = &page;
  const StoryPlayContext& context = StoryPlayContext::Current();

  // Background, centred, a little larger than the page on wide screens.
  engine::SceneObject* background = engine::SceneObject::Create("Background", &GetTransform());
  engine::RectTransform& backgroundRect = StoryLayoutRect(*background);
  auto* backgroundImage = background->AddComponent<StoryImageResourceRenderer>();
  if (!page.BackgroundImage.IsEmpty()) {
    const StoryImageResource* picture = &page.BackgroundImage;
    const StoryImageResource* alternative = nullptr;
    // The replacement is used only when the delegate both agrees and supplies a picture; otherwise
    // the page's own stays.
    if (context.ImageRendererDelegate &&
        context.ImageRendererDelegate->ShouldRenderAlternativeImageResource(page, page.BackgroundImage, alternative) &&
        alternative)
      picture = alternative;
    backgroundImage->RenderImage(*picture, page.BackgroundImageFit == StoryImageFitMode::Tile);
  }
  // The casts keep the fraction: 1900 x 1000 gives 1.9 and the wide background, where integer
  // division would give 1 and the page's size.
  const float aspect = static_cast<float>(engine::Screen::Width()) / static_cast<float>(engine::Screen::Height());
  const StoryElementSize size = aspect > WideScreenAspect ? WideBackgroundSize : StoryPage::Size;
  backgroundRect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  backgroundRect.SetPivot({0.5f, 0.5f});
  backgroundRect.SetSizeDelta({static_cast<float>(size.Width), static_cast<float>(size.Height)});
  backgroundRect.SetAnchoredPosition({0, 0});

  // Elements left out here get no renderer at all, so GetElementRenderer returns null for their
  // ids.
  for (const StoryElement& element : page.Elements)
    if (IsElementShown(element)) m_elements.push_back(RenderElement(element, page, false, GetTransform()));

  engine::Transform* navigation = &GetTransform();
  // The buttons get a layer under NavigationParent, outside the page object. It does not go away
  // with the page by itself, hence m_navigationRoot.
  if (NavigationParent) {
    engine::SceneObject* root = engine::SceneObject::Create("Navigation " + std::to_string(page.Index));
    auto* rect = root->AddComponent<engine::RectTransform>();
    root->GetTransform().SetParent(NavigationParent, false);
    LayoutRectExtension::FitParent(*rect);
    m_navigationRoot = engine::Ref<engine::SceneObject>(root);
    navigation = &root->GetTransform();
  }

  // Applies to Next and Previous only; Close starts at full size.
  const bool navigationHidden =
      context.PageRendererDelegate && context.PageRendererDelegate->ShouldPageNavigationButtonsStartHidden(page);
  // A page without a story counts 0 pages and so gets no Next button. In a 5-page story index 4
  // gets none either, as 4 + 1 is not below 5, and index 0 gets no Previous.
  const int pages = page.Story ? page.Story->NumberOfPages() : 0;
  if (page.ShowCloseButton && sharedElements.CloseButtonElement)
    m_navigation.push_back(RenderElement(*sharedElements.CloseButtonElement, page, false, *navigation));
  if (page.Index + 1 < pages && page.ShowNextButton && sharedElements.NextButtonElement)
    m_navigation.push_back(RenderElement(*sharedElements.NextButtonElement, page, navigationHidden, *navigation));
  if (page.Index != 0 && page.ShowPreviousButton && sharedElements.PreviousButtonElement)
    m_navigation.push_back(RenderElement(*sharedElements.PreviousButtonElement, page, navigationHidden, *navigation));

  if (page.IsGame()) RenderGame(page);
}

void StoryPageRenderer::RenderGame(const StoryPage& page) {
  IStoryGame* record = page.GameRecord();
  // The page stays up with its background, elements and buttons, only without a game.
  if (!record) {
    StoryPlayerLogger::LogError("No game to host on page " + page.ToString());
    return;
  }
  const HostedStoryGame hosted = HostStoryGame(*this, *record, nullptr);
  m_gameRoot = engine::Ref<engine::SceneObject>(hosted.Root);
  // A game showing extra information over the page (the quiz) has the navigation buttons out of the way.
  if (auto* extra = dynamic_cast<IGameExtraInfoEvents*>(hosted.Asset)) {
    // The game has a root of its own, so its events may come after this page is gone. The
    // callbacks hold a reference and test it instead of capturing the bare pointer.
    const engine::Ref<StoryPageRenderer> self(this);
    extra->OnExtraInfoStartedShowing().Connect([self] {
      if (auto* page = self.Get()) page->HideAllNavigationElements();
    });
    extra->OnExtraInfoFinishedShowing().Connect([self] {
      if (auto* page = self.Get()) page->ShowAllNavigationElements();
    });
  }
}

// Removes the navigation layer also when the page object is destroyed by other means than
// Destroy().
void StoryPageRenderer::OnDestroy() {
  if (engine::SceneObject* navigation = m_navigationRoot.Get()) engine::Destroy(navigation);
  m_navigationRoot = {};
}

// The way to take a page down, since the game's root is removed only here. Clearing
// m_navigationRoot keeps OnDestroy from destroying the layer a second time.
void StoryPageRenderer::Destroy() {
  if (engine::SceneObject* game = m_gameRoot.Get()) engine::Destroy(game);
  if (engine::SceneObject* navigation = m_navigationRoot.Get()) engine::Destroy(navigation);
  m_navigationRoot = {};
  engine::Destroy(&Object());
}

engine::Transform* StoryPageRenderer::FrontLayer() const {
  engine::SceneObject* root = m_navigationRoot.Get();
  return root ? &root->GetTransform() : nullptr;
}

StoryElementRenderer* StoryPageRenderer::GetElementRenderer(const std::string& elementId) const {
  for (StoryElementRenderer* renderer : m_elements)
    if (renderer->Element.Id == elementId) return renderer;
  return nullptr;
}

void StoryPageRenderer::HideAllNavigationElements() {
  for (StoryElementRenderer* button : m_navigation)
    engine::Tween::Scale(button->GetTransform(), 0.0f, NavigationScaleSeconds).SetEase(engine::Ease::InBack);
}

// Grows every shared button to scale 1, including Next and Previous buttons that started hidden.
void StoryPageRenderer::ShowAllNavigationElements() {
  for (StoryElementRenderer* button : m_navigation)
    engine::Tween::Scale(button->GetTransform(), 1.0f, NavigationScaleSeconds).SetEase(engine::Ease::OutBack);
}

}  // namespace vta
