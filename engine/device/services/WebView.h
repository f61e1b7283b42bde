#pragma once
// The stand-in of the platform's in-app web view: a component on a scene object that loads pages, runs
// scripts in the loaded page, slides in and out, and reports three things to the app: a finished load
// (successful or not) with the page's address and status, a close request (the platform's close button),
// and messages that a page sends to the app as a link "scheme://path?key=value&...".
//
// Headless, there is no page: a load finishes on the next frame with the status the responder gives for
// its address (200 without a responder; a responder's nullopt keeps the load pending until FinishLoad).
// Everything the app asks of a web view is recorded so tests and the runner can read it, and the platform
// side (FinishLoad, PostMessage, RequestClose) is driven from there.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"

namespace engine {

// A message a page sent: the raw link and its parts ("app://close_webview?x=1" -> scheme "app", path
// "close_webview", args {x: 1}). A text without "://" is all path.
struct WebViewMessage {
  std::string RawMessage;
  std::string Scheme;
  std::string Path;
  std::map<std::string, std::string> Args;

  static WebViewMessage Parse(const std::string& raw);
};

// The edge a web view slides in from.
enum class WebViewEdge { None, Top, Left, Bottom, Right };

class WebView : public Component {
 public:
  // Returns whether the close request is granted; without a handler it is. A granted request hides the
  // web view and destroys the component.
  std::function<bool()> OnShouldClose;
  // Every finished load: the status (200 for a page shown, another code or -1 for a failure) and the
  // address the web view is on afterwards.
  std::function<void(int statusCode, const std::string& url)> OnPageFinished;
  std::function<void(const WebViewMessage& message)> OnMessageReceived;

  // Settings the app makes before loading.
  bool ShowOnPageFinished = true;
  bool ToolbarVisible = true;
  bool BackButtonEnabled = true;
  bool SpinnerShownWhileLoading = false;
  std::string SpinnerText;

  // Starts loading `url`; the current address becomes `url` when the load finishes.
  void Load(const std::string& url);
  // Runs `script` in the current page (recorded; headless there is nothing to run it on).
  void EvaluateJavaScript(const std::string& script);
  // Slides in (from `edge` over `duration` seconds) / out.
  void Show(bool fade = false, WebViewEdge edge = WebViewEdge::None, float duration = 0.4f);
  void Hide();

  const std::string& Url() const { return m_url; }
  bool IsLoading() const { return m_pending.has_value(); }
  bool Visible() const { return m_visible; }
  WebViewEdge ShownFromEdge() const { return m_edge; }
  float ShowDuration() const { return m_showDuration; }
  const std::vector<std::string>& LoadedUrls() const { return m_loaded; }
  const std::vector<std::string>& EvaluatedScripts() const { return m_scripts; }

  // ---- the platform's side ----
  // Ends the pending load with `statusCode`; `url` (empty: the address being loaded) becomes the current
  // address, as after a redirect. Does nothing when no load is pending.
  void FinishLoad(int statusCode = 200, const std::string& url = {});
  // A page sends a message to the app.
  void PostMessage(const std::string& raw);
  // The platform's close button; returns whether the web view closed.
  bool RequestClose();

  // Decides the status of each load (nullopt: it stays pending); empty: every load succeeds.
  using Responder = std::function<std::optional<int>(const std::string& url)>;
  static void SetResponder(Responder responder);

  void Update() override;

 private:
  std::string m_url;
  std::optional<std::string> m_pending;
  bool m_pendingScheduled = false;
  bool m_visible = false;
  WebViewEdge m_edge = WebViewEdge::None;
  float m_showDuration = 0.0f;
  std::vector<std::string> m_loaded;
  std::vector<std::string> m_scripts;
};

}  // namespace engine
