/*
 * Fills the picture, branch and text choice screens of a story from the choices handed to it and
 * turns taps into results. The picture and branch screens dispatch a result through
 * StoryPlayerDispatcher and then perform a page action themselves. The text screen navigates
 * nowhere: its rows report a value to the screen, which keeps the latest one and passes it to the
 * caller's callback when Done is pressed. Each screen must be rendered before its taps mean
 * anything, because the handlers read the choice, path or callback stored by Render.
 */
#include "storyplayer/cyos/StoryChoiceScreens.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/math/Random.h"
#include "engine/media/images/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/InputField.h"
#include "engine/util/TextCase.h"
#include "framework/Toolkit/extensions/LayoutRectExtension.h"
#include "storyplayer/audio/StoryAudioResourcePlayer.h"
#include "storyplayer/cyos/StoryCustomizationStore.h"
#include "storyplayer/elements/StoryElementRenderer.h"
#include "storyplayer/navigation/StoryNavigationStore.h"
#include "storyplayer/navigation/StoryPlayerDispatcher.h"
#include "storyplayer/pages/StorySharedElements.h"
#include "storyplayer/player/StoryPlayContext.h"
#include "storyplayer/util/StoryPlayerUtils.h"

namespace vta {
namespace {

// Stays silent when there is no navigation store, no current story or no click sound set, so
// callers need no checks of their own.
void PlayClickSound() {
  if (!StoryNavigationStore::InstanceExists()) return;
  const auto& story = StoryNavigationStore::Instance()->CurrentStory;
  if (story && !story->ButtonClickSound.IsEmpty()) StoryPersistentAudioResourcePlayer::PlayOneshot(story->ButtonClickSound);
}

// Switches the whole scene object the component sits on, so anything else on that object goes with
// it. Null is accepted because the screens' controls are optional.
void SetShown(engine::Component* component, bool shown) {
  if (component) component->Object().SetActive(shown);
}

// The tween reads and writes the colour through a raw pointer on every step, so it is linked to
// the graphic it depends on.
engine::Tween FadeAlpha(engine::Graphic* graphic, float alpha, float seconds) {
  return engine::Tween::Fade([graphic] { return graphic->color; }, [graphic](engine::Color c) { graphic->color = c; },
                             alpha, seconds)
      .SetLink(*graphic);
}

void SetAlpha(engine::Graphic* graphic, float alpha, bool animated, float seconds) {
  if (!graphic) return;
  if (animated) {
    FadeAlpha(graphic, alpha, seconds);
  } else {
    graphic->color.a = alpha;
  }
}

// Neighbouring blanks give empty words: "a  b" becomes "a", "", "b". Empty text gives one empty
// word, so the result never has zero entries.
std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  size_t start = 0;
  for (size_t at = text.find(' '); ; at = text.find(' ', start)) {
    words.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) break;
    start = at + 1;
  }
  return words;
}

}  // namespace

namespace StoryWordFilter {

// Both sides are lowered before comparing. "cat" refuses only the word "cat", "cat*" also refuses
// "category", and "*cat" or "*cat*" refuses "concatenate" too. One refused word is enough to
// refuse the whole input.
bool IsRefused(const std::string& typed, const std::vector<std::string>& entries) {
  for (const std::string& raw : Words(typed)) {
    const std::string word = engine::TextCase::ToLower(raw);
    for (const std::string& rawEntry : entries) {
      std::string entry = engine::TextCase::ToLower(rawEntry);
      const bool leading = !entry.empty() && entry.front() == '*';
      // A lone "*" counts as leading only. If it also counted as trailing, erase would empty the
      // entry and pop_back would then run on an empty string, which is undefined behaviour.
      const bool trailing = entry.size() > (leading ? 1u : 0u) && entry.back() == '*';
      if (leading) entry.erase(0, 1);
      if (trailing) entry.pop_back();
      if (leading && word.find(entry) != std::string::npos) return true;
      if (trailing && word.rfind(entry, 0) == 0) return true;
      if (!leading && !trailing && word == entry) return true;
    }
  }
  return false;
}

}  // namespace StoryWordFilter

void AddChoiceScreenCloseButton(engine::RectTransform& root, const StorySharedElements& sharedElements,
                                const StoryPage& page) {
  // The old button goes first, so rendering the screen again does not stack a second one. This
  // happens even if the story has no shared Close button, so none is left over from an earlier
  // page. The lookup depends on the child added below having exactly the same name.
  if (engine::Transform* old = root.Find("Close button")) engine::Destroy(&old->Object());
  if (!sharedElements.CloseButtonElement) return;
  engine::RectTransform* close = LayoutRectExtension::AddChild(root, "Close button");
  close->Object().AddComponent<StoryElementRenderer>()->RenderElement(*sharedElements.CloseButtonElement, page);
}

// ---- pictures ------------------------------------------------------------------------------------

void StoryImageChoiceRenderer::Awake() {
  // A second wiring would make one tap run its operation twice. Without a select button the method
  // leaves before setting the flag, so a later call can still wire the screen once the buttons are
  // assigned.
  if (m_wired || !SelectImageButton) return;
  m_wired = true;
  const engine::Ref<StoryImageChoiceRenderer> self(this);
  const auto wire = [&](engine::Button* button, void (StoryImageChoiceRenderer::*operation)()) {
    if (button) button->onClick.AddListener([self, operation] {
        if (auto* screen = self.Get()) (screen->*operation)();
      });
  };
  wire(NextImageButton, &StoryImageChoiceRenderer::GoToNextImage);
  wire(PreviousImageButton, &StoryImageChoiceRenderer::GoToPreviousImage);
  wire(SelectImageButton, &StoryImageChoiceRenderer::ChooseCurrentImage);
}

void StoryImageChoiceRenderer::Render(const std::vector<const StoryImageChoice*>& choices, const StoryPage& page,
                                      const StorySharedElements& sharedElements) {
  // An empty list leaves the previous choice and picture in place.
  if (choices.empty()) return;
  // Only the first choice is shown. It is copied, so the screen does not depend on the caller's
  // pointers after Render returns.
  CurrentChoice = *choices.front();
  currentChoiceImageIndex = 0;
  if (Title) Title->text = CurrentChoice.ChoiceTitle.ValueForCurrentContext();
  ShowCurrent();
  if (Root) AddChoiceScreenCloseButton(*Root, sharedElements, page);
}

// Brings picture and arrows in line with the current index. With three options, index 0 shows only
// Next, index 1 both arrows and index 2 only Previous.
void StoryImageChoiceRenderer::ShowCurrent() {
  // The count is signed so that an empty option list gives count - 1 = -1 and hides Next; an
  // unsigned size would wrap to a huge number.
  const int count = static_cast<int>(CurrentChoice.ChoiceOptions.size());
  if (CurrentImage && currentChoiceImageIndex < count) {
    const StoryImageChoiceOption& option = CurrentChoice.ChoiceOptions[static_cast<size_t>(currentChoiceImageIndex)];
    // An option of the older form has no selection picture: its full picture stands in.
    CurrentImage->sprite = option.SelectionImage.IsEmpty() ? option.FullImage.MainSprite() : option.SelectionImage.MainSprite();
  }
  SetShown(PreviousImageButton, currentChoiceImageIndex > 0);
  SetShown(NextImageButton, currentChoiceImageIndex < count - 1);
}

void StoryImageChoiceRenderer::GoToNextImage() {
  if (currentChoiceImageIndex + 1 >= static_cast<int>(CurrentChoice.ChoiceOptions.size())) return;
  ++currentChoiceImageIndex;
  ShowCurrent();
}

void StoryImageChoiceRenderer::GoToPreviousImage() {
  if (currentChoiceImageIndex <= 0) return;
  --currentChoiceImageIndex;
  ShowCurrent();
}

void StoryImageChoiceRenderer::ChooseCurrentImage() {
  PlayClickSound();
  // The dispatch must come before the reload, since the page is reloaded to appear with the
  // picture just chosen.
  StoryPlayerDispatcher::Instance().Dispatch(std::make_shared<STORYPLAYER_CYOS_CHOOSE_IMAGE>(
      ChooseImagePayload{CurrentChoice, {CurrentChoice.UniqueIdentifier, currentChoiceImageIndex}}));
  StoryAction::ReloadPage().Perform();
}

// ---- branches ------------------------------------------------------------------------------------

void StoryPathBranchChoiceOptionRenderer::Render(const StoryPathBranchChoiceOption& option,
                                                 StoryPathBranchChoiceRenderer& screen) {
  Option = option;
  // The row keeps a pointer to its screen rather than the path, and reads the path from there when
  // it is tapped.
  Screen = &screen;
  if (OptionImageRenderer) OptionImageRenderer->sprite = Option.BackgroundImage.MainSprite();
  if (TitleRenderer) TitleRenderer->text = Option.DisplayTitle.ValueForCurrentContext();
}

// Picks the next page at random among the path's pages not visited yet. If the path offers 4, 7
// and 9 and 7 was visited, the pick is between 4 and 9; once all were visited, the story goes to
// EndStory. The random number is used directly as an index, so Range must exclude its upper bound.
void StoryPathBranchChoiceOptionRenderer::SelectOption() {
  PlayClickSound();
  StoryNavigationStore* store = StoryNavigationStore::Instance();
  const StoryPath& path = Screen ? Screen->path : StoryPath{};
  std::vector<int> unvisited;
  for (int page : path.CanGoToPages)
    if (!store->WasPageVisited(page)) unvisited.push_back(page);
  // The option does not decide where the story goes; it decides which branch pictures remain.
  const int destination = unvisited.empty() ? path.EndStory
                                            : unvisited[static_cast<size_t>(
                                                  engine::Random::Range(0, static_cast<int>(unvisited.size())))];
  // Dispatched before moving on, because the result records the page being left, which is read
  // from the store's current page index.
  StoryPlayerDispatcher::Instance().Dispatch(std::make_shared<STORYPLAYER_CYOS_CHOOSE_PATH_BRANCH>(
      StoryPathBranchChoiceResult{store->CurrentPageIndex, destination, Option.IndexInArray}));
  StoryAction::GoToPage(destination).Perform();
}

void StoryPathBranchChoiceRenderer::Render(const vta::StoryPath& storyPath, const StorySharedElements& sharedElements,
                                           const StoryPage& page) {
  // Stored before the rows are filled, since a tapped row takes its destinations from here.
  path = storyPath;
  const std::vector<const StoryPathBranchChoiceOption*> options =
      StoryCustomizationStore::Instance()->GetPathChoiceOptionsToRender(path);
  // Fewer than two options left: only those are offered.
  StoryPathBranchChoiceOptionRenderer* rows[] = {Option1Renderer, Option2Renderer};
  // A row without an option is hidden: with one option left, only the first row shows. Options
  // past the second are not drawn.
  for (size_t i = 0; i < 2; ++i) {
    if (!rows[i]) continue;
    SetShown(rows[i], i < options.size());
    if (i < options.size()) rows[i]->Render(*options[i], *this);
  }
  if (Root) AddChoiceScreenCloseButton(*Root, sharedElements, page);
}

// ---- texts ---------------------------------------------------------------------------------------

void StoryTextChoiceOptionRenderer::Render(const StoryTextChoiceOption& option,
                                           std::function<void(const std::string&)> onSelected,
                                           std::shared_ptr<engine::Sprite> iconSprite, const std::string& iconText,
                                           const std::vector<std::string>& filterEntries) {
  m_option = option;
  m_onSelected = std::move(onSelected);
  m_filterEntries = filterEntries;
  // Rows are reused between choices, so a word typed earlier is cleared, without notifying the
  // field's listeners.
  if (CustomTextInputField) CustomTextInputField->SetTextWithoutNotify("");
  if (OptionIconImageRenderer) OptionIconImageRenderer->sprite = std::move(iconSprite);
  if (OptionIconTextRenderer) OptionIconTextRenderer->text = iconText;
  // The delegate may replace parts of the text. The result is kept because a typed answer is later
  // inserted into this text, not into the raw option text.
  m_rowText = m_option.Text.ValueForCurrentContext();
  if (const auto& delegate = StoryPlayContext::Current().TextRendererDelegate)
    if (auto replaced = delegate->WillRenderText(m_rowText)) m_rowText = *replaced;

  // Decides the kind of row: text holding the input code shows the field and the length reminder,
  // other text shows the plain label. The test runs after the delegate's substitution.
  m_takesInput = m_rowText.find(TextInputCode) != std::string::npos;
  SetShown(CustomTextInputField, m_takesInput);
  SetShown(OptionDisplayTextRenderer, !m_takesInput);
  SetShown(InputFieldLimitReminder, m_takesInput);
  if (m_takesInput) {
    // The hint shows the sentence with a gap of blanks where the typed word will go, while
    // m_rowText keeps the code for the later replacement.
    std::string placeholder = m_rowText;
    StringExtensions::ReplaceAll(placeholder, TextInputCode, "       ");
    if (CustomTextInputField)
      if (auto* shown = dynamic_cast<engine::Text*>(CustomTextInputField->placeholder.Get())) shown->text = placeholder;
    // The field was emptied above, so the count starts again at 0.
    RefreshReminder();
  } else if (OptionDisplayTextRenderer) {
    OptionDisplayTextRenderer->text = m_rowText;
  }
  if (ProfanityFilterRemainder) ProfanityFilterRemainder->SetActive(false);
}

// Counts characters, not bytes: UTF-8 continuation bytes have the top bits 10 and are skipped.
// "né" is three bytes but counts as 2.
void StoryTextChoiceOptionRenderer::RefreshReminder() {
  if (!InputFieldLimitReminder) return;
  const std::string typed = CustomTextInputField ? CustomTextInputField->GetText() : std::string();
  int length = 0;
  for (unsigned char c : typed)
    if ((c & 0xC0) != 0x80) ++length;
  std::string reminder = InputFieldLimitStringFormat;
  StringExtensions::ReplaceAll(reminder, "{0}", std::to_string(length));
  InputFieldLimitReminder->text = reminder;
}

// Reports the option's own text, before any substitution by the delegate. The visible reminder
// marks a typed row, as Render shows it for those only.
void StoryTextChoiceOptionRenderer::SelectOption() {
  // A typed row is chosen by ending the edit, not by a tap.
  if (InputFieldLimitReminder && InputFieldLimitReminder->Object().ActiveInHierarchy()) return;
  if (m_onSelected) m_onSelected(m_option.Text.ValueForCurrentContext());
}

// An accepted word replaces the input code in the row's text: "red" typed into "a {text_input}
// fox" reports "a red fox". A refused word reports nothing, so the screen keeps whatever selection
// it had.
void StoryTextChoiceOptionRenderer::UserFinishedInputEdit() {
  RefreshReminder();
  const std::string typed = CustomTextInputField ? CustomTextInputField->GetText() : std::string();
  if (!StoryWordFilter::IsRefused(typed, m_filterEntries)) {
    std::string chosen = m_rowText;
    StringExtensions::ReplaceAll(chosen, TextInputCode, typed);
    if (m_onSelected) m_onSelected(chosen);
    return;
  }
  // The refusal notice takes the field's place for RefusalSeconds, then the two swap back. The
  // typed text is not cleared.
  SetShown(CustomTextInputField, false);
  if (ProfanityFilterRemainder) ProfanityFilterRemainder->SetActive(true);
  // The delayed call looks the row up again through the reference and does nothing if it no longer
  // gets one.
  const engine::Ref<StoryTextChoiceOptionRenderer> self(this);
  Invoke(
      [self] {
        if (auto* row = self.Get()) {
          SetShown(row->CustomTextInputField, true);
          if (row->ProfanityFilterRemainder) row->ProfanityFilterRemainder->SetActive(false);
        }
      },
      RefusalSeconds);
}

// An unchanged state returns early, so choosing the same row again starts no new fades. The
// field's hint and typed text are dimmed as well, since either may be what the row shows.
void StoryTextChoiceOptionRenderer::SetDimmed(bool dimmed, bool animated) {
  if (dimmed == m_dimmed) return;
  m_dimmed = dimmed;
  const float alpha = dimmed ? DimmedAlpha : 1.0f;
  engine::Graphic* inputPlaceholder = CustomTextInputField ? CustomTextInputField->placeholder.Get() : nullptr;
  engine::Graphic* inputText = CustomTextInputField ? CustomTextInputField->textComponent.Get() : nullptr;
  for (engine::Graphic* graphic : {static_cast<engine::Graphic*>(OptionDisplayTextRenderer),
                                   static_cast<engine::Graphic*>(OptionIconImageRenderer),
                                   static_cast<engine::Graphic*>(OptionIconTextRenderer), inputPlaceholder, inputText})
    SetAlpha(graphic, alpha, animated, DimSeconds);
}

void StoryTextChoiceRenderer::Awake() {
  // As on the picture screen, a missing button leaves the flag unset, so wiring can still happen
  // on a later call.
  if (m_wired || !DoneButton) return;
  m_wired = true;
  const engine::Ref<StoryTextChoiceRenderer> self(this);
  DoneButton->onClick.AddListener([self] {
    if (auto* screen = self.Get()) screen->OnDoneButtonClicked();
  });
}

// The fade is only the look: the button accepts or refuses taps at once, without waiting for
// FadeSeconds to pass.
void StoryTextChoiceRenderer::SetDoneEnabled(bool enabled) {
  if (!DoneButton) return;
  const float alpha = enabled ? 1.0f : DisabledAlpha;
  SetAlpha(DoneButton->targetGraphic.Get(), alpha, true, FadeSeconds);
  SetAlpha(DoneButton->GetComponentInChildren<engine::Text>(), alpha, true, FadeSeconds);
  DoneButton->SetInteractable(enabled);
}

void StoryTextChoiceRenderer::Render(const StoryTextChoice& choice,
                                     std::function<void(const StoryTextChoiceResult&)> onChoiceMade) {
  m_choice = choice;
  m_onChoiceMade = std::move(onChoiceMade);
  // -1 means nothing is chosen yet. Resetting it with the value keeps an answer to an earlier
  // choice from being reported for this one.
  selectedOptionIndex = -1;
  m_selectedValue.clear();
  SetDoneEnabled(false);

  // Rows are collected anew on each Render from the active siblings of the base row, in child
  // order, which also sets which option each row gets. The base row itself is the fallback when
  // none is found.
  m_rows.clear();
  engine::Transform* parent = BaseOptionRendererer ? BaseOptionRendererer->GetTransform().Parent() : nullptr;
  if (parent)
    for (engine::Transform* child : parent->Children())
      if (auto* row = child->Object().GetComponent<StoryTextChoiceOptionRenderer>(); row && child->Object().ActiveSelf())
        m_rows.push_back(row);
  if (BaseOptionRendererer && m_rows.empty()) m_rows.push_back(BaseOptionRendererer);
  while (m_rows.size() < choice.Options.size() && parent && !OptionRowTemplate.empty()) {
    engine::SceneObject* copy = engine::Instantiate(OptionRowTemplate, parent);
    auto* row = copy ? copy->GetComponent<StoryTextChoiceOptionRenderer>() : nullptr;
    // Without this exit, a template that yields no row would keep the loop running forever, as the
    // list would never grow.
    if (!row) break;
    m_rows.push_back(row);
  }

  // At most MaxOptions rows are filled. With five options the first three are shown and further
  // rows are switched off.
  const size_t shown = std::min<size_t>(MaxOptions, choice.Options.size());
  for (size_t i = 0; i < m_rows.size(); ++i) {
    StoryTextChoiceOptionRenderer* row = m_rows[i];
    row->Object().SetActive(i < shown);
    if (i >= shown) continue;
    const engine::Ref<StoryTextChoiceRenderer> self(this);
    const int index = static_cast<int>(i);
    // The callback carries the row's index, so the screen knows which row reported. Icon lists may
    // be shorter than the options: such rows get no sprite or an empty text.
    row->Render(choice.Options[i],
                [self, index](const std::string& value) {
                  if (auto* screen = self.Get()) screen->OnOptionSelected(index, value);
                },
                i < OptionIconSprites.size() ? OptionIconSprites[i] : nullptr,
                i < OptionIconTexts.size() ? OptionIconTexts[i] : std::string(), ProfanityFilterStrings);
    // Undoes dimming left from an earlier choice, at once rather than by a fade.
    row->SetDimmed(false, false);
  }

  // Moving the pivot's y from 1 to 0 slides the panel by its own height without having to measure
  // it. The start value is set on every Render, so the move plays each time.
  if (Container) {
    Container->SetPivot({0.5f, 1});
    engine::RectTransform* container = Container;
    engine::Tween::To([container] { return container->Pivot().y; },
                      [container](float y) { container->SetPivot({container->Pivot().x, y}); }, 0.0f, MoveInSeconds)
        .SetEase(engine::Ease::OutQuad)
        .SetLink(*Container);
  }
}

// May run many times before Done; the last call wins. Choosing index 1 of three rows fades rows 0
// and 2 to half alpha and brings row 1 back to full.
void StoryTextChoiceRenderer::OnOptionSelected(int index, const std::string& value) {
  selectedOptionIndex = index;
  m_selectedValue = value;
  for (size_t i = 0; i < m_rows.size(); ++i) m_rows[i]->SetDimmed(static_cast<int>(i) != index, true);
  SetDoneEnabled(true);
}

void StoryTextChoiceRenderer::OnDoneButtonClicked() {
  // Checks the selection itself rather than relying on the disabled button, so a direct call
  // before any choice does nothing.
  if (selectedOptionIndex < 0 || !m_onChoiceMade) return;
  // The value is paired with the choice's code, so the receiver can tell which choice was
  // answered.
  m_onChoiceMade(StoryTextChoiceResult{m_choice.Code, m_selectedValue});
}

}  // namespace vta
