#pragma once
// Date-times as Unix timestamps.

#include <cstdint>

#include "engine/util/DateTime.h"

namespace vta {

struct DateTimeExtensions {
  // Whole seconds from the epoch as a 32-bit number (the fraction cut off), which reaches
  // 2038-01-19 03:14:07 UTC; later and much earlier times saturate at the 32-bit limits.
  static int32_t GetUnixTimestamp(engine::DateTime time);
};

}  // namespace vta
