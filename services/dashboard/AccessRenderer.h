#pragma once
// The dashboard's access panel: the login form for the guest; for a signed-in parent the parental web
// site (the welcome page, opened once no login of the form is running) and the log-out.

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "services/dashboard/DashboardPanel.h"

namespace engine {
class Text;
}

namespace vta {
class LoginHandler;
}  // namespace vta

namespace vta::Dashboard {

class AccessRenderer : public DashboardPanel {
 public:
  engine::Ref<engine::SceneObject> m_Root;
  engine::Ref<engine::Text> m_EmailLabel;
  engine::Ref<LoginHandler> m_LoginPanel;
  engine::Ref<engine::SceneObject> m_LogoutPanel;
  engine::Ref<engine::SceneObject> m_LogoutButton;
  engine::Ref<engine::Text> m_AccessTitle;
  engine::Ref<engine::Text> m_AccessEmail;
  engine::Ref<engine::Text> m_AccessPassword;
  engine::Ref<engine::Text> m_Login;
  engine::Ref<engine::Text> m_ForgotPassword;

  void Start() override;
  void Toggle(bool on);
  // Bound to the forgot-password link.
  void ResetPassword();
  // Bound to the log-out button.
  void LogOut();

 private:
  engine::Routine OpenWelcomeWhenIdle();

  engine::TaskHandle m_WelcomeTask;
};

}  // namespace vta::Dashboard
