/*
 * Builds the addresses of the parental web pages by plain concatenation of base, language code and
 * path, and sends screen names to analytics.
 */
#include "services/dashboard/DashboardPages.h"

#include <memory>

#include "engine/io/Settings.h"
#include "framework/App/AnalyticsActions.h"
#include "framework/App/VTDispatcher.h"
#include "framework/VTExternal/VTExternalInterface.h"
#include "services/ServiceManager.h"
#include "services/accounts/User.h"

namespace vta::Dashboard {

VTExternal::VTAppContextData AppContext() {
  auto& host = VTExternal::VTExternalInterface::Instance();
  // A host operation wins outright; the account's locale is read only when none is set, and with
  // no account or locale the codes stay as default-constructed.
  if (host.GetAppContext) return host.GetAppContext();
  VTExternal::VTAppContextData context;
  if (auto user = User::Current(); user && user->GetLocale()) {
    context.LanguageCode = user->GetLocale()->LanguageCode();
    context.CountryCode = user->GetLocale()->CountryCode();
  }
  return context;
}

std::string DashboardBase() {
  // The client's own address comes first; the setting serves when there is no client or its
  // address is empty.
  if (ServiceManager* client = ServiceManager::Instance(); client && !client->ParentalDashboardWebView.empty())
    return client->ParentalDashboardWebView;
  return engine::Settings::GetString(ServiceManager::ParentalDashboardSetting);
}

// A base of "B/" and the language "de" give "B/de/welcome".
std::string WelcomePage() { return DashboardBase() + AppContext().LanguageCode + "/welcome"; }

std::string ResetPasswordPage() { return DashboardBase() + AppContext().LanguageCode + "/reset"; }

std::string SmsRegistrationPage(const std::string& phoneNumber) {
  return DashboardBase() + AppContext().LanguageCode + "/register/" + phoneNumber + "/cn";
}

void TrackScreen(const std::string& screenName) {
  VTDispatcher::Instance().Dispatch(std::make_shared<TrackAnalyticsScreenAction>(screenName));
}

}  // namespace vta::Dashboard
