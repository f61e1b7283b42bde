#pragma once
// The three choice screens of a create-your-own story, under one customization canvas: pictures (browse
// the options and pick one; the page then reloads with it), branches (two options not chosen yet; the
// story goes on at a page not visited yet) and texts (up to three options, one of which may take a typed
// word, checked against the word filter).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Tween.h"
#include "engine/core/SceneObject.h"
#include "storyplayer/cyos/StoryCustomization.h"

namespace engine {
class Button;
class Image;
class InputField;
class RectTransform;
class Sprite;
class Text;
}  // namespace engine

namespace vta {

struct StorySharedElements;

namespace StoryWordFilter {
// Cut at blanks; a word is refused when an entry (case ignored) starting with "*" occurs in it, one ending
// with "*" begins it, or one without either equals it.
bool IsRefused(const std::string& typed, const std::vector<std::string>& entries);
}  // namespace StoryWordFilter

// Adds "Close button" under `root`: the story's shared Close button drawn for the page (none without one).
void AddChoiceScreenCloseButton(engine::RectTransform& root, const StorySharedElements& sharedElements,
                                const StoryPage& page);

class StoryImageChoiceRenderer : public engine::Component {
 public:
  engine::Button* NextImageButton = nullptr;
  engine::Button* PreviousImageButton = nullptr;
  engine::Button* SelectImageButton = nullptr;
  engine::Image* CurrentImage = nullptr;
  engine::Text* Title = nullptr;
  engine::RectTransform* Root = nullptr;
  StoryImageChoice CurrentChoice;
  int currentChoiceImageIndex = 0;

  // Wires the buttons to the screen's operations (once).
  void Awake() override;
  void Render(const std::vector<const StoryImageChoice*>& choices, const StoryPage& page,
              const StorySharedElements& sharedElements);
  void GoToNextImage();
  void GoToPreviousImage();
  void ChooseCurrentImage();

 private:
  void ShowCurrent();
  bool m_wired = false;
};

class StoryPathBranchChoiceRenderer;

class StoryPathBranchChoiceOptionRenderer : public engine::Component {
 public:
  engine::Text* TitleRenderer = nullptr;
  engine::Image* OptionImageRenderer = nullptr;
  StoryPathBranchChoiceOption Option;
  StoryPathBranchChoiceRenderer* Screen = nullptr;

  void Render(const StoryPathBranchChoiceOption& option, StoryPathBranchChoiceRenderer& screen);
  void SelectOption();
};

class StoryPathBranchChoiceRenderer : public engine::Component {
 public:
  engine::Text* TitleRenderer = nullptr;
  StoryPathBranchChoiceOptionRenderer* Option1Renderer = nullptr;
  StoryPathBranchChoiceOptionRenderer* Option2Renderer = nullptr;
  engine::RectTransform* Root = nullptr;
  vta::StoryPath path;

  void Render(const vta::StoryPath& storyPath, const StorySharedElements& sharedElements, const StoryPage& page);
};

class StoryTextChoiceOptionRenderer : public engine::Component {
 public:
  static constexpr const char* TextInputCode = "{text_input}";
  static constexpr float DimmedAlpha = 0.5f;
  static constexpr float DimSeconds = 0.3f;
  static constexpr float RefusalSeconds = 3.0f;

  engine::Text* OptionDisplayTextRenderer = nullptr;
  engine::InputField* CustomTextInputField = nullptr;
  engine::Image* OptionIconImageRenderer = nullptr;
  engine::Text* OptionIconTextRenderer = nullptr;
  engine::Text* InputFieldLimitReminder = nullptr;
  // "{0}" stands for the typed length.
  std::string InputFieldLimitStringFormat = "{0}";
  engine::SceneObject* ProfanityFilterRemainder = nullptr;

  void Render(const StoryTextChoiceOption& option, std::function<void(const std::string&)> onSelected,
              std::shared_ptr<engine::Sprite> iconSprite, const std::string& iconText,
              const std::vector<std::string>& filterEntries);
  void SelectOption();
  void UserFinishedInputEdit();
  void SetDimmed(bool dimmed, bool animated);
  bool IsDimmed() const { return m_dimmed; }
  bool TakesInput() const { return m_takesInput; }

 private:
  void RefreshReminder();

  std::function<void(const std::string&)> m_onSelected;
  StoryTextChoiceOption m_option;
  bool m_takesInput = false;
  std::string m_rowText;
  std::vector<std::string> m_filterEntries;
  bool m_dimmed = false;
};

class StoryTextChoiceRenderer : public engine::Component {
 public:
  static constexpr int MaxOptions = 3;
  static constexpr float DisabledAlpha = 0.2f;
  static constexpr float FadeSeconds = 0.3f;
  static constexpr float MoveInSeconds = 0.5f;

  StoryTextChoiceOptionRenderer* BaseOptionRendererer = nullptr;
  // The template a further option row is made from.
  std::string OptionRowTemplate;
  std::vector<std::shared_ptr<engine::Sprite>> OptionIconSprites;
  std::vector<std::string> OptionIconTexts;
  engine::Button* DoneButton = nullptr;
  engine::RectTransform* Container = nullptr;
  std::vector<std::string> ProfanityFilterStrings;

  // Wires Done to OnDoneButtonClicked (once).
  void Awake() override;
  void Render(const StoryTextChoice& choice, std::function<void(const StoryTextChoiceResult&)> onChoiceMade);
  void OnDoneButtonClicked();

  const std::vector<StoryTextChoiceOptionRenderer*>& Rows() const { return m_rows; }
  int SelectedOptionIndex() const { return selectedOptionIndex; }

 private:
  void SetDoneEnabled(bool enabled);
  void OnOptionSelected(int index, const std::string& value);

  std::vector<StoryTextChoiceOptionRenderer*> m_rows;
  std::function<void(const StoryTextChoiceResult&)> m_onChoiceMade;
  StoryTextChoice m_choice;
  int selectedOptionIndex = -1;
  std::string m_selectedValue;
  bool m_wired = false;
};

}  // namespace vta
