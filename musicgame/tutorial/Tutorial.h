#pragma once
// The first-run tour's overlay on a music screen: an animated arrow pointing at the next thing to tap and
// locks covering everything else. The views switch it on and off from the saved tour flag.

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "engine/ui/controls/Selectable.h"
#include "studiokit/ui/UIView.h"

namespace engine {
class Animator;
class Button;
}  // namespace engine

namespace Tessant::Gnombles {

class Tutorial : public StudioKit::Music::ViewTutorial {
 public:
  // Covers shown while the overlay is on (may be empty).
  std::vector<engine::Ref<engine::SceneObject>> locks;
  engine::Ref<engine::Animator> arrowAnim;

  // Disabling hides the arrow first; then every lock follows.
  void SetLockEnabled(bool enabled) override;
  void HideArrow();
  // The arrow animator's object (else the kit's `arrow`).
  engine::SceneObject* GetArrowObject() const override;
  // Shows the arrow and sets its "Show".
  void StartTutorial();
};

// A tour lock on one control: while it is switched on, the control takes no tap (it shows its lock).
class TourLock : public engine::Component {
 public:
  engine::Ref<engine::Selectable> control;

  void OnEnable() override;
  void OnDisable() override;
};

class Tutorial_Home : public Tutorial {};
class Tutorial_Map : public Tutorial {};
class Tutorial_SongSelection : public Tutorial {};
class Tutorial_Album : public Tutorial {};
class Tutorial_Scanner : public Tutorial {};
class Tutorial_DailyScan : public Tutorial {};

class Tutorial_Congratulations : public Tutorial {
 public:
  engine::Signal<> OnMidStep;
  // Called by the overlay's animation.
  void MidStep() { OnMidStep(); }
};

// The gameplay's overlay; its step operations are for its animation to call.
class Tutorial_Gameplay : public Tutorial {
 public:
  float tutorialDelay = 0.0f;
  std::vector<engine::Ref<engine::Button>> gameKeyButtons;
  engine::Ref<engine::Button> tutorialButtonToPress;

  engine::Signal<> OnTutorialNoteStep, OnTutorialKeyStep, OnTutorialKeyStepEnd, OnTutorialBeatboxStep,
      OnTutorialBeatboxStepEnd, OnKeyToPlay;

  float GetTutorialDelay() const { return tutorialDelay; }
  const std::vector<engine::Ref<engine::Button>>& GetKeyButtons() const { return gameKeyButtons; }
  engine::Button* GetTutorialButton() const { return tutorialButtonToPress.Get(); }

  void TutorialNoteStep() { OnTutorialNoteStep(); }
  void TutorialKeyStep() { OnTutorialKeyStep(); }
  void TutorialKeyStepEnd() { OnTutorialKeyStepEnd(); }
  void TutorialBeatboxStep() { OnTutorialBeatboxStep(); }
  void TutorialBeatboxStepEnd() { OnTutorialBeatboxStepEnd(); }
  void TutorialKeyToPlay() { OnKeyToPlay(); }
};

}  // namespace Tessant::Gnombles
