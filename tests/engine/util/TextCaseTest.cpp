/*
 * Runs pairs of strings through the case-insensitive equality, prefix and substring checks of
 * engine::TextCase, and pins the folding to ASCII letters.
 */
#include <gtest/gtest.h>

#include <string_view>

#include "engine/util/TextCase.h"

namespace {

using namespace engine::TextCase;

// `a` is the text examined and `b` the prefix or part sought, so swapping them changes `starts`
// and `contains`.
struct CaseCompare {
  std::string_view a, b;
  bool equal, starts, contains;
};

TEST(TextCaseCompare, AsciiLettersOnlyFoldAndNothingElse) {
  // In the last row '[' (0x5B) and '{' (0x7B) differ by 0x20, just as 'A' and 'a' do, so folding
  // by that bit without a letter check would match them.
  const CaseCompare cases[] = {
      {"Content-Length", "content-length", true, true, true},
      {"FILE://data/x.png", "file://", false, true, true},
      {"file:/", "file://", false, false, false},
      {"VTTransitionScene", "vttransitionscene", true, true, true},
      {"{\"ok\":FALSE}", "false", false, false, true},
      {"", "", true, true, true},
      {"abc", "", false, true, true},
      // Non-ASCII bytes compare as they are: culture rules do not apply to protocol text.
      {"\xC3\x89t\xC3\xA9", "\xC3\xA9t\xC3\xA9", false, false, false},
      {"a[b", "A{B", false, false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EqualsIgnoreCase(c.a, c.b), c.equal) << c.a << " / " << c.b;
    EXPECT_EQ(StartsWithIgnoreCase(c.a, c.b), c.starts) << c.a << " / " << c.b;
    EXPECT_EQ(ContainsIgnoreCase(c.a, c.b), c.contains) << c.a << " / " << c.b;
  }
}

}  // namespace
