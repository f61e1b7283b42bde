/*
 * Measures watched time as a list of millisecond spans, one for each start and stop pair. The
 * totals cover closed spans only, so callers stop the tracker before reading a final figure. A
 * reset also drops an open span.
 */
#include "video/player/VideoWatchedDurationTracker.h"

#include <chrono>
#include <numeric>

namespace vta {

void VideoWatchedDurationTracker::StartTracking() {
  if (IsTracking) return;
  StartTime = engine::DateTimes::Now();
  IsTracking = true;
}

void VideoWatchedDurationTracker::StopTracking() {
  if (!IsTracking) return;
  auto span = std::chrono::duration_cast<std::chrono::milliseconds>(engine::DateTimes::Now() - StartTime).count();
  // A clock set back during the span would make it negative; it then counts as 0.
  WatchedTimeSpans.push_back(span > 0 ? span : 0);
  IsTracking = false;
}

void VideoWatchedDurationTracker::ResetTracker() {
  WatchedTimeSpans.clear();
  IsTracking = false;
}

int VideoWatchedDurationTracker::TotalDurationInMills() const {
  return static_cast<int>(std::accumulate(WatchedTimeSpans.begin(), WatchedTimeSpans.end(), int64_t{0}));
}

int VideoWatchedDurationTracker::TotalDurationInSeconds() const { return TotalDurationInMills() / 1000; }

}  // namespace vta
