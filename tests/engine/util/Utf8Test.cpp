// Well-formed UTF-8: every kind of ill-formed input is found and replaced part by part, valid text passes
// untouched, and a cut by characters never splits one.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/util/Utf8.h"

namespace {

const std::string R = "\xEF\xBF\xBD";  // U+FFFD

// `valid` equals `text` exactly when the input is well formed; the test takes the expected IsValid
// answer from that comparison.
struct Case {
  const char* what;
  std::string text;
  std::string valid;
};

const std::vector<Case>& Cases() {
  // A cut-off but correct beginning such as E2 82 becomes one R. Where the second byte is not
  // allowed after the lead, as in E0 80 AF, no longer part can be formed and each byte becomes its
  // own R, three here.
  static const std::vector<Case> cases = {
      {"a lone lead byte", "\xC3", R},
      {"a stray continuation byte", "a\x80z", "a" + R + "z"},
      {"a truncated three-byte form", "\xE2\x82", R},
      {"a truncated form before ASCII", "\xE2\x82x", R + "x"},
      {"a truncated four-byte form at the end", "ok\xF0\x9F\x98", "ok" + R},
      {"an overlong two-byte slash", "\xC0\xAF", R + R},
      {"an overlong three-byte form", "\xE0\x80\xAF", R + R + R},
      {"an overlong four-byte form", "\xF0\x8F\xBF\xBF", R + R + R + R},
      {"a high surrogate", "\xED\xA0\x80", R + R + R},
      {"a low surrogate", "\xED\xBF\xBF", R + R + R},
      {"above U+10FFFF", "\xF4\x90\x80\x80", R + R + R + R},
      {"a lead byte beyond F4", "\xF5\x80\x80\x80", R + R + R + R},
      {"bytes never used", "\xFE\xFF", R + R},
      {"the largest code point", "\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF"},
      {"the last character before the surrogates", "\xED\x9F\xBF", "\xED\x9F\xBF"},
      {"zero and control bytes", std::string("a\0\x01\x7F", 4), std::string("a\0\x01\x7F", 4)},
      {"mixed valid text", "Zo\xC3\xAB \xE2\x82\xAC \xF0\x9F\x98\x80", "Zo\xC3\xAB \xE2\x82\xAC \xF0\x9F\x98\x80"},
  };
  return cases;
}

TEST(Utf8Test, IllFormedPartsAreReplacedAndValidTextIsKept) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(engine::Utf8::MakeValid(c.text), c.valid);
    EXPECT_EQ(engine::Utf8::IsValid(c.text), c.text == c.valid);
    // Repaired text must itself pass the check, so the replacements cannot join with their
    // neighbours into something ill-formed.
    EXPECT_TRUE(engine::Utf8::IsValid(engine::Utf8::MakeValid(c.text)));
  }
}

TEST(Utf8Test, APrefixEndsBetweenWholeCharacters) {
  struct Cut {
    std::string text;
    size_t chars;
    std::string prefix;
  };
  // Characters are counted after replacement: "a", ED A0 80, "z" turns into "a", R, R, R, "z", so
  // two characters are "a" and the first R. A count beyond the end, such as 10 for "short", gives
  // the whole text.
  const std::vector<Cut> cuts = {
      {"\xC3\xA4\xC3\xA4\xC3\xA4", 2, "\xC3\xA4\xC3\xA4"},
      {"ab\xF0\x9F\x98\x80z", 3, "ab\xF0\x9F\x98\x80"},
      {"a\xED\xA0\x80z", 2, "a" + R},              // one replaced byte counts as one character
      {"\xC0\xAF\xC0\xAF", 3, R + R + R},
      {"short", 10, "short"},
      {"", 3, ""},
  };
  for (const Cut& c : cuts) EXPECT_EQ(engine::Utf8::Prefix(c.text, c.chars), c.prefix) << c.text;
}

}  // namespace
