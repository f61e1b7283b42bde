// Hexadecimal colours and Unix times.

#include <gtest/gtest.h>

#include <stdexcept>

#include "framework/Toolkit/extensions/ColorHelper.h"
#include "framework/Toolkit/extensions/DateTimeExtensions.h"
#include "framework/Toolkit/extensions/EpochConverter.h"

namespace {

using engine::Color;
using engine::Color32;
using engine::DateTimes::Utc;
using vta::ColorHelper;

// Checks the text-to-colour and time-to-number conversions with fixed inputs, calling static
// helpers directly, so no engine fixture or frame is needed. Colours read from text are compared
// within a small tolerance, because a pair of digits becomes a fraction of 255, while written text
// and times must match exactly. The cases gather at the edges: odd lengths, stray characters, cut
// fractions and the ends of the 32-bit range.
TEST(ColorHex, ReadsPairsAfterRemovingPrefixes) {
  struct Case {
    const char* hex;
    Color expected;
  };
  // Alpha is read only when exactly eight digits remain after the prefixes: 80 is 128, and 128 /
  // 255 is about 0.502. Seven digits and ten digits both leave alpha at 1, and the surplus digits
  // are ignored.
  const Case cases[] = {
      {"#FF000080", Color(1, 0, 0, 128 / 255.0f)},
      {"0x00FF00", Color(0, 1, 0, 1)},
      {"0000ff", Color(0, 0, 1, 1)},
      {"#0x#33CC99", Color(0.2f, 0.8f, 0.6f, 1)},  // every prefix goes
      {"FFFFFF7", Color(1, 1, 1, 1)},                // seven digits: no alpha pair
      {"1A2B3C4D5E", Color(0x1A / 255.0f, 0x2B / 255.0f, 0x3C / 255.0f, 1)},
  };
  for (const Case& c : cases) {
    Color got = ColorHelper::HexToColor(c.hex);
    EXPECT_NEAR(got.r, c.expected.r, 1e-6) << c.hex;
    EXPECT_NEAR(got.g, c.expected.g, 1e-6) << c.hex;
    EXPECT_NEAR(got.b, c.expected.b, 1e-6) << c.hex;
    EXPECT_NEAR(got.a, c.expected.a, 1e-6) << c.hex;
  }
  EXPECT_NEAR(ColorHelper::HexToColor("#FF000080").a, 0.502f, 1e-3);
}

TEST(ColorHex, MalformedTextFails) {
  // Text too short for three pairs and text with a wrong character fail with different exceptions.
  // In the last case the pair "5Z" begins with a valid digit and must still be refused.
  EXPECT_THROW(ColorHelper::HexToColor("#FFF"), std::out_of_range);
  EXPECT_THROW(ColorHelper::HexToColor(""), std::out_of_range);
  EXPECT_THROW(ColorHelper::HexToColor("GG0000"), std::invalid_argument);
  EXPECT_THROW(ColorHelper::HexToColor("#12345Z"), std::invalid_argument);
}

TEST(ColorHex, WritesSixUpperCaseDigitsWithoutAlpha) {
  EXPECT_EQ(ColorHelper::ColorToHex(Color32(0, 0, 255, 255)), "0000FF");
  EXPECT_EQ(ColorHelper::ColorToHex(Color32(171, 205, 239, 0)), "ABCDEF");
  Color back = ColorHelper::HexToColor(ColorHelper::ColorToHex(Color32(10, 20, 30, 40)));
  // The alpha of 40 is not written, so reading the text back gives full alpha, 255.
  EXPECT_EQ(Color32(back), Color32(10, 20, 30, 255));
  EXPECT_EQ(ColorHelper::WithAlpha(Color(0.1f, 0.2f, 0.3f, 1), 0.25f), Color(0.1f, 0.2f, 0.3f, 0.25f));
}

TEST(UnixTime, ConvertsBothWaysAndCutsFractions) {
  EXPECT_EQ(vta::EpochConverter::FromUnixTime(0), Utc(1970, 1, 1));
  EXPECT_EQ(engine::DateTimes::ToIso8601(vta::EpochConverter::FromUnixTime(1767225600)), "2026-01-01T00:00:00.000Z");
  EXPECT_EQ(vta::EpochConverter::FromUnixTimeMS(1500), Utc(1970, 1, 1, 0, 0, 1, 500));
  // 1.9 s becomes 1: the fraction is cut, not rounded.
  EXPECT_EQ(vta::EpochConverter::FromDateTime(Utc(1970, 1, 1, 0, 0, 1, 900)), 1);
  EXPECT_EQ(vta::EpochConverter::FromDateTime(Utc(2100, 1, 1)), 4102444800LL);  // 64-bit
  EXPECT_EQ(vta::DateTimeExtensions::GetUnixTimestamp(Utc(2026, 1, 1, 12, 0, 0, 999)), 1767268800);
}

TEST(UnixTime, ThirtyTwoBitTimestampReachesTwentyThirtyEight) {
  // These two moments are the exact ends of the signed 32-bit range, so both must still convert
  // without being limited.
  EXPECT_EQ(vta::DateTimeExtensions::GetUnixTimestamp(Utc(2038, 1, 19, 3, 14, 7)), 2147483647);
  EXPECT_EQ(vta::DateTimeExtensions::GetUnixTimestamp(Utc(1901, 12, 13, 20, 45, 52)), -2147483648LL);
  // Beyond the 32-bit range the value holds at the limit instead of wrapping to a date in the past.
  EXPECT_EQ(vta::DateTimeExtensions::GetUnixTimestamp(Utc(2040, 1, 1)), 2147483647);
}

}  // namespace
