/*
 * Changes the case of UTF-8 text and compares text without regard to ASCII case. ToUpper and
 * ToLower share Convert, which decodes, maps and encodes one code point after another, with their
 * own rules for the Turkish and Azerbaijani i. The comparisons work on bytes and fold only A to Z.
 */
#include "engine/util/TextCase.h"

#include <locale.h>
#include <wctype.h>

#include <algorithm>
#include <cctype>

namespace engine::TextCase {
namespace {

// Made once and kept for the life of the program. Null when neither locale is installed; letters
// outside ASCII are then left as they are.
locale_t Utf8Locale() {
  static locale_t loc = [] {
    locale_t l = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    if (!l) l = ::newlocale(LC_CTYPE_MASK, "en_US.UTF-8", static_cast<locale_t>(0));
    return l;
  }();
  return loc;
}

// Only the part before '-' or '_' counts, so "tr-TR" and "TR" both match.
bool IsTurkic(const std::string& language) {
  std::string lang = language.substr(0, language.find_first_of("-_"));
  for (auto& c : lang) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lang == "tr" || lang == "az";
}

// Decodes one code point at `i`; returns its length, 0 when the bytes there are not valid UTF-8.
size_t Decode(const std::string& s, size_t i, char32_t& cp) {
  unsigned char c = static_cast<unsigned char>(s[i]);
  size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
  if (len == 0 || i + len > s.size()) return 0;
  if (len == 1) {
    cp = c;
    return 1;
  }
  // Keeps the lead byte's payload bits. For C3 A9, len is 2 and the mask 0x1F, giving 3; the loop
  // then makes (3 << 6) | 0x29 = 0xE9.
  cp = c & (0x7F >> len);
  for (size_t k = 1; k < len; ++k) {
    unsigned char cc = static_cast<unsigned char>(s[i + k]);
    if ((cc & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (cc & 0x3F);
  }
  return len;
}

void Encode(char32_t cp, std::string& out) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

template <class Map>
std::string Convert(const std::string& s, Map map) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    char32_t cp = 0;
    size_t len = Decode(s, i, cp);
    if (len == 0) {
      // A byte that does not decode is copied unchanged, and decoding resumes at the next one.
      out += s[i++];
      continue;
    }
    Encode(map(cp), out);
    i += len;
  }
  return out;
}

}  // namespace

std::string ToUpper(const std::string& utf8, const std::string& language) {
  const bool turkic = IsTurkic(language);
  locale_t loc = Utf8Locale();
  return Convert(utf8, [&](char32_t cp) -> char32_t {
    // Must precede the ASCII branch, which would turn this letter into a plain I. The result takes
    // two bytes instead of one, so the text can grow.
    if (turkic && cp == U'i') return U'\u0130';
    if (cp < 0x80) return static_cast<char32_t>(std::toupper(static_cast<int>(cp)));
    return loc ? static_cast<char32_t>(::towupper_l(static_cast<wint_t>(cp), loc)) : cp;
  });
}

std::string ToLower(const std::string& utf8, const std::string& language) {
  const bool turkic = IsTurkic(language);
  locale_t loc = Utf8Locale();
  return Convert(utf8, [&](char32_t cp) -> char32_t {
    if (turkic && cp == U'I') return U'\u0131';
    if (turkic && cp == U'\u0130') return U'i';
    if (cp < 0x80) return static_cast<char32_t>(std::tolower(static_cast<int>(cp)));
    return loc ? static_cast<char32_t>(::towlower_l(static_cast<wint_t>(cp), loc)) : cp;
  });
}

namespace {
char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
bool SameIgnoringCase(char a, char b) { return AsciiLower(a) == AsciiLower(b); }
}  // namespace

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  // The size test comes first, as std::equal takes no end for b and would read past a shorter one.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), SameIgnoringCase);
}

bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && EqualsIgnoreCase(text.substr(0, prefix.size()), prefix);
}

bool ContainsIgnoreCase(std::string_view text, std::string_view part) {
  if (part.empty()) return true;  // as std::string::find: the empty text is everywhere
  return std::search(text.begin(), text.end(), part.begin(), part.end(), SameIgnoringCase) != text.end();
}

}  // namespace engine::TextCase
