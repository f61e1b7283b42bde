#pragma once
// Text helpers.

#include <string>

namespace vta {

struct StringExtensions {
  // The UTF-8 text without any white-space character: spaces, tabs, line breaks and the other Unicode
  // white space (no-break space, the typographic spaces, line and paragraph separators, ideographic
  // space). Bytes that are not valid UTF-8 are kept.
  static std::string RemoveWhitespace(const std::string& input);
  static bool IsWhiteSpace(char32_t c);
};

}  // namespace vta
