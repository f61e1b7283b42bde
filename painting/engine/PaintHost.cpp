/*
 * Reaches the host through the callbacks of one shared VTExternalInterface instance and tests each
 * callback before calling it, so an activity can run without them. ReadHostContext may run
 * StandAloneHost, which can fill that instance, so it belongs before the other two calls.
 */
#include "painting/engine/PaintHost.h"

#include "engine/core/Log.h"
#include "engine/device/system/Application.h"
#include "engine/io/Files.h"
#include "framework/VTExternal/VTExternalInterface.h"

namespace VTPaintEngine {

VTExternal::VTAppContextData ReadHostContext(const std::string& saveFolder) {
  auto& host = VTExternal::VTExternalInterface::Instance();
  if (!host.GetAppContext && StandAloneHost) StandAloneHost(saveFolder);
  // Tested again because StandAloneHost may just have installed GetAppContext; if not, the fixed
  // context below is built.
  if (host.GetAppContext) return host.GetAppContext();
  engine::Log::Warning("[Painting] No host and no substitute host: running alone under " + saveFolder);
  VTExternal::VTAppContextData context;
  context.ChildID = 1;
  context.ChildAge = 3;
  // Static storage keeps these strings alive after the return, which matters if the context refers
  // to them instead of copying.
  static const std::string kGender = "M", kLanguage = "EN", kCountry = "UK";
  context.Gender = kGender;
  context.LanguageCode = kLanguage;
  context.CountryCode = kCountry;
  context.ContentSavePath = engine::Application::PersistentDataPath() + "/ContentManager/" + saveFolder + "/";
  engine::Files::CreateDirectories(context.ContentSavePath);
  return context;
}

void TrackAnalyticsEvent(const std::string& category, const std::string& action, const std::string& label,
                         std::optional<int> value) {
  auto& host = VTExternal::VTExternalInterface::Instance();
  if (host.TrackAnalyticsEvent) host.TrackAnalyticsEvent(category, action, label, value);
}

void CloseExternalApp(const std::string& gameData) {
  auto& host = VTExternal::VTExternalInterface::Instance();
  if (host.CloseExternalApp) {
    host.CloseExternalApp(gameData);
  } else {
    engine::Log::Warning("[Painting] The host cannot close the activity");
  }
}

}  // namespace VTPaintEngine
