/*
 * Converts a date-time to 32-bit seconds by counting in 64 bits first and clamping, so the
 * narrowing cast cannot wrap.
 */
#include "framework/Toolkit/extensions/DateTimeExtensions.h"

#include <algorithm>
#include <limits>

namespace vta {

using namespace std::chrono;

int32_t DateTimeExtensions::GetUnixTimestamp(engine::DateTime time) {
  int64_t s = duration_cast<seconds>(time.time_since_epoch()).count();
  return static_cast<int32_t>(std::clamp<int64_t>(s, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

}  // namespace vta
