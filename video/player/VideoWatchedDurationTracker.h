#pragma once
// How long a clip was actually watched: spans of wall-clock time between StartTracking and StopTracking,
// so time paused or spent seeking is not counted.

#include <cstdint>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/util/DateTime.h"

namespace vta {

class VideoWatchedDurationTracker : public engine::Component {
 public:
  // Ignored while tracking.
  void StartTracking();
  // Only while tracking: adds the span since StartTracking.
  void StopTracking();
  // Forgets every span and stops.
  void ResetTracker();
  int TotalDurationInMills() const;
  int TotalDurationInSeconds() const;

  // Milliseconds of each span.
  std::vector<int64_t> WatchedTimeSpans;
  engine::DateTime StartTime{};
  bool IsTracking = false;
};

}  // namespace vta
