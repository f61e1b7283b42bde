/*
 * Turns navigation states into what the scene shows. Loading brings up the loading screen; Page
 * starts WaitForLoadingScreen, which waits until that screen covers everything, starts PageTask to
 * replace the page, and lets the screen fade out. Refresh acts only when the state or page index
 * has changed, and m_page refers to the page now shown.
 */
#include "storyplayer/pages/StoryRenderer.h"

#include "engine/ui/controls/BackKey.h"

#include "engine/device/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "storyplayer/audio/StoryAudioResourcePlayer.h"
#include "storyplayer/pages/StoryPageLoadingRenderer.h"
#include "storyplayer/pages/StoryPageRenderer.h"
#include "storyplayer/player/StoryPlayContext.h"
#include "framework/Toolkit/extensions/LayoutRectExtension.h"

namespace vta {

using State = StoryNavigationStore::State;

void StoryRenderer::Refresh(Flux::EventPtr) {
  StoryNavigationStore* store = StoryNavigationStore::Instance();
  // A reload keeps the index but still passes, because the state goes from Page to Loading and
  // back. The unset m_lastState lets the first refresh through.
  if (m_lastState && store->CurrentPageIndex == m_lastPageIndex && store->CurrentState == *m_lastState) return;
  m_lastPageIndex = store->CurrentPageIndex;
  m_lastState = store->CurrentState;
  // Ends a wait begun for an earlier state, which could otherwise swap the page after the store
  // has moved on.
  StopCoroutine(m_stateTask);
  switch (store->CurrentState) {
    case State::WaitingForFirstPageToLoad:
      // Built before any page is rendered, since PageTask hands the set to each page.
      if (store->CurrentStory) SharedElements = StorySharedElements::Build(*store->CurrentStory);
      PlayStoryMusic();
      break;
    case State::Loading:
      if (store->CurrentStory && LoadingRenderer) LoadingRenderer->RenderLoading(*store->CurrentStory);
      break;
    case State::Page:
      m_stateTask = StartCoroutine(WaitForLoadingScreen());
      break;
    default:
      break;
  }
}

void StoryRenderer::Update() {
  // Back leaves the story, unless something over it takes the key first (the video's Close, a dialog).
  if (engine::Input::GetKeyDown(engine::KeyCode::Escape) && !engine::BackKey::Takes()) StoryAction::ExitStory().Perform();
}

bool StoryRenderer::IsLoadingScreenFullyVisible() const { return LoadingRenderer && LoadingRenderer->IsFullyVisible(); }

void StoryRenderer::PlayStoryMusic() {
  const StoryNavigationStore* store = StoryNavigationStore::Instance();
  // Without story music nothing is changed, so whatever is playing goes on.
  if (!store->CurrentStory || store->CurrentStory->BackgroundMusic.IsEmpty() || !BackgroundMusicPlayer) return;
  BackgroundMusicPlayer->FadeTo(store->CurrentStory->BackgroundMusic);
}

engine::Routine StoryRenderer::WaitForLoadingScreen() {
  while (LoadingRenderer && !LoadingRenderer->IsFullyVisible()) co_yield nullptr;
  // The index is read after the wait, not before. PageTask is not awaited, so the fade out begins
  // while the new page is still being made.
  StartCoroutine(PageTask(StoryNavigationStore::Instance()->CurrentPageIndex));
  if (LoadingRenderer) LoadingRenderer->Hide();
}

engine::Routine StoryRenderer::PageTask(int pageIndex) {
  if (StoryPageRenderer* old = m_page.Get()) old->Destroy();
  m_page = {};
  // Keeps the new page from being created in the frame that destroys the old one.
  co_yield nullptr;

  const StoryNavigationStore* store = StoryNavigationStore::Instance();
  const StoryPage* page = store->CurrentStory && pageIndex >= 0 && pageIndex < store->CurrentStory->NumberOfPages()
                              ? &store->CurrentStory->Pages[static_cast<size_t>(pageIndex)]
                              : nullptr;
  // With no such page the old one is already gone and the container stays empty; the music is not
  // touched.
  if (!page) co_return;
  engine::SceneObject* object = engine::SceneObject::Create("Page " + std::to_string(pageIndex));
  auto* rect = object->AddComponent<engine::RectTransform>();
  object->GetTransform().SetParent(PageRendererContainer, false);
  LayoutRectExtension::FitParent(*rect);
  rect->SetAnchoredPosition({0, 0});
  auto* renderer = object->AddComponent<StoryPageRenderer>();
  // Set before rendering, so delegates called during RenderPage already get the new page from
  // CurrentPageRenderer().
  m_page = engine::Ref<StoryPageRenderer>(renderer);

  if (BackgroundMusicPlayer) {
    // Coming from a page with music of its own, a page without any returns to the story's.
    if (page->BackgroundMusic.IsEmpty())
      PlayStoryMusic();
    else
      BackgroundMusicPlayer->FadeTo(page->BackgroundMusic);
  }

  renderer->Page = page;
  // Must be set before RenderPage, which picks the buttons' parent from it. A delegate that
  // refuses the rendering leaves an empty page object whose Page is still set.
  renderer->NavigationParent = NavigationContainer;
  const auto& delegate = StoryPlayContext::Current().PageRendererDelegate;
  if (!delegate || delegate->WillRenderPage(*page)) renderer->RenderPage(*page, SharedElements ? *SharedElements : StorySharedElements{});
}

}  // namespace vta
