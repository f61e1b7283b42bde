#pragma once
// Local wall-clock time in the forms the account records keep: 100-ns ticks since 0001-01-01 in local
// time, and the 64-bit binary date form (two kind bits above 62 bits of ticks) of a local time. All read
// the engine's wall clock, so a test's fixed clock holds.

#include <cstdint>

namespace vta {

class LocalClock {
 public:
  static constexpr int64_t TicksPerSecond = 10'000'000;
  static constexpr int64_t TicksPerHour = 3600 * TicksPerSecond;
  static constexpr int64_t TicksPerDay = 24 * TicksPerHour;
  // Ticks of 1970-01-01 00:00:00.
  static constexpr int64_t UnixEpochTicks = 621355968000000000LL;

  // The local time now, in ticks.
  static int64_t NowTicks();
  // The offset of local time from UTC at a UTC instant given in Unix seconds, in ticks.
  static int64_t UtcOffsetTicks(int64_t unixSeconds);

  // The binary form of a local time: UTC ticks with the "local" kind bit (bit 63) set.
  static int64_t ToBinaryLocal(int64_t localTicks);
  // Back to local ticks; a value carrying the UTC kind is converted to local time, an unmarked one is
  // taken as it is.
  static int64_t FromBinary(int64_t binary);
  // The binary form of now.
  static int64_t NowBinary() { return ToBinaryLocal(NowTicks()); }
};

}  // namespace vta
