#pragma once
// The reason-to-register prompt: invites the parent of a guest child to create an account, names the star
// reward for it and leads through the parent gate to the parental dashboard. A component singleton that
// does not survive scene loads; an instance is shown at most once, so the prompt comes back only after a
// scene load.

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "framework/Toolkit/ComponentSingleton.h"

namespace engine {
class Animator;
class Button;
class Canvas;
class Text;
}  // namespace engine

namespace vta {

class ReasonRegisterRenderer : public ComponentSingleton<ReasonRegisterRenderer> {
 public:
  static constexpr TemplateAttribute Template{"Templates/ReasonToRegister"};
  bool m_PersistOnLoad() const override { return false; }

  enum class ActivationStatus { Inactive = 0, Activating = 1, Activated = 2 };

  // Set in the template.
  engine::Ref<engine::Canvas> m_Canvas;      // on while shown
  engine::Ref<engine::Animator> m_Animator;  // trigger "close"
  engine::Ref<engine::Text> m_TitleText;
  engine::Ref<engine::Text> m_RewardText;
  engine::Ref<engine::Text> m_RegisterText;
  engine::Ref<engine::Button> m_CloseButton;
  engine::Ref<engine::Button> m_RegisterButton;

  ActivationStatus m_State = ActivationStatus::Inactive;

  // Animator hash of "close".
  static int s_Close();

  // Shows the prompt on its canvas at `planeDistance`; does nothing unless the prompt is still inactive.
  void Show(float planeDistance);
  // The close button: the prompt hides and goes away.
  void Close();
  // The register button: the prompt hides, then the parent gate opens.
  void GoToRegisterScreen();
  // Hides the prompt; the instance stays.
  void Hide();

  void Start() override;

 private:
  engine::Routine DoHide();
  engine::Routine CloseRoutine();

  bool m_Closing = false;
};

}  // namespace vta
