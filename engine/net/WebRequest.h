#pragma once
// Web requests. A request is sent on a worker and polled from the main thread as an asynchronous
// operation, so a routine can wait on it:
//
//   auto req = engine::WebRequest::Post(url, body);
//   req->SetRequestHeader("Content-Type", "application/json");
//   req->SetTimeout(60);                 // seconds of the engine clock (virtual under a virtual clock)
//   req->Send();
//   co_yield req;                        // resumes once it is done
//   if (req->Result() == engine::WebResult::Success) use(req->ResponseCode(), req->Text());
//
// A "file://" address reads the local file (status 200 with its bytes, or a connection error).
// Any other exchange goes through one seam, `WebTransport`: libcurl by default; a test installs a
// transport of its own with WebTransport::SetCurrent.

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Routine.h"

namespace engine {

using HeaderList = std::vector<std::pair<std::string, std::string>>;

// What goes out.
struct WebRequestParams {
  std::string method = "GET";
  std::string url;
  HeaderList headers;
  std::optional<std::vector<uint8_t>> body;
  // Redirects are followed unless switched off; a request that carries credentials in its headers should
  // switch them off, since the headers would go to whatever host the answer names.
  bool followRedirects = true;
  // Sent at most once: on a fresh connection of its own, so that the transport never sends it again by
  // itself when a reused connection turns out to have been closed. For requests that change data.
  bool atMostOnce = false;
  // The most the answer's body may hold, counted as it arrives and after any content encoding is undone
  // (a small compressed answer can inflate to gigabytes): a larger one ends the exchange with an error
  // that says so, and nothing of it is kept. Each kind of request sets what its answers can need.
  uint64_t maxBodyBytes = DefaultMaxBodyBytes;
  static constexpr uint64_t DefaultMaxBodyBytes = 64ull << 20;
};

// The error text of an answer refused for its size.
std::string BodyTooLargeError(uint64_t maxBodyBytes);

// What came back from one exchange. `error` is empty when an answer arrived; then `statusLine` holds
// the answer's status line ("HTTP/1.1 200 OK"), which may be missing when the peer sent none.
struct WebResponseData {
  std::string error;
  std::string statusLine;
  long statusCode = 0;
  HeaderList headers;  // in arrival order, without the status line
  std::vector<uint8_t> body;
};

// One exchange in progress. Done() and Abort() may be called from any thread; Response() only once
// Done() is true.
class WebExchange {
 public:
  virtual ~WebExchange() = default;
  virtual bool Done() const = 0;
  virtual const WebResponseData& Response() const = 0;
  // Gives the exchange up; it reports done soon after, with an error.
  virtual void Abort() = 0;
  // Bytes received so far and expected (0 when unknown).
  virtual std::pair<uint64_t, uint64_t> DownloadProgress() const { return {0, 0}; }
  // The final answer's status code once its headers have arrived, while the body may still be coming
  // (0 before). Any thread.
  virtual long HeadStatusCode() const { return 0; }
};

class WebTransport {
 public:
  virtual ~WebTransport() = default;
  virtual std::shared_ptr<WebExchange> Start(const WebRequestParams& params) = 0;

  // The transport in use: the one installed, else the libcurl transport.
  static WebTransport& Current();
  // Installs a transport (null returns to libcurl). Cleared when an engine shuts down.
  static void SetCurrent(std::shared_ptr<WebTransport> transport);
  static std::shared_ptr<WebTransport> Curl();
};

enum class WebResult {
  InProgress,
  Success,          // an answer arrived (whatever its status)
  ConnectionError,  // no answer: refused, reset, closed without a response, bad address
  TimedOut,         // the time-out on the engine clock ran out
  Aborted,          // Abort() or Dispose() before completion
};

const char* ToString(WebResult result);

class WebRequest : public AsyncOperation {
 public:
  WebRequest(std::string method, std::string url);
  ~WebRequest() override;
  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;

  static std::shared_ptr<WebRequest> Get(std::string url);
  static std::shared_ptr<WebRequest> Post(std::string url, std::vector<uint8_t> body);
  static std::shared_ptr<WebRequest> Post(std::string url, const std::string& body);

  const std::string& Method() const { return m_params.method; }
  const std::string& Url() const { return m_params.url; }
  // Adds the header, or replaces the value of one of the same name (ignoring case).
  void SetRequestHeader(const std::string& name, const std::string& value);
  const HeaderList& RequestHeaders() const { return m_params.headers; }
  void SetBody(std::vector<uint8_t> body) { m_params.body = std::move(body); }
  // Seconds of the engine clock (Time::RealtimeSinceStartup) from Send; 0 or less: no time-out.
  void SetTimeout(float seconds) { m_timeout = seconds; }
  void SetFollowRedirects(bool follow) { m_params.followRedirects = follow; }
  // See WebRequestParams::atMostOnce.
  void SetAtMostOnce(bool once) { m_params.atMostOnce = once; }
  // See WebRequestParams::maxBodyBytes.
  void SetMaxBodyBytes(uint64_t bytes) { m_params.maxBodyBytes = bytes; }
  uint64_t MaxBodyBytes() const { return m_params.maxBodyBytes; }

  // Starts the exchange (once; later calls do nothing).
  void Send();
  bool IsSent() const { return m_exchange != nullptr || m_result != WebResult::InProgress; }
  // Polls the exchange and the time-out.
  bool IsDone() const override;
  float Progress() const override;
  void Abort();
  // Abort, and drop what was received.
  void Dispose();

  WebResult Result() const;
  // Empty on success; the transport's error text otherwise ("Request timeout" after a time-out).
  const std::string& Error() const { return m_response.error; }
  // The answer's status code (0 when none), status line and headers. The code is known as soon as the
  // answer's headers have arrived, before the body is complete; the rest once the request is done.
  long ResponseCode() const;
  const std::string& StatusLine() const { return m_response.statusLine; }
  const HeaderList& ResponseHeaders() const { return m_response.headers; }
  // The first header of that name, ignoring case.
  std::optional<std::string> GetResponseHeader(const std::string& name) const;
  const std::vector<uint8_t>& Bytes() const { return m_response.body; }
  std::string Text() const { return std::string(m_response.body.begin(), m_response.body.end()); }

 private:
  void Poll() const;
  void Finish(WebResult result, WebResponseData data) const;

  WebRequestParams m_params;
  float m_timeout = 0;
  double m_sentAt = 0;
  mutable std::shared_ptr<WebExchange> m_exchange;
  mutable WebResult m_result = WebResult::InProgress;
  mutable WebResponseData m_response;
};

// Case-insensitive comparison of header names.
bool HeaderNameEquals(const std::string& a, const std::string& b);

}  // namespace engine
