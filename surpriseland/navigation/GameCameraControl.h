#pragma once
// A smoothed follow camera behind and above an anchor of the avatar.

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace vta {

class AvatarController;

class GameCameraControl : public engine::Component {
 public:
  // y: the height factor, z: the distance factor.
  engine::Vector3 CamOffset{0, 1.5f, 2.5f};
  float SmoothScale = 3;
  float SmoothLookup = 3;
  float m_MinZoom = 4;

  void Initialize(AvatarController* avatar);
  void OnTeleport() { m_JustTeleported = true; }

  void LateUpdate() override;

  engine::Vector3 LookAt() const { return m_LookAt; }
  bool JustTeleported() const { return m_JustTeleported; }

 private:
  engine::Ref<AvatarController> m_Avatar;
  float m_CurZoom = 4;
  engine::Vector3 m_LookAt;
  bool m_JustTeleported = false;
};

}  // namespace vta
