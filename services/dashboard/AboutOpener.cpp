/*
 * Fills the about panel's texts once at start, then opens and closes the panel. While m_Active is
 * set, a second OpenAbout does nothing, so the screen is reported once per opening. Closing has
 * the screen manager refresh its analytics, because the panel had reported a screen of its own.
 */
#include "services/dashboard/AboutOpener.h"

#include "appbase/localization/TextElementExt.h"
#include "appbase/localization/VTLanguageManager.h"
#include "engine/device/system/Application.h"
#include "engine/io/Settings.h"
#include "engine/ui/Text.h"
#include "services/dashboard/DashboardPages.h"
#include "services/dashboard/ScreenManager.h"
#include "services/parental/ParentalConstants.h"

namespace vta::Dashboard {

namespace {
// Without a language manager the key itself is returned, so the label still shows something.
std::string Text(const std::string& key) {
  if (VTLanguageManager* languages = VTLanguageManager::Instance()) return languages->GetTextValue(key);
  return key;
}
}  // namespace

void AboutOpener::Start() {
  // Two translated texts share one label, so they are looked up and joined here; the other labels
  // just pass their key.
  TextElementExt::SetLocalizedTextLiteral(m_InfoText.Get(), Text(ParentalConstants::InfoText) + "\n \n" +
                                                               Text(ParentalConstants::InfoText2));
  TextElementExt::SetLocalizedText(m_DataControl.Get(), ParentalConstants::DataControl);
  TextElementExt::SetLocalizedText(m_ScreenTime.Get(), ParentalConstants::ScreenTime);
  TextElementExt::SetLocalizedText(m_Profiles.Get(), ParentalConstants::Profiles);
  TextElementExt::SetLocalizedText(m_Communications.Get(), ParentalConstants::Communications);
  TextElementExt::SetLocalizedText(m_Contact.Get(), ParentalConstants::Contact);
  TextElementExt::SetLocalizedText(m_ClosingLine.Get(), ParentalConstants::InfoText3);
}

void AboutOpener::OpenAbout() {
  if (m_Active) return;
  m_Active = true;
  if (m_Panel) m_Panel->SetActive(true);
  TrackScreen("AboutMenu");
}

void AboutOpener::CloseAbout() {
  m_Active = false;
  if (m_Panel) m_Panel->SetActive(false);
  if (m_ScreenManager) m_ScreenManager->RefreshAnalytics();
}

void AboutOpener::MailTo() {
  const std::string mailbox = engine::Settings::GetString(ContactMailSetting);
  // With an empty mailbox setting the tap does nothing.
  if (!mailbox.empty()) engine::Application::OpenURL("mailto:" + mailbox);
}

}  // namespace vta::Dashboard
