#pragma once
// State behaviours: code attached to an animator state, told when the state is entered, on every animator
// update while it plays (with its normalized time in the state info), and when it is left.

#include <string>
#include <string_view>

namespace engine {

class Animator;

struct AnimatorStateInfo {
  std::string name;  // the state's short name
  int shortNameHash = 0;
  int fullPathHash = 0;  // hash of "<layer name>.<state name>"
  int tagHash = 0;
  float normalizedTime = 0;  // whole part: completed loops; fraction: progress in the current one
  float length = 0;          // seconds of one loop at speed 1
  float speed = 1;
  float speedMultiplier = 1;
  bool loop = false;

  bool IsName(std::string_view n) const;
  bool IsTag(std::string_view t) const;
};

class StateMachineBehaviour {
 public:
  virtual ~StateMachineBehaviour() = default;
  virtual void OnStateEnter(Animator& /*animator*/, const AnimatorStateInfo& /*info*/, int /*layer*/) {}
  virtual void OnStateUpdate(Animator& /*animator*/, const AnimatorStateInfo& /*info*/, int /*layer*/) {}
  virtual void OnStateExit(Animator& /*animator*/, const AnimatorStateInfo& /*info*/, int /*layer*/) {}
};

}  // namespace engine
