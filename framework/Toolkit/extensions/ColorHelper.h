#pragma once
// Colours as hexadecimal text.

#include <string>

#include "engine/math/Math.h"

namespace vta {

struct ColorHelper {
  // Six upper-case hexadecimal digits: red, green, blue (alpha is not written).
  static std::string ColorToHex(engine::Color32 color);
  // Removes every "0x" and "#", then reads red, green and blue from the digit pairs at 0, 2 and 4, and
  // alpha from the pair at 6 when exactly 8 characters remain (else alpha is 255); channels / 255.
  // A pair that is not hexadecimal throws std::invalid_argument; fewer than six characters throw
  // std::out_of_range.
  static engine::Color HexToColor(const std::string& hex);
  static engine::Color WithAlpha(engine::Color color, float alpha);
};

}  // namespace vta
