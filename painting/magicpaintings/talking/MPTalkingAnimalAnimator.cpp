/*
 * Poses a talking animal's mouth and head from a small state machine. The idle, listening,
 * speaking and stop calls set the state, steer the head tween and switch the model's automatic
 * animation. LateUpdate then turns the bones, opening the mouth by the loudness of the audio
 * output and pulling the head towards a stored rotation by the tweened weight. The two other
 * components take the mouth opening from elapsed time in a coroutine instead, sharing one wave
 * function: one turns bones, the other sets a blend shape weight.
 */
#include "painting/magicpaintings/talking/MPTalkingAnimalAnimator.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/media/drawing/Mesh.h"
#include "painting/magicpaintings/model3d/MPModel3DRenderer.h"

namespace VTMagicPaintings {

namespace {
constexpr float kPi = 3.14159265358979323846f;
}

void MPTalkingAnimalAnimator::Awake() {
  if (!ModelRenderer) ModelRenderer = GetComponent<MPModel3DRenderer>();
}

void MPTalkingAnimalAnimator::SetAutomaticAnimation(bool allowed) {
  if (auto* model = ModelRenderer.Get()) model->CanPerformAutomaticAnimation = allowed;
}

// Reads the bone's angles back and replaces the one picked by _RotationAngle, so the other two
// keep their values. A null bone is skipped, so an animal with one jaw bone still works.
void MPTalkingAnimalAnimator::SetBoneAngle(engine::SceneObject* bone, float angle) const {
  if (!bone) return;
  engine::Transform& t = bone->GetTransform();
  engine::Vector3 e = t.LocalEulerAngles();
  (_RotationAngle == RotationAngle::Y ? e.y : e.z) = angle;
  t.SetLocalEulerAngles(e);
}

void MPTalkingAnimalAnimator::IdleAnimation() {
  SetBoneAngle(MouthTopTransform.Get(), m_topMouthClosed);
  SetBoneAngle(MouthBottomTransform.Get(), m_bottomMouthClosed);
  SetAutomaticAnimation(true);
  _CurrentState = State::Idle;
}

// Kills the earlier tween first, since two running tweens would both write the weight. The weight
// is set to `from` at once so that LateUpdate does not use the old value before the first tween
// step.
void MPTalkingAnimalAnimator::BlendHead(float from, float to) {
  m_HeadTween.Kill();
  _HeadCurrentBlendWeight = from;
  engine::Ref<MPTalkingAnimalAnimator> self = this;
  m_HeadTween = engine::Tween::Value(from, to, 0.3f, [self](float w) {
    if (auto* a = self.Get()) a->_HeadCurrentBlendWeight = w;
  });
}

void MPTalkingAnimalAnimator::ListeningAnimation() {
  SetAutomaticAnimation(false);
  _CurrentState = State::Listening;
  RotateHeadTowards(_headListeningRotation);
}

void MPTalkingAnimalAnimator::SpeakAnimation() {
  SetAutomaticAnimation(false);
  _CurrentState = State::Speaking;
  ResetHeadRotation();
}

// Unlike IdleAnimation, this drops the head blend at once without a fade, and does not touch the
// mouth bones.
void MPTalkingAnimalAnimator::StopAnimation() {
  _CurrentState = State::Idle;
  m_HeadTween.Kill();
  _HeadCurrentBlendWeight = 0;
  SetAutomaticAnimation(true);
}

void MPTalkingAnimalAnimator::RotateHeadTowards(engine::Vector3 eulerAngles) {
  _HeadCurrentBlendFinalRotation = eulerAngles;
  BlendHead(0, 1);
}

// The target rotation stays set while the weight falls, so the pull on the head weakens gradually.
void MPTalkingAnimalAnimator::ResetHeadRotation() { BlendHead(1, 0); }

// Samples of -1..1 are mapped to 0..1, and the start value 0.5 means that negative samples never
// count. A loudest sample of 0.4 becomes 0.7 and gives (0.7 - 0.5) / 0.4 = 0.5, half open; from
// 0.8 upwards the mouth is fully open. An empty buffer gives 0.
float MPTalkingAnimalAnimator::MouthValueOfOutput(const float* samples, size_t count) {
  float m = 0.5f;  // silence
  for (size_t i = 0; i < count; ++i) m = std::max(m, (samples[i] + 1) * 0.5f);
  return std::clamp((m - 0.5f) / (0.9f - 0.5f), 0.0f, 1.0f);
}

void MPTalkingAnimalAnimator::SetMouthNormalizedValue(float value, float) {
  SetBoneAngle(MouthTopTransform.Get(), m_topMouthClosed + (m_topMouthOpen - m_topMouthClosed) * value);
  SetBoneAngle(MouthBottomTransform.Get(), m_bottomMouthClosed + (m_bottomJawOpen - m_bottomMouthClosed) * value);
}

void MPTalkingAnimalAnimator::LateUpdate() {
  if (_CurrentState == State::Speaking) {
    // This is the listener's mixed output, not the speech source alone, so other sounds playing at
    // the time move the mouth too.
    engine::AudioListener::GetOutputData(_Samples, 0);
    SetMouthNormalizedValue(MouthValueOfOutput(_Samples.data(), _Samples.size()), engine::Time::DeltaTime());
  }
  // At weight 0 the head is not written at all and is left to whatever else poses it.
  if (auto* head = HeadTransform.Get(); head && _HeadCurrentBlendWeight > 0) {
    engine::Transform& t = head->GetTransform();
    t.SetLocalRotation(engine::Quaternion::Lerp(t.LocalRotation(), engine::Quaternion::Euler(_HeadCurrentBlendFinalRotation),
                                                 _HeadCurrentBlendWeight));
  }
}

// ---- the first mouth ------------------------------------------------------------------------------

float AnimalAnimator::MouthWave(float speed, float t) {
  // At speed 5 one cycle lasts 0.2 s. At t = 0.05 the sine is 1, and 2/pi x atan(5) gives about
  // 0.87, the wave's peak. A smaller divisor than 0.2 would make the edges steeper.
  return 2 / kPi * std::atan(std::sin(2 * kPi * speed * t) / 0.2f);
}

void AnimalAnimator::SetOpen(float v) {
  auto set = [](engine::SceneObject* bone, float angle) {
    if (!bone) return;
    engine::Vector3 e = bone->GetTransform().LocalEulerAngles();
    e.z = angle;
    bone->GetTransform().SetLocalEulerAngles(e);
  };
  set(m_topMouth.Get(), m_topMouthClosed + (m_topMouthOpen - m_topMouthClosed) * v);
  set(m_bottomMouth.Get(), m_bottomMouthClosed + (m_bottomJawOpen - m_bottomMouthClosed) * v);
}

void AnimalAnimator::IdleAnimation() {
  // The wave must stop before the mouth is closed, or its next frame would open it again.
  StopAllCoroutines();
  m_Speaking = {};
  SetOpen(0);
}

void AnimalAnimator::SpeakAnimation() { m_Speaking = StartCoroutine(Speak()); }

engine::Routine AnimalAnimator::Speak() {
  const float start = engine::Time::Elapsed();
  while (IsActiveAndEnabled()) {
    SetOpen(MouthWave(m_mouthSpeed, engine::Time::Elapsed() - start));
    co_yield nullptr;
  }
}

void MouthAnimator::SetWeight(float weight) {
  if (auto* mesh = m_skinnedMesh.Get()) mesh->SetBlendShapeWeight(m_blendShapeIndex, weight);
}

void MouthAnimator::Initialize() { SetWeight(m_minMouthValue); }

// Ends a run still in progress, so that two routines never write the same weight.
void MouthAnimator::PlayMouthAnimation() {
  if (m_Playing.Valid()) StopCoroutine(m_Playing);
  m_Playing = StartCoroutine(Play());
}

void MouthAnimator::StopMouthAnimation() {
  if (m_Playing.Valid()) StopCoroutine(m_Playing);
  m_Playing = {};
  SetWeight(m_minMouthValue);
}

// Has no exit of its own and runs until its handle is stopped. With the default range 0 to 60, the
// wave's peak of 0.87 gives a weight of about 52.
engine::Routine MouthAnimator::Play() {
  const float start = engine::Time::Elapsed();
  for (;;) {
    const float v = AnimalAnimator::MouthWave(m_mouthSpeed, engine::Time::Elapsed() - start);
    const float weight = m_minMouthValue + (m_maxMouthValue - m_minMouthValue) * v;
    engine::Log::Debug("opening => " + std::to_string(weight));
    SetWeight(weight);
    co_yield nullptr;
  }
}

}  // namespace VTMagicPaintings
