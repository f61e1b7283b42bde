/*
 * Simulates page loads and page messages without a page. Load just notes the address; a later
 * Update asks the responder once for a status and passes it to FinishLoad, which updates the
 * address, may show the view and calls OnPageFinished. With no status the load stays pending until
 * FinishLoad is called from outside. The responder is shared through S(), while the loading and
 * display state belongs to each view.
 */
#include "engine/device/services/WebView.h"

#include <memory>

#include "engine/core/EngineState.h"
#include "engine/core/Engine.h"

namespace engine {

namespace {

struct WebViewState {
  WebView::Responder responder;
};

WebViewState& S() { return EngineState<WebViewState>(); }

}  // namespace

WebViewMessage WebViewMessage::Parse(const std::string& raw) {
  WebViewMessage message;
  message.RawMessage = raw;
  std::string rest = raw;
  const size_t scheme = rest.find("://");
  if (scheme != std::string::npos) {
    message.Scheme = rest.substr(0, scheme);
    rest = rest.substr(scheme + 3);
  }
  const size_t query = rest.find('?');
  message.Path = rest.substr(0, query);
  if (query == std::string::npos) return message;
  std::string args = rest.substr(query + 1);
  size_t start = 0;
  // The arguments "x=1&y&x=2=3" give x the value "2=3" and y an empty one: a repeated key keeps
  // its last value, and the first '=' alone splits a pair. Empty pairs are skipped.
  while (start <= args.size()) {
    size_t end = args.find('&', start);
    if (end == std::string::npos) end = args.size();
    const std::string pair = args.substr(start, end - start);
    if (!pair.empty()) {
      const size_t eq = pair.find('=');
      message.Args[pair.substr(0, eq)] = eq == std::string::npos ? std::string() : pair.substr(eq + 1);
    }
    start = end + 1;
  }
  return message;
}

void WebView::SetResponder(Responder responder) { S().responder = std::move(responder); }

void WebView::Load(const std::string& url) {
  m_loaded.push_back(url);
  // Replaces a load that is still pending, which is then dropped without a report; LoadedUrls
  // keeps both addresses.
  m_pending = url;
  m_pendingScheduled = true;
}

void WebView::EvaluateJavaScript(const std::string& script) { m_scripts.push_back(script); }

void WebView::Show(bool /*fade*/, WebViewEdge edge, float duration) {
  m_visible = true;
  m_edge = edge;
  m_showDuration = duration;
}

void WebView::Hide() { m_visible = false; }

void WebView::FinishLoad(int statusCode, const std::string& url) {
  if (!m_pending) return;
  m_url = url.empty() ? *m_pending : url;
  // Cleared before the handler runs, so that a Load made inside it stays as the new pending load.
  m_pending.reset();
  m_pendingScheduled = false;
  if (statusCode == 200 && ShowOnPageFinished) m_visible = true;
  if (OnPageFinished) {
    auto handler = OnPageFinished;  // the handler may replace itself or destroy the view
    handler(statusCode, m_url);
  }
}

void WebView::PostMessage(const std::string& raw) {
  if (!OnMessageReceived) return;
  auto handler = OnMessageReceived;
  handler(WebViewMessage::Parse(raw));
}

bool WebView::RequestClose() {
  const bool allowed = OnShouldClose ? OnShouldClose() : true;
  if (!allowed) return false;
  Hide();
  Destroy(this);
  return true;
}

void WebView::Update() {
  if (!m_pending || !m_pendingScheduled) return;
  m_pendingScheduled = false;
  std::optional<int> status = 200;
  if (S().responder) status = S().responder(*m_pending);
  if (status) FinishLoad(*status);
}

}  // namespace engine
