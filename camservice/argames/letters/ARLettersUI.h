#pragma once
// The screen overlay of the Letters game: the fact, the question, how to select cubes, the answer as a
// row of letter slots that fill as letters are found, a hint at the next letter, the countdown of timed
// levels, success or a retry, and the button that leaves AR for the fallback view.

#include <string>
#include <vector>

#include "engine/anim/Tween.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "framework/Flux/FluxBaseRenderer.h"

namespace engine {
class Animator;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace vta {

class ARLettersCubeRaycaster;
class ARLettersStore;

// One display line of the answer.
struct ARLettersUILine {
  static constexpr int MaxCharsPerLine = 14;
  std::vector<std::string> Words;
  int Spaces = 0;  // one per word added
  // Places left: a word takes its characters and one place after it.
  int Remaining() const;
};

struct ARLettersUtility {
  // The answer's words broken into lines of at most 14 places.
  static std::vector<ARLettersUILine> GetLines(const std::string& answer);
};

// One letter slot of the answer display.
class ARLettersUILetter : public engine::Component {
 public:
  engine::Ref<engine::Text> MainLetter;
  engine::Ref<engine::Text> ShadowLetter;
  engine::Ref<engine::Animator> LetterAnimator;  // bools "Blink", "Selected", "Hidden"
  std::string CorrectLetter;
  engine::Tween Sequence;

  void SetLetter(const std::string& character);
  void StartShadowAnimation();
  void CompleteLetter();
  bool IsSpace() const;
};

class ARLettersUIRenderer : public Flux::FluxBaseRenderer {
 public:
  static constexpr float LineHeight = 110.0f;
  static constexpr float OnboardingMinVoice = 1.5f;
  static constexpr float OnboardingWait = 3.0f;
  static constexpr float MessageWait = 1.75f;

  // ---- set in the template ----
  engine::Ref<engine::SceneObject> BottomBox;
  engine::Ref<engine::SceneObject> WordBox;
  engine::Ref<engine::Animator> TimerAnimator;  // float "Timer", bool "Hidden"
  engine::Ref<engine::Animator> AimAnimator;    // trigger "Pressed", bool "Fail"
  engine::Ref<engine::Text> TimerRemainingText;
  engine::Ref<ARLettersCubeRaycaster> Target;
  engine::Ref<engine::SceneObject> ARTarget;
  engine::Ref<engine::Text> TopBoxText;
  engine::Ref<engine::Text> BottomBoxText;
  engine::Ref<engine::Animator> TopBoxAnimator;  // bool "Hidden"
  engine::Ref<engine::Image> TimerProgress;
  engine::Ref<engine::SceneObject> LettersContainer;
  engine::Ref<engine::SceneObject> CubeRT;
  engine::Ref<engine::SceneObject> FallbackButton;
  std::string LetterTemplate;
  std::string HorizontalWordTemplate;
  engine::Ref<engine::RectTransform> VerticalLayoutRoot;

  // ---- run time ----
  std::vector<engine::Ref<ARLettersUILetter>> Letters;
  int CurrentLetter = 0;
  engine::TaskHandle HintTask;
  engine::Ref<ARLettersStore> Store;
  bool ClickedSwitch = false;

  void Start() override;
  void OnDestroy() override;
  void Update() override;
  void Refresh(Flux::EventPtr event) override;
  // The fallback button's action (once).
  void SwitchARtoFallback();

  // "MM:SS" of whole minutes and seconds.
  static std::string FormatRemaining(float seconds);

 private:
  void OnStateChanged();
  engine::Routine FactExplanation();
  engine::Routine Question();
  engine::Routine OnBoarding();
  engine::Routine Completed();
  engine::Routine Retry();
  engine::Routine WordBoxTask();
  engine::Routine Hint();
  void BuildAnswer();
  void ShowTopBox(const std::string& text, bool literal);
  void HideTopBox();
  void ShowCountdown(bool shown);
  void ShowSelection(bool shown);
  void StopHint();
  void CompleteLetterAt(int index);
  bool Word() const;
  bool InAR() const;

  bool m_Registered = false;
};

}  // namespace vta
