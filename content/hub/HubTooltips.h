#pragma once
// The hubs' first-run guide (the play room's and SurpriseLand's): a pointing hand over one button at a
// time and a message bubble with the key's recorded voice, the background music lowered meanwhile. Each tip
// counts as used once it starts; tapping the hand presses the button it points at. When every onboarding
// tip was used before the hub opened, the guide stays off. A hub says which tip runs in which of its states
// (Refresh) and with which timings and button (Step).

#include <optional>
#include <string>

#include "appbase/dialogs/Guide.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "framework/App/VTToolTipType.h"
#include "framework/Flux/FluxBaseRenderer.h"

namespace engine {
class Animator;
class AudioSource;
class Button;
class Canvas;
}  // namespace engine

namespace engine {
class Text;
}

namespace vta {

class HubTooltips : public Flux::FluxBaseRenderer, public IGuide {
 public:
  bool IsGuiding() const override;
  // One tip's sequence: wait, point at the button, say the key (its voice, else `fallback` seconds), keep
  // the message for `thenWait` seconds, then hide it (the hand stays until tapped or closed).
  struct Step {
    float firstWait = 0;
    engine::Button* button = nullptr;
    const char* key = "";
    float fallback = 0;
    float thenWait = 0;
  };

  engine::Ref<engine::Canvas> _Canvas;
  // The main menu's islands button; taken from the registered menu when the scene leaves it unset.
  engine::Ref<engine::Button> _MapButton;
  engine::Ref<engine::Button> _QRButton;
  engine::Ref<engine::Button> _MiniMapButton;
  engine::Ref<engine::AudioSource> _BackAudioSource;
  engine::Ref<engine::Text> _MessageText;
  engine::Ref<engine::Animator> _MessageBoxAnimator;
  engine::Ref<engine::Button> _HandButton;

  void CloseToolTip();
  void ExecuteClick();
  void SelectTarget(engine::Button* button);
  void SetPosition(engine::SceneObject& target);
  // Stands the hand under its target pointing up (`below`), or over it pointing down.
  void PointFrom(bool below);
  void ShowKeyMessage(const std::string& key);
  engine::Routine PlayVoice(std::string key, float vDuration, float vMinTime);

  bool CanClick() const { return _CanClick; }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 protected:
  // The sequence of a tip; none (a null button and no key) for a tip this hub does not show.
  virtual std::optional<Step> StepOf(VTToolTipType type) = 0;
  virtual void RegisterWithStore() = 0;
  virtual void UnregisterFromStore() = 0;
  // Stops the running step, starts the tip's step and marks the tip used.
  void StartTip(VTToolTipType type);
  // The first of the tips not yet used, if any.
  static std::optional<VTToolTipType> FirstUnused(std::initializer_list<VTToolTipType> tips);

 private:
  void PlaceHand(engine::SceneObject& target);
  engine::Routine Sequence(Step step);

  engine::TaskHandle _CurrentStepTask;
  bool _CanClick = false;
  engine::Ref<engine::Button> _Target;
  float _BackAudioVolume = 1;
  bool m_disabled = false;
  bool m_registered = false;
};

// Builds a guide's pointing hand and message bubble on its object, over `canvas` (the scenes' common form).
void BuildTooltipGuideParts(HubTooltips& guide, engine::Canvas* canvas);

}  // namespace vta
