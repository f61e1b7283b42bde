/*
 * Reads frame times from the current engine's state, with fixed fallbacks when no engine exists,
 * and provides a wall clock that can be pinned. A pinned clock adds the engine's real time since
 * pinning to the given instant. Seconds and ticks are both derived from the milliseconds, so they
 * follow the same source.
 */
#include "engine/core/Time.h"

#include <chrono>

#include "engine/core/Engine.h"

namespace engine {
namespace {
Engine::TimeState* T() { return Engine::Exists() ? &Engine::Current().TimeData() : nullptr; }

struct FixedClock {
  bool on = false;
  int64_t baseMs = 0;
  double baseUnscaled = 0;
};
FixedClock& Fixed() {
  static FixedClock c;
  return c;
}
}  // namespace

float Time::DeltaTime() {
  auto* t = T();
  if (!t) return 0;
  // Within a fixed step the step length is returned, so code that scales by the delta works in
  // both kinds of update.
  return t->inFixedStep ? t->fixedDelta : t->delta;
}
float Time::UnscaledDeltaTime() { return T() ? T()->unscaledDelta : 0; }
float Time::Elapsed() { return T() ? static_cast<float>(T()->elapsed) : 0; }
double Time::ElapsedDouble() { return T() ? T()->elapsed : 0; }
float Time::UnscaledElapsed() { return T() ? static_cast<float>(T()->unscaledElapsed) : 0; }
float Time::RealtimeSinceStartup() { return T() ? static_cast<float>(T()->realtime) : 0; }
int64_t Time::FrameCount() { return T() ? T()->frameCount : 0; }
float Time::TimeScale() { return T() ? T()->timeScale : 1.0f; }
void Time::SetTimeScale(float scale) {
  if (T()) T()->timeScale = scale < 0 ? 0 : scale;
}
float Time::FixedDeltaTime() { return T() ? T()->fixedDelta : 0.02f; }
void Time::SetFixedDeltaTime(float dt) {
  if (T()) T()->fixedDelta = dt;
}
bool Time::InFixedStep() { return T() && T()->inFixedStep; }

int64_t Clock::UnixMilliseconds() {
  FixedClock& f = Fixed();
  if (f.on) {
    double since = T() ? T()->realtime - f.baseUnscaled : 0.0;
    // Pinned at 5000 ms when the engine's real time was 2.0, the clock reads 5000 + 1500 = 6500 at
    // real time 3.5.
    return f.baseMs + static_cast<int64_t>(since * 1000.0);
  }
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

double Clock::MonotonicSeconds() {
  if (Fixed().on) return T() ? T()->realtime : 0.0;
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

int64_t Clock::UnixSeconds() {
  int64_t ms = UnixMilliseconds();
  // Rounds down for instants before 1970 too, where plain division would round towards zero: -1500
  // ms gives -(2499 / 1000) = -2, not -1.
  return ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
}

int64_t Clock::Ticks() {
  constexpr int64_t kUnixEpochTicks = 621355968000000000LL;
  // One millisecond is 10,000 ticks of 100 ns.
  return kUnixEpochTicks + UnixMilliseconds() * 10000LL;
}

void Clock::SetFixed(std::optional<int64_t> unixMilliseconds) {
  FixedClock& f = Fixed();
  f.on = unixMilliseconds.has_value();
  f.baseMs = unixMilliseconds.value_or(0);
  f.baseUnscaled = T() ? T()->realtime : 0.0;
}

}  // namespace engine
