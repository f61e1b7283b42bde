#pragma once
// The web-analytics plug-in stand-in: a component that takes event hits (category, action, label, optional
// value) and screen-view hits (a screen name), each with custom dimensions by index. It keeps every hit it
// was given, in order, so a test (or the diagnostics console) can read what would have gone out.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"

namespace engine {

struct WebAnalyticsEventHit {
  // Each part is absent when the caller did not set it.
  std::optional<std::string> Category;
  std::optional<std::string> Action;
  std::optional<std::string> Label;
  std::optional<int64_t> Value;
  std::map<int, std::string> CustomDimensions;
};

struct WebAnalyticsScreenHit {
  std::string ScreenName;
  std::map<int, std::string> CustomDimensions;
};

class WebAnalytics : public Component {
 public:
  void LogEvent(const WebAnalyticsEventHit& hit);
  void LogScreen(const WebAnalyticsScreenHit& hit);

  const std::vector<WebAnalyticsEventHit>& Events() const { return m_events; }
  const std::vector<WebAnalyticsScreenHit>& Screens() const { return m_screens; }
  // Both kinds in the order they arrived: true for an event, false for a screen.
  const std::vector<bool>& Order() const { return m_order; }
  void ClearHits();

 private:
  std::vector<WebAnalyticsEventHit> m_events;
  std::vector<WebAnalyticsScreenHit> m_screens;
  std::vector<bool> m_order;
};

}  // namespace engine
