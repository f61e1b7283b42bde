/*
 * Eases the camera towards a point behind and above the avatar's anchor, and eases the looked-at
 * point separately. After a teleport one frame jumps to both goals instead. Until Initialize has
 * supplied an avatar the camera stays put.
 */
#include "surpriseland/navigation/GameCameraControl.h"

#include "engine/core/Time.h"
#include "engine/space/Physics.h"
#include "surpriseland/navigation/AvatarController.h"

namespace vta {

void GameCameraControl::Initialize(AvatarController* avatar) {
  m_Avatar = avatar;
  m_CurZoom = m_MinZoom;
  if (avatar) m_LookAt = avatar->CamAnchor()->Position();
  // A static setting, so it reaches beyond this camera's own use.
  engine::Physics::SetQueriesHitTriggers(false);
}

void GameCameraControl::LateUpdate() {
  if (!m_Avatar) return;
  const engine::Transform* anchor = m_Avatar->CamAnchor();
  // With the default offsets and a zoom of 4 this is 1.5 * 4 = 6 above and 2.5 * 4 = 10 behind the
  // anchor.
  const engine::Vector3 wanted = anchor->Position() + engine::Vector3::Up() * (CamOffset.y * m_CurZoom) -
                                 anchor->Forward() * (CamOffset.z * m_CurZoom);
  engine::Transform& t = GetTransform();
  const bool teleported = m_JustTeleported;
  if (teleported) {
    t.SetPosition(wanted);
    m_LookAt = anchor->Position();
  } else {
    const float dt = engine::Time::DeltaTime();
    t.SetPosition(engine::Vector3::Lerp(t.Position(), wanted, dt * SmoothScale));
    m_LookAt = engine::Vector3::Lerp(m_LookAt, anchor->Position(), dt * SmoothLookup);
  }
  // When the two points nearly coincide there is no direction to look in, so the rotation is kept.
  if ((m_LookAt - t.Position()).SqrMagnitude() > 1e-8f) t.LookAt(m_LookAt);
  if (teleported || m_Avatar->InLocomotion()) m_JustTeleported = false;
}

}  // namespace vta
