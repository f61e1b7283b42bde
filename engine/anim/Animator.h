#pragma once
// The animator: plays an AnimatorController on its object, advanced in its Update by the frame time.
//
// Each update, per layer: a pending Play/CrossFade is carried out; the playing state (and the state being
// faded in) advances by dt x animator speed x state speed; the clip's events that were passed fire and its
// curves are applied; behaviours get OnStateUpdate; a finished cross-fade ends (OnStateExit of the old
// state); otherwise the first transition whose conditions hold starts (any-state transitions first, then
// the playing state's in order). Triggers that a transition used are reset when it starts. A transition
// without duration leaves the old state (OnStateExit) and enters the new one (OnStateEnter) in the same
// update; one with a duration enters the new state at once and leaves the old one when the fade ends.
//
// Parameters set by name or by hash (StringToHash). Unknown names log a warning and do nothing. When the
// animator's object is switched off and on again, the animator starts over from the default states with the
// parameters' defaults, unless keepStateOnDisable is set.

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"

namespace engine {

enum class AnimatorUpdateMode { Normal, UnscaledTime };
enum class AvatarIKGoal { LeftFoot = 0, RightFoot = 1, LeftHand = 2, RightHand = 3 };
enum class HumanBodyBones { Hips = 0, LeftFoot = 1, RightFoot = 2, Count = 3 };

// A component on an animator's object that takes part in its inverse-kinematics pass: called after each
// animation step, before the IK goals are applied to the bones.
class AnimatorIKHandler {
 public:
  virtual ~AnimatorIKHandler() = default;
  virtual void OnAnimatorIK(int layerIndex) = 0;
};

class Animator : public Component {
 public:
  Animator() = default;
  explicit Animator(std::shared_ptr<AnimatorController> controller) { SetController(std::move(controller)); }

  static int StringToHash(std::string_view name);

  void SetController(std::shared_ptr<AnimatorController> controller);
  const std::shared_ptr<AnimatorController>& Controller() const { return m_controller; }

  float speed = 1.0f;
  AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
  bool keepStateOnDisable = false;
  // The playing state's rootVelocity moves the object (see AnimatorState); DeltaPosition is the last move.
  bool applyRootMotion = false;

  // ---- parameters ----
  bool HasParameter(std::string_view name) const;
  bool HasParameter(int hash) const;
  const std::vector<AnimatorControllerParameter>& Parameters() const;
  int ParameterCount() const { return static_cast<int>(Parameters().size()); }

  void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value, name); }
  void SetBool(int hash, bool value) { SetBool(hash, value, {}); }
  bool GetBool(std::string_view name) const { return GetBool(StringToHash(name), name); }
  bool GetBool(int hash) const { return GetBool(hash, {}); }
  void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name), name); }
  void SetTrigger(int hash) { SetTrigger(hash, {}); }
  void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name), name); }
  void ResetTrigger(int hash) { ResetTrigger(hash, {}); }
  void SetInteger(std::string_view name, int value) { SetInteger(StringToHash(name), value, name); }
  void SetInteger(int hash, int value) { SetInteger(hash, value, {}); }
  int GetInteger(std::string_view name) const { return GetInteger(StringToHash(name), name); }
  int GetInteger(int hash) const { return GetInteger(hash, {}); }
  void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value, name); }
  void SetFloat(int hash, float value) { SetFloat(hash, value, {}); }
  // Moves the float towards `value`, smoothed over about `dampTime` seconds, by one step of `deltaTime`.
  void SetFloat(std::string_view name, float value, float dampTime, float deltaTime);
  void SetFloat(int hash, float value, float dampTime, float deltaTime);
  float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name), name); }
  float GetFloat(int hash) const { return GetFloat(hash, {}); }

  // ---- states ----
  // Switches to the state at the next update. layer -1: the first layer that has the state. A normalized
  // time below 0 (the default) starts it from 0, or leaves it running when it already plays.
  void Play(std::string_view stateName, int layer = -1, float normalizedTime = -1.0f);
  void Play(int stateHash, int layer = -1, float normalizedTime = -1.0f);
  // Fades to the state over `seconds` at the next update.
  void CrossFade(std::string_view stateName, float seconds, int layer = -1, float normalizedTime = 0.0f);
  bool HasState(int layer, int stateHash) const;

  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
  AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
  bool IsInTransition(int layer) const;

  int LayerCount() const { return static_cast<int>(m_layers.size()); }
  std::string GetLayerName(int layer) const;
  int GetLayerIndex(std::string_view name) const;
  float GetLayerWeight(int layer) const;
  void SetLayerWeight(int layer, float weight);

  // Back to the default states and parameter values.
  void Rebind();
  // Advances by `dt` seconds now (Update does this with the frame time).
  void Step(float dt);

  // The controller's state behaviours of type T.
  template <class T>
  std::vector<std::shared_ptr<T>> GetBehaviours() const;

  // ---- humanoid bones: objects of the model that the IK pass moves ----
  void SetBoneTransform(HumanBodyBones bone, Transform* t) {
    m_bones[static_cast<size_t>(bone)] = t;
    m_bonePose[static_cast<size_t>(bone)].kept = false;
  }
  Transform* GetBoneTransform(HumanBodyBones bone) const { return m_bones[static_cast<size_t>(bone)].Get(); }
  // The hips' world position (the object's own without a hips bone); setting it moves the hips.
  Vector3 BodyPosition() const;
  void SetBodyPosition(Vector3 p);

  // ---- inverse kinematics: after each step the IK handlers of the object run, then each foot goal with
  // a weight moves its bone that far towards the goal's position and rotation ----
  void SetIKPositionWeight(AvatarIKGoal goal, float weight) { m_ik[Idx(goal)].positionWeight = Mathf::Clamp01(weight); }
  void SetIKRotationWeight(AvatarIKGoal goal, float weight) { m_ik[Idx(goal)].rotationWeight = Mathf::Clamp01(weight); }
  void SetIKPosition(AvatarIKGoal goal, Vector3 p) { m_ik[Idx(goal)].position = p; }
  void SetIKRotation(AvatarIKGoal goal, const Quaternion& q) { m_ik[Idx(goal)].rotation = q; }
  float GetIKPositionWeight(AvatarIKGoal goal) const { return m_ik[Idx(goal)].positionWeight; }
  float GetIKRotationWeight(AvatarIKGoal goal) const { return m_ik[Idx(goal)].rotationWeight; }
  Vector3 GetIKPosition(AvatarIKGoal goal) const { return m_ik[Idx(goal)].position; }
  Quaternion GetIKRotation(AvatarIKGoal goal) const { return m_ik[Idx(goal)].rotation; }
  Vector3 DeltaPosition() const { return m_deltaPosition; }
  Quaternion DeltaRotation() const { return Quaternion::Identity(); }

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  struct ParamValue {
    float f = 0;
    int i = 0;
    bool b = false;
    float velocity = 0;  // damping
  };
  struct Playing {
    int state = -1;
    float time = 0;      // seconds of clip time since the state was entered
    float prevTime = 0;  // the same before the last advance; below 0 right after entering
  };
  struct LayerState {
    Playing current;
    Playing next;
    bool inTransition = false;
    float fadeElapsed = 0, fadeDuration = 0;
    float weight = 1;
    bool pending = false;
    int pendingState = -1;
    float pendingTime = 0;
    float pendingFade = 0;
    bool pendingKeepIfPlaying = false;
  };
  struct IK {
    float positionWeight = 0, rotationWeight = 0;
    Vector3 position;
    Quaternion rotation;
  };
  static size_t Idx(AvatarIKGoal g) { return static_cast<size_t>(g); }

  const AnimatorControllerParameter* FindParam(int hash, std::string_view name, AnimatorControllerParameterType type,
                                               bool typed, const char* op) const;
  int ParamIndex(int hash) const;
  void SetBool(int hash, bool value, std::string_view name);
  bool GetBool(int hash, std::string_view name) const;
  void SetTrigger(int hash, std::string_view name);
  void ResetTrigger(int hash, std::string_view name);
  void SetInteger(int hash, int value, std::string_view name);
  int GetInteger(int hash, std::string_view name) const;
  void SetFloat(int hash, float value, std::string_view name);
  float GetFloat(int hash, std::string_view name) const;

  void ResetRuntime();
  void Initialize();
  const AnimatorState* StateAt(int layer, int index) const;
  AnimatorStateInfo Info(int layer, const Playing& p) const;
  float StateRate(const AnimatorState& s) const;
  void Enter(int layer, Playing& p, int state, float normalizedTime);
  void Exit(int layer, const Playing& p);
  void Advance(int layer, Playing& p, float dt);
  bool ConditionsHold(const AnimatorStateTransition& t, const Playing& from) const;
  void ConsumeTriggers(const AnimatorStateTransition& t);
  bool TryTransitions(int layer);
  void StartTransition(int layer, const AnimatorStateTransition& t, int destination);
  void StepLayer(int layer, float dt);
  void FireEvents(const AnimationClip& clip, float from, float to, bool justEntered);

  std::shared_ptr<AnimatorController> m_controller;
  std::vector<ParamValue> m_values;
  std::vector<LayerState> m_layers;
  std::array<IK, 4> m_ik{};
  std::array<Ref<Transform>, static_cast<size_t>(HumanBodyBones::Count)> m_bones{};
  // The bones' animated local poses, put back before each IK pass (IK offsets do not accumulate).
  struct BonePose {
    Vector3 position;
    Quaternion rotation;
    bool kept = false;
  };
  std::array<BonePose, static_cast<size_t>(HumanBodyBones::Count)> m_bonePose{};
  Vector3 m_deltaPosition;
  void ApplyRootMotion(float dt);
  void RunIK();
  bool m_initialized = false;
  bool m_wasDisabled = false;
};

template <class T>
std::vector<std::shared_ptr<T>> Animator::GetBehaviours() const {
  std::vector<std::shared_ptr<T>> out;
  if (!m_controller) return out;
  for (auto& layer : m_controller->Layers())
    for (auto& state : layer.stateMachine.states)
      for (auto& b : state.behaviours)
        if (auto t = std::dynamic_pointer_cast<T>(b)) out.push_back(t);
  return out;
}

}  // namespace engine
