#pragma once
// The play room's onboarding tooltips: a pointing hand over a button, a message bubble and its recorded
// voice while the room's background sound is lowered. The islands button of the main menu while the menu
// is open, the QR button and then the home (mini-map) button while the room is idle; each once per child.

#include <optional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/events/UIEvent.h"
#include "framework/App/VTToolTipType.h"
#include "framework/Flux/FluxBaseRenderer.h"
#include "playroom/PlayRoomState.h"

namespace engine {
class Animator;
class AudioSource;
class Button;
class Canvas;
class RectTransform;
class Text;
}  // namespace engine

namespace vta {

class PlayRoomStore;

class PLTooltipManager : public Flux::FluxStoreRenderer<PlayRoomStore> {
 public:
  struct ToolTipInfo {
    VTToolTipType ToolTipType = VTToolTipType::IslandButton;
    PlayRoomState RequiredState = PlayRoomState::None;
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

  void Refresh(Flux::EventPtr refreshEvent) override;
  void BeginTooltip(VTToolTipType type, PlayRoomState state);
  void CloseToolTip();
  void ExecuteClick();
  void SelectTarget(engine::Button* button);
  void SetPosition(engine::SceneObject& target);
  void ShowKeyMessage(const std::string& key);
  engine::Routine PlayVoice(std::string key, float fallback, float minimum);

  const std::optional<ToolTipInfo>& ActiveTooltip() const { return _ActiveTooltip; }
  bool CanClick() const { return _CanClick; }

  void Awake() override;
  void Start() override;

 private:
  engine::Routine Sequence(float firstWait, engine::Button* target, const char* key, float fallback, float thenWait);

  engine::TaskHandle _CurrentStepTask;
  bool _CanClick = false;
  engine::Ref<engine::Button> _Target;
  std::optional<ToolTipInfo> _ActiveTooltip;
  float _BackAudioVolume = 1;
  bool m_disabled = false;
};

}  // namespace vta
