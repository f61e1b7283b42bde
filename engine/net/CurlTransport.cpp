// The libcurl transport: one worker thread drives every exchange through a curl multi handle.

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <map>
#include <mutex>
#include <thread>

#include "engine/net/WebRequest.h"

namespace engine {
namespace {

std::string Trim(std::string s) {
  size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t' || s[b] == '\r' || s[b] == '\n')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r' || s[e - 1] == '\n')) --e;
  return s.substr(b, e - b);
}

class CurlExchange : public WebExchange {
 public:
  explicit CurlExchange(WebRequestParams s) : params(std::move(s)) {}
  ~CurlExchange() override {
    if (headerList) curl_slist_free_all(headerList);
  }

  bool Done() const override { return done.load(std::memory_order_acquire); }
  const WebResponseData& Response() const override { return data; }
  void Abort() override;
  std::pair<uint64_t, uint64_t> DownloadProgress() const override { return {received.load(), expected.load()}; }
  long HeadStatusCode() const override { return headStatus.load(std::memory_order_acquire); }

  // Worker side.
  WebRequestParams params;
  WebResponseData data;
  CURL* easy = nullptr;
  curl_slist* headerList = nullptr;
  char errorBuffer[CURL_ERROR_SIZE] = {};
  std::atomic<bool> done{false};
  std::atomic<bool> aborted{false};
  // The body went past params.maxBodyBytes (worker side).
  bool tooLarge = false;
  std::atomic<uint64_t> received{0};
  std::atomic<uint64_t> expected{0};
  std::atomic<long> headStatus{0};
  std::function<void()> wake;
};

void CurlExchange::Abort() {
  if (Done()) return;
  aborted.store(true, std::memory_order_release);
  if (wake) wake();
}

// Wakes the worker; safe to call after the transport is gone.
struct Waker {
  std::mutex mutex;
  CURLM* multi = nullptr;
  void Wake() {
    std::lock_guard<std::mutex> lock(mutex);
    if (multi) curl_multi_wakeup(multi);
  }
};

size_t OnBody(char* ptr, size_t size, size_t count, void* user) {
  auto* x = static_cast<CurlExchange*>(user);
  const size_t n = size * count;
  if (x->aborted.load(std::memory_order_acquire)) return 0;
  // Counted here, after libcurl has undone the content encoding: its own size limit sees only the bytes
  // on the wire.
  if (n > x->params.maxBodyBytes - std::min<uint64_t>(x->data.body.size(), x->params.maxBodyBytes)) {
    x->tooLarge = true;
    std::vector<uint8_t>().swap(x->data.body);
    return 0;
  }
  x->data.body.insert(x->data.body.end(), reinterpret_cast<uint8_t*>(ptr), reinterpret_cast<uint8_t*>(ptr) + n);
  return n;
}

size_t OnHeader(char* ptr, size_t size, size_t count, void* user) {
  auto* x = static_cast<CurlExchange*>(user);
  const size_t n = size * count;
  std::string line = Trim(std::string(ptr, n));
  if (line.empty()) {
    // The end of one answer's headers. Interim answers and redirects that will be followed are not final.
    const size_t space = x->data.statusLine.find(' ');
    const long code = space == std::string::npos ? 0 : std::strtol(x->data.statusLine.c_str() + space + 1, nullptr, 10);
    bool followed = false;
    if (x->params.followRedirects && code >= 300 && code < 400)
      for (const auto& [name, value] : x->data.headers)
        if (strcasecmp(name.c_str(), "Location") == 0) followed = true;
    if (code >= 200 && !followed) x->headStatus.store(code, std::memory_order_release);
    return n;
  }
  if (line.rfind("HTTP/", 0) == 0) {
    // A new answer (after an interim 100 answer or a redirect): start over.
    x->data.statusLine = line;
    x->data.headers.clear();
    return n;
  }
  size_t colon = line.find(':');
  if (colon == std::string::npos) return n;
  x->data.headers.emplace_back(Trim(line.substr(0, colon)), Trim(line.substr(colon + 1)));
  return n;
}

int OnProgress(void* user, curl_off_t dltotal, curl_off_t dlnow, curl_off_t, curl_off_t) {
  auto* x = static_cast<CurlExchange*>(user);
  x->received.store(static_cast<uint64_t>(dlnow));
  x->expected.store(static_cast<uint64_t>(dltotal));
  return x->aborted.load(std::memory_order_acquire) ? 1 : 0;
}

class CurlTransport : public WebTransport {
 public:
  CurlTransport() {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    m_multi = curl_multi_init();
    m_waker = std::make_shared<Waker>();
    m_waker->multi = m_multi;
    m_worker = std::thread([this] { Loop(); });
  }

  ~CurlTransport() override {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_stopping = true;
    }
    curl_multi_wakeup(m_multi);
    if (m_worker.joinable()) m_worker.join();
    {
      std::lock_guard<std::mutex> lock(m_waker->mutex);
      m_waker->multi = nullptr;
    }
    curl_multi_cleanup(m_multi);
  }

  std::shared_ptr<WebExchange> Start(const WebRequestParams& params) override {
    auto x = std::make_shared<CurlExchange>(params);
    x->wake = [waker = m_waker] { waker->Wake(); };
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      if (m_stopping) throw std::runtime_error("the web transport is shutting down");
      m_pending.push_back(x);
    }
    curl_multi_wakeup(m_multi);
    return x;
  }

 private:
  void Complete(const std::shared_ptr<CurlExchange>& x, CURLcode code) {
    if (code != CURLE_OK || x->aborted.load()) {
      if (!x->data.error.empty()) {
        // Set already (a request that could not be set up).
      } else if (x->tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        x->data.error = BodyTooLargeError(x->params.maxBodyBytes);
      } else if (x->aborted.load()) {
        x->data.error = "Request aborted";
      } else {
        x->data.error = x->errorBuffer[0] ? x->errorBuffer : curl_easy_strerror(code);
      }
    } else if (x->easy) {
      long status = 0;
      curl_easy_getinfo(x->easy, CURLINFO_RESPONSE_CODE, &status);
      x->data.statusCode = status;
    }
    if (x->easy) {
      curl_multi_remove_handle(m_multi, x->easy);
      curl_easy_cleanup(x->easy);
      x->easy = nullptr;
    }
    x->done.store(true, std::memory_order_release);
  }

  bool Setup(const std::shared_ptr<CurlExchange>& x) {
    CURL* e = curl_easy_init();
    if (!e) return false;
    x->easy = e;
    const WebRequestParams& s = x->params;
    curl_easy_setopt(e, CURLOPT_URL, s.url.c_str());
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
#if LIBCURL_VERSION_NUM >= 0x075700
    // A name lookup still running when the transfer is dropped (at quit above all) is left to end on its
    // own thread instead of being waited for: the threaded resolver can take seconds to give up.
    curl_easy_setopt(e, CURLOPT_QUICK_EXIT, 1L);
#endif
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, x->errorBuffer);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &OnBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, x.get());
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &OnHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, x.get());
    curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &OnProgress);
    curl_easy_setopt(e, CURLOPT_XFERINFODATA, x.get());
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, s.followRedirects ? 1L : 0L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
    // An answer that announces more than its bound is refused before its body comes.
    if (s.maxBodyBytes < static_cast<uint64_t>(INT64_MAX))
      curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(s.maxBodyBytes));
    // libcurl sends a request again on a new connection when a reused one was closed before any answer;
    // only a reused connection is retried that way, so a fresh one makes the send happen once.
    if (s.atMostOnce) curl_easy_setopt(e, CURLOPT_FRESH_CONNECT, 1L);
    if (s.method == "POST") {
      curl_easy_setopt(e, CURLOPT_POST, 1L);
    } else if (s.method == "HEAD") {
      curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
    } else if (s.method != "GET") {
      curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, s.method.c_str());
    }
    if (s.body) {
      curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(s.body->size()));
      curl_easy_setopt(e, CURLOPT_POSTFIELDS, s.body->empty() ? "" : reinterpret_cast<const char*>(s.body->data()));
    }
    for (const auto& [name, value] : s.headers) {
      std::string line = value.empty() ? name + ";" : name + ": " + value;
      x->headerList = curl_slist_append(x->headerList, line.c_str());
    }
    // No "Expect: 100-continue" round trip.
    x->headerList = curl_slist_append(x->headerList, "Expect:");
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, x->headerList);
    return curl_multi_add_handle(m_multi, e) == CURLM_OK;
  }

  void Loop() {
    std::map<CURL*, std::shared_ptr<CurlExchange>> active;
    for (;;) {
      std::vector<std::shared_ptr<CurlExchange>> fresh;
      bool stopping = false;
      {
        std::lock_guard<std::mutex> lock(m_mutex);
        fresh.swap(m_pending);
        stopping = m_stopping;
      }
      for (auto& x : fresh) {
        if (stopping || x->aborted.load() || !Setup(x)) {
          if (!x->aborted.load() && !stopping) x->data.error = "The request could not be set up";
          Complete(x, CURLE_ABORTED_BY_CALLBACK);
          continue;
        }
        active[x->easy] = x;
      }
      // Exchanges given up by their callers leave at once.
      for (auto it = active.begin(); it != active.end();) {
        if (stopping || it->second->aborted.load()) {
          it->second->aborted.store(true);
          Complete(it->second, CURLE_ABORTED_BY_CALLBACK);
          it = active.erase(it);
        } else {
          ++it;
        }
      }
      if (stopping) return;
      int running = 0;
      curl_multi_perform(m_multi, &running);
      int left = 0;
      while (CURLMsg* msg = curl_multi_info_read(m_multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        auto it = active.find(msg->easy_handle);
        if (it == active.end()) continue;
        auto x = it->second;
        active.erase(it);
        Complete(x, msg->data.result);
      }
      curl_multi_poll(m_multi, nullptr, 0, 200, nullptr);
    }
  }

  CURLM* m_multi = nullptr;
  std::shared_ptr<Waker> m_waker;
  std::thread m_worker;
  std::mutex m_mutex;
  std::vector<std::shared_ptr<CurlExchange>> m_pending;
  bool m_stopping = false;
};

}  // namespace

std::shared_ptr<WebTransport> WebTransport::Curl() {
  static std::shared_ptr<WebTransport> curl = std::make_shared<CurlTransport>();
  return curl;
}

}  // namespace engine
