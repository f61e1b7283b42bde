#include "appbase/components/BoolAnimatorController.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/ui/CanvasGroup.h"

namespace vta {

namespace {

// What the shown and hidden animations do to what lies under a pointer: entering the shown state makes the
// animator's canvas group visible and lets it catch taps; entering the hidden state fades it out and lets
// taps through to what is below.
class GroupVisibility : public engine::StateMachineBehaviour {
 public:
  explicit GroupVisibility(bool shown) : m_shown(shown) {}
  void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo&, int) override {
    if (auto* group = animator.GetComponent<engine::CanvasGroup>()) {
      group->alpha = m_shown ? 1.0f : 0.0f;
      group->blocksRaycasts = m_shown;
    }
  }

 private:
  bool m_shown;
};

}  // namespace

std::shared_ptr<engine::AnimatorController> BoolController(const std::string& name, const std::string& parameter,
                                                           bool defaultValue, bool onWhen, const std::string& onState,
                                                           const std::string& offState, float length,
                                                           bool drivesGroup) {
  auto ctrl = std::make_shared<engine::AnimatorController>(name);
  ctrl->AddParameter(parameter, engine::AnimatorControllerParameterType::Bool, defaultValue ? 1.0f : 0.0f);
  auto& on = ctrl->AddState(onState, length);
  auto& off = ctrl->AddState(offState, length);
  if (drivesGroup) {
    on.AddStateMachineBehaviour<GroupVisibility>(true);
    off.AddStateMachineBehaviour<GroupVisibility>(false);
  }
  ctrl->SetDefaultState(defaultValue == onWhen ? onState : offState);
  const auto toOn = onWhen ? engine::AnimatorConditionMode::If : engine::AnimatorConditionMode::IfNot;
  const auto toOff = onWhen ? engine::AnimatorConditionMode::IfNot : engine::AnimatorConditionMode::If;
  off.AddTransition(onState).When(toOn, parameter);
  on.AddTransition(offState).When(toOff, parameter);
  return ctrl;
}

}  // namespace vta
