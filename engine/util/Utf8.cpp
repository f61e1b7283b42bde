#include "engine/util/Utf8.h"

namespace engine::Utf8 {
namespace {

// The bytes at text[i]: a well-formed character (`ok`) of `length` bytes, or an ill-formed part of
// `length` bytes (at least one) that is replaced as a whole.
struct Step {
  size_t length;
  bool ok;
};

Step Next(std::string_view text, size_t i) {
  const auto lead = static_cast<unsigned char>(text[i]);
  if (lead < 0x80) return {1, true};
  size_t trailing = 0;
  unsigned char low = 0x80, high = 0xBF;  // the range of the second byte; later ones are always 80..BF
  if (lead >= 0xC2 && lead <= 0xDF) {
    trailing = 1;
  } else if (lead == 0xE0) {
    trailing = 2, low = 0xA0;  // no overlong three-byte forms
  } else if (lead == 0xED) {
    trailing = 2, high = 0x9F;  // no surrogates
  } else if (lead >= 0xE1 && lead <= 0xEF) {
    trailing = 2;
  } else if (lead == 0xF0) {
    trailing = 3, low = 0x90;  // no overlong four-byte forms
  } else if (lead == 0xF4) {
    trailing = 3, high = 0x8F;  // nothing above U+10FFFF
  } else if (lead >= 0xF1 && lead <= 0xF3) {
    trailing = 3;
  } else {
    return {1, false};
  }
  for (size_t k = 1; k <= trailing; ++k) {
    if (i + k >= text.size()) return {k, false};
    const auto b = static_cast<unsigned char>(text[i + k]);
    const bool inRange = k == 1 ? (b >= low && b <= high) : (b >= 0x80 && b <= 0xBF);
    if (!inRange) return {k, false};
  }
  return {trailing + 1, true};
}

}  // namespace

bool IsValid(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    const Step step = Next(text, i);
    if (!step.ok) return false;
    i += step.length;
  }
  return true;
}

std::string MakeValid(std::string_view text) {
  if (IsValid(text)) return std::string(text);
  return Prefix(text, text.size());
}

std::string Prefix(std::string_view text, size_t maxChars) {
  std::string out;
  size_t chars = 0;
  for (size_t i = 0; i < text.size() && chars < maxChars; ++chars) {
    const Step step = Next(text, i);
    if (step.ok)
      out.append(text, i, step.length);
    else
      out += kReplacement;
    i += step.length;
  }
  return out;
}

std::vector<std::string> Characters(std::string_view text) {
  std::vector<std::string> out;
  for (unsigned char c : text) {
    if ((c & 0xC0) == 0x80 && !out.empty()) {
      out.back().push_back(static_cast<char>(c));
    } else {
      out.emplace_back(1, static_cast<char>(c));
    }
  }
  return out;
}

}  // namespace engine::Utf8
