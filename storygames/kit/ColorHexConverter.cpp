/*
 * Formats a colour as eight hex digits and parses six or eight back, with one bad digit making the
 * whole text invalid.
 */
#include "storygames/kit/ColorHexConverter.h"

#include <cstdio>

namespace vta {
namespace {

int Digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The byte of the pair at `at`, or -1.
int Pair(std::string_view digits, size_t at) {
  const int hi = Digit(digits[at]);
  const int lo = Digit(digits[at + 1]);
  return hi < 0 || lo < 0 ? -1 : hi * 16 + lo;
}

}  // namespace

std::string ColorHexConverter::ColorToHex(engine::Color32 color) {
  // Room for "#", eight digits and the terminating zero.
  char buffer[10];
  std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X%02X", color.r, color.g, color.b, color.a);
  return buffer;
}

engine::Color ColorHexConverter::HexToColor(std::string_view hex) {
  if (!hex.empty() && hex.front() == '#') hex.remove_prefix(1);
  const engine::Color invalid(0, 0, 0, 1);
  if (hex.size() < 6) return invalid;
  int channels[4] = {0, 0, 0, 255};
  // Seven digits count as six, leaving alpha at 255, and anything past the eighth is ignored.
  // "#FF8000" gives 255, 128, 0, 255.
  const int count = hex.size() >= 8 ? 4 : 3;
  for (int i = 0; i < count; ++i) {
    channels[i] = Pair(hex, static_cast<size_t>(i) * 2);
    if (channels[i] < 0) return invalid;
  }
  return engine::Color(channels[0] / 255.0f, channels[1] / 255.0f, channels[2] / 255.0f, channels[3] / 255.0f);
}

}  // namespace vta
