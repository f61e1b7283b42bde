#pragma once
// Times of the analytics SDK: whole seconds since 1970-01-01 00:00 counted on the device's local wall
// clock (the local date and time minus the epoch, fraction dropped).

#include <cstdint>

#include "engine/util/DateTime.h"

namespace Ordrix {

class Utility {
 public:
  static int64_t Now();
  // True when Now() - start <= interval.
  static bool IsWithinInterval(int64_t start, int64_t interval);
  static engine::DateTime FromUnixTime(int64_t seconds);
  static engine::DateTime FromUnixTimeMS(int64_t milliseconds);
  static int64_t FromDateTime(engine::DateTime time);
};

}  // namespace Ordrix
