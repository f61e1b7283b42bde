#pragma once
// A hidden tuning panel: sliders for the follow camera (height, distance, speed) and for the avatar's mover
// (move-turn speed, joystick-turn speed, animation speed), each with its value as text.

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {
class Button;
class Slider;
class Text;
}  // namespace engine

namespace vta {

class AvatarMover;
class GameCameraControl;

class VTSurpriselandDebug : public engine::Component {
 public:
  engine::Ref<engine::Button> m_OpenButton;
  engine::Ref<engine::Button> m_CloseButton;
  engine::Ref<engine::SceneObject> m_Root;
  engine::Ref<GameCameraControl> m_Camera;
  engine::Ref<engine::Slider> m_HeightSlider, m_DistanceSlider, m_CameraSpeedSlider;
  engine::Ref<engine::Text> m_HeightText, m_DistanceText, m_CameraSpeedText;
  engine::Ref<engine::Slider> m_MoveTurnSlider, m_JoystickTurnSlider, m_AnimationSpeedSlider;
  engine::Ref<engine::Text> m_MoveTurnText, m_JoystickTurnText, m_AnimationSpeedText;

  void LoadAvatarData(engine::SceneObject* avatar);

  void Start() override;

 private:
  engine::Ref<AvatarMover> m_AvatarMover;
};

}  // namespace vta
