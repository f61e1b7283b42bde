#pragma once
// Addresses of the parental dashboard's web pages and what the dashboard reads of its app context. Page
// addresses are the dashboard base (ServiceManager::ParentalDashboardWebView, ending in "/"), the app
// context's language code and the page's path; VTWebView appends the in-app marker.

#include <string>

#include "framework/VTExternal/VTAppContextData.h"

namespace vta::Dashboard {

// The host's app context; without a host operation, one made of the current account's locale.
VTExternal::VTAppContextData AppContext();
std::string DashboardBase();
std::string WelcomePage();
std::string ResetPasswordPage();
std::string SmsRegistrationPage(const std::string& phoneNumber);
// Dispatches TrackAnalyticsScreenAction with `screenName`.
void TrackScreen(const std::string& screenName);

}  // namespace vta::Dashboard
