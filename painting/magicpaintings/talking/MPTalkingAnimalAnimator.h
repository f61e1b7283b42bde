#pragma once
// The talking animal's mouth and head: the mouth bones follow the sound the device plays while the animal
// speaks, and the head turns to a listening pose while the child speaks. Beside it, the earlier mouth
// component AnimalAnimator, a scene component whose operations nothing calls.

#include <array>

#include "engine/anim/Tween.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"

namespace engine {
class MeshRenderer;
}

namespace VTMagicPaintings {

class MPModel3DRenderer;

class MPTalkingAnimalAnimator : public engine::Component {
 public:
  enum class State { Idle = 0, Listening = 1, Speaking = 2 };
  enum class RotationAngle { Y = 0, Z = 1 };

  engine::Ref<MPModel3DRenderer> ModelRenderer;
  engine::Ref<engine::SceneObject> MouthTopTransform, MouthBottomTransform, HeadTransform;
  float m_topMouthClosed = -144.9895f, m_topMouthOpen = -113.9f;
  float m_bottomMouthClosed = 27, m_bottomJawOpen = 60;
  engine::Vector3 _headListeningRotation;
  RotationAngle _RotationAngle = RotationAngle::Y;

  void Awake() override;
  void LateUpdate() override;

  void IdleAnimation();
  void ListeningAnimation();
  void SpeakAnimation();
  void StopAnimation();
  // 0 closed .. 1 open; the frame time is not used (no smoothing).
  void SetMouthNormalizedValue(float value, float frameTime);
  void RotateHeadTowards(engine::Vector3 eulerAngles);
  void ResetHeadRotation();

  State CurrentState() const { return _CurrentState; }
  float HeadBlendWeight() const { return _HeadCurrentBlendWeight; }
  // How far open the output sound makes the mouth: the loudest of the last 1024 output samples.
  static float MouthValueOfOutput(const float* samples, size_t count);

 private:
  void SetBoneAngle(engine::SceneObject* bone, float angle) const;
  void SetAutomaticAnimation(bool allowed);
  void BlendHead(float from, float to);

  State _CurrentState = State::Idle;
  float _HeadCurrentBlendWeight = 0;
  engine::Vector3 _HeadCurrentBlendFinalRotation;
  std::array<float, 1024> _Samples{};
  engine::Tween m_HeadTween;
};

// The first mouth of the talking animals: two bones opened and closed by a rounded square wave.
class AnimalAnimator : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> m_topMouth, m_bottomMouth;
  float m_topMouthClosed = -144.9895f, m_topMouthOpen = -113.9f;
  float m_bottomMouthClosed = -105.7638f, m_bottomJawOpen = -133.2f;
  float m_mouthSpeed = 5;
  static constexpr float SMOOTH_TIME = 0.1f;

  void IdleAnimation();
  void SpeakAnimation();
  void ListeningAnimation() {}
  // The wave: 2/pi x atan(sin(2 pi x speed x t) / 0.2).
  static float MouthWave(float speed, float t);

 private:
  engine::Routine Speak();
  void SetOpen(float v);
  engine::TaskHandle m_Speaking;
};

// A mouth made as a blend shape of a mesh: the same rounded square wave drives the shape's weight between
// m_minMouthValue (closed) and m_maxMouthValue.
class MouthAnimator : public engine::Component {
 public:
  engine::Ref<engine::MeshRenderer> m_skinnedMesh;
  int m_blendShapeIndex = 0;
  float m_minMouthValue = 0, m_maxMouthValue = 60;
  float m_mouthSpeed = 5;

  void Initialize();
  void PlayMouthAnimation();
  void StopMouthAnimation();

 private:
  engine::Routine Play();
  void SetWeight(float weight);
  engine::TaskHandle m_Playing;
};

}  // namespace VTMagicPaintings
