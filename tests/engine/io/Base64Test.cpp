/*
 * Encoding and decoding are checked against fixed pairs, and malformed text must give no value
 * instead of partial bytes.
 */
#include <gtest/gtest.h>

#include "engine/io/Base64.h"

namespace engine {
namespace {

TEST(Base64, KnownVectorsBothWays) {
  // The explicit length keeps the zero byte: FF FE 00 splits into 63, 63, 56, 0, giving "//4A".
  const std::pair<std::string, std::string> table[] = {
      {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {std::string("\xff\xfe\x00", 3), "//4A"},
  };
  for (const auto& [plain, encoded] : table) {
    EXPECT_EQ(Base64::Encode(plain), encoded);
    EXPECT_EQ(Base64::DecodeToString(encoded), plain) << encoded;
  }
}

TEST(Base64, RejectsTextThatIsNotBase64) {
  for (const char* bad : {"Zg=", "Z===", "Zg==Zg==", "Zm9*", "=Zm9", "Zm=v"}) {
    EXPECT_EQ(Base64::Decode(bad), std::nullopt) << bad;
  }
  // Line breaks are skipped.
  EXPECT_EQ(Base64::DecodeToString("Zm9v\r\nYmFy"), "foobar");
}

}  // namespace
}  // namespace engine
