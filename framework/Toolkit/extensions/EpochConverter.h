#pragma once
// Unix times (from 1970-01-01 00:00:00 UTC) to date-times and back.

#include <cstdint>

#include "engine/util/DateTime.h"

namespace vta {

struct EpochConverter {
  static engine::DateTime FromUnixTime(int64_t unixTime);
  static engine::DateTime FromUnixTimeMS(int64_t unixTimeMs);
  // Whole seconds from the epoch to `dTime` (the fraction cut off).
  static int64_t FromDateTime(engine::DateTime dTime);
};

}  // namespace vta
