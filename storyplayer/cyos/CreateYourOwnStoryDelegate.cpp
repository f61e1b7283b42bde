/*
 * Puts the choices of a create-your-own story into the normal run of the player. The hooks for
 * pages, texts, images, navigation and animations ask StoryCustomizationStore what has been
 * chosen, then let the step go on, change it, or hold it while a choice screen is up. The screens
 * share one canvas, so showing one takes both the canvas and the screen's own object.
 * BuildCustomizationScreens creates the screens and the delegate, and needs the option row
 * template registered beforehand.
 */
#include "storyplayer/cyos/CreateYourOwnStoryDelegate.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/events/GraphicRaycaster.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/io/Json.h"
#include "engine/io/Resources.h"
#include "framework/Theme/Theme.h"
#include "framework/Toolkit/extensions/LayoutRectExtension.h"
#include "storyplayer/cyos/StoryChoiceScreens.h"
#include "storyplayer/cyos/StoryCustomizationStore.h"
#include "storyplayer/effects/StoryAnimationEffectRenderer.h"
#include "storyplayer/elements/StoryElementRenderer.h"
#include "storyplayer/navigation/StoryNavigationStore.h"
#include "storyplayer/navigation/StoryPlayerDispatcher.h"
#include "storyplayer/pages/StoryPageRenderer.h"
#include "storyplayer/pages/StoryRenderer.h"
#include "storyplayer/text/StoryTextRenderer.h"
#include "storyplayer/util/StoryPlayerUtils.h"

namespace vta {
namespace {

using namespace StoryCustomizationExtensions;

// Makes no test for an instance, unlike CurrentStory, so the methods that call it count on the
// customization store being there.
StoryCustomizationStore& Choices() { return *StoryCustomizationStore::Instance(); }

// Null when there is no navigation store and also when the store holds no story;
// IsCreateYourOwnStory turns both into false.
Story* CurrentStory() {
  if (!StoryNavigationStore::InstanceExists()) return nullptr;
  return StoryNavigationStore::Instance()->CurrentStory.get();
}

bool IsCreateYourOwnStory() {
  const Story* story = CurrentStory();
  return story && story->Type == StoryType::CreateYourOwn;
}

bool CreatingOrPlaying() {
  const StoryPlayContext& context = StoryPlayContext::Current();
  return IsCreatingStory(context) || IsReadingCreatedStory(context);
}

// An element counts only if it has text as well as a CharByChar animation. The hiding of the
// navigation buttons and the counting of texts both use this test, so buttons hidden for such a
// text have a counted text to bring them back.
bool RevealsTextLetterByLetter(const StoryElement& element) {
  if (element.Text.IsEmpty()) return false;
  for (const StoryTriggeredAnimationEffect& animation : element.Animations)
    if (animation.Animation.Type == StoryAnimationEffectType::CharByChar) return true;
  return false;
}

// Switches the component's whole object on or off, and does nothing when the reference is empty.
template <class T>
void SetShown(const engine::Ref<T>& component, bool shown) {
  if (T* c = component.Get()) c->Object().SetActive(shown);
}

}  // namespace

void CreateYourOwnStoryDelegate::Wake() {
  SetShown(StoryImageChoiceRenderer, false);
  ShowCanvas(false);
  SetShown(StoryPathBranchChoiceRenderer, false);
  SetShown(StoryTextChoiceRenderer, false);
}

void CreateYourOwnStoryDelegate::ShowCanvas(bool shown) {
  if (engine::SceneObject* canvas = StoryCustomizationRootCanvas.Get()) canvas->SetActive(shown);
}

// Falls back to an empty static set, so the screens can take a reference even without a renderer
// or shared elements.
const StorySharedElements& CreateYourOwnStoryDelegate::SharedElements() const {
  static const StorySharedElements none;
  const vta::StoryRenderer* renderer = StoryRenderer.Get();
  return renderer && renderer->SharedElements ? *renderer->SharedElements : none;
}

// Answers true when the page has no picture waiting to be chosen. Otherwise it hands all the open
// choices to the picture screen at once and answers false.
bool CreateYourOwnStoryDelegate::WillRenderPage(const StoryPage& page) {
  ShowCanvas(false);
  SetShown(StoryImageChoiceRenderer, false);
  SetShown(StoryPathBranchChoiceRenderer, false);
  // A new page: its own letter-by-letter texts are the ones to wait for.
  numberOfTextRenderersWaitingToComplete = 0;
  // Dropping the scoped connections cuts off the previous page's texts, so an animation that ends
  // late cannot lower the new page's count.
  m_textWatches.clear();
  const std::vector<const StoryImageChoice*> choices = IsThereAnyCustomizableImageToBeChosenBeforeRenderingPage(page);
  if (choices.empty()) return true;
  ShowCanvas(true);
  SetShown(StoryImageChoiceRenderer, true);
  if (auto* screen = StoryImageChoiceRenderer.Get()) screen->Render(choices, page, SharedElements());
  return false;
}

bool CreateYourOwnStoryDelegate::ShouldPageNavigationButtonsStartHidden(const StoryPage& page) {
  if (!IsCreateYourOwnStory()) return false;
  for (const StoryElement& element : page.Elements)
    if (RevealsTextLetterByLetter(element)) return true;
  // Without a letter-by-letter text, an open text choice also hides the buttons, but only while
  // the story is being created.
  return IsCreatingStory(StoryPlayContext::Current()) && Choices().DoesPageContainAnyUnsansweredTextChoice(page);
}

void CreateYourOwnStoryDelegate::DidAddElementRendererToPage(StoryElementRenderer& elementRenderer, const StoryPage&) {
  if (!RevealsTextLetterByLetter(elementRenderer.Element)) return;
  ++numberOfTextRenderersWaitingToComplete;
  m_textWatches.push_back(elementRenderer.OnLastAnimationFinished.ConnectScoped([this] {
    // The comparison sees the count before it is lowered. With two texts, the first to finish
    // compares 2 and leaves 1; the second compares 1 and shows the buttons. Any later signal
    // compares 0 or less and does nothing.
    if (numberOfTextRenderersWaitingToComplete-- == 1)
      if (StoryPageRenderer* page = StoryPageRenderer::CurrentPageRenderer()) page->ShowAllNavigationElements();
  }));
}

std::string CreateYourOwnStoryDelegate::TypedWordAsText(std::string word) {
  // The story's texts are drawn with markup; a typed word is shown as typed, never read as a tag: its
  // angle brackets become the look-alike single guillemets.
  std::string text;
  for (char c : word) text += c == '<' ? "\u2039" : c == '>' ? "\u203A" : std::string(1, c);
  return text;
}

// Gives no value when no story is being created or read back; otherwise it returns the text even
// if nothing in it was replaced. For a choice with the code PET answered "cat", "My {PET}" becomes
// "My cat".
std::optional<std::string> CreateYourOwnStoryDelegate::WillRenderText(const std::string& originalText) {
  if (!CreatingOrPlaying()) return std::nullopt;
  StoryCustomizationStore& store = Choices();
  std::string text = originalText;
  // The wording that depends on goals goes in first, because the steps below search the resulting
  // text for codes.
  if (const StoryGoalText* goal = store.IsStringDependentOnGoals(text)) text = store.GetStringBasedOnGoals(text, *goal);
  // Until the choice is made its code stays in the text, and that is how
  // WillPerformAnimationEffect later finds the question to ask.
  if (const StoryTextChoice* choice = store.DoesStringContainTextChoice(text))
    if (const StoryTextChoiceResult* result = store.HasTextChoiceBeenMade(*choice))
      StringExtensions::ReplaceAll(text, "{" + choice->Code + "}", TypedWordAsText(result->ChoiceResult));
  if (const StoryCustomization* section = store.Customization()) {
    // Both must be filled in: an empty code would search for "{}", and an empty name would wipe
    // the placeholder out of the text.
    if (!section->AvatarName.CodeToReplace.empty() && !store.CurrentAvatar.Name.empty())
      StringExtensions::ReplaceAll(text, "{" + section->AvatarName.CodeToReplace + "}", store.CurrentAvatar.Name);
    if (!section->SurpriseName.CodeToReplace.empty() && !store.CurrentSurprise.Name.empty())
      StringExtensions::ReplaceAll(text, "{" + section->SurpriseName.CodeToReplace + "}", store.CurrentSurprise.Name);
  }
  return text;
}

// Decides where the reader goes on leaving a page with a path choice. With no choice made, the
// branch screen is shown as long as one of the branch pages is unvisited; once all have been
// visited, the destination is the end of the story. Pages without a path choice skip straight to
// the goals.
StoryNavigationDelegateResponse CreateYourOwnStoryDelegate::WillStartLoadingPage(int pageIndex) {
  StoryNavigationStore* navigation = StoryNavigationStore::Instance();
  StoryCustomizationStore& store = Choices();
  const StoryCustomization* section = store.Customization();
  const StoryPage* leaving = navigation->CurrentPage();
  if (section && leaving && ContainsPathBranchChoice(*leaving)) {
    int destination = -1;
    // Fills in the destination when a choice exists; the -1 above is only a starting value.
    if (!store.HasPathBranchChoiceBeenMade(*leaving, destination)) {
      bool unvisited = false;
      // One unvisited page is enough: with pages 4 and 7 and only 4 visited, the reader is asked.
      // An empty list counts as nothing left to visit and leads to the end of the story.
      for (int page : section->StoryPath.CanGoToPages) unvisited = unvisited || !navigation->WasPageVisited(page);
      if (unvisited) {
        ShowCanvas(true);
        SetShown(StoryPathBranchChoiceRenderer, true);
        if (auto* screen = StoryPathBranchChoiceRenderer.Get())
          screen->Render(section->StoryPath, SharedElements(), *leaving);
        return StoryNavigationDelegateResponse::Stop;
      }
      destination = section->StoryPath.EndStory;
    }
    // If the choice leads to page 7 and the reader asks for 5, the request for 5 is stopped and 7
    // is requested instead. When this method is then asked about 7, the test lets it pass, so the
    // redirect does not repeat.
    if (pageIndex != destination) {
      StoryAction::GoToPage(destination).Perform();
      return StoryNavigationDelegateResponse::Stop;
    }
  }
  // Comes after the branch handling, so a stopped or redirected request reports no goal. If
  // several goals name the same page, the first in the list is the one reported.
  if (section)
    for (const StoryGoal& goal : section->StoryGoals)
      if (goal.ReachPage == pageIndex) {
        StoryPlayerDispatcher::Instance().Dispatch(std::make_shared<STORYPLAYER_CYOS_REACHED_GOAL>(goal));
        break;
      }
  return StoryNavigationDelegateResponse::Proceed;
}

StoryNavigationDelegateResponse CreateYourOwnStoryDelegate::WillPerformAction(const StoryAction& action) {
  // Leaving the story is taken over only when a callback is set; without one the action goes ahead
  // as usual.
  if (action.Type == StoryActionType::ExitStory && OnExitStoryClicked) {
    OnExitStoryClicked();
    return StoryNavigationDelegateResponse::Stop;
  }
  return StoryNavigationDelegateResponse::Proceed;
}

// Answers false to hold a letter-by-letter effect until the reader has answered the text's
// question. If there is no text, no open choice or no screen to ask on, it answers true, so the
// effect is not left waiting for an answer that cannot come.
bool CreateYourOwnStoryDelegate::WillPerformAnimationEffect(StoryAnimationEffectRenderer& animationEffectRenderer,
                                                            const StoryAnimationEffect& effect,
                                                            std::function<void()> performCallback) {
  if (!IsCreatingStory(StoryPlayContext::Current()) || effect.Type != StoryAnimationEffectType::CharByChar) return true;
  StoryTextRenderer* text = animationEffectRenderer.GetComponentInChildren<StoryTextRenderer>(true);
  if (!text || !text->Text) return true;
  StoryCustomizationStore& store = Choices();
  const StoryTextChoice* choice = store.DoesStringContainTextChoice(text->Text->String());
  if (!choice || store.HasTextChoiceBeenMade(*choice)) return true;
  auto* screen = StoryTextChoiceRenderer.Get();
  if (!screen) return true;
  ShowCanvas(true);
  screen->Object().SetActive(true);
  // The answer comes later, when the text or the screen may already be gone, so both are held by
  // references that are checked before use.
  const engine::Ref<StoryTextRenderer> held(text);
  const engine::Ref<vta::StoryTextChoiceRenderer> shown(screen);
  screen->Render(*choice, [held, shown, performCallback](const StoryTextChoiceResult& result) {
    // The order matters: the answer is dispatched, the text is refreshed, and only then does the
    // held effect run, so that it reveals the finished wording.
    StoryPlayerDispatcher::Instance().Dispatch(std::make_shared<STORYPLAYER_CYOS_CHOOSE_TEXT>(result));
    if (auto* t = held.Get()) t->ForceTextContentRefresh();
    if (performCallback) performCallback();
    // Only the text screen goes off here; the shared canvas stays on until the next WillRenderPage
    // hides it.
    if (auto* s = shown.Get()) s->Object().SetActive(false);
  });
  return false;
}

// Tries three sources in a fixed order: a picture that depends on goals, the reader's own choice,
// then the background set by a path branch. The first that applies decides the answer.
bool CreateYourOwnStoryDelegate::ShouldRenderAlternativeImageResource(const StoryPage& page,
                                                                      const StoryImageResource& imageResource,
                                                                      const StoryImageResource*& alternative) {
  alternative = nullptr;
  StoryCustomizationStore& store = Choices();
  if (const StoryGoalImage* goal = store.IsImageDependentOnGoals(imageResource)) {
    alternative = store.GetImageToReplaceByBasedOnGoals(imageResource, *goal);
    return true;
  }
  if (CreatingOrPlaying() && store.IsImageCustomizable(imageResource)) {
    alternative = store.GetImageChosenToReplace(imageResource);
    // A customizable picture with no choice made yet answers false at once, and the branch
    // background is not tried.
    return alternative != nullptr;
  }
  if (const StoryImageResource* branch = store.IsPathBranchPageBackgroundImage(page.Index, imageResource)) {
    alternative = branch;
    return true;
  }
  return false;
}

bool CreateYourOwnStoryDelegate::UseCustomPageLoadOperation(const StoryPage& page, StorySharedFontCache& fontCache,
                                                            std::shared_ptr<StoryPageLoadOperation>& operation) {
  operation.reset();
  if (!IsCreateYourOwnStory()) return false;
  // The operation takes a page it may change, hence the cast; the page passed in must not be an
  // object declared const if it is written to. The last argument is what sets this apart from the
  // preload version, which passes true.
  operation = std::make_shared<StoryCustomizablePageLoadOperation>(const_cast<StoryPage&>(page), fontCache, false);
  return true;
}

bool CreateYourOwnStoryDelegate::UseCustomPagePreloadOperation(const StoryPage& page, StorySharedFontCache& fontCache,
                                                               std::shared_ptr<StoryPageLoadOperation>& operation) {
  operation.reset();
  if (!IsCreateYourOwnStory()) return false;
  operation = std::make_shared<StoryCustomizablePageLoadOperation>(const_cast<StoryPage&>(page), fontCache, true);
  return true;
}

// ---- the screens as the scene lays them out --------------------------------------------------------

namespace {

constexpr const char* kOptionRowTemplate = "Templates/StoryPlayer/TextChoiceOption";
constexpr const char* kWordFilterFile = "StoryPlayer/WordFilter.json";

// The member's name is also the key in the JSON file, so renaming it means changing the file too.
struct WordFilterFile {
  std::vector<std::string> ProfanityFilterStrings;
  VTA_FIELDS(ProfanityFilterStrings)
};

// The words a typed text may not use; none (with an error logged) when the file is missing or unreadable.
std::vector<std::string> LoadWordFilter() {
  const std::optional<std::string> text = engine::Resources::LoadText(kWordFilterFile);
  if (!text) {
    engine::Log::Error(std::string("[StoryPlayer] The word filter ") + kWordFilterFile + " is missing");
    return {};
  }
  try {
    return engine::JsonUtility::FromJson<WordFilterFile>(*text).ProfanityFilterStrings;
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("[StoryPlayer] The word filter ") + kWordFilterFile + " does not read: " + e.what());
    return {};
  }
}

engine::RectTransform* Panel(engine::RectTransform& parent, const char* name, engine::Vector2 size,
                             engine::Vector2 position = {0, 0}) {
  engine::RectTransform* rect = LayoutRectExtension::AddChild(parent, name);
  rect->SetSizeDelta(size);
  rect->SetAnchoredPosition(position);
  return rect;
}

engine::Text* Label(engine::RectTransform& parent, const char* name, engine::Vector2 size, engine::Vector2 position = {}) {
  auto* text = Panel(parent, name, size, position)->Object().AddComponent<engine::Text>();
  theme::Style(*text, theme::type::Title, theme::palette::Ink);
  text->alignment = engine::TextAnchor::MiddleCenter;
  // Labels lie on top of buttons and rows; not being a target, they let the tap reach what is
  // beneath them.
  text->raycastTarget = false;
  return text;
}

engine::Button* ButtonAt(engine::RectTransform& parent, const char* name, engine::Vector2 size, engine::Vector2 position) {
  engine::SceneObject& object = Panel(parent, name, size, position)->Object();
  auto* image = object.AddComponent<engine::Image>();
  auto* button = object.AddComponent<engine::Button>();
  // The button's image is both the area that takes the tap and the graphic that shows its state.
  button->targetGraphic = image;
  return button;
}

// Builds one answer row that can serve a ready-made option or a typed word. The option text, the
// input field and the refusal notice have the same size and position, so showing two of them
// together would draw one over the other.
void BuildOptionRow(engine::SceneObject& root) {
  auto& rect = *root.AddComponent<engine::RectTransform>();
  rect.SetSizeDelta({1000, 140});
  auto* card = root.AddComponent<engine::Image>();
  card->color = theme::palette::Card;
  theme::Rounded(*card);
  auto* row = root.AddComponent<StoryTextChoiceOptionRenderer>();
  auto* tap = root.AddComponent<engine::Button>();
  // The listeners hold a checked reference instead of a bare pointer, so a call after the row is
  // destroyed does nothing.
  const engine::Ref<StoryTextChoiceOptionRenderer> self(row);
  tap->onClick.AddListener([self] {
    if (auto* r = self.Get()) r->SelectOption();
  });
  row->OptionIconImageRenderer = Panel(rect, "Icon", {100, 100}, {-430, 0})->Object().AddComponent<engine::Image>();
  row->OptionIconTextRenderer = Label(rect, "IconText", {100, 100}, {-430, 0});
  row->OptionDisplayTextRenderer = Label(rect, "OptionText", {760, 120}, {60, 0});
  engine::SceneObject& field = Panel(rect, "Input", {760, 120}, {60, 0})->Object();
  field.AddComponent<engine::Image>();
  row->CustomTextInputField = field.AddComponent<engine::InputField>();
  row->CustomTextInputField->textComponent = Label(dynamic_cast<engine::RectTransform&>(field.GetTransform()), "Text", {740, 110});
  row->CustomTextInputField->placeholder = Label(dynamic_cast<engine::RectTransform&>(field.GetTransform()), "Placeholder", {740, 110});
  row->CustomTextInputField->characterLimit = 20;
  row->CustomTextInputField->onEndEdit.AddListener([self](const std::string&) {
    if (auto* r = self.Get()) r->UserFinishedInputEdit();
  });
  row->InputFieldLimitReminder = Label(rect, "Limit", {200, 40}, {400, -50});
  // Repeats the character limit set on the input field above; change the two together.
  row->InputFieldLimitStringFormat = "{0}/20";
  engine::Text* refusal = Label(rect, "Refused", {760, 120}, {60, 0});
  refusal->text = "Let's pick another word!";
  // Keeps the notice's object rather than its text, so the whole notice can be switched on and
  // off.
  row->ProfanityFilterRemainder = &refusal->Object();
}

}  // namespace

void RegisterCustomizationTemplates(engine::TemplateRegistry& templates) {
  templates.Register(kOptionRowTemplate, BuildOptionRow);
}

// Creates the canvas under the given parent, then the picture, branch and text screens, and
// returns the delegate that refers to them. The screens belong to the scene, while the delegate
// lives as long as someone holds the returned pointer.
std::shared_ptr<CreateYourOwnStoryDelegate> BuildCustomizationScreens(engine::Transform* parent,
                                                                      vta::StoryRenderer* storyRenderer) {
  auto delegate = std::make_shared<CreateYourOwnStoryDelegate>();
  delegate->StoryRenderer = storyRenderer;
  engine::SceneObject* canvasObject = engine::SceneObject::Create("StoryCustomizationRootCanvas", parent);
  auto& canvasRect = *canvasObject->AddComponent<engine::RectTransform>();
  auto* canvas = canvasObject->AddComponent<engine::Canvas>();
  // Draws the choice screens over canvases with a lower order, such as one left at 0.
  canvas->sortingOrder = 10;
  // Without a raycaster the buttons on this canvas would receive no taps.
  canvasObject->AddComponent<engine::GraphicRaycaster>();
  delegate->StoryCustomizationRootCanvas = canvasObject;
  // Each screen fills the canvas and has a scrim-coloured image of its own, which lies behind the
  // controls added later.
  const auto screenRoot = [&](const char* name) {
    engine::RectTransform* root = LayoutRectExtension::AddChild(canvasRect, name);
    LayoutRectExtension::FitParent(*root);
    root->Object().AddComponent<engine::Image>()->color = theme::palette::Scrim;
    return root;
  };

  // Pictures.
  engine::RectTransform* pictures = screenRoot("ImageChoice");
  auto* imageScreen = pictures->Object().AddComponent<vta::StoryImageChoiceRenderer>();
  imageScreen->Root = pictures;
  imageScreen->Title = Label(*pictures, "Title", {1200, 100}, {0, 420});
  imageScreen->CurrentImage = Panel(*pictures, "CurrentImage", {700, 700})->Object().AddComponent<engine::Image>();
  imageScreen->PreviousImageButton = ButtonAt(*pictures, "Previous", {160, 160}, {-560, 0});
  imageScreen->NextImageButton = ButtonAt(*pictures, "Next", {160, 160}, {560, 0});
  imageScreen->SelectImageButton = ButtonAt(*pictures, "Select", {300, 120}, {0, -440});
  theme::StyleButton(*imageScreen->PreviousImageButton, theme::ButtonStyle::Primary, "previous");
  theme::StyleButton(*imageScreen->NextImageButton, theme::ButtonStyle::Primary, "next");
  theme::StyleButton(*imageScreen->SelectImageButton, theme::ButtonStyle::Go, "check");
  // Called by hand at this point because the root, title, image and buttons are assigned only
  // after AddComponent has returned.
  imageScreen->Awake();
  delegate->StoryImageChoiceRenderer = imageScreen;

  // Branches.
  engine::RectTransform* branches = screenRoot("PathBranchChoice");
  auto* branchScreen = branches->Object().AddComponent<vta::StoryPathBranchChoiceRenderer>();
  branchScreen->Root = branches;
  branchScreen->TitleRenderer = Label(*branches, "Title", {1200, 100}, {0, 420});
  StoryPathBranchChoiceOptionRenderer* options[2] = {};
  for (int i = 0; i < 2; ++i) {
    // The centres lie 800 apart and each button is 700 wide, so a gap of 100 remains between them,
    // from -50 to 50.
    engine::Button* button = ButtonAt(*branches, i == 0 ? "Option1" : "Option2", {700, 600}, {i == 0 ? -400.0f : 400.0f, 0});
    auto* option = button->Object().AddComponent<StoryPathBranchChoiceOptionRenderer>();
    // ButtonAt has already put an image on this object, so the option's picture is drawn on the
    // button itself.
    option->OptionImageRenderer = button->Object().GetComponent<engine::Image>();
    option->TitleRenderer = Label(dynamic_cast<engine::RectTransform&>(button->GetTransform()), "Title", {680, 100}, {0, -250});
    const engine::Ref<StoryPathBranchChoiceOptionRenderer> self(option);
    button->onClick.AddListener([self] {
      if (auto* o = self.Get()) o->SelectOption();
    });
    options[i] = option;
  }
  branchScreen->Option1Renderer = options[0];
  branchScreen->Option2Renderer = options[1];
  delegate->StoryPathBranchChoiceRenderer = branchScreen;

  // Texts.
  engine::RectTransform* texts = screenRoot("TextChoice");
  auto* textScreen = texts->Object().AddComponent<vta::StoryTextChoiceRenderer>();
  engine::RectTransform* container = Panel(*texts, "Container", {1100, 560}, {0, 40});
  auto* column = container->Object().AddComponent<engine::VerticalLayoutGroup>();
  column->spacing = 20;
  column->childForceExpandHeight = false;
  textScreen->Container = container;
  textScreen->OptionRowTemplate = kOptionRowTemplate;
  engine::SceneObject* firstRow = engine::Instantiate(kOptionRowTemplate, container);
  // Instantiate may return null, in which case the screen is left without a base row.
  textScreen->BaseOptionRendererer = firstRow ? firstRow->GetComponent<StoryTextChoiceOptionRenderer>() : nullptr;
  textScreen->ProfanityFilterStrings = LoadWordFilter();
  // Three letters stand beside three null sprites, so a row has a letter to show but no icon
  // picture.
  textScreen->OptionIconTexts = {"A", "B", "C"};
  textScreen->OptionIconSprites = {nullptr, nullptr, nullptr};
  textScreen->DoneButton = ButtonAt(*texts, "Done", {300, 120}, {0, -440});
  Label(dynamic_cast<engine::RectTransform&>(textScreen->DoneButton->GetTransform()), "Label", {280, 100})->text = "OK";
  theme::StyleButton(*textScreen->DoneButton, theme::ButtonStyle::Go, "check");
  // As with the picture screen, this waits until the container, the first row, the word list and
  // the Done button are set.
  textScreen->Awake();
  delegate->StoryTextChoiceRenderer = textScreen;

  // Must come last: Wake hides only what the delegate already refers to, so a screen assigned
  // afterwards would stay switched on.
  delegate->Wake();
  return delegate;
}

}  // namespace vta
