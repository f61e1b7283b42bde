#pragma once
// Colours to and from hexadecimal text: "#RRGGBBAA" out; "RRGGBB" or "RRGGBBAA" in, "#" optional, upper
// or lower case. Text that is not at least six hex digits reads as opaque black.

#include <string>
#include <string_view>

#include "engine/math/Math.h"

namespace vta {

struct ColorHexConverter {
  static std::string ColorToHex(engine::Color32 color);
  static engine::Color HexToColor(std::string_view hex);
};

}  // namespace vta
