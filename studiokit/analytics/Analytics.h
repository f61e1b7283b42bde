#pragma once
// A studio game's analytics sender. Every event goes to the host's TrackAnalyticsEvent under the game's
// category (`Game::Category`), with an empty label when none is given and no value when none is given; a
// missing host operation sends nothing. A game derives its service from it and keeps only its own event
// names and the events it tracks:
//
//   class AnalyticsService : public StudioKit::AnalyticsSender<AnalyticsService> {
//    public:
//     static constexpr const char* Category = "MyGame";
//     static void TrackAppStart() { Track("AppStart"); }
//   };

#include <cstdint>
#include <optional>
#include <string>

namespace Tessant::StudioKit {

// One event to the host under `category`.
void SendAnalyticsEvent(const char* category, const std::string& action, const std::string& label,
                        std::optional<int> value);

template <class Game>
class AnalyticsSender {
 public:
  // The four send forms.
  static void Track(const std::string& action) { SendAnalyticsEvent(Game::Category, action, {}, std::nullopt); }
  static void Track(const std::string& action, const std::string& label) {
    SendAnalyticsEvent(Game::Category, action, label, std::nullopt);
  }
  static void Track(const std::string& action, const std::string& label, int32_t value) {
    SendAnalyticsEvent(Game::Category, action, label, value);
  }
  static void Track(const std::string& action, int32_t value) {
    SendAnalyticsEvent(Game::Category, action, {}, value);
  }
};

}  // namespace Tessant::StudioKit
