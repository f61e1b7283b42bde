#pragma once
// The parental dashboard's login form: the address (or phone number) and password fields and the login
// button's handler. Only one login runs from the form at a time.

#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"

namespace engine {
class InputField;
}

namespace vta {

class LoginHandler : public engine::Component {
 public:
  // Set in the panel's template.
  engine::Ref<engine::InputField> EmailField;
  engine::Ref<engine::InputField> PasswordField;

  // Bound to the form's login button: starts the login on the routine runner unless one is running.
  void BeginLogin();
  bool LoginInProgress() const { return m_LoginInProgress; }

  // The identifier sent for a typed text: a text without "@" that does not start with "+" is a phone
  // number and gets "+86" in front.
  static std::string LoginIdentifier(const std::string& typed);

 private:
  engine::Routine LoginRoutine();

  bool m_LoginInProgress = false;
};

}  // namespace vta
