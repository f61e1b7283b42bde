#pragma once
// Animator controllers, built in code: parameters, and layers of states joined by transitions.
//
//   auto ctrl = std::make_shared<engine::AnimatorController>("MessageBox");
//   ctrl->AddParameter("Hidden", engine::AnimatorControllerParameterType::Bool, true);
//   auto& shown = ctrl->AddState("Shown", 0.3f);
//   auto& hidden = ctrl->AddState("Hidden", 0.3f);
//   ctrl->SetDefaultState("Hidden");
//   shown.AddTransition("Hidden").When(engine::AnimatorConditionMode::If, "Hidden");
//   hidden.AddTransition("Shown").When(engine::AnimatorConditionMode::IfNot, "Hidden");
//
// A controller is an asset: several animators may share one. State behaviours belong to the controller's
// states and are shared by those animators too.

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/math/Math.h"

namespace engine {

class StateMachineBehaviour;

enum class AnimatorControllerParameterType { Float = 1, Int = 3, Bool = 4, Trigger = 9 };

struct AnimatorControllerParameter {
  std::string name;
  int nameHash = 0;
  AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
  float defaultFloat = 0;
  int defaultInt = 0;
  bool defaultBool = false;
};

enum class AnimatorConditionMode { If = 1, IfNot = 2, Greater = 3, Less = 4, Equals = 6, NotEqual = 7 };

struct AnimatorCondition {
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  std::string parameter;
  float threshold = 0;
};

struct AnimatorStateTransition {
  std::string destination;  // state name on the same layer
  std::vector<AnimatorCondition> conditions;
  // With an exit time the transition waits until the source state's normalized time reaches exitTime (below 1:
  // that point of each loop); then its conditions, if any, must hold too.
  bool hasExitTime = false;
  float exitTime = 1.0f;
  // Cross-fade length: seconds with hasFixedDuration, else a fraction of the source state's length.
  float duration = 0;
  bool hasFixedDuration = true;
  float offset = 0;  // normalized start time in the destination
  // For transitions from any state: whether one may restart the state that is already playing.
  bool canTransitionToSelf = true;
  bool mute = false;

  AnimatorStateTransition& When(AnimatorConditionMode mode, std::string parameter, float threshold = 0);
  AnimatorStateTransition& ExitTime(float normalizedTime);
  AnimatorStateTransition& Duration(float seconds);
};

class AnimatorState {
 public:
  AnimatorState(std::string name, int nameHash) : m_name(std::move(name)), m_nameHash(nameHash) {}

  const std::string& Name() const { return m_name; }
  int NameHash() const { return m_nameHash; }

  std::shared_ptr<AnimationClip> motion;  // none: a state of length 1 s that does not loop
  float speed = 1.0f;
  std::string speedParameter;  // a float parameter multiplying speed, when set
  // Root motion: how far the clip carries its object per second, in the object's own frame and units (so
  // times its scale), scaled by the float parameter rootVelocityParameter when set (a walk blended by its
  // speed).
  Vector3 rootVelocity;
  std::string rootVelocityParameter;
  float cycleOffset = 0;
  std::string tag;
  std::deque<AnimatorStateTransition> transitions;
  std::vector<std::shared_ptr<StateMachineBehaviour>> behaviours;

  float Length() const { return motion && motion->length > 0 ? motion->length : 1.0f; }
  bool Loops() const { return motion && motion->loop; }

  AnimatorStateTransition& AddTransition(std::string destination, bool hasExitTime = false);
  template <class T, class... Args>
  std::shared_ptr<T> AddStateMachineBehaviour(Args&&... args) {
    auto b = std::make_shared<T>(std::forward<Args>(args)...);
    behaviours.push_back(b);
    return b;
  }

 private:
  std::string m_name;
  int m_nameHash;
};

class AnimatorStateMachine {
 public:
  std::deque<AnimatorState> states;
  std::deque<AnimatorStateTransition> anyStateTransitions;
  std::string defaultState;  // empty: the first state

  AnimatorState& AddState(const std::string& name);
  AnimatorStateTransition& AddAnyStateTransition(std::string destination);
  AnimatorState* FindState(std::string_view name);
  int IndexOf(std::string_view name) const;
  int IndexOfHash(int hash) const;
  int DefaultIndex() const;
};

struct AnimatorControllerLayer {
  std::string name;
  float defaultWeight = 1.0f;
  AnimatorStateMachine stateMachine;
};

class AnimatorController {
 public:
  explicit AnimatorController(std::string name = "Controller");

  const std::string& Name() const { return m_name; }

  AnimatorControllerParameter& AddParameter(const std::string& name, AnimatorControllerParameterType type);
  AnimatorControllerParameter& AddParameter(const std::string& name, AnimatorControllerParameterType type,
                                            float defaultValue);
  const std::vector<AnimatorControllerParameter>& Parameters() const { return m_parameters; }

  AnimatorControllerLayer& AddLayer(const std::string& name);
  std::deque<AnimatorControllerLayer>& Layers() { return m_layers; }
  const std::deque<AnimatorControllerLayer>& Layers() const { return m_layers; }

  // Shorthands for the base layer. A state of `length` seconds gets a clip of that length.
  AnimatorState& AddState(const std::string& name, int layer = 0);
  AnimatorState& AddState(const std::string& name, float length, bool loop = false, int layer = 0);
  AnimatorState& AddState(const std::string& name, std::shared_ptr<AnimationClip> clip, int layer = 0);
  AnimatorStateTransition& AddAnyStateTransition(std::string destination, int layer = 0);
  void SetDefaultState(const std::string& name, int layer = 0);

 private:
  std::string m_name;
  std::vector<AnimatorControllerParameter> m_parameters;
  std::deque<AnimatorControllerLayer> m_layers;
};

}  // namespace engine
