/*
 * Builds the data of an animator controller in code: parameters, layers, states and the
 * transitions between them. The controller's methods pick a layer by index and pass the work to
 * its AnimatorStateMachine, which finds or appends the state. The Add calls return a reference to
 * the stored element, so the caller can go on setting its fields or chain When, ExitTime and
 * Duration. Transitions and the default state are kept as names and not checked here, so they may
 * name a state that is added later.
 */
#include "engine/anim/AnimatorController.h"

#include "engine/anim/Animator.h"

namespace engine {

AnimatorStateTransition& AnimatorStateTransition::When(AnimatorConditionMode mode, std::string parameter,
                                                       float threshold) {
  conditions.push_back({mode, std::move(parameter), threshold});
  return *this;
}

AnimatorStateTransition& AnimatorStateTransition::ExitTime(float normalizedTime) {
  hasExitTime = true;
  exitTime = normalizedTime;
  return *this;
}

AnimatorStateTransition& AnimatorStateTransition::Duration(float seconds) {
  // Sets both fields together, because without hasFixedDuration the number would count as a
  // fraction of the source state's length.
  duration = seconds;
  hasFixedDuration = true;
  return *this;
}

AnimatorStateTransition& AnimatorState::AddTransition(std::string destination, bool hasExitTime) {
  AnimatorStateTransition t;
  t.destination = std::move(destination);
  t.hasExitTime = hasExitTime;
  transitions.push_back(std::move(t));
  // Transitions sit in a deque, whose push_back leaves existing elements in place, so this
  // reference survives later additions.
  return transitions.back();
}

AnimatorState& AnimatorStateMachine::AddState(const std::string& name) {
  // Keeps names unique within the machine: adding a name again returns the first state with its
  // motion and transitions untouched.
  if (auto* existing = FindState(name)) return *existing;
  states.emplace_back(name, Animator::StringToHash(name));
  return states.back();
}

AnimatorStateTransition& AnimatorStateMachine::AddAnyStateTransition(std::string destination) {
  AnimatorStateTransition t;
  t.destination = std::move(destination);
  anyStateTransitions.push_back(std::move(t));
  return anyStateTransitions.back();
}

AnimatorState* AnimatorStateMachine::FindState(std::string_view name) {
  int i = IndexOf(name);
  return i < 0 ? nullptr : &states[i];
}

int AnimatorStateMachine::IndexOf(std::string_view name) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].Name() == name) return static_cast<int>(i);
  return -1;
}

int AnimatorStateMachine::IndexOfHash(int hash) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].NameHash() == hash) return static_cast<int>(i);
  return -1;
}

// Returns -1 only when there are no states; an unset or unknown default name falls back to the
// first. With states "Shown" and "Hidden", the default "Hidden" gives 1 and "Gone" gives 0.
int AnimatorStateMachine::DefaultIndex() const {
  if (states.empty()) return -1;
  int i = defaultState.empty() ? -1 : IndexOf(defaultState);
  return i < 0 ? 0 : i;
}

// The first layer is made here so that index 0, the default of the layer arguments, exists from
// the start.
AnimatorController::AnimatorController(std::string name) : m_name(std::move(name)) { AddLayer("Base Layer"); }

AnimatorControllerParameter& AnimatorController::AddParameter(const std::string& name,
                                                              AnimatorControllerParameterType type) {
  for (auto& p : m_parameters)
    if (p.name == name) {
      // Adding a known name again changes its type only; its default values and its place in the
      // list stay.
      p.type = type;
      return p;
    }
  AnimatorControllerParameter p;
  p.name = name;
  p.nameHash = Animator::StringToHash(name);
  p.type = type;
  m_parameters.push_back(std::move(p));
  // Parameters sit in a vector, so the next new parameter may move them: finish with this
  // reference before adding another.
  return m_parameters.back();
}

AnimatorControllerParameter& AnimatorController::AddParameter(const std::string& name,
                                                              AnimatorControllerParameterType type,
                                                              float defaultValue) {
  // Fills all three default fields whatever the type is, so 2.7 is stored as 2.7, 2 and true.
  auto& p = AddParameter(name, type);
  p.defaultFloat = defaultValue;
  p.defaultInt = static_cast<int>(defaultValue);
  p.defaultBool = defaultValue != 0.0f;
  return p;
}

AnimatorControllerLayer& AnimatorController::AddLayer(const std::string& name) {
  m_layers.emplace_back();
  m_layers.back().name = name;
  return m_layers.back();
}

AnimatorState& AnimatorController::AddState(const std::string& name, int layer) {
  // A layer index outside the list, negative ones included, makes at() throw std::out_of_range.
  return m_layers.at(layer).stateMachine.AddState(name);
}

AnimatorState& AnimatorController::AddState(const std::string& name, float length, bool loop, int layer) {
  return AddState(name, std::make_shared<AnimationClip>(name, length, loop), layer);
}

AnimatorState& AnimatorController::AddState(const std::string& name, std::shared_ptr<AnimationClip> clip, int layer) {
  auto& s = AddState(name, layer);
  // Replaces the motion even when the state already existed.
  s.motion = std::move(clip);
  return s;
}

AnimatorStateTransition& AnimatorController::AddAnyStateTransition(std::string destination, int layer) {
  return m_layers.at(layer).stateMachine.AddAnyStateTransition(std::move(destination));
}

void AnimatorController::SetDefaultState(const std::string& name, int layer) {
  m_layers.at(layer).stateMachine.defaultState = name;
}

}  // namespace engine
