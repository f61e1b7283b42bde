/*
 * Turns a colour text into a Color by way of one packed 32-bit value, red in the top byte and
 * alpha in the lowest. Names are looked up in a table already in that layout, hex digits are
 * parsed and widened to it, and FromRGBA then makes the floats for both.
 */
#include "engine/math/ColorUtility.h"

#include <array>
#include <cctype>
#include <string>
#include <utility>

namespace engine::ColorUtility {

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

struct Named {
  const char* name;
  uint32_t rgba;
};

// Names must be lower case here, since the lookup lowers the input before comparing.
constexpr std::array<Named, 23> kNames{{
    {"red", 0xFF0000FF},      {"cyan", 0x00FFFFFF},   {"blue", 0x0000FFFF},    {"darkblue", 0x0000A0FF},
    {"lightblue", 0xADD8E6FF}, {"purple", 0x800080FF}, {"yellow", 0xFFFF00FF},  {"lime", 0x00FF00FF},
    {"fuchsia", 0xFF00FFFF},  {"white", 0xFFFFFFFF},  {"silver", 0xC0C0C0FF},  {"grey", 0x808080FF},
    {"gray", 0x808080FF},     {"black", 0x000000FF},  {"orange", 0xFFA500FF},  {"brown", 0xA52A2AFF},
    {"maroon", 0x800000FF},   {"green", 0x008000FF},  {"olive", 0x808000FF},   {"navy", 0x000080FF},
    {"teal", 0x008080FF},     {"aqua", 0x00FFFFFF},   {"magenta", 0xFF00FFFF},
}};

Color FromRGBA(uint32_t v) {
  return Color{static_cast<float>((v >> 24) & 0xFF) / 255.0f, static_cast<float>((v >> 16) & 0xFF) / 255.0f,
               static_cast<float>((v >> 8) & 0xFF) / 255.0f, static_cast<float>(v & 0xFF) / 255.0f};
}

}  // namespace

bool TryParseHtmlString(std::string_view text, Color& color) {
  if (text.empty()) return false;
  // Without a leading '#' only a name can match, so "FF0000" alone is refused.
  if (text.front() != '#') {
    std::string lower;
    for (char c : text) lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    for (const Named& named : kNames) {
      if (lower == named.name) {
        color = FromRGBA(named.rgba);
        return true;
      }
    }
    return false;
  }
  const std::string_view digits = text.substr(1);
  const size_t n = digits.size();
  // At most eight digits get through, so the value built below fits 32 bits.
  if (n != 3 && n != 4 && n != 6 && n != 8) return false;
  uint32_t value = 0;
  for (char c : digits) {
    const int d = HexDigit(c);
    if (d < 0) return false;
    value = value * 16 + static_cast<uint32_t>(d);
  }
  if (n == 3 || n == 4) {
    // One digit per channel: each is doubled (F -> FF).
    uint32_t expanded = 0;
    // Takes digits from the highest down: "#F80" gives 0xFF, 0xFF88, then 0xFF8800, and the
    // missing alpha is appended as FF.
    for (size_t i = 0; i < n; ++i) {
      const uint32_t d = (value >> (4 * (n - 1 - i))) & 0xF;
      expanded = (expanded << 8) | (d << 4) | d;
    }
    value = n == 3 ? (expanded << 8) | 0xFF : expanded;
  } else if (n == 6) {
    // Six digits carry no alpha, so the colour is made opaque.
    value = (value << 8) | 0xFF;
  }
  color = FromRGBA(value);
  return true;
}

}  // namespace engine::ColorUtility
