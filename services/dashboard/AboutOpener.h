#pragma once
// The dashboard's about panel: the information texts and the contact link.

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {
class Text;
}

namespace vta::Dashboard {

class ScreenManager;

class AboutOpener : public engine::Component {
 public:
  // The publisher's contact mailbox (a setting).
  static constexpr const char* ContactMailSetting = "dashboard.contactMail";

  engine::Ref<engine::SceneObject> m_Panel;
  engine::Ref<engine::Text> m_InfoText;
  engine::Ref<engine::Text> m_DataControl, m_ScreenTime, m_Profiles, m_Communications;
  engine::Ref<engine::Text> m_Contact;
  engine::Ref<engine::Text> m_ClosingLine;
  engine::Ref<ScreenManager> m_ScreenManager;

  bool IsActive() const { return m_Active; }

  void Start() override;
  void OpenAbout();
  void CloseAbout();
  void MailTo();

 private:
  bool m_Active = false;
};

}  // namespace vta::Dashboard
