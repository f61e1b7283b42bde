/*
 * Keeps hits in one list per kind plus a flag per hit in m_order, so walking the flags replays the
 * arrival order across both lists.
 */
#include "engine/device/services/WebAnalytics.h"

namespace engine {

void WebAnalytics::LogEvent(const WebAnalyticsEventHit& hit) {
  m_events.push_back(hit);
  m_order.push_back(true);
}

void WebAnalytics::LogScreen(const WebAnalyticsScreenHit& hit) {
  m_screens.push_back(hit);
  m_order.push_back(false);
}

void WebAnalytics::ClearHits() {
  m_events.clear();
  m_screens.clear();
  m_order.clear();
}

}  // namespace engine
