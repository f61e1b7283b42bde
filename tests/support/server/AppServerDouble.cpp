/*
 * Runs a real HTTP server on its own thread and answers from in-memory tables, so a client's whole
 * network path is exercised. A request on one of the four hooked methods ends up in Handle, which
 * logs it, applies at most one queued fault, looks up the route, checks the credential and then
 * runs the handler. State builds up in order: registration issues the secret that session start
 * checks, the session is needed for login, and login issues the user token. One mutex guards the
 * tables, the log and the faults, and a stalled request gives it up while it waits.
 */
#include "tests/support/server/AppServerDouble.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <httplib.h>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace vta::test {
namespace {

bool NameEquals(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  // The cast matters because tolower is undefined for negative values, which a plain char above
  // 127 may be.
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// Gives two lowercase digits per byte, high half first, so 4 bytes make 8 characters.
std::string RandomHex(size_t bytes) {
  std::vector<unsigned char> b(bytes);
  RAND_bytes(b.data(), static_cast<int>(bytes));
  static const char d[] = "0123456789abcdef";
  std::string s;
  for (unsigned char c : b) {
    s += d[c >> 4];
    s += d[c & 15];
  }
  return s;
}

// Ports are stored in network byte order, hence ntohs. The -1 for other address families equals no
// real port, so such sockets never match in DropConnection.
int PortOf(const sockaddr_storage& a) {
  if (a.ss_family == AF_INET) return ntohs(reinterpret_cast<const sockaddr_in&>(a).sin_port);
  if (a.ss_family == AF_INET6) return ntohs(reinterpret_cast<const sockaddr_in6&>(a).sin6_port);
  return -1;
}

// Shuts the server's end of the connection down, so the client gets no answer at all.
void DropConnection(int localPort, int remotePort) {
  // Linux lists the process's open descriptors here, which lets the socket be found by its port
  // pair without a handle from httplib.
  DIR* dir = ::opendir("/proc/self/fd");
  if (!dir) return;
  while (dirent* e = ::readdir(dir)) {
    char* end = nullptr;
    long fd = std::strtol(e->d_name, &end, 10);
    // Skips names that are not whole numbers, such as "." and "..".
    if (!end || *end != '\0') continue;
    sockaddr_storage local{}, peer{};
    socklen_t ll = sizeof(local), pl = sizeof(peer);
    // This fails for descriptors that are not sockets, and getpeername below fails for the
    // listening socket, so just connected sockets reach the comparison.
    if (::getsockname(static_cast<int>(fd), reinterpret_cast<sockaddr*>(&local), &ll) != 0) continue;
    if (::getpeername(static_cast<int>(fd), reinterpret_cast<sockaddr*>(&peer), &pl) != 0) continue;
    // Both ports are compared in this order because the client may live in the same process. With
    // the server on 40000 and the client on 51000, the server's end has local 40000 and peer
    // 51000, while the client's end has them swapped and is left alone.
    if (PortOf(local) == localPort && PortOf(peer) == remotePort) {
      ::shutdown(static_cast<int>(fd), SHUT_RDWR);
      break;
    }
  }
  ::closedir(dir);
}

// Body of an answer as the server wraps it: {"result":{...}}.
std::string Wrapped(const nlohmann::json& result) { return nlohmann::json{{"result", result}}.dump(); }

}  // namespace

// Tells a header sent with an empty value from one not sent, which Header() cannot, as it gives ""
// for both.
bool LoggedRequest::HasHeader(const std::string& name) const {
  for (const auto& [n, v] : headers)
    if (NameEquals(n, name)) return true;
  return false;
}

std::string LoggedRequest::Header(const std::string& name) const {
  for (const auto& [n, v] : headers)
    if (NameEquals(n, name)) return v;
  return {};
}

AppServerDouble::AppServerDouble() : m_server(std::make_unique<httplib::Server>()) {
  Route("POST", "v1/session/client/register", Credential::None, [this](const LoggedRequest& r) { return Register(r); });
  Route("POST", "v1/session/start", Credential::Device, [this](const LoggedRequest& r) { return SessionStart(r); });
  Route("POST", "v1/user/login", Credential::Session, [this](const LoggedRequest& r) { return Login(r); });
  // pushStatus is read when a request arrives, so a test can change it after construction.
  Route("POST", "v1/push/register", Credential::Session, [this](const LoggedRequest&) {
    return Reply{pushStatus, Wrapped({{"registered", true}}), {}};
  });
  // One request per connection: nothing lingers in keep-alive at Stop(), and the client never retries
  // a request on a reused connection that the double closes.
  m_server->set_keep_alive_max_count(1);
  // One handler takes every path, so requests to unknown routes are logged and can be hit by
  // faults too.
  auto handler = [this](const httplib::Request& req, httplib::Response& res) { Handle(&req, &res); };
  m_server->Get(".*", handler);
  m_server->Post(".*", handler);
  m_server->Put(".*", handler);
  m_server->Delete(".*", handler);
}

// A std::thread destroyed while joinable ends the process, so the server thread must be joined
// first.
AppServerDouble::~AppServerDouble() { Stop(); }

void AppServerDouble::Start() {
  // Binding happens on the caller's thread, so Port() and BaseUrl() are valid as soon as Start()
  // returns.
  m_port = m_server->bind_to_any_port("127.0.0.1");
  if (m_port <= 0) throw std::runtime_error("AppServerDouble: could not bind 127.0.0.1");
  m_thread = std::thread([this] { m_server->listen_after_bind(); });
  // The socket listens already; wait (bounded) until the accept loop runs, so Stop() can end it.
  for (int i = 0; i < 5000 && !m_server->is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void AppServerDouble::KeepConnectionsAlive() {
  m_server->set_keep_alive_max_count(100);
  // Short, so that Stop() does not wait long for a client that keeps its idle connection.
  m_server->set_keep_alive_timeout(1);
}

// Held requests are woken before the join, or the server thread could wait for them up to their 30
// second bound. A second call is harmless, which matters because the destructor calls this again
// after a test has done so.
void AppServerDouble::Stop() {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Never reset, so a request that meets a stall fault after this point passes straight through
    // the wait.
    m_stopping = true;
    ++m_releaseGeneration;
    // Released exchanges count as live at once, so a settling test waits for their answers instead of
    // ticking on while the server's threads have not woken yet.
    m_held.clear();
    m_heldCount = 0;
  }
  m_release.notify_all();
  if (m_server) m_server->stop();
  if (m_thread.joinable()) m_thread.join();
}

std::string AppServerDouble::BaseUrl() const { return "http://127.0.0.1:" + std::to_string(m_port); }

void AppServerDouble::Route(const std::string& method, const std::string& path, Credential credential,
                            Handler handler) {
  std::lock_guard<std::mutex> lock(m_mutex);
  // Assignment replaces an entry with the same method and path, so a test can override a built-in
  // route.
  m_routes[method + " " + path] = RouteEntry{credential, std::move(handler)};
}

void AppServerDouble::AddAccount(const std::string& email, const std::string& passwordHash) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_accounts[email] = passwordHash;
}

// Faults queue up and are used in the order they were added. FailNext(500, 2, "login") answers the
// next two login requests with 500, and the third goes through normally.
void AppServerDouble::FailNext(int status, int count, const std::string& pathContains) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_faults.push_back(Fault{Fault::Status, status, count, pathContains});
}

void AppServerDouble::StallNext(int count, const std::string& pathContains) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_faults.push_back(Fault{Fault::Stall, 0, count, pathContains});
}

void AppServerDouble::CloseNext(int count, const std::string& pathContains) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_faults.push_back(Fault{Fault::Close, 0, count, pathContains});
}

// Frees the requests waiting now. Whatever is left of a StallNext count still holds later ones,
// since they wait for the next change of the generation.
void AppServerDouble::ReleaseStalled() {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    ++m_releaseGeneration;
    // Released exchanges count as live at once, so a settling test waits for their answers instead of
    // ticking on while the server's threads have not woken yet.
    m_held.clear();
    m_heldCount = 0;
  }
  m_release.notify_all();
}

size_t AppServerDouble::StalledCount() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  // The counter is used rather than the size of m_held, because requests without an exchange
  // number all share the entry 0 there.
  return m_heldCount;
}

bool AppServerDouble::IsHeld(uint64_t exchange) const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_held.count(exchange) != 0;
}

std::vector<LoggedRequest> AppServerDouble::Requests() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  // A copy, so the caller can walk it while server threads go on logging.
  return m_log;
}

std::vector<LoggedRequest> AppServerDouble::RequestsTo(const std::string& pathContains) const {
  std::lock_guard<std::mutex> lock(m_mutex);
  std::vector<LoggedRequest> out;
  for (const auto& r : m_log)
    if (r.path.find(pathContains) != std::string::npos) out.push_back(r);
  return out;
}

void AppServerDouble::ClearLog() {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_log.clear();
}

std::map<std::string, std::string> AppServerDouble::Installations() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_installations;
}

std::string AppServerDouble::LastInstallationId() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_lastInstallation;
}

std::string AppServerDouble::LastSessionId() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_lastSession;
}

std::set<std::string> AppServerDouble::IssuedUserTokens() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_userTokens;
}

// The digest is turned into hex text first and that text is Base64 encoded, not the raw bytes.
// SHA-1 gives 20 bytes, so 40 hex digits, so 56 Base64 characters after the "VT_V1 " prefix.
std::string AppServerDouble::Sign(const std::string& input, const std::string& secret) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  HMAC(EVP_sha1(), secret.data(), static_cast<int>(secret.size()), reinterpret_cast<const unsigned char*>(input.data()),
       input.size(), digest, &size);
  static const char d[] = "0123456789abcdef";
  std::string hex;
  for (unsigned int i = 0; i < size; ++i) {
    hex += d[digest[i] >> 4];
    hex += d[digest[i] & 15];
  }
  // The extra byte is for the terminating zero that EVP_EncodeBlock writes but does not count in
  // its result; the resize below cuts it off.
  std::string b64(4 * ((hex.size() + 2) / 3) + 1, '\0');
  int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(b64.data()),
                          reinterpret_cast<const unsigned char*>(hex.data()), static_cast<int>(hex.size()));
  b64.resize(static_cast<size_t>(n));
  return "VT_V1 " + b64;
}

// A token does not name its installation, so the expected one is computed for each and compared.
// No lock is taken, because CheckCredential calls this while Handle holds the mutex, which is not
// recursive.
bool AppServerDouble::IsValidDeviceToken(const std::string& token) const {
  for (const auto& [iid, secret] : m_installations)
    if (Sign("iid=" + iid, secret) == token) return true;
  return false;
}

// Tries each session of each installation. A device token fails here, as its signed text has no
// ";sid=" part.
bool AppServerDouble::IsValidSessionToken(const std::string& token) const {
  for (const auto& [iid, sids] : m_sessions) {
    auto secret = m_installations.find(iid);
    if (secret == m_installations.end()) continue;
    for (const auto& sid : sids)
      if (Sign("iid=" + iid + ";sid=" + sid, secret->second) == token) return true;
  }
  return false;
}

bool AppServerDouble::SignedByKnownInstallation(const std::string& token) const {
  // A device token of a known installation, or a session token of one whose session is unknown: the
  // signature of the session form cannot be checked without the session id, so any "VT_V1 " text that
  // is a valid device token counts here.
  return IsValidDeviceToken(token);
}

// Gives 0 when the request may pass, otherwise the status to answer. On a Session route a valid
// device token gets badSessionCode, and a token that matches nothing gets unknownDeviceCode.
int AppServerDouble::CheckCredential(Credential c, const LoggedRequest& r) const {
  const std::string token = r.Header("X-Quenmar-Token");
  switch (c) {
    case Credential::None: return 0;
    case Credential::Ip: return r.Header("Authorization") == ipToken ? 0 : 401;
    case Credential::Device: return IsValidDeviceToken(token) ? 0 : unknownDeviceCode;
    case Credential::Session:
      if (IsValidSessionToken(token)) return 0;
      return SignedByKnownInstallation(token) ? badSessionCode : unknownDeviceCode;
    case Credential::User:
      // User tokens are random text rather than signatures, so they are looked up as issued.
      if (m_userTokens.count(token)) return 0;
      if (IsValidSessionToken(token) || SignedByKnownInstallation(token)) return badUserCode;
      return unknownDeviceCode;
  }
  return 0;
}

// Uses up one count of the first fault that fits the path. The caller must hold the mutex.
std::optional<AppServerDouble::Fault> AppServerDouble::TakeFault(const std::string& path) {
  for (auto it = m_faults.begin(); it != m_faults.end(); ++it) {
    if (it->left <= 0) continue;
    if (!it->pathContains.empty() && path.find(it->pathContains) == std::string::npos) continue;
    --it->left;
    // Copied before the erase, which invalidates the iterator.
    Fault f = *it;
    if (it->left == 0) m_faults.erase(it);
    return f;
  }
  return std::nullopt;
}

// Like the other handlers, runs with the mutex held by Handle. The counter is shared with session
// ids, so a first registration gives "iid-1-" plus 8 hex digits and a session started next is
// "sid-2".
Reply AppServerDouble::Register(const LoggedRequest&) {
  std::string iid = "iid-" + std::to_string(++m_counter) + "-" + RandomHex(4);
  std::string secret = RandomHex(16);
  m_installations[iid] = secret;
  m_lastInstallation = iid;
  return Reply{200, Wrapped({{"installation_id", iid}, {"secret_key", secret}}), {}};
}

Reply AppServerDouble::SessionStart(const LoggedRequest& r) {
  if (sessionAlreadyRunning) return Reply{453, Wrapped({{"message", "session already running"}}), {}};
  std::string token = r.Header("X-Quenmar-Token");
  // The credential check tells that the token is valid but not whose it is, so the installation is
  // searched for again. Earlier sessions of it stay valid beside the new one.
  for (const auto& [iid, secret] : m_installations) {
    if (Sign("iid=" + iid, secret) != token) continue;
    std::string sid = "sid-" + std::to_string(++m_counter);
    m_sessions[iid].insert(sid);
    m_lastSession = sid;
    return Reply{200, Wrapped({{"session_id", sid}, {"request_app_rate", "false"}}), {}};
  }
  return Reply{unknownDeviceCode, "", {}};
}

Reply AppServerDouble::Login(const LoggedRequest& r) {
  // With exceptions off, unreadable text becomes a discarded value, which is not an object and so
  // gets the 400.
  auto body = nlohmann::json::parse(r.body, nullptr, false);
  if (!body.is_object()) return Reply{400, "", {}};
  std::string user = body.value("username", "");
  std::string pass = body.value("password", "");
  auto it = m_accounts.find(user);
  if (it == m_accounts.end() || it->second != pass) return Reply{403, Wrapped({{"message", "invalid user"}}), {}};
  std::string token = "user-" + RandomHex(12);
  m_userTokens.insert(token);
  return Reply{200, Wrapped({{"UserID", 7}}), {{userTokenHeader, token}}};
}

void AppServerDouble::Handle(const void* request, void* response) {
  const auto& req = *static_cast<const httplib::Request*>(request);
  auto& res = *static_cast<httplib::Response*>(response);

  LoggedRequest r;
  r.method = req.method;
  r.path = req.path;
  size_t q = req.target.find('?');
  if (q != std::string::npos) r.query = req.target.substr(q + 1);
  for (const auto& [n, v] : req.headers) r.headers.emplace_back(n, v);
  r.body = req.body;
  std::string ex = r.Header(ExchangeHeader);
  if (!ex.empty()) r.exchange = std::strtoull(ex.c_str(), nullptr, 10);

  std::unique_lock<std::mutex> lock(m_mutex);
  const size_t index = m_log.size();
  // Logged before any fault acts, so closed and held requests show up in Requests() with status 0.
  m_log.push_back(r);
  std::optional<Fault> fault = TakeFault(r.path);
  if (fault && fault->kind == Fault::Close) {
    // Unlocked first, so other requests are not blocked during the descriptor scan. The 500 set
    // afterwards is for httplib, whose write meets a socket that is already shut down.
    lock.unlock();
    DropConnection(req.local_port, req.remote_port);
    res.status = 500;
    return;
  }
  if (fault && fault->kind == Fault::Stall) {
    m_held.insert(r.exchange);
    ++m_heldCount;
    // Taken under the lock, so a release after this point is noticed even if it comes before the
    // thread sleeps.
    const uint64_t generation = m_releaseGeneration;
    // Bounded, so a forgotten release cannot hang the test run.
    m_release.wait_for(lock, std::chrono::seconds(30),
                       [&] { return m_stopping || m_releaseGeneration != generation; });
    if (m_releaseGeneration == generation) {  // woken by Stop or the bound: ReleaseStalled did not count it off
      m_held.erase(r.exchange);
      --m_heldCount;
    }
  }
  Reply reply;
  if (fault && fault->kind == Fault::Status) {
    reply.status = fault->status;
  } else if (r.path.rfind(ApiRoot, 0) != 0) {
    reply.status = 404;
  } else {
    // The key drops the root: a POST to "/ws-portlet/api/v1/user/login" looks up "POST
    // v1/user/login". A stalled request gets here after its release, so it is judged by the tables
    // as they are then.
    auto route = m_routes.find(r.method + " " + r.path.substr(std::string(ApiRoot).size()));
    if (route == m_routes.end()) {
      reply.status = 404;
    } else if (int code = CheckCredential(route->second.credential, r); code != 0) {
      reply.status = code;
      reply.body = Wrapped({{"message", "credential refused"}});
    } else {
      // The handler runs with the mutex held, so it must not call methods that lock it, such as
      // Requests() or AddAccount(), or it would deadlock.
      Handler h = route->second.handler;
      reply = h(r);
    }
  }
  m_log[index].status = reply.status;
  lock.unlock();
  res.status = reply.status;
  for (const auto& [n, v] : reply.headers) res.set_header(n.c_str(), v);
  res.set_content(reply.body, "application/json");
}

}  // namespace vta::test
