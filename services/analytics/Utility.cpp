/*
 * Converts between engine date-times and whole seconds since the Unix epoch, and tells whether a
 * stored second is recent enough. Now() reads the local clock, so a start value compared with it
 * has to come from that clock too.
 */
#include "services/analytics/Utility.h"

#include "services/accounts/LocalClock.h"
#include "services/analytics/Constants.h"

namespace Ordrix {

const char* ToString(EventQRType type) {
  switch (type) {
    case EventQRType::ScanCompleted: return "ScanCompleted";
    case EventQRType::ScanFailed: return "ScanFailed";
    case EventQRType::QRAlreadyUsed: return "QRAlreadyUsed";
  }
  // A value without a case gives an empty string, not null.
  return "";
}

int64_t Utility::Now() {
  const int64_t ticks = vta::LocalClock::NowTicks() - vta::LocalClock::UnixEpochTicks;
  // Whole seconds, the fraction dropped (towards zero, as a cast of the seconds would).
  return ticks / vta::LocalClock::TicksPerSecond;
}

// The bound is inclusive: with start 100 and interval 30 it holds up to Now() = 130.
bool Utility::IsWithinInterval(int64_t start, int64_t interval) { return Now() - start <= interval; }

engine::DateTime Utility::FromUnixTime(int64_t seconds) {
  return engine::DateTimes::UnixEpoch() + std::chrono::duration_cast<engine::DateTimeTicks>(std::chrono::seconds(seconds));
}

engine::DateTime Utility::FromUnixTimeMS(int64_t milliseconds) {
  return engine::DateTimes::UnixEpoch() +
         std::chrono::duration_cast<engine::DateTimeTicks>(std::chrono::milliseconds(milliseconds));
}

int64_t Utility::FromDateTime(engine::DateTime time) {
  // The cast drops the fraction towards zero, so half a second before the epoch gives 0.
  return std::chrono::duration_cast<std::chrono::seconds>(time - engine::DateTimes::UnixEpoch()).count();
}

}  // namespace Ordrix
