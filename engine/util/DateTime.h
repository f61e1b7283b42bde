#pragma once
// Calendar instants in UTC with 100-ns resolution (the resolution of the platform's date-times), on the
// Unix epoch. Now() reads the engine's wall clock, so it follows a virtual clock in tests.

#include <chrono>
#include <cstdint>
#include <string>

namespace engine {

using DateTimeTicks = std::chrono::duration<int64_t, std::ratio<1, 10000000>>;
using DateTime = std::chrono::time_point<std::chrono::system_clock, DateTimeTicks>;

namespace DateTimes {
// A UTC instant from its calendar fields (month and day from 1).
DateTime Utc(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int millisecond = 0);
DateTime UnixEpoch();
DateTime Now();
// "2026-01-01T00:00:00.000Z"
std::string ToIso8601(DateTime t);
}  // namespace DateTimes

}  // namespace engine
