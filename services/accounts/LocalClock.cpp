/*
 * Derives local time from the engine's UTC clock plus the system's zone offset, and packs it as
 * UTC ticks under two kind bits. ToBinaryLocal and FromBinary apply opposite offsets, so a stored
 * value follows the zone in force when it is read.
 */
#include "services/accounts/LocalClock.h"

#include <ctime>

#include "engine/core/Time.h"

namespace vta {
namespace {

constexpr uint64_t kKindLocal = 0x8000000000000000ULL;
constexpr uint64_t kKindUtc = 0x4000000000000000ULL;
constexpr uint64_t kKindMask = 0xC000000000000000ULL;
constexpr int64_t kTicksMask = 0x3FFFFFFFFFFFFFFFLL;
constexpr int64_t kTicksCeiling = 0x4000000000000000LL;

}  // namespace

int64_t LocalClock::UtcOffsetTicks(int64_t unixSeconds) {
  std::time_t t = static_cast<std::time_t>(unixSeconds);
  std::tm local{};
  // A failed conversion counts as offset 0, so local time then equals UTC.
  if (localtime_r(&t, &local) == nullptr) return 0;
  return static_cast<int64_t>(local.tm_gmtoff) * TicksPerSecond;
}

int64_t LocalClock::NowTicks() {
  const int64_t ms = engine::Clock::UnixMilliseconds();
  // One millisecond is 10,000 ticks of 100 ns.
  const int64_t utcTicks = UnixEpochTicks + ms * 10'000;
  return utcTicks + UtcOffsetTicks(ms / 1000);
}

int64_t LocalClock::ToBinaryLocal(int64_t localTicks) {
  // The offset is that of the local time's own instant (one pass is exact away from clock changes).
  const int64_t approxUnix = (localTicks - UnixEpochTicks) / TicksPerSecond;
  int64_t ticks = localTicks - UtcOffsetTicks(approxUnix);
  // Near year 1 a zone ahead of UTC makes the ticks negative; adding 2^62 fits them into the 62
  // bits.
  if (ticks < 0) ticks += kTicksCeiling;
  return static_cast<int64_t>(static_cast<uint64_t>(ticks & kTicksMask) | kKindLocal);
}

int64_t LocalClock::FromBinary(int64_t binary) {
  const uint64_t kind = static_cast<uint64_t>(binary) & kKindMask;
  int64_t ticks = binary & kTicksMask;
  if (kind == kKindLocal || kind == kKindMask) {
    // Undoes that wrap: values within a day of 2^62 stand for negative ticks.
    if (ticks > kTicksCeiling - TicksPerDay) ticks -= kTicksCeiling;
    return ticks + UtcOffsetTicks((ticks - UnixEpochTicks) / TicksPerSecond);
  }
  if (kind == kKindUtc) return ticks + UtcOffsetTicks((ticks - UnixEpochTicks) / TicksPerSecond);
  return ticks;
}

}  // namespace vta
