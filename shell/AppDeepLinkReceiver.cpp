/*
 * Turns an incoming URL into one of three outcomes: a web-view action, a call that opens the
 * parental dashboard, or a QR-content action. The URL is tested against the web domain first, and
 * a code is looked for only when that test fails. While a bootstrap scene is active, the URL or
 * code is stored in the start-up component's fields instead, and its launch routine reads them
 * later. The platform callback is registered in Start and removed in OnDestroy.
 */
#include "shell/AppDeepLinkReceiver.h"

#include <memory>
#include <vector>

#include "appbase/model/ContentInfo.h"
#include "content/manager/ContentManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/device/services/DeepLink.h"
#include "engine/device/screen/Screen.h"
#include "engine/io/Settings.h"
#include "engine/net/Url.h"
#include "framework/App/VTActions.h"
#include "framework/App/VTConstants.h"
#include "framework/App/VTDispatcher.h"
#include "shell/Bootstraper.h"
#include "shell/navigation/AppNavigationStore.h"

namespace vta {
namespace {

// Empty pieces are kept, so the result has at least one element: "a//b" split at "/" gives "a", ""
// and "b", and a trailing separator gives a last piece of "".
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> pieces;
  size_t start = 0;
  for (;;) {
    const size_t at = text.find(separator, start);
    if (at == std::string::npos) {
      pieces.push_back(text.substr(start));
      return pieces;
    }
    pieces.push_back(text.substr(start, at - start));
    start = at + 1;
  }
}

// The search resumes at the cut, so directly adjacent repeats go too, but a match that forms
// across the cut stays: removing "ab" from "aabb" leaves "ab".
std::string RemoveAll(std::string text, const std::string& what) {
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at)) text.erase(at, what.size());
  return text;
}

// Folds only the ASCII letters A to Z, independent of the locale; other bytes must be equal.
bool SameIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// A domain setting may end in "/" (the short QR-code domain does): the domain is what comes before it.
std::string DomainOf(const std::string& setting) { return setting.substr(0, setting.find('/')); }

}  // namespace

bool AppDeepLinkReceiver::IsLinkTo(const std::string& url, const std::string& domainSetting) {
  const std::string domain = DomainOf(domainSetting);
  // A setting that is missing, or that starts with "/", gives an empty domain and matches no link.
  if (domain.empty()) return false;
  const std::string scheme = engine::Url::Scheme(url);
  if (scheme != "https" && scheme != "http") return false;
  return engine::Url::HostWithin(engine::Url::Host(url), domain);
}

void AppDeepLinkReceiver::Awake() { engine::DontDestroyOnLoad(&Object()); }

// Links are taken once the scene is running (not while it is still being built and not yet the active
// scene), so that a link deferred since launch is parked on the start-up component.
void AppDeepLinkReceiver::Start() {
  // The callback holds a Ref instead of a bare pointer and resolves it on each call, so a link
  // that arrives after the component is gone is dropped.
  engine::Ref<AppDeepLinkReceiver> self(this);
  engine::DeepLink::SetReceiver([self](const std::string& url) {
    if (AppDeepLinkReceiver* receiver = self.Get()) receiver->OnAppOpenedByExternalURL(url);
  });
}

void AppDeepLinkReceiver::OnDestroy() { engine::DeepLink::SetReceiver(nullptr); }

std::string AppDeepLinkReceiver::RetrieveCode() {
  std::string code = std::move(m_DeepLinkCode);
  // A moved-from string has an unspecified value, so the clear is what guarantees that a second
  // call returns "".
  m_DeepLinkCode.clear();
  return code;
}

std::string AppDeepLinkReceiver::ActiveSceneName() {
  engine::Scene* scene = engine::Engine::Current().SceneLoader().GetActiveScene();
  return scene ? scene->Name() : std::string();
}

std::string AppDeepLinkReceiver::ExtractCode(const std::string& url, const std::string& qrDomain) {
  std::string code;
  // Kept apart from the code itself: a parameter with an empty value still counts as found and
  // blocks the path fallback below.
  bool found = false;
  for (const std::string& piece : Split(url, '&')) {
    if (piece.find(QRParameter) == std::string::npos) continue;
    code = RemoveAll(piece, QRParameter);
    found = true;
  }
  if (!found && IsLinkTo(url, qrDomain)) {
    const std::vector<std::string> pieces = Split(url, '/');
    // A path ending in "/AB12" gives "AB12"; one ending in "/" gives "", which the caller treats
    // as no code.
    if (pieces.size() >= 2) code = pieces.back();
  }
  return code;
}

void AppDeepLinkReceiver::OnAppOpenedByExternalURL(const std::string& url) {
  // Started before the empty check, so even an empty URL gets the orientation corrected.
  StartCoroutine(FixOrientation());
  if (url.empty()) return;

  const std::string webDomain = engine::Settings::GetString(WebDomainSetting);
  const std::string scene = ActiveSceneName();
  if (IsLinkTo(url, webDomain)) {
    const auto& active = AppNavigationStore::Instance().ActiveContent;
    if (active && active->ContentType == ContentType::UserDashboard) {
      VTDispatcher::Instance().Dispatch(std::make_shared<VTOpenWebView>(url));
      return;
    }
    if (SameIgnoringCase(scene, VTConstants::BootstrapSceneName) ||
        SameIgnoringCase(scene, VTConstants::BootstrapDependenciesSceneName)) {
      // Only the latest URL is kept. Without a start-up component the link falls through and the
      // dashboard opens at once.
      if (Bootstraper* bootstraper = m_Bootstraper.Get()) {
        bootstraper->PerformRegisterURL = url;
        return;
      }
    }
    ContentManager::OpenParentalDashboard(url);
    return;
  }

  const std::string code = ExtractCode(url, engine::Settings::GetString(QRDomainSetting));
  if (code.empty()) return;
  if (SameIgnoringCase(scene, VTConstants::BootstrapSceneName)) {
    if (Bootstraper* bootstraper = m_Bootstraper.Get()) {
      bootstraper->ContentToOpen = code;
      return;
    }
  }
  VTDispatcher::Instance().Dispatch(std::make_shared<VTOpenQRContent>(code));
}

engine::Routine AppDeepLinkReceiver::FixOrientation() {
  // Read before the wait, so the decision rests on the orientation at the time the link arrived.
  const engine::ScreenOrientation orientation = engine::Screen::Orientation();
  engine::WaitForSeconds wait{0.25f};
  co_yield wait;
  if (orientation != engine::ScreenOrientation::LandscapeLeft)
    engine::Screen::SetOrientation(engine::ScreenOrientation::LandscapeLeft);
}

}  // namespace vta
