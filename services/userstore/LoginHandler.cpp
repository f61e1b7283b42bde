/*
 * Takes what was typed into the form, hashes the password, completes the identifier and waits for
 * the service client's login. BeginLogin hands LoginRoutine to the routine runner, and the flag
 * they share turns away further presses until the running login has ended.
 */
#include "services/userstore/LoginHandler.h"

#include "engine/ui/controls/InputField.h"
#include "framework/Toolkit/RoutineRunner.h"
#include "framework/Toolkit/extensions/BehaviourExt.h"
#include "services/ServiceManager.h"

namespace vta {

std::string LoginHandler::LoginIdentifier(const std::string& typed) {
  // "13800" becomes "+8613800", while "+4917" or a text with "@" stays as typed. The empty check
  // guards front().
  if (typed.find('@') == std::string::npos && (typed.empty() || typed.front() != '+')) return "+86" + typed;
  return typed;
}

void LoginHandler::BeginLogin() {
  if (m_LoginInProgress) return;
  RoutineRunner::RunIgnoreResult(LoginRoutine());
}

engine::Routine LoginHandler::LoginRoutine() {
  m_LoginInProgress = true;
  // The form may go away with its panel while the login runs: only a live form is touched afterwards.
  engine::Ref<LoginHandler> self(this);
  const std::string password = PasswordField ? PasswordField->GetText() : std::string();
  const std::string typed = EmailField ? EmailField->GetText() : std::string();
  const std::string hash = ServiceManager::ToMD5Hash(password);
  const std::string identifier = LoginIdentifier(typed);
  if (ServiceManager* client = ServiceManager::Instance()) {
    auto login = BehaviourExt::StartTaskWithResult<bool>(this, client->Login(identifier, hash));
    co_yield login->Handle;
  }
  if (self) self->m_LoginInProgress = false;
}

}  // namespace vta
