#pragma once
// A local stand-in for the app server, on cpp-httplib, for tests that drive the service client over real
// HTTP. It listens on 127.0.0.1 on an ephemeral port and answers under "/ws-portlet/api/":
//
//   v1/session/client/register   issues an installation id and its signing secret
//   v1/session/start             needs a device token; issues a session id (or 453, see below)
//   v1/user/login                needs a session token; 200 with the user token in a response header for
//                                a known account, 403 otherwise
//   v1/push/register             needs a session token; answers `pushStatus`
//   any route added with Route()
//
// Device and session tokens are checked as the server would: "VT_V1 " + Base64 of the hex HMAC-SHA1 of
// "iid=<id>" (device) or "iid=<id>;sid=<sid>" (session) keyed with the secret issued at registration.
// A request whose token no installation signed is answered `unknownDeviceCode` (452); a session request
// signed by a known installation without a live session `badSessionCode` (454); a user request without
// a user token issued by login `badUserCode` (475). IP requests need "Authorization" = `ipToken`.
//
// Faults: a status for the next N calls, a stall until Release (or Stop), and a close without response.
// Every request is logged (method, path, query, headers, body) for tests to assert on.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace httplib {
class Server;
}

namespace vta::test {

enum class Credential { None, Device, Session, User, Ip };

struct LoggedRequest {
  std::string method;
  std::string path;    // without the query
  std::string query;   // the raw text after "?"
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  int status = 0;      // what the double answered (0: closed or still held)
  uint64_t exchange = 0;  // the test transport's exchange number, when present

  bool HasHeader(const std::string& name) const;
  std::string Header(const std::string& name) const;  // first of that name (any case), else ""
};

struct Reply {
  int status = 200;
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;
};

class AppServerDouble {
 public:
  // The request header with which the test transport numbers its exchanges.
  static constexpr const char* ExchangeHeader = "X-Test-Exchange";
  static constexpr const char* ApiRoot = "/ws-portlet/api/";

  using Handler = std::function<Reply(const LoggedRequest&)>;

  AppServerDouble();
  ~AppServerDouble();
  AppServerDouble(const AppServerDouble&) = delete;
  AppServerDouble& operator=(const AppServerDouble&) = delete;

  void Start();
  void Stop();
  int Port() const { return m_port; }
  // "http://127.0.0.1:<port>"
  std::string BaseUrl() const;

  // A route under ApiRoot (the path after it, without query), for one method, behind a credential.
  void Route(const std::string& method, const std::string& path, Credential credential, Handler handler);

  // Accounts for login: e-mail and password hash.
  void AddAccount(const std::string& email, const std::string& passwordHash);

  // ---- behaviour switches (set before the calls they affect) ----
  std::string ipToken = "Token 0123456789abcdefABCDEF0123456789abcdef";
  int unknownDeviceCode = 452;
  int badSessionCode = 454;
  int badUserCode = 475;
  int pushStatus = 201;
  // Name of the response header that carries the user token at login.
  std::string userTokenHeader = "X-Quenmar-Token";
  // When set, session starts are answered 453 without a new session.
  bool sessionAlreadyRunning = false;

  // Keeps connections open for further requests, as a production server does (by default each
  // connection carries one request). Call while no request is under way.
  void KeepConnectionsAlive();

  // ---- faults; `pathContains` limits them to matching paths ("" = every request) ----
  void FailNext(int status, int count, const std::string& pathContains = "");
  void StallNext(int count, const std::string& pathContains = "");
  void CloseNext(int count, const std::string& pathContains = "");
  void ReleaseStalled();
  size_t StalledCount() const;
  bool IsHeld(uint64_t exchange) const;

  // ---- what happened ----
  std::vector<LoggedRequest> Requests() const;
  std::vector<LoggedRequest> RequestsTo(const std::string& pathContains) const;
  void ClearLog();
  // The installations issued so far (id -> secret) and the session ids per installation.
  std::map<std::string, std::string> Installations() const;
  std::string LastInstallationId() const;
  std::string LastSessionId() const;
  std::set<std::string> IssuedUserTokens() const;

  // Independent token checks, as the server does them.
  bool IsValidDeviceToken(const std::string& token) const;
  bool IsValidSessionToken(const std::string& token) const;
  static std::string Sign(const std::string& input, const std::string& secret);

 private:
  struct Fault {
    enum Kind { Status, Stall, Close } kind;
    int status = 0;
    int left = 0;
    std::string pathContains;
  };
  struct RouteEntry {
    Credential credential;
    Handler handler;
  };

  void Handle(const void* request, void* response);
  std::optional<Fault> TakeFault(const std::string& path);
  int CheckCredential(Credential c, const LoggedRequest& r) const;
  bool SignedByKnownInstallation(const std::string& token) const;
  Reply Register(const LoggedRequest& r);
  Reply SessionStart(const LoggedRequest& r);
  Reply Login(const LoggedRequest& r);

  std::unique_ptr<httplib::Server> m_server;
  std::thread m_thread;
  int m_port = 0;

  mutable std::mutex m_mutex;
  std::condition_variable m_release;
  uint64_t m_releaseGeneration = 0;
  bool m_stopping = false;
  std::vector<Fault> m_faults;
  std::map<std::string, RouteEntry> m_routes;  // "METHOD path"
  std::vector<LoggedRequest> m_log;
  std::set<uint64_t> m_held;
  size_t m_heldCount = 0;
  std::map<std::string, std::string> m_installations;         // id -> secret
  std::map<std::string, std::set<std::string>> m_sessions;    // id -> session ids
  std::string m_lastInstallation, m_lastSession;
  std::map<std::string, std::string> m_accounts;              // e-mail -> hash
  std::set<std::string> m_userTokens;
  int m_counter = 0;
};

}  // namespace vta::test
