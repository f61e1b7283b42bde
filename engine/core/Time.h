#pragma once
// Frame time of the running engine, and the wall clock.

#include <cstdint>
#include <optional>

namespace engine {

class Time {
 public:
  static float DeltaTime();
  static float UnscaledDeltaTime();
  // Scaled seconds since start.
  static float Elapsed();
  static double ElapsedDouble();
  static float UnscaledElapsed();
  // Seconds since start, unaffected by the time scale (virtual under a virtual clock).
  static float RealtimeSinceStartup();
  static int64_t FrameCount();
  static float TimeScale();
  // 0 stops scaled time (and scaled waits); unscaled waits go on.
  static void SetTimeScale(float scale);
  static float FixedDeltaTime();
  static void SetFixedDeltaTime(float dt);
  static bool InFixedStep();
};

// The wall clock. Under a virtual clock it starts at a fixed instant and advances with the frames.
class Clock {
 public:
  static int64_t UnixSeconds();
  static int64_t UnixMilliseconds();
  // 100-ns ticks since 0001-01-01 00:00:00 UTC.
  static int64_t Ticks();
  // Seconds from an arbitrary start that never jump with the calendar (a date or time-zone change): the
  // system's steady clock, or, while the wall clock is fixed, the engine's real time, which advances with
  // the frames like the fixed wall clock does. For time-outs measured in real time.
  static double MonotonicSeconds();
  // Fixes the wall clock at `unixMilliseconds` (plus the engine's unscaled time since it was set); nullopt
  // returns to the system clock.
  static void SetFixed(std::optional<int64_t> unixMilliseconds);
};

}  // namespace engine
