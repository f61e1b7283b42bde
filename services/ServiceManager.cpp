/*
 * Queues the app's server requests, sends them one at a time and renews rejected credentials.
 * GetService puts a request in the list and waits on its state; Update takes the next one when
 * nothing is running and starts ProcessRequest, which sends, recovers and resends until the
 * request is complete. RecoverCredentials renews the device, session and user tokens in that
 * order, and UpdateHeaders copies the matching token into a request before each send made there.
 * SendRequest does the network exchange and stores its outcome as a response code, with negative
 * outcomes mapped to the NETWORK_ constants. m_IsWorking keeps a second queued request from
 * starting meanwhile.
 */
#include "services/ServiceManager.h"

#include <cctype>
#include <stdexcept>

#include "engine/core/Scene.h"
#include "engine/util/TextCase.h"
#include "engine/core/Time.h"
#include "engine/io/Settings.h"
#include "engine/net/WebRequest.h"
#include "framework/App/VTActions.h"
#include "framework/App/VTDispatcher.h"
#include "framework/Toolkit/extensions/BehaviourExt.h"
#include "services/ServiceHash.h"
#include "services/SvDeviceRegister.h"
#include "services/SvLogin.h"
#include "services/SvRegisterPush.h"
#include "services/SvSessionStart.h"
#include "appbase/localization/Locale.h"
#include "services/accounts/User.h"

namespace vta {
namespace {

constexpr const char* kTokenHeader = "X-Quenmar-Token";

std::string Trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return {};
  size_t e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}

// The record inside the server's {"result": {...}} wrapper, read as the service client always has: the
// wrapper text is removed and the last character (its closing brace) dropped.
template <class T>
std::optional<T> ReadWrapped(const std::string& text) {
  std::string body = Trim(text);
  const std::string wrapper = "{\"result\":";
  // For {"result":{"a":1}} the erase leaves {"a":1}}, and dropping the last character gives
  // {"a":1}. The text must match the wrapper exactly, without blanks inside it.
  for (size_t pos; (pos = body.find(wrapper)) != std::string::npos;) body.erase(pos, wrapper.size());
  if (body.empty()) return std::nullopt;
  body.pop_back();
  auto node = engine::JsonNode::TryParse(body);
  if (!node || !node->IsObject()) return std::nullopt;
  T record{};
  engine::json::Read(*node, record);
  return record;
}

std::string TrimSlash(std::string base) {
  while (!base.empty() && base.back() == '/') base.pop_back();
  return base;
}

// These codes send ProcessRequest into RecoverCredentials; another failing code completes the
// request without a resend.
bool IsCredentialFailure(int code) { return code == 452 || code == 454 || code == 475 || code == 477; }


// Accepts an optional sign and digits only, so "404" and "+404" parse while "404x" and "-" do not.
// out is left alone on failure.
bool ParseInt(const std::string& word, int& out) {
  if (word.empty()) return false;
  size_t i = (word[0] == '-' || word[0] == '+') ? 1 : 0;
  if (i == word.size()) return false;
  long long v = 0;
  for (; i < word.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(word[i]))) return false;
    v = v * 10 + (word[i] - '0');
    // Checked after each digit, so v cannot overflow however long the word is.
    if (v > 2147483647LL) return false;
  }
  out = static_cast<int>(word[0] == '-' ? -v : v);
  return true;
}

// Runs of blanks yield no empty words: "HTTP/1.1  200 OK" still has "200" as its second word,
// where GetResponseCode looks for it.
std::vector<std::string> SplitBlanks(const std::string& s) {
  std::vector<std::string> words;
  std::string cur;
  for (char c : s) {
    if (c == ' ') {
      if (!cur.empty()) words.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) words.push_back(cur);
  return words;
}

// Control characters, blanks, non-ASCII bytes and the colon, which separates name from value, are
// refused.
bool IsValidHeaderName(const std::string& name) {
  if (name.empty()) return false;
  for (unsigned char c : name) {
    if (c <= 32 || c >= 127 || c == ':') return false;
  }
  return true;
}

// A line break would end the header early and turn the rest into another line. An empty value
// passes, so a token that is not yet known does not stop the send.
bool IsValidHeaderValue(const std::string& value) {
  for (unsigned char c : value) {
    if (c == '\r' || c == '\n' || c == '\0') return false;
  }
  return true;
}

// Blanks and control characters must already be percent-encoded by whoever built the address. The
// scheme is compared in lower case.
bool IsValidUrl(const std::string& url) {
  if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) return false;
  for (unsigned char c : url) {
    if (c <= 32 || c == 127) return false;
  }
  return true;
}

// The time-out runs on a monotonic clock, not on the frames (an app whose frames run faster or slower than
// real time still gives the server its 60 s) nor on the calendar clock (a date change while a request is
// out neither ends it at once nor makes it wait an hour). Tests pin the engine's wall clock to the frames.
double Now() { return engine::Clock::MonotonicSeconds(); }

}  // namespace

std::optional<InstallationKey> InstallationKey::CreateFromJSON(const std::string& text) {
  return ReadWrapped<InstallationKey>(text);
}

std::optional<SessionKey> SessionKey::CreateFromJSON(const std::string& text) { return ReadWrapped<SessionKey>(text); }

ServiceManager::ServiceManager() : m_Links(BuildLinks()) {}

void ServiceManager::RegisterTemplate(engine::TemplateRegistry& templates) {
  templates.Register(std::string(Template.Name), [](engine::SceneObject& root) { root.AddComponent<ServiceManager>(); });
}

// The numbered placeholders stay in the stored texts and are not filled here. Their order differs
// between endpoints: {0} is the locale in one and a surprise id in another.
std::map<APIEndpoint, std::string> ServiceManager::BuildLinks() {
  const std::string api = TrimSlash(engine::Settings::GetString(ApiServerSetting)) + "/ws-portlet/api/";
  const std::string gateway = TrimSlash(engine::Settings::GetString(GatewayServerSetting));
  using E = APIEndpoint;
  std::map<APIEndpoint, std::string> links = {
      {E::DeviceRegister, "v1/session/client/register?locale={0}"},
      {E::SessionStart, "v1/session/start?locale={0}"},
      {E::CountryList, "v1/country/list"},
      {E::Register, "v1/user/register?locale={0}"},
      {E::SMSValidation, "v1/user/verification/code/sms/{0}?locale={1}&sms={0}"},
      {E::EmailValidation, "v1/user/checkMailAddress/{0}"},
      {E::Terms, "v1/termsconds/list?locale={0}&countryId={1}"},
      {E::Login, "v1/user/login?locale={0}"},
      {E::Logout, "v1/user/logout?locale={0}"},
      {E::About, "v1/about?locale={0}"},
      {E::PasswordRecovery, "v1/user/password/forgot?locale={0}"},
      {E::UnlockedSurprises, "v2/catalog/surprise/unlocked/{0}?locale={1}&countryId={2}&t={3}"},
      {E::QRUnlockSurprise,
       "v3/validateqr?qr_code={0}&locale={1}&countryId={2}&codeVersion={3}&deviceType={4}&childId={5}&unlock=true"},
      {E::StarUnlockSurprise,
       "v3/unlocksurprise?surpriseId={0}&locale={1}&countryId={2}&codeVersion={3}&deviceType={4}&childId={5}&unlock=true"},
      {E::GetSurprise,
       "v3/unlocksurprise?surpriseId={0}&locale={1}&countryId={2}&codeVersion={3}&deviceType={4}&childId={5}&unlock=false"},
      {E::UserInfo, "v3/user/info?timestamp={0}&t={1}"},
      {E::AvatarList, "v1/avatar/list"},
      {E::Catalog, "v3/catalog?locale={0}&appVersion={1}&countryId={2}&platform={3}&timestamp={4}"},
      {E::UserAvatar, "v1/user/avatars?locale={0}&t={1}"},
      {E::GET_CHILD_SETTINGS, "v1/user/parentalctrl?locale={0}&t={1}"},
      {E::SET_CHILD_SETTINGS, std::string("v1/user/parentalctrl/generic/update") + "?locale={0}"},
      {E::USER_NOTIFICATION_SETTINGS, "v1/user/notifications?locale={0}"},
      {E::CREATE_AVATAR, "v1/user/avatar/create?locale={0}"},
      {E::UPDATE_AVATAR, "v1/user/avatar/update/{0}?locale={1}"},
      {E::DELETE_AVATAR, "v1/user/avatar/remove/{0}?locale={1}"},
      {E::UPDATE_SETTINGS, "v1/user/update?locale={0}"},
      {E::UPDATE_NOTIFICATIONS, "v1/user/notifications/update?locale={0}"},
      {E::REGISTER_PUSH, "v1/push/register?locale={0}&countryId={1}"},
      {E::GET_SURPRISERYCATALOG,
       "v2/catalog/families/list?locale={0}&countryId={1}&surprise=true&timestamp={2}&appVersion={3}"},
      {E::GET_PLANETCATALOG, "v2/catalog/planet/list?locale={0}&countryId={1}&timestamp={2}&appVersion={3}"},
      {E::CHECK_DP_FOOTPRINT, "v1/fingerprint/check"},
      {E::GET_CONTENT_MANAGER, "v3/catalog/content/manager?platform={0}&countryId={1}"},
      {E::GET_SURPRISE_CATALOG,
       "v3/surprisery?timestamp={0}&locale={1}&countryId={2}&codeVersion={3}&deviceType={4}"},
      {E::GetPassword, "v1/user/auto"},
      {E::GET_EMAIL_CONFIRMATION, "v1/user/confirm/account/v2?locale={0}"},
      {E::GetIntroVideo, "v3/video/getintroductionvideo?locale={0}"},
      {E::RegisterGuestMigration, "v3/user/migrate/register"},
  };
  for (auto& [endpoint, path] : links) path = api + path;
  // Added after the loop because it lives under the gateway address and must not get the api
  // prefix.
  links[E::GET_IP_ADDRESS] = gateway + "/development/ws-portlet/api/v1/ipaddress";
  links[E::CheckAvailability] = "";
  return links;
}

void ServiceManager::Initialize() {
  ParentalDashboardWebView = engine::Settings::GetString(ParentalDashboardSetting);
  // Brings back the tokens that UpdateHeaders sends.
  m_ServiceData = ServicePersistentData::Load(FileName);
  while (m_RequestList.Count() > 0) m_RequestList.Dequeue();
  m_IsWorking = false;
}

// Starts at most one queued request, and none while another is in work. ProcessRequest clears the
// flag when it has finished.
void ServiceManager::Update() {
  if (m_IsWorking || m_RequestList.Count() == 0) return;
  ServiceRequestPtr request = m_RequestList.Dequeue();
  if (!request) return;
  m_IsWorking = true;
  StartCoroutine(ProcessRequest(std::move(request)));
}

// A caller waits on this routine: it yields the finished request, or ends without yielding it when
// the request was cancelled, so callers must allow for no result.
engine::Routine ServiceManager::GetService(ServiceRequestPtr request) {
  if (!request) co_return;
  // Requests that need no token skip the queue, credential recovery and UpdateHeaders, and can run
  // beside a queued one.
  if (request->TokenType() == vta::TokenType::NONE) {
    engine::TaskHandle send = StartCoroutine(SendRequest(request));
    co_yield send;
    co_yield engine::Yield(request);
    co_return;
  }
  const APIEndpoint key = request->ServiceType();
  // A newer request for the same endpoint replaces one still waiting, whose own GetService then
  // sees CANCELED and ends. A request already taken out by Update is no longer in the list and
  // goes on.
  if (ServiceRequestPtr older = m_RequestList[key]) older->SetServiceState(vta::ServiceState::CANCELED);
  m_RequestList.Enqueue(key, request, false);
  for (;;) {
    switch (request->ServiceState()) {
      // This break leaves only the switch; the surrounding loop looks at the state again after the
      // yield.
      case vta::ServiceState::WAITING: co_yield nullptr; break;
      case vta::ServiceState::CANCELED: co_return;
      case vta::ServiceState::COMPLETE: co_yield engine::Yield(request); co_return;
    }
  }
}

void ServiceManager::Logout() {
  // Reaches waiting requests only. The one being sent has left the list and runs to its end.
  while (m_RequestList.Count() > 0) {
    if (ServiceRequestPtr r = m_RequestList.Dequeue()) r->SetServiceState(vta::ServiceState::CANCELED);
  }
}

engine::Routine ServiceManager::ProcessRequest(ServiceRequestPtr request) {
  int sends = 0;
  UpdateHeaders(*request);
  for (;;) {
    engine::TaskHandle send = StartCoroutine(SendRequest(request));
    co_yield send;
    // Only 200 counts as success here, but other codes outside the credential group also end the
    // loop, through ALLOK below. A push registration answered with 201 thus completes after one
    // send.
    if (request->ResponseCode() == 200) break;
    ++sends;
    // ALLOK means there is nothing to resend. FIXED and NOTOK both lead to another try, so even a
    // failed recovery is repeated until the sends are used up.
    ErrorHandlingResult result = ErrorHandlingResult::ALLOK;
    if (IsCredentialFailure(request->ResponseCode())) {
      auto recovery = BehaviourExt::StartTaskWithResult<ErrorHandlingResult>(this, RecoverCredentials(request));
      co_yield recovery->Handle;
      result = recovery->e ? ErrorHandlingResult::NOTOK : recovery->returnVal;
    }
    if (result == ErrorHandlingResult::ALLOK) break;
    co_yield engine::WaitForSeconds{RESEND_DELAY};
    // Tested after the delay, so the pause also follows the last failed send. With a limit of 3,
    // the third failure waits once more and then completes with its code.
    if (sends >= MAX_SENDS) break;
    // Recovery may have stored new tokens; without this the resend would carry the rejected one.
    UpdateHeaders(*request);
  }
  // Ends the wait in GetService. Clearing the flag then lets Update start the next request.
  request->SetServiceState(vta::ServiceState::COMPLETE);
  m_IsWorking = false;
}

// Renews from the bottom up: the session token is signed with the secret that RegisterDevice
// receives, so the device comes first. How far it goes depends on the token the failed request
// uses.
engine::Routine ServiceManager::RecoverCredentials(ServiceRequestPtr request) {
  auto registered = BehaviourExt::StartTaskWithResult<bool>(this, RegisterDevice());
  co_yield registered->Handle;
  if (registered->e || !registered->returnVal) {
    co_yield engine::Yield(ErrorHandlingResult::NOTOK);
    co_return;
  }
  const vta::TokenType kind = request->TokenType();
  // A token kind other than session or user needs nothing beyond the new device registration.
  if (kind != vta::TokenType::SESSION && kind != vta::TokenType::USER) {
    co_yield engine::Yield(ErrorHandlingResult::FIXED);
    co_return;
  }
  auto session = BehaviourExt::StartTaskWithResult<bool>(this, StartSession());
  co_yield session->Handle;
  if (session->e || !session->returnVal) {
    co_yield engine::Yield(ErrorHandlingResult::NOTOK);
    co_return;
  }
  auto user = User::Current();
  // A guest has no account to log in with, so a fresh session is as far as recovery can go.
  if (kind == vta::TokenType::SESSION || !user || user->IsGuest()) {
    co_yield engine::Yield(ErrorHandlingResult::FIXED);
    co_return;
  }
  auto login = BehaviourExt::StartTaskWithResult<LoginState>(this, Login());
  co_yield login->Handle;
  // An exception in Login counts as Unknown, and so as a failed recovery that leads to another
  // try.
  const LoginState state = login->e ? LoginState::Unknown : login->returnVal;
  if (state == LoginState::Unknown) {
    co_yield engine::Yield(ErrorHandlingResult::NOTOK);
    co_return;
  }
  // The account was refused, so the rest of the app is told to sign out.
  if (state == LoginState::InvalidUser) VTDispatcher::Instance().Dispatch(std::make_shared<VTUserDoLogout>());
  // ALLOK rather than FIXED: after a login attempt with a clear answer the original request is not
  // resent and completes with its credential code.
  co_yield engine::Yield(ErrorHandlingResult::ALLOK);
}

// Empty while there is no user.
std::string ServiceManager::CurrentLocale() {
  auto user = User::Current();
  return user ? user->LocaleText() : std::string();
}

engine::Routine ServiceManager::RegisterDevice() {
  auto request = std::make_shared<SvDeviceRegister>(CurrentLocale());
  UpdateHeaders(*request);
  // Sent directly, not through GetService: during recovery m_IsWorking is set, so a queued request
  // would wait for the very request that is waiting for it. StartSession and Login do the same.
  co_yield SendRequest(request);
  if (request->ResponseCode() != 200) {
    co_yield engine::Yield(false);
    co_return;
  }
  auto key = vta::InstallationKey::CreateFromJSON(request->Body());
  if (!key || key->installation_id.empty() || key->secret_key.empty()) {
    // An answer that holds no installation changes nothing.
    co_yield engine::Yield(false);
    co_return;
  }
  // The member has the same name as its type, which is why the type is written
  // vta::InstallationKey above. StartSession needs the kept id and secret.
  InstallationKey = *key;
  m_ServiceData.SetToken(TokenType::DEVICE, "VT_V1 " + ComputeHmac("iid=" + key->installation_id, key->secret_key));
  co_yield engine::Yield(true);
}

engine::Routine ServiceManager::StartSession() {
  const std::string& push = PushToken();
  auto request = std::make_shared<SvSessionStart>(CurrentLocale(), push);
  UpdateHeaders(*request);
  co_yield SendRequest(request);
  const int code = request->ResponseCode();
  // Treated as success although no new token is stored; the present session token stays.
  if (code == 453) {
    co_yield engine::Yield(true);
    co_return;
  }
  // Without an installation there is no secret to sign the session with.
  if (code != 200 || !InstallationKey) {
    co_yield engine::Yield(false);
    co_return;
  }
  auto session = SessionKey::CreateFromJSON(request->Body());
  if (!session || session->session_id.empty()) {
    co_yield engine::Yield(false);
    co_return;
  }
  // The signed text joins both ids, for example "iid=7;sid=9", keyed with the installation's
  // secret. The order and the separator are part of what the server checks.
  m_ServiceData.SetToken(TokenType::SESSION,
                         "VT_V1 " + ComputeHmac("iid=" + InstallationKey->installation_id + ";sid=" + session->session_id,
                                                InstallationKey->secret_key));
  co_yield engine::Yield(true);
}

engine::Routine ServiceManager::Login() {
  auto user = User::Current();
  // RecoverCredentials turns guests away before it starts this routine; the throw guards against
  // other callers.
  if (!user || user->IsGuest()) throw std::logic_error("[ServiceManager] Trying to login the guest user");
  auto request = std::make_shared<SvLogin>(user->LocaleText(), user->Email(), user->Password());
  UpdateHeaders(*request);
  co_yield SendRequest(request);
  if (User::Current() != user) {
    // The account signed out while its login was under way: its token must not authorise whoever uses
    // the app now. The request that asked for the login completes with its code.
    co_yield engine::Yield(LoginState::Ok);
    co_return;
  }
  LoginState state = LoginState::Unknown;
  switch (request->ResponseCode()) {
    case 200:
      // The user token comes in a response header, not in the body. The first header whose name
      // contains the token name is taken, in any letter case; a 200 without one stays Unknown.
      for (const auto& [name, value] : request->ResponseHeaders()) {
        if (engine::TextCase::ContainsIgnoreCase(name, kTokenHeader)) {
          m_ServiceData.SetToken(TokenType::USER, value);
          state = LoginState::Ok;
          break;
        }
      }
      break;
    // Counts as logged in, with the stored user token left as it is.
    case 455: state = LoginState::Ok; break;
    case 403: state = LoginState::InvalidUser; break;
    default: break;
  }
  co_yield engine::Yield(state);
}

engine::Routine ServiceManager::RegisterPushTokenEnumerator(std::string pushId) {
  // The registration names the user's locale and its country: it waits for a user stage that has both (at
  // the first frames there is no user yet, and a registration without them is refused and never stored).
  auto localeReady = [this] {
    // A bare language such as "en" has no country part and keeps the routine waiting.
    const std::string locale = CurrentLocale();
    return locale.find('-') != std::string::npos && !Locale(locale).CountryCode().empty();
  };
  while (SessionToken().empty() || !localeReady()) co_yield nullptr;
  ServiceRequestPtr request = std::make_shared<SvRegisterPush>(CurrentLocale(), pushId);
  auto task = BehaviourExt::StartTaskWithResult<ServiceRequestPtr>(this, GetService(request));
  co_yield task->Handle;
  // Empty when the request was cancelled, for instance by Logout or a newer push registration.
  if (task->returnVal) {
    const int code = task->returnVal->ResponseCode();
    // The id is stored only on such an answer, so a refused registration is not remembered as
    // done.
    if (code >= 201 && code <= 299) m_ServiceData.SetToken(TokenType::PUSH, pushId);
  }
}

// Returns at once while the routine may wait for many frames, so the routine takes its own copy of
// the id.
void ServiceManager::RegisterPushToken(const std::string& pushId) { StartCoroutine(RegisterPushTokenEnumerator(pushId)); }

std::string ServiceManager::ComputeHmac(const std::string& input, const std::string& key) {
  return ServiceHash::ComputeHmac(input, key);
}

std::string ServiceManager::ToMD5Hash(const std::string& input) { return ServiceHash::ToMD5Hash(input); }

// Safe to call again before a resend: headers already set are kept and the token entry is
// overwritten with the current one.
void ServiceManager::UpdateHeaders(IServiceRequest& request) const {
  ServiceHeaders headers = request.Headers().value_or(ServiceHeaders{});
  // JSON is the default only for a request that has no headers of its own; a request that brings
  // some must name its content type itself.
  if (!request.Headers()) headers["Content-Type"] = "application/json";
  switch (request.TokenType()) {
    case vta::TokenType::DEVICE:
    case vta::TokenType::SESSION:
    case vta::TokenType::USER: headers[kTokenHeader] = m_ServiceData.GetToken(request.TokenType()); break;
    case vta::TokenType::IP: headers["Authorization"] = m_ServiceData.GetToken(vta::TokenType::IP); break;
    case vta::TokenType::NONE:
    case vta::TokenType::PUSH: break;
  }
  request.SetHeaders(std::move(headers));
}

// Reads the code from the STATUS entry that ToServiceHeaders adds: "HTTP/1.1 404 Not Found" gives
// 404. A missing entry, a single word or a second word that is not a number gives
// NETWORK_INVALID_CODE.
int ServiceManager::GetResponseCode(const ServiceHeaders& headers) {
  for (const auto& [name, value] : headers) {
    if (!engine::HeaderNameEquals(name, "STATUS")) continue;
    auto words = SplitBlanks(value);
    int code = 0;
    if (words.size() < 2 || !ParseInt(words[1], code)) return NETWORK_INVALID_CODE;
    return code;
  }
  return NETWORK_INVALID_CODE;
}

// Returns null for an address or header that cannot be sent; SendRequest reports that as
// NETWORK_NULL.
std::shared_ptr<engine::WebRequest> ServiceManager::CreateWebRequest(const IServiceRequest& request) {
  if (!IsValidUrl(request.URL())) return nullptr;
  // A request marked POST but without a body goes out as GET.
  const bool post = request.HttpMethod() == vta::HttpMethod::POST && request.RawData().has_value();
  auto web = std::make_shared<engine::WebRequest>(post ? "POST" : "GET", request.URL());
  // Tokens travel in headers: a redirect would hand them to another host, so it is reported, not followed.
  web->SetFollowRedirects(false);
  // Many of these requests change data on the server (stars, unlocks, registrations): each send reaches
  // it at most once, and a broken connection surfaces as a transport error for the resend rules above.
  web->SetAtMostOnce(true);
  // The server's answers are small records; the largest, the content catalog, takes a few hundred KB.
  web->SetMaxBodyBytes(kMaxAnswerBytes);
  if (post) web->SetBody(*request.RawData());
  if (request.Headers()) {
    for (const auto& [name, value] : *request.Headers()) {
      if (!IsValidHeaderName(name) || !IsValidHeaderValue(value)) return nullptr;
      web->SetRequestHeader(name, value);
    }
  }
  return web;
}

namespace {

ServiceHeaders ToServiceHeaders(const engine::WebRequest& web) {
  ServiceHeaders out;
  for (const auto& [name, value] : web.ResponseHeaders()) out[name] = value;
  // Written after the real headers, so it replaces a server header stored under the same name.
  if (!web.StatusLine().empty()) out["STATUS"] = web.StatusLine();
  return out;
}

}  // namespace

// Sends once, plus a rebuilt request after each time-out while retries remain, and yields the
// request with its code set in each outcome. These retries are separate from the sends
// ProcessRequest counts.
engine::Routine ServiceManager::SendRequest(ServiceRequestPtr request) {
  std::shared_ptr<engine::WebRequest> web = CreateWebRequest(*request);
  if (!web) {
    request->SetResponseCode(NETWORK_NULL);
    co_yield engine::Yield(request);
    co_return;
  }
  web->Send();
  double start = Now();
  // With 2 retries a silent server is tried three times, each with the full time-out, before
  // NETWORK_TIMEDOUT is set.
  int rebuildsLeft = request->MaximumTimeoutRetries();
  bool timedOut = false;
  while (!web->IsDone()) {
    if (Now() - start > TIMEOUT) {
      if (rebuildsLeft > 0) {
        --rebuildsLeft;
        web->Dispose();
        // A disposed exchange is replaced by a new one built from the same request, and the clock
        // starts again below.
        web = CreateWebRequest(*request);
        if (!web) {
          request->SetResponseCode(NETWORK_NULL);
          co_yield engine::Yield(request);
          co_return;
        }
        web->Send();
        start = Now();
      } else {
        web->Dispose();
        timedOut = true;
        break;
      }
    }
    co_yield nullptr;
  }
  if (timedOut) {
    request->SetResponseCode(NETWORK_TIMEDOUT);
  } else if (web->Result() == engine::WebResult::Success) {
    // Headers are kept on the request only on this path; Login finds its token there.
    ServiceHeaders headers = ToServiceHeaders(*web);
    request->SetBody(web->Text());
    // Must run before the next line, which moves the headers away.
    request->SetResponseCode(GetResponseCode(headers));
    request->SetResponseHeaders(std::move(headers));
  } else {
    int code = NETWORK_ERROR;
    auto words = SplitBlanks(web->Error());
    int parsed = 0;
    // An error text that starts with a number, such as "404 Not Found", supplies the code.
    // Otherwise the status line is tried below, and failing that the code stays NETWORK_ERROR.
    if (!words.empty() && ParseInt(words[0], parsed)) code = parsed;
    request->SetBody(web->Text());
    if (code == NETWORK_ERROR && (!web->ResponseHeaders().empty() || !web->StatusLine().empty())) {
      // A failing status reported as an error keeps its number. A success status whose exchange broke off
      // afterwards (a truncated body) is no success: it stays a transport error.
      const int status = GetResponseCode(ToServiceHeaders(*web));
      if (status < 200 || status > 299) code = status;
    }
    request->SetResponseCode(code);
  }
  // The address without its query: tokens never travel there, but other callers' values might.
  const std::string url = request->URL();
  // An address without "?" is logged whole, since find then gives npos and substr takes
  // everything.
  engine::Log::Info("[Service] " + std::string(web->Method()) + " " + url.substr(0, url.find('?')) + " -> " +
                    std::to_string(request->ResponseCode()));
  co_yield engine::Yield(request);
}

}  // namespace vta
