/*
 * Turns joystick and touch input into calls on the mover, which does the actual turning and
 * animating. Update picks one source per frame: a pressed joystick wins and cancels any path, then
 * a path under way, then standing still. Taps go through OnClick, which either passes them to a
 * location point or asks the navigation mesh for a path. ToggleNavigation and Reposition end the
 * current path and switch the agent off while they change state, so m_HasPath and the agent stay
 * in step.
 */
#include "surpriseland/navigation/AvatarController.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "appbase/components/VTTouchInputModule.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/device/input/Input.h"
#include "engine/media/drawing/Camera.h"
#include "engine/space/Collider.h"
#include "engine/space/NavMesh.h"
#include "engine/space/Physics.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Joystick.h"
#include "engine/ui/events/EventData.h"
#include "engine/ui/events/EventSystem.h"
#include "surpriseland/island/SLIslandStar.h"
#include "surpriseland/island/SLSurpriseLocationPoint.h"
#include "surpriseland/navigation/AvatarMover.h"

namespace vta {

namespace {

std::string Where(engine::Vector3 p) {
  char text[64];
  std::snprintf(text, sizeof text, "(%.1f, %.1f, %.1f)", p.x, p.y, p.z);
  return text;
}

}  // namespace

void AvatarController::Initialize(engine::SceneObject* targetTracker, engine::SceneObject* invalidTarget,
                                  engine::Camera* gameCamera, engine::Joystick* joystick) {
  m_TargetTracker = targetTracker;
  m_InvalidTarget = invalidTarget;
  m_GameCam = gameCamera;
  m_AvatarJoystick = joystick;
  HideMarkers();
}

void AvatarController::Start() {
  if (!m_Agent) m_Agent = GetComponent<engine::NavMeshAgent>();
  if (m_Agent) {
    // The agent plans and steers; the animation moves and the mover turns the avatar.
    m_Agent->updateRotation = false;
    m_Agent->updatePosition = false;
  }
  m_Character = GetComponent<AvatarMover>();
  m_PointClickActive = true;
  // Far enough in the past that the first click sound and the first voice are not held back by
  // their intervals.
  m_LastVoice = m_LastFX = -100;
}

bool AvatarController::InLocomotion() const { return (m_AvatarJoystick && m_AvatarJoystick->Pressed()) || m_HasPath; }

// Both camera axes take the avatar's own forward height, so the camera's pitch does not tilt the
// walk. When the stick is pulled back the side part is subtracted: Update passes a negative speed
// then, and going backwards along f - r * h leads back and towards the stick's side.
engine::Vector3 AvatarController::JoystickDirection(float h, float v) const {
  const engine::Transform* cam = m_GameCam ? &m_GameCam->GetTransform() : &GetTransform();
  const float ownY = GetTransform().Forward().y;
  engine::Vector3 f = cam->Forward();
  f.y = ownY;
  engine::Vector3 r = cam->Right();
  r.y = ownY;
  if (std::fabs(h) > JoystickSideThreshold) {
    if (v > 0) return (f + r * h).Normalized();
    if (v < 0) return (f - r * h).Normalized();
    return (r * h).Normalized();
  }
  return f;
}

void AvatarController::HideMarkers() {
  if (m_TargetTracker) m_TargetTracker->SetActive(false);
  if (m_InvalidTarget) m_InvalidTarget->SetActive(false);
}

void AvatarController::EndPath() { m_HasPath = false; }

void AvatarController::Update() {
  if (!m_CanNavigate || !m_Character) return;
  if (m_AvatarJoystick && m_AvatarJoystick->Pressed()) {
    // Stays off until a tap reaches the ground, so after the stick is released the avatar rests in
    // joystick mode.
    m_PointClickActive = false;
    HideMarkers();
    const float h = m_AvatarJoystick->Horizontal(), v = m_AvatarJoystick->Vertical();
    // The squared push carries the sign of v: h = 0.6 and v = -0.8 give -1, while a purely
    // sideways push stays positive.
    float s = h * h + v * v;
    if (v < 0) s = -s;
    m_Character->Move(s, 1, JoystickDirection(h, v));
    if (m_Agent && m_Agent->IsActiveAndEnabled()) m_Agent->ResetPath();
    m_HasPath = false;
  } else if (m_HasPath) {
    if (!m_Agent || m_Agent->RemainingDistance() <= m_Agent->stoppingDistance) {
      engine::Log::Info("[AvatarController] Arrived at " + Where(GetTransform().Position()));
      HideMarkers();
      m_Character->Move(engine::Vector3::Zero());
      EndPath();
    } else {
      m_Character->Move(m_Agent->DesiredVelocity());
    }
  } else if (m_PointClickActive) {
    m_Character->Move(engine::Vector3::Zero());
  } else {
    // With zero axes the direction is the camera's forward, so a resting avatar still turns with
    // the camera in this mode.
    m_Character->Move(0, 0, JoystickDirection(0, 0));
  }

  if (engine::Input::TouchCount() != 1) return;
  const engine::Touch touch = engine::Input::GetTouch(0);
  if (touch.phase == engine::TouchPhase::Began) {
    // Decided where the touch begins, so a press that starts on a control and ends beside it does
    // not send the avatar walking.
    m_TouchedUI = OverScreenControl();
  } else if (touch.phase == engine::TouchPhase::Ended && touch.tapCount == 1) {
    if (m_TouchedUI) {
      m_TouchedUI = false;
    } else {
      OnClick(touch.position);
    }
  }
}

// A RectTransform marks the object under the pointer as UI. Without an event system, input module
// or pointer data the touch counts as one on the world.
bool AvatarController::OverScreenControl() {
  if (!engine::EventSystem::Current()) return false;
  if (!m_BaseInput) m_BaseInput = engine::FindObjectOfType<VTTouchInputModule>();
  if (!m_BaseInput) return false;
  engine::PointerEventData* data = m_BaseInput->GetPointerData();
  if (!data) return false;
  engine::SceneObject* under = data->pointerCurrentRaycast.gameObject.Get();
  return under && under->GetComponent<engine::RectTransform>();
}

void AvatarController::PlaceMarker(engine::SceneObject* marker, engine::Vector3 at, engine::Vector3 normal) {
  if (!marker) return;
  marker->GetTransform().SetPosition(at);
  marker->GetTransform().SetRotation(engine::Quaternion::FromToRotation(engine::Vector3::Up(), normal));
  marker->SetActive(true);
}

void AvatarController::OnClick(engine::Vector2 screenPoint) {
  if ((m_AvatarJoystick && m_AvatarJoystick->Pressed()) || !m_CanNavigate || !m_GameCam) return;
  const engine::Ray ray = m_GameCam->ScreenPointToRay({screenPoint.x, screenPoint.y, 0});
  engine::RaycastHit hit;
  // The mask names the layers to skip, hence the inversion; 0 lets the ray hit every layer.
  if (!engine::Physics::Raycast(ray, hit, engine::Physics::kInfinity, ~IgnoreStarMask)) return;
  if (hit.collider)
    if (auto* point = hit.collider->Object().GetComponent<SLSurpriseLocationPoint>()) {
      point->HandleClick();
      return;
    }
  m_PointClickActive = true;
  engine::NavMeshPath path;
  engine::NavMesh::CalculatePath(GetTransform().Position(), hit.point, engine::NavMesh::AllAreas, path);
  // A partial path, towards a spot the mesh cannot reach, is refused too. Refusal leaves m_HasPath
  // as it was.
  if (path.status == engine::NavMeshPathStatus::PathComplete && !path.corners.empty() && m_Agent &&
      m_Agent->SetPath(path)) {
    m_HasPath = true;
    engine::Log::Info("[AvatarController] Walking from " + Where(GetTransform().Position()) + " to " +
                      Where(path.corners.back()));
    PlaceMarker(m_TargetTracker.Get(), path.corners.back(), hit.normal);
    if (m_InvalidTarget) m_InvalidTarget->SetActive(false);
    PlayClick(m_ValidClick);
    return;
  }
  PlayClick(m_InvalidClick);
  PlaceMarker(m_InvalidTarget.Get(), hit.point, hit.normal);
  // Without this, a refused tap 1.5 seconds after another would lose its marker after half a
  // second, when the earlier task ran out.
  StopCoroutine(m_InvalidTask);
  m_InvalidTask = StartCoroutine(HideInvalidLater());
}

engine::Routine AvatarController::HideInvalidLater() {
  co_yield engine::WaitForSeconds{InvalidMarkerTime};
  if (m_InvalidTarget) m_InvalidTarget->SetActive(false);
}

// Accepted and refused taps share one limit, and the time is taken even when there is no clip to
// play.
void AvatarController::PlayClick(const std::shared_ptr<engine::AudioClip>& clip) {
  const float now = engine::Time::Elapsed();
  if (now - m_LastFX < ClickSoundInterval) return;
  m_LastFX = now;
  // The claim source sits on the avatar: the click sounds where the avatar stands.
  if (clip && m_StarClaimSource) m_StarClaimSource->PlayOneShot(clip);
}

void AvatarController::OnTriggerEnter(engine::Collider& other) {
  auto* star = other.Object().GetComponent<SLIslandStar>();
  if (!star) return;
  star->Claim();
  if (m_StarClaimSource) m_StarClaimSource->Play();
  const float now = engine::Time::Elapsed();
  // The interval counts from the pick-up, not from the end of the voice, so the running check is
  // what keeps a long clip from being started again.
  if (!m_VoiceTask.IsRunning() && now - m_LastVoice > VoiceInterval) {
    m_LastVoice = now;
    m_VoiceTask = StartCoroutine(PlayVoice());
  }
}

engine::Routine AvatarController::PlayVoice() {
  if (m_VoiceSource) m_VoiceSource->clip = m_StarClaim;
  co_yield engine::WaitForSeconds{VoiceDelay};
  if (m_VoiceSource) {
    m_VoiceSource->Play();
    // The wait holds its own reference and ends if the source goes away. Until then the task
    // counts as running and blocks a further voice.
    engine::Ref<engine::AudioSource> source = m_VoiceSource;
    auto playing = engine::WaitUntil{[source] { return !source || !source->IsPlaying(); }};
    co_yield playing;
  }
}

// An inactive object cannot run coroutines, so there only the flag changes. Otherwise the switch
// comes a frame later, and CanNavigate still gives the old value right after the call.
void AvatarController::ToggleNavigation(bool canNavigate) {
  if (!Object().ActiveInHierarchy()) {
    m_CanNavigate = canNavigate;
    return;
  }
  StartCoroutine(ToggleLater(canNavigate));
}

engine::Routine AvatarController::ToggleLater(bool canNavigate) {
  co_yield nullptr;
  if (m_Agent) m_Agent->SetEnabled(false);
  if (m_TargetTracker) m_TargetTracker->SetActive(false);
  if (m_Character) m_Character->Move(engine::Vector3::Zero());
  EndPath();
  m_CanNavigate = canNavigate;
  if (m_Agent) {
    m_Agent->SetEnabled(true);
    // Its own position as destination leaves the restarted agent nowhere to go.
    m_Agent->SetDestination(GetTransform().Position());
  }
}

void AvatarController::Reposition(engine::Transform& spawnPoint) {
  Reposition(spawnPoint.Position(), spawnPoint.EulerAngles());
}

void AvatarController::Reposition(engine::Vector3 position, engine::Vector3 rotation) {
  const bool couldNavigate = m_CanNavigate;
  // The agent keeps a simulated position of its own, so it is off while the transform jumps and
  // comes back on only after the move. If walking was off before, it stays off until ToggleLater
  // enables it.
  if (m_Agent) m_Agent->SetEnabled(false);
  m_CanNavigate = false;
  if (m_Character) m_Character->Move(engine::Vector3::Zero());
  EndPath();
  GetTransform().SetPosition(position);
  GetTransform().SetEulerAngles(rotation);
  if (m_Agent && couldNavigate) m_Agent->SetEnabled(true);
  m_CanNavigate = couldNavigate;
  if (m_TargetTracker) m_TargetTracker->SetActive(false);
}

}  // namespace vta
