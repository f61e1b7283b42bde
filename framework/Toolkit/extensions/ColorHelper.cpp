/*
 * Writes colours as hexadecimal text and reads them back by stripping the prefixes, then decoding
 * two characters per channel, where a bad digit or a missing pair ends in an exception.
 */
#include "framework/Toolkit/extensions/ColorHelper.h"

#include <stdexcept>

#include <fmt/format.h>

namespace vta {
namespace {

std::string RemoveAll(std::string text, const std::string& what) {
  for (size_t pos = text.find(what); pos != std::string::npos; pos = text.find(what, pos)) text.erase(pos, what.size());
  return text;
}

int HexDigit(char c, const std::string& text) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  throw std::invalid_argument(fmt::format("\"{}\" is not a hexadecimal colour", text));
}

uint8_t Pair(const std::string& digits, size_t at) {
  if (at + 2 > digits.size())
    throw std::out_of_range(fmt::format("\"{}\" is too short for a hexadecimal colour", digits));
  // The first digit counts sixteens: "7F" gives 7 * 16 + 15 = 127.
  return static_cast<uint8_t>(HexDigit(digits[at], digits) * 16 + HexDigit(digits[at + 1], digits));
}

}  // namespace

std::string ColorHelper::ColorToHex(engine::Color32 color) {
  return fmt::format("{:02X}{:02X}{:02X}", color.r, color.g, color.b);
}

engine::Color ColorHelper::HexToColor(const std::string& hex) {
  std::string digits = RemoveAll(RemoveAll(hex, "0x"), "#");
  uint8_t r = Pair(digits, 0);
  uint8_t g = Pair(digits, 2);
  uint8_t b = Pair(digits, 4);
  // "FF800040" has eight characters, so alpha is 0x40 = 64 and a is about 0.25; with seven
  // characters the last is ignored and a is 1.
  uint8_t a = digits.size() == 8 ? Pair(digits, 6) : 255;
  return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

engine::Color ColorHelper::WithAlpha(engine::Color color, float alpha) {
  color.a = alpha;
  return color;
}

}  // namespace vta
