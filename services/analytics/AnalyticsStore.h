#pragma once
// The analytics store: the one place that turns the app's actions into web-analytics hits, events
// (category, action, label, optional value) and screen views (a screen path), each with the custom
// dimensions that describe the user. QR scans are also recorded by the in-house tracker.
//
// A component store kept across scene loads, id 8 on VTDispatcher. Its object template
// ("Templates/AnalyticsStore") carries the web-analytics plug-in; without the plug-in every hit is dropped.

#include <map>
#include <optional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/device/services/WebAnalytics.h"
#include "framework/App/AnalyticsTrackEvent.h"
#include "framework/App/AnalyticsTrackScreen.h"
#include "framework/App/VTDispatcher.h"
#include "framework/App/VTStoreType.h"
#include "framework/Flux/FluxBaseComponentStore.h"
#include "framework/Toolkit/ComponentSingleton.h"

#include "engine/core/EngineState.h"

namespace vta {

class ContentInfo;
class AppServiceInfo;

class AnalyticsStore : public Flux::FluxBaseComponentPersistentStore<AnalyticsStore> {
 public:
  static constexpr TemplateAttribute Template{"Templates/AnalyticsStore"};

  static constexpr int GA_CUSTOM_DIMENSION_LOG_LOGGED_USER_INDEX = 9;
  static constexpr int GA_CUSTOM_DIMENSION_LOG_AVATAR_SEX_INDEX = 2;
  static constexpr int GA_CUSTOM_DIMENSION_LOG_AVATAR_AGE_INDEX = 3;
  static constexpr int GA_CUSTOM_DIMENSION_APP_VERSION = 11;

  // The plug-in's component, set in the store's object template.
  engine::Ref<engine::WebAnalytics> WebAnalytics;

  int FluxStoreID() const override { return static_cast<int>(VTStoreType::AnalyticsStore); }
  Flux::IFluxDispatcher& Dispatcher() override { return VTDispatcher::Instance(); }
  void OnDispatch(Flux::ActionPtr action) override;

  void Initialize() override;
  void Start() override;

  // "Templates/AnalyticsStore": the store with the web-analytics plug-in beside it.
  static void RegisterTemplate(engine::TemplateRegistry& templates);

  // The video service reports an opened video; a null collection is left out of the path.
  void TrackVideoOpen(const std::string& videoName, const std::optional<std::string>& videoCollection);

  void LogEventInternal(const std::string& category, const std::string& action,
                        const std::optional<std::string>& label, std::optional<int> value);
  void LogScreenInternal(const std::string& screenTitle,
                         const std::optional<std::map<int, std::string>>& customDimensions);
  void TrackLogin();
  void TrackContentChange();
  void TrackServiceAccess();
  void TrackScreenInContent(const std::string& screenName,
                            const std::optional<std::map<int, std::string>>& customDimensions);
  void SendInternetStatusEvent();

  // The last screen path sent, and the engine time (s) when it was sent.
  const std::string& CurrentScreen() const { return m_CurrentInternalScreen; }
  float CurrentScreenStart() const { return m_CurrentScreenStart; }
  // Start-up has finished.
  bool IsReady() const { return m_IsReady; }
  // The path of the current content screen, the prefix of screens inside a content.
  const std::string& ContentScreen() const { return m_CurrentScreen; }

 private:
  engine::Routine StartRoutine();
  // "/" + the active content's analytics screen name, or "/" when no content is active.
  std::string BasePath() const;
  static std::shared_ptr<ContentInfo> ActiveContent();
  static std::shared_ptr<AppServiceInfo> ActiveService();
  void AddUserDimensions(std::map<int, std::string>& dimensions) const;

  bool m_IsReady = false;
  AnalyticsTrackEvent m_ReusableTrackEvent;
  AnalyticsTrackScreen m_ReusableTrackScreen;
  bool m_TrackedAppVersion = false;
  std::string m_CurrentScreen;
  std::string m_CurrentInternalScreen;
  float m_CurrentScreenStart = 0;

  // True until the first content screen of the process has been sent.
  static inline engine::EngineLocal<bool> s_IsFirstScreenTrack{true};
};

}  // namespace vta
