#pragma once
// The client of the app server's REST API.
//
// Callers build a request class and run GetService as a frame task with a result:
//
//   auto task = vta::BehaviourExt::StartTaskWithResult<vta::ServiceRequestPtr>(
//       this, vta::ServiceManager::Instance()->GetService(request));
//   co_yield task->Handle;
//   if (!task->returnVal) co_return;          // replaced by a newer request for the same endpoint
//   int code = request->ResponseCode();      // HTTP status, or NETWORK_* below
//
// Requests of kind NONE are sent at once. The others wait in one queue keyed by endpoint (a newer request
// replaces a queued older one, which is CANCELED) and are sent one at a time with "Content-Type" and their
// token. Each attempt may take TIMEOUT seconds of the engine's wall clock (engine::Clock). The answers 452, 454, 475 and 477 run
// the recovery chain (device registration, then a session for SESSION and USER requests, then for a
// signed-in parent's USER request the automatic login); after the registration or the session step the
// request is sent again 5 s later, after a re-login it completes with the code it had. At most 5 sends.
//
// Server addresses are settings: "services.apiServer" (the API origin), "services.gatewayServer" (the
// gateway origin of GET_IP_ADDRESS) and "services.parentalDashboard" (the dashboard base, ending in "/").
// Neither they nor any token are ever logged.

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Routine.h"
#include "engine/io/Json.h"
#include "framework/Toolkit/ComponentSingleton.h"
#include "framework/Toolkit/containers/VTQueue.h"
#include "services/BaseServiceRequest.h"
#include "services/ServicePersistentData.h"

namespace engine {
class TemplateRegistry;
class WebRequest;
}  // namespace engine

namespace vta {

// The answer of device registration; kept in memory only.
struct InstallationKey {
  std::string installation_id;
  std::string secret_key;
  VTA_FIELDS(installation_id, secret_key)

  // Trims the body, removes every "{"result":", drops the last character and reads the rest; nullopt
  // when that is not the record's JSON object.
  static std::optional<InstallationKey> CreateFromJSON(const std::string& text);
};

// The answer of a session start.
struct SessionKey {
  std::string session_id;
  std::string request_app_rate;
  VTA_FIELDS(session_id, request_app_rate)

  static std::optional<SessionKey> CreateFromJSON(const std::string& text);
};

enum class LoginState : int { Unknown = 0, Ok = 1, InvalidUser = 2 };
enum class ErrorHandlingResult : int { ALLOK = 0, FIXED = 1, NOTOK = 2 };

class ServiceManager : public ComponentSingleton<ServiceManager> {
 public:
  static constexpr TemplateAttribute Template{"Templates/ServiceManager"};

  static constexpr int TIMEOUT = 60;
  static constexpr int NETWORK_ERROR = -3;
  static constexpr int NETWORK_TIMEDOUT = -2;
  static constexpr int NETWORK_INVALID_CODE = -1;
  static constexpr int NETWORK_NULL = -4;
  static constexpr const char* FileName = "ServiceData";
  // Seconds between a recovery and the next send.
  static constexpr float RESEND_DELAY = 5.0f;
  // Sends of one queued request.
  static constexpr int MAX_SENDS = 5;
  // The most an answer's body may hold (inflated).
  static constexpr uint64_t kMaxAnswerBytes = 16ull << 20;

  static constexpr const char* ApiServerSetting = "services.apiServer";
  static constexpr const char* GatewayServerSetting = "services.gatewayServer";
  static constexpr const char* ParentalDashboardSetting = "services.parentalDashboard";

  // The base address of the parental web dashboard (a setting).
  std::string ParentalDashboardWebView;
  // The last device registration of this run.
  std::optional<vta::InstallationKey> InstallationKey;

  ServiceManager();

  // Registers the manager's object template ("Templates/ServiceManager").
  static void RegisterTemplate(engine::TemplateRegistry& templates);

  void Initialize() override;
  // The pump: takes the next queued request when none is being processed.
  void Update() override;

  // ---- requests ----
  // The caller's frame task; yields the request once finished, nothing when it was canceled.
  engine::Routine GetService(ServiceRequestPtr request);
  // Drops every queued request (CANCELED). The request in flight goes on. The token table stays as it is
  // (a later "already logged in" answer relies on the stored user token).
  void Logout();
  const std::map<APIEndpoint, std::string>& LinkList() const { return m_Links; }
  // The endpoint table from the settings.
  static std::map<APIEndpoint, std::string> BuildLinks();
  void ProcessEndpointURLsForCurrentEnvironment() {}
  // The value of a declared field of `instance`, found by its saved name: a text field as it is, any other
  // value as its JSON text; "" when the type declares no field of that name. A diagnostic helper.
  template <class T>
  static std::string GetInstanceField(const T& instance, const std::string& name) {
    auto node = engine::JsonNode::TryParse(engine::JsonUtility::ToJson(instance));
    if (!node || !node->IsObject() || !node->Has(name)) return {};
    const engine::JsonNode value = (*node)[name];
    return value.IsString() ? value.AsString() : value.Dump();
  }

  // ---- tokens and their renewal ----
  engine::Routine RegisterDevice();  // yields bool
  engine::Routine StartSession();    // yields bool
  engine::Routine Login();           // yields LoginState; the guest cannot log in (throws)
  // The interactive login (the dashboard's form, a finished registration) under the screen lock: yields
  // true when the login and the fetch of the account's data succeeded, after dispatching VTUserDoLogin;
  // failures are shown in the message box.
  engine::Routine Login(std::string email, std::string passwordHash);
  // The account's data for the user token just obtained: yields a std::shared_ptr<SvUser>, or nothing.
  engine::Routine GetUserData();
  // The text of "PARENTAL_CONTROL_BANNED" with the ban's hours, minutes and seconds ({0}, {1}, {2}) from
  // the first number of an answer body (seconds; whole days are not shown).
  static std::string BannedMessage(const std::string& body);
  // `format` with {0}, {1} and {2} filled as above.
  static std::string FormatBanned(std::string format, const std::string& body);
  engine::Routine RegisterPushTokenEnumerator(std::string pushId);
  void RegisterPushToken(const std::string& pushId);

  static std::string ComputeHmac(const std::string& input, const std::string& key);
  static std::string ToMD5Hash(const std::string& input);

  const std::string& DeviceToken() const { return m_ServiceData.GetToken(TokenType::DEVICE); }
  const std::string& SessionToken() const { return m_ServiceData.GetToken(TokenType::SESSION); }
  const std::string& UserToken() const { return m_ServiceData.GetToken(TokenType::USER); }
  const std::string& IpToken() const { return m_ServiceData.GetToken(TokenType::IP); }
  const std::string& PushToken() const { return m_ServiceData.GetToken(TokenType::PUSH); }
  ServicePersistentData& ServiceData() { return m_ServiceData; }

  // ---- one exchange (also used by the recovery chain, outside the queue) ----
  // Sends once (with time-out rebuilds) and fills ResponseCode, Body and ResponseHeaders; yields the
  // request.
  engine::Routine SendRequest(ServiceRequestPtr request);
  // Content type and the credential header of the request's kind, with the token stored now.
  void UpdateHeaders(IServiceRequest& request) const;
  // The status number of the "STATUS" header (any case), -1 when missing or not a number.
  static int GetResponseCode(const ServiceHeaders& headers);
  // POST with the body when the request is POST and has one, else GET; null when it cannot be built
  // (no http(s) URL, or a header that would break the request).
  static std::shared_ptr<engine::WebRequest> CreateWebRequest(const IServiceRequest& request);

  int QueuedCount() const { return m_RequestList.Count(); }
  bool IsWorking() const { return m_IsWorking; }

 private:
  engine::Routine ProcessRequest(ServiceRequestPtr request);
  // Yields ErrorHandlingResult.
  engine::Routine RecoverCredentials(ServiceRequestPtr request);
  static std::string CurrentLocale();

  std::map<APIEndpoint, std::string> m_Links;
  VTQueue<APIEndpoint, ServiceRequestPtr> m_RequestList;
  bool m_IsWorking = false;
  ServicePersistentData m_ServiceData;
};

}  // namespace vta
