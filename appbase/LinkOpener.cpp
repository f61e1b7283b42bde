/*
 * Appends two addresses to a list at start, terms of use before privacy policy, and on a click
 * opens the one at the index of the link that was hit. The language is read only at start, so a
 * later change does not alter the addresses.
 */
#include "appbase/LinkOpener.h"

#include "appbase/AppConfig.h"
#include "engine/device/system/Application.h"
#include "engine/media/drawing/Camera.h"
#include "engine/ui/Text.h"
#include "engine/ui/events/EventData.h"
#include "appbase/localization/Locale.h"

namespace vta {

namespace {
std::string UserLanguage() {
  const Locale* locale = CurrentAccountLocale();
  return locale ? locale->LanguageCode() : std::string();
}
}  // namespace

void LinkOpener::Start() {
  const std::string language = UserLanguage();
  m_LinkList.push_back(AppConfig::GetTermsOfUseURL(language));
  m_LinkList.push_back(AppConfig::GetPrivacyPolicyURL(language));
}

void LinkOpener::OnPointerClick(engine::PointerEventData& eventData) {
  auto* text = Object().GetComponent<engine::Text>();
  if (!text) return;
  const int link = text->FindIntersectingLink(eventData.position, m_Camera.Get());
  // Ignores a negative index and a link beyond the list; with two addresses only 0 and 1 pass.
  if (link < 0 || link >= static_cast<int>(m_LinkList.size())) return;
  engine::Application::OpenURL(m_LinkList[static_cast<size_t>(link)]);
}

}  // namespace vta
