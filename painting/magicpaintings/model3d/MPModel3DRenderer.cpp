/*
 * Puts the painted page on a 3D animal and plays its animations on taps, shakes, a timer or a call
 * from outside. Init places the animal and sets its texture and UV set, and Update then watches
 * the timer and the filtered acceleration. Animation requests are dropped, not queued, while
 * another animation plays; a run is a coroutine that moves the animal out and back.
 * MPMeshUVSwitcher swaps the mesh object and points the animal and its talking model at the
 * animators of the one shown. The remaining classes turn the animal on a drag and play its sounds.
 */
#include "painting/magicpaintings/model3d/MPModel3DRenderer.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/device/input/Input.h"
#include "engine/math/Random.h"
#include "engine/media/drawing/Material.h"
#include "engine/media/drawing/Renderer.h"
#include "engine/ui/events/EventData.h"
#include "painting/magicpaintings/talking/MPTalkingAnimalAnimator.h"
#include "painting/magicpaintings/talking/MPTalkingModel.h"

namespace VTMagicPaintings {

namespace {

double SecondsSince(engine::DateTime t) {
  return std::chrono::duration<double>(engine::DateTimes::Now() - t).count();
}

}  // namespace

// ---- the animal -----------------------------------------------------------------------------------

void MPModel3DRenderer::Start() {
  _LastAutoAnimationTime = engine::DateTimes::Now();
  // Squared once here so that Update can compare it with a squared length and avoid a square root:
  // 2 becomes 4. A threshold assigned after Start must already be squared.
  _ShakeDetectionThreshold *= _ShakeDetectionThreshold;
  _LowPassValue = engine::Input::Acceleration();
  // The share of each new reading that enters the running average: with the defaults (1/60) / 1,
  // about 0.017, so the average follows slowly.
  _LowPassFilterFactor = _AccelerometerUpdateInterval / _LowPassKernelWidthInSeconds;
  engine::Animator* animator = Animator.Get();
  _AnimatorDefaultSpeed = animator ? animator->speed : 1.0f;
  // Only animations whose trigger the animator has are listed, so OnTap cannot pick one the animal
  // lacks. The list is built once, from the animator set at this point.
  _Animations.clear();
  if (MPAnimatorExtensions::ContainsParam(animator, JumpAnimationTrigger)) _Animations.push_back([this] { Jump(); });
  if (MPAnimatorExtensions::ContainsParam(animator, RunAnimationTrigger)) _Animations.push_back([this] { Run(); });
  if (MPAnimatorExtensions::ContainsParam(animator, SoundAnimationTrigger)) _Animations.push_back([this] { Talk(); });
}

void MPModel3DRenderer::Update() {
  if (!Animator) return;
  // A timed animation goes through OnTap and so is a random one. The time is reset even if the
  // request is then dropped, which puts the next attempt a full interval away.
  if (SecondsSince(_LastAutoAnimationTime) > _JumpAnimationInterval && CanPerformAutomaticAnimation) {
    _LastAutoAnimationTime = engine::DateTimes::Now();
    OnTap();
  }
  _Acceleration = engine::Input::Acceleration();
  // The average settles on the steady pull of gravity, so the difference left is sudden movement.
  // From a settled average, a jolt of 2.1 leaves about 2.065, whose square 4.26 passes the
  // threshold of 4; a jolt of 2.0 leaves 1.967, square 3.87, and does not.
  _LowPassValue = engine::Vector3::Lerp(_LowPassValue, _Acceleration, _LowPassFilterFactor);
  _DeltaAcceleration = _Acceleration - _LowPassValue;
  if (CanPerformAutomaticAnimation && _DeltaAcceleration.SqrMagnitude() >= _ShakeDetectionThreshold) Jump();
}

void MPModel3DRenderer::OnPointerClick(engine::PointerEventData&) { OnTap(); }

void MPModel3DRenderer::Init(engine::SceneObject* parent, std::shared_ptr<engine::Texture> texture,
                             std::optional<int> uvChannel) {
  m_Parent = parent;
  if (!_ModelName.empty()) Object().SetName(_ModelName);
  SetTexture(std::move(texture));
  // With false the local transform is kept instead of the world one; the position is then zeroed,
  // so the animal stands at the parent's origin.
  if (parent) GetTransform().SetParent(&parent->GetTransform(), false);
  GetTransform().SetLocalPosition(engine::Vector3::Zero());
  Object().SetActive(true);
  // Restarts the timer, so a reused animal does not animate at once because of the time spent
  // hidden.
  _LastAutoAnimationTime = engine::DateTimes::Now();
  if (uvChannel) {
    if (auto* switcher = _UvSwitcher.Get()) switcher->SetUVChannelAsMain(*uvChannel);
  } else {
    for (auto& renderer : _ModelRenderers)
      if (auto* r = renderer.Get()) MPMeshUVSwitcher::SetMaterialUVChannel(r->SharedMaterials(), 0);
  }
}

void MPModel3DRenderer::SetTexture(std::shared_ptr<engine::Texture> texture) {
  for (auto& renderer : _ModelRenderers)
    if (auto* r = renderer.Get())
      if (auto material = r->SharedMaterial()) material->SetTexture(MainTextureProperty, texture);
}

bool MPModel3DRenderer::InState(const char* name) const {
  const engine::Animator* animator = Animator.Get();
  return animator && animator->GetCurrentAnimatorStateInfo(0).IsName(name);
}

// Without an animator only a run counts as an animation.
bool MPModel3DRenderer::IsPerformingAnimation() const { return _IsRunning || (Animator && !InState("idle")); }

void MPModel3DRenderer::ExecuteAnimation(const std::string& trigger) {
  if (IsPerformingAnimation()) return;
  if (auto* animator = Animator.Get(); animator && !InState("Run")) animator->SetTrigger(trigger);
}

void MPModel3DRenderer::Jump() { ExecuteAnimation(JumpAnimationTrigger); }
void MPModel3DRenderer::Talk() { ExecuteAnimation(SoundAnimationTrigger); }
void MPModel3DRenderer::Laugh() { ExecuteAnimation(LaughAnimationTrigger); }

void MPModel3DRenderer::Run() {
  if (IsPerformingAnimation() || InState("Run")) return;
  // RunTask puts the default speed back when the run ends.
  if (auto* animator = Animator.Get()) animator->speed = _RunAnimationSpeed;
  StartCoroutine(RunTask());
}

engine::Routine MPModel3DRenderer::RunTask() {
  _IsRunning = true;
  // The path is worked out once, so a drag during the run would turn the animal away from the
  // direction it moves in.
  if (auto* rotation = _ModelRotation.Get()) rotation->SetEnabled(false);
  if (auto* animator = Animator.Get()) animator->SetTrigger(RunAnimationTrigger);
  _AnimationRootTransform = &GetTransform();
  engine::Transform& root = *_AnimationRootTransform;
  float t = _TotalAnimationTime * 0.5f;
  const engine::Transform* parent = root.Parent();
  // The forward direction is converted to the parent's space because the movement below changes
  // the local position.
  const engine::Vector3 forward = parent ? parent->InverseTransformDirection(root.Forward()) : root.Forward();
  const engine::Vector3 origin = root.LocalPosition();
  // The target only gives a direction and is not reached with the defaults: 1.25 s at 5.5 units
  // per second covers about 6.9 of the 600 units.
  const engine::Vector3 target = origin + forward * 600.0f;
  while (t > 0) {
    co_yield engine::WaitForEndOfFrame{};
    t -= engine::Time::DeltaTime();
    root.SetLocalPosition(engine::Vector3::MoveTowards(root.LocalPosition(), target, _MovementSpeed * engine::Time::DeltaTime()));
  }
  root.Rotate(engine::Vector3(0, 180, 0));
  t = _TotalAnimationTime * 0.5f;
  // The way back ends on position, not time. The exact comparison works because MoveTowards
  // returns the target itself once it is within one step.
  while (root.LocalPosition() != origin) {
    co_yield engine::WaitForEndOfFrame{};
    t -= engine::Time::DeltaTime();
    root.SetLocalPosition(engine::Vector3::MoveTowards(root.LocalPosition(), origin, _MovementSpeed * engine::Time::DeltaTime()));
  }
  if (auto* animator = Animator.Get()) animator->SetTrigger(IdleAnimationTrigger);
  if (auto* rotation = _ModelRotation.Get()) rotation->SetEnabled(true);
  _IsRunning = false;
  if (auto* animator = Animator.Get()) animator->speed = _AnimatorDefaultSpeed;
}

void MPModel3DRenderer::OnTap() {
  if (_Animations.empty()) return;
  const int i = engine::Random::Range(0, static_cast<int>(_Animations.size()));
  // The entries are Jump, Run and Talk, which make their own check, so a tap during an animation
  // has no effect.
  auto animation = _Animations[static_cast<size_t>(i)];
  animation();
}

void MPModel3DRenderer::LocalReposition(engine::Vector3 position, engine::Quaternion rotation) {
  GetTransform().SetLocalPosition(position);
  GetTransform().SetLocalRotation(rotation);
}

// ---- UV sets --------------------------------------------------------------------------------------

void MPMeshUVSwitcher::Awake() {
  if (auto* primary = _PrimarySceneObject.Get()) SetCurrentSceneObject(primary);
}

// Shows one mesh object and hides the other, then rebuilds everything that depends on which one is
// shown. A null object changes nothing.
void MPMeshUVSwitcher::SetCurrentSceneObject(engine::SceneObject* sceneObject) {
  if (!sceneObject) return;
  if (sceneObject != _PrimarySceneObject.Get()) {
    if (auto* primary = _PrimarySceneObject.Get()) primary->SetActive(false);
  } else if (auto* secondary = _SecondarySceneObjectForMoreThan4UVChannels.Get()) {
    secondary->SetActive(false);
  }
  sceneObject->SetActive(true);
  _CurrentMaterials.clear();
  // Inactive children are included, and a material used by several renderers is listed once.
  for (engine::Renderer* renderer : sceneObject->GetComponentsInChildren<engine::Renderer>(true))
    for (const auto& material : renderer->SharedMaterials())
      if (material && std::find(_CurrentMaterials.begin(), _CurrentMaterials.end(), material) == _CurrentMaterials.end())
        _CurrentMaterials.push_back(material);
  // Later triggers must reach the visible mesh, so both components are given the animators of the
  // object now shown.
  if (auto* model = _ModelRenderer.Get()) model->Animator = sceneObject->GetComponent<engine::Animator>();
  if (auto* talking = _TalkingModel.Get()) talking->AnimalAnimator = sceneObject->GetComponent<MPTalkingAnimalAnimator>();
}

void MPMeshUVSwitcher::SetUVChannelAsMain(int index) {
  // Channels 4 to 7 live on the secondary object as its sets 0 to 3: index 5 shows that object and
  // becomes 1, which enables USE_SECOND_UV_SET.
  if (index < 4) {
    SetCurrentSceneObject(_PrimarySceneObject.Get());
  } else {
    SetCurrentSceneObject(_SecondarySceneObjectForMoreThan4UVChannels.Get());
    index -= 4;
  }
  SetMaterialUVChannel(_CurrentMaterials, index);
}

void MPMeshUVSwitcher::SetMaterialUVChannel(const std::vector<std::shared_ptr<engine::Material>>& materials, int index) {
  for (const auto& material : materials) {
    if (!material) continue;
    // All four keywords are cleared first so that no earlier choice stays on beside the new one.
    // An index outside 0 to 3 leaves them all off.
    for (const char* keyword : Keywords) material->DisableKeyword(keyword);
    if (index >= 0 && index < 4) material->EnableKeyword(Keywords[index]);
  }
}

// ---- drag rotation and sounds ---------------------------------------------------------------------

void MPRotationHandler::OnDrag(engine::PointerEventData& eventData) {
  // RunTask disables this component during a run, and this check is what makes the drag stop then.
  if (!IsActiveAndEnabled()) return;
  engine::Transform& t = GetTransform();
  // A drag of 40 pixels to the right gives -(40 * 0.25), a turn of -10 degrees about the up axis.
  t.SetLocalRotation(t.LocalRotation() * engine::Quaternion::AngleAxis(-(eventData.delta.x * _Speed), engine::Vector3::Up()));
}

void MPAnimationEventSounds::Start() {
  // ResetSoundVolume returns to this value, so it must be read before OverrideSoundVolume changes
  // the source.
  if (auto* source = _AudioSource.Get()) _SoundInitialVolume = source->Volume();
}

void MPAnimationEventSounds::PlayOnce(const std::shared_ptr<engine::AudioClip>& clip) {
  if (auto* source = _AudioSource.Get(); source && clip) source->PlayOneShot(clip);
}

void MPAnimationEventSounds::PlayDeath() { PlayOnce(_Death); }
void MPAnimationEventSounds::PlayJump() { PlayOnce(_Jump); }
void MPAnimationEventSounds::PlayLaugh() { PlayOnce(_Laugh); }
void MPAnimationEventSounds::PlayMakeSound() { PlayOnce(_MakeSound); }
void MPAnimationEventSounds::PlayWalk() { PlayOnce(_Walk); }

void MPAnimationEventSounds::PlayRun() {
  auto* source = _AudioSource.Get();
  if (!source) return;
  // The run sound takes the source's own clip and loops until StopRunLoop, unlike the one-shot
  // sounds above.
  source->clip = _Run;
  source->loop = true;
  source->Play();
}

void MPAnimationEventSounds::StopRunLoop() {
  auto* source = _AudioSource.Get();
  if (!source) return;
  source->loop = false;
  source->Stop();
}

void MPAnimationEventSounds::OverrideSoundVolume(float volume) {
  if (auto* source = _AudioSource.Get()) source->SetVolume(volume);
}

void MPAnimationEventSounds::ResetSoundVolume() { OverrideSoundVolume(_SoundInitialVolume); }

MPAnimationEventSounds* MPAnimationEventSoundsBridge::Sounds(engine::Animator& animator) {
  // The flag records that the search was made, not that it succeeded, so an animal without sounds
  // is not searched again on each state change.
  if (!m_LookedUp) {
    _AnimalSounds = animator.GetComponentInParent<MPAnimationEventSounds>();
    m_LookedUp = true;
  }
  return _AnimalSounds.Get();
}

void MPAnimationEventSoundsBridge::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo&, int) {
  if (auto* sounds = Sounds(animator)) sounds->PlayRun();
}

void MPAnimationEventSoundsBridge::OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo&, int) {
  if (auto* sounds = Sounds(animator)) sounds->StopRunLoop();
}

bool MPAnimatorExtensions::ContainsParam(const engine::Animator* animator, const std::string& name) {
  return animator && animator->HasParameter(name);
}

}  // namespace VTMagicPaintings
