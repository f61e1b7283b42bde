#include "framework/Toolkit/extensions/EpochConverter.h"

namespace vta {

using namespace std::chrono;

engine::DateTime EpochConverter::FromUnixTime(int64_t unixTime) { return engine::DateTime(seconds(unixTime)); }

engine::DateTime EpochConverter::FromUnixTimeMS(int64_t unixTimeMs) {
  return engine::DateTime(milliseconds(unixTimeMs));
}

int64_t EpochConverter::FromDateTime(engine::DateTime dTime) {
  // duration_cast truncates towards zero, as the conversion of a fractional second count does.
  return duration_cast<seconds>(dTime.time_since_epoch()).count();
}

}  // namespace vta
