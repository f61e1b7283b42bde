/*
 * Strips white space from UTF-8 text by decoding one character at a time and copying the original
 * bytes of those that stay.
 */
#include "framework/Toolkit/extensions/StringExtensions.h"

namespace vta {

bool StringExtensions::IsWhiteSpace(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

std::string StringExtensions::RemoveWhitespace(const std::string& input) {
  std::string out;
  out.reserve(input.size());
  size_t i = 0;
  while (i < input.size()) {
    unsigned char b = static_cast<unsigned char>(input[i]);
    size_t len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    char32_t cp = 0;
    bool valid = len > 0 && i + len <= input.size();
    if (valid) {
      // The mask drops the length bits of the lead byte: for C2 A0 it leaves 2, and (2 << 6) |
      // 0x20 is 0xA0, a no-break space.
      cp = len == 1 ? b : static_cast<char32_t>(b & (0xFF >> (len + 1)));
      for (size_t k = 1; k < len; ++k) {
        unsigned char cont = static_cast<unsigned char>(input[i + k]);
        if ((cont & 0xC0) != 0x80) {
          valid = false;
          break;
        }
        cp = (cp << 6) | (cont & 0x3F);
      }
    }
    if (!valid) {
      // Only one byte is passed over, so a valid character right after a broken sequence is still
      // recognised.
      out.push_back(input[i]);
      ++i;
      continue;
    }
    if (!IsWhiteSpace(cp)) out.append(input, i, len);
    i += len;
  }
  return out;
}

}  // namespace vta
