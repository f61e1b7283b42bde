/*
 * Builds UTC instants from calendar fields or the engine clock and prints them as ISO 8601 text.
 */
#include "engine/util/DateTime.h"

#include <fmt/format.h>

#include "engine/core/Time.h"

namespace engine::DateTimes {

// Fields are added up without range checks, so hour 25 lands at 01:00 the next day and 30 February
// 2026 becomes 2 March.
DateTime Utc(int year, int month, int day, int hour, int minute, int second, int millisecond) {
  using namespace std::chrono;
  sys_days date = year_month_day{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                                 std::chrono::day{static_cast<unsigned>(day)}};
  return DateTime(duration_cast<DateTimeTicks>(date.time_since_epoch()) + hours(hour) + minutes(minute) +
                  seconds(second) + milliseconds(millisecond));
}

DateTime UnixEpoch() { return DateTime(DateTimeTicks(0)); }

DateTime Now() { return DateTime(std::chrono::milliseconds(Clock::UnixMilliseconds())); }

std::string ToIso8601(DateTime t) {
  using namespace std::chrono;
  // floor, not a cast towards zero, keeps the time of day positive before 1970: one millisecond
  // before the epoch prints 1969-12-31T23:59:59.999Z.
  auto day = floor<days>(t);
  year_month_day ymd{sys_days(day)};
  auto ms = duration_cast<milliseconds>(t - day).count();
  return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z", static_cast<int>(ymd.year()),
                     static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()), ms / 3600000,
                     (ms / 60000) % 60, (ms / 1000) % 60, ms % 1000);
}

}  // namespace engine::DateTimes
