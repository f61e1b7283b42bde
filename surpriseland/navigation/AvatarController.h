#pragma once
// The avatar's control: the on-screen joystick and tap-to-walk over the island's navigation mesh, the
// target and refused-target markers, click sounds, star pick-up with its voice, and the placing and
// switching on and off of walking that the island renderer asks for.

#include <memory>

#include "engine/core/LayerMask.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"

namespace engine {
class AudioClip;
class AudioSource;
class Camera;
class Joystick;
class NavMeshAgent;
}  // namespace engine

namespace vta {

class AvatarMover;
class VTTouchInputModule;

class AvatarController : public engine::Component {
 public:
  // The joystick's sideways push must pass this to steer.
  static constexpr float JoystickSideThreshold = 0.3f;
  // The refused-target marker hides this long after the last refused tap.
  static constexpr float InvalidMarkerTime = 2.0f;
  // Click sounds at most once per this many seconds; the star voice once per VoiceInterval, after VoiceDelay.
  static constexpr float ClickSoundInterval = 1.0f;
  static constexpr float VoiceInterval = 5.0f;
  static constexpr float VoiceDelay = 1.0f;

  // Set in the template or the scene.
  engine::Ref<engine::Transform> m_CamAnchor;
  std::shared_ptr<engine::AudioClip> m_StarClaim;
  std::shared_ptr<engine::AudioClip> m_ValidClick;
  std::shared_ptr<engine::AudioClip> m_InvalidClick;
  engine::Ref<engine::AudioSource> m_VoiceSource;
  engine::Ref<engine::AudioSource> m_StarClaimSource;
  engine::Ref<engine::NavMeshAgent> m_Agent;
  int IgnoreStarMask = 0;

  void Initialize(engine::SceneObject* targetTracker, engine::SceneObject* invalidTarget, engine::Camera* gameCamera,
                  engine::Joystick* joystick);
  void ToggleNavigation(bool canNavigate);
  void Reposition(engine::Transform& spawnPoint);
  void Reposition(engine::Vector3 position, engine::Vector3 rotation);
  engine::Transform* CamAnchor() const { return m_CamAnchor ? m_CamAnchor.Get() : &GetTransform(); }
  // The joystick is pressed or a path is being walked.
  bool InLocomotion() const;

  void Start() override;
  void Update() override;
  void OnTriggerEnter(engine::Collider& other) override;

  bool CanNavigate() const { return m_CanNavigate; }
  bool HasPath() const { return m_HasPath; }
  bool PointClickActive() const { return m_PointClickActive; }
  engine::SceneObject* TargetTracker() const { return m_TargetTracker.Get(); }
  engine::SceneObject* InvalidTarget() const { return m_InvalidTarget.Get(); }
  // The joystick's walking direction for axes (h, v) relative to the game camera.
  engine::Vector3 JoystickDirection(float h, float v) const;

 private:
  void OnClick(engine::Vector2 screenPoint);
  bool OverScreenControl();
  void PlayClick(const std::shared_ptr<engine::AudioClip>& clip);
  void HideMarkers();
  void EndPath();
  engine::Routine HideInvalidLater();
  engine::Routine PlayVoice();
  engine::Routine ToggleLater(bool canNavigate);
  static void PlaceMarker(engine::SceneObject* marker, engine::Vector3 at, engine::Vector3 normal);

  engine::Ref<AvatarMover> m_Character;
  bool m_PointClickActive = true;
  engine::TaskHandle m_VoiceTask;
  engine::TaskHandle m_InvalidTask;
  float m_LastVoice = -100;
  float m_LastFX = -100;
  bool m_HasPath = false;
  bool m_CanNavigate = false;
  bool m_TouchedUI = false;
  engine::Ref<engine::SceneObject> m_TargetTracker;
  engine::Ref<engine::SceneObject> m_InvalidTarget;
  engine::Ref<engine::Joystick> m_AvatarJoystick;
  engine::Ref<engine::Camera> m_GameCam;
  engine::Ref<VTTouchInputModule> m_BaseInput;
};

}  // namespace vta
