/*
 * Takes one web request from its setup to a final result. Send starts an exchange, on a local file
 * or on the current transport, and Poll, run by IsDone, Result and Progress, turns the end of that
 * exchange into a result. Every way out of InProgress goes through Finish, which stores the result
 * and the answer and lets the exchange go, so a finished request keeps its result. Headers and
 * body go to the transport at Send and must be set before it. A time-out is noticed only when
 * something polls.
 */
#include "engine/net/WebRequest.h"

#include <cctype>
#include <charconv>
#include <mutex>
#include <stdexcept>

#include "engine/core/EngineState.h"
#include "engine/core/Engine.h"
#include "engine/util/TextCase.h"
#include "engine/core/Time.h"
#include "engine/io/Files.h"

namespace engine {
namespace {

struct TransportSlot {
  std::mutex mutex;
  std::shared_ptr<WebTransport> installed;
};

TransportSlot& Slot() { return EngineState<TransportSlot>(); }

// A "file://" address is read from the device's own files, the way the platform's web requests read them:
// the content arrives at once with status 200; a file that cannot be read is a connection error.
class LocalFileExchange : public WebExchange {
 public:
  // The whole read happens here, which is why Done can be true from the start. A directory counts
  // as a failed read, and tooLarge picks which of the two error texts is given.
  LocalFileExchange(const std::string& path, uint64_t maxBytes) {
    std::string error;
    bool tooLarge = false;
    if (auto bytes = Files::IsDirectory(path) ? std::nullopt : Files::ReadBytesAtMost(path, maxBytes, &error, &tooLarge)) {
      m_response.statusCode = 200;
      m_response.body = std::move(*bytes);
    } else {
      m_response.error = tooLarge ? BodyTooLargeError(maxBytes) : "Cannot open the local file " + path;
    }
  }
  bool Done() const override { return true; }
  const WebResponseData& Response() const override { return m_response; }
  void Abort() override {}
  std::pair<uint64_t, uint64_t> DownloadProgress() const override {
    return {m_response.body.size(), m_response.body.size()};
  }

 private:
  WebResponseData m_response;
};

bool IsFileUrl(const std::string& url) { return TextCase::StartsWithIgnoreCase(url, "file://"); }

// While no engine exists the clock reads 0, so no time-out can run out.
double Now() { return Engine::Exists() ? static_cast<double>(Time::RealtimeSinceStartup()) : 0.0; }

}  // namespace

bool HeaderNameEquals(const std::string& a, const std::string& b) { return TextCase::EqualsIgnoreCase(a, b); }

std::string BodyTooLargeError(uint64_t maxBodyBytes) {
  return "The answer is larger than the " + std::to_string(maxBodyBytes) + " bytes allowed for it";
}

const char* ToString(WebResult result) {
  switch (result) {
    case WebResult::InProgress: return "InProgress";
    case WebResult::Success: return "Success";
    case WebResult::ConnectionError: return "ConnectionError";
    case WebResult::TimedOut: return "TimedOut";
    case WebResult::Aborted: return "Aborted";
  }
  return "?";
}

WebTransport& WebTransport::Current() {
  std::shared_ptr<WebTransport> keep;
  {
    TransportSlot& s = Slot();
    std::lock_guard<std::mutex> lock(s.mutex);
    keep = s.installed;
  }
  if (keep) return *keep;  // the slot keeps it alive until it is replaced
  return *Curl();
}

void WebTransport::SetCurrent(std::shared_ptr<WebTransport> transport) {
  TransportSlot& s = Slot();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.installed = std::move(transport);
}

WebRequest::WebRequest(std::string method, std::string url) {
  m_params.method = std::move(method);
  m_params.url = std::move(url);
}

WebRequest::~WebRequest() {
  // The exchange is shared, so letting go of this pointer alone need not stop it. A finished
  // request has no exchange left to abort.
  if (m_exchange && !m_exchange->Done()) m_exchange->Abort();
}

std::shared_ptr<WebRequest> WebRequest::Get(std::string url) {
  return std::make_shared<WebRequest>("GET", std::move(url));
}

std::shared_ptr<WebRequest> WebRequest::Post(std::string url, std::vector<uint8_t> body) {
  auto r = std::make_shared<WebRequest>("POST", std::move(url));
  r->SetBody(std::move(body));
  return r;
}

std::shared_ptr<WebRequest> WebRequest::Post(std::string url, const std::string& body) {
  return Post(std::move(url), std::vector<uint8_t>(body.begin(), body.end()));
}

void WebRequest::SetRequestHeader(const std::string& name, const std::string& value) {
  for (auto& [n, v] : m_params.headers) {
    if (HeaderNameEquals(n, name)) {
      v = value;
      return;
    }
  }
  m_params.headers.emplace_back(name, value);
}

void WebRequest::Send() {
  // Also true for a request aborted before it was sent: its result is already final, so it can't
  // be started afterwards.
  if (IsSent()) return;
  // Taken before the exchange starts, so the time spent starting it counts towards the time-out.
  m_sentAt = Now();
  try {
    if (IsFileUrl(m_params.url))
      m_exchange = std::make_shared<LocalFileExchange>(m_params.url.substr(7), m_params.maxBodyBytes);
    else
      m_exchange = WebTransport::Current().Start(m_params);
    // A null exchange would leave the request looking unsent and never done. Thrown here, it ends
    // like an exception from Start, as a ConnectionError that a waiting routine can see.
    if (!m_exchange) throw std::runtime_error("the transport started no exchange");
  } catch (const std::exception& e) {
    WebResponseData data;
    data.error = e.what();
    Finish(WebResult::ConnectionError, std::move(data));
  }
}

// Const, with mutable members behind it, because the const getters finish a request through Poll.
// The data comes by value since the reset may destroy the exchange that held it.
void WebRequest::Finish(WebResult result, WebResponseData data) const {
  m_result = result;
  m_response = std::move(data);
  m_exchange.reset();
}

namespace {

// A body that ended before the length its answer announced is a broken transfer, whatever the transport
// made of it. Compressed answers announce the compressed length, and HEAD or 204 answers carry no body.
bool BodyCutShort(const std::string& method, const WebResponseData& data) {
  if (method == "HEAD" || data.statusCode < 200 || data.statusCode >= 300 || data.statusCode == 204) return false;
  std::optional<std::string> length, encoding;
  for (const auto& [name, value] : data.headers) {
    // The loop runs to the end, so the last of several headers with the same name counts.
    if (HeaderNameEquals(name, "Content-Length")) length = value;
    if (HeaderNameEquals(name, "Content-Encoding")) encoding = value;
  }
  if (!length || (encoding && *encoding != "identity")) return false;
  // from_chars does not skip blanks, so they are stepped over first; npos means the value is empty
  // or blank. A length that is no number or overflows proves nothing, and the body then passes.
  // With " 120" announced, 100 bytes are cut short, while 120 or more are not.
  const size_t digits = length->find_first_not_of(" \t");
  if (digits == std::string::npos) return false;
  uint64_t announced = 0;
  if (std::from_chars(length->data() + digits, length->data() + length->size(), announced).ec != std::errc())
    return false;
  return data.body.size() < announced;
}

}  // namespace

void WebRequest::Poll() const {
  // Does nothing before Send and after Finish, so the getters may poll as often as they like.
  if (m_result != WebResult::InProgress || !m_exchange) return;
  // Looked at before the time-out, so an answer that has arrived counts even when the poll comes
  // late.
  if (m_exchange->Done()) {
    WebResponseData data = m_exchange->Response();
    if (data.error.empty() && BodyCutShort(m_params.method, data))
      data.error = "The answer ended after " + std::to_string(data.body.size()) + " bytes, before its Content-Length";
    // Whatever the transport: an answer beyond its bound is not handed on.
    if (data.error.empty() && data.body.size() > m_params.maxBodyBytes) data.error = BodyTooLargeError(m_params.maxBodyBytes);
    // The swap frees the memory, where clear() would keep the capacity. A failed answer within the
    // bound keeps its bytes: 300 of 500 announced bytes under a bound of 1000 give an error, and
    // Bytes() still holds the 300.
    if (!data.error.empty() && data.body.size() > m_params.maxBodyBytes) std::vector<uint8_t>().swap(data.body);
    WebResult r = data.error.empty() ? WebResult::Success : WebResult::ConnectionError;
    Finish(r, std::move(data));
    return;
  }
  if (m_timeout > 0 && Now() - m_sentAt > m_timeout) {
    // The result is set without waiting for the exchange to report done, and what it may still
    // receive is ignored.
    m_exchange->Abort();
    WebResponseData data;
    data.error = "Request timeout";
    Finish(WebResult::TimedOut, std::move(data));
  }
}

long WebRequest::ResponseCode() const {
  // Does not poll, so asking for the code never finishes the request. After a time-out or an abort
  // the stored code is 0.
  if (m_result == WebResult::InProgress && m_exchange) return m_exchange->HeadStatusCode();
  return m_response.statusCode;
}

bool WebRequest::IsDone() const {
  Poll();
  return m_result != WebResult::InProgress;
}

float WebRequest::Progress() const {
  // Polls first, since that may release the exchange used below. A failed request also reports 1.
  if (IsDone()) return 1.0f;
  if (!m_exchange) return 0.0f;
  auto [got, total] = m_exchange->DownloadProgress();
  return total > 0 ? static_cast<float>(static_cast<double>(got) / static_cast<double>(total)) : 0.0f;
}

WebResult WebRequest::Result() const {
  Poll();
  return m_result;
}

void WebRequest::Abort() {
  // No poll comes first: an answer that has arrived but was not yet polled is dropped, and the
  // request ends as Aborted.
  if (m_result != WebResult::InProgress) return;
  if (m_exchange) m_exchange->Abort();
  WebResponseData data;
  data.error = "Request aborted";
  Finish(WebResult::Aborted, std::move(data));
}

void WebRequest::Dispose() {
  // On a finished request this changes nothing, so the result, error text and status code outlive
  // Dispose; the body and headers do not.
  Abort();
  m_response.body.clear();
  m_response.headers.clear();
}

std::optional<std::string> WebRequest::GetResponseHeader(const std::string& name) const {
  for (const auto& [n, v] : m_response.headers)
    if (HeaderNameEquals(n, name)) return v;
  return std::nullopt;
}

}  // namespace engine
