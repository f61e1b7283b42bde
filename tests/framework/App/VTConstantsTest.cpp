// The QR prefixes are settings: shipped defaults, overridable per installation.

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/io/Settings.h"
#include "framework/App/VTConstants.h"
#include "tests/support/EngineFixture.h"

namespace vta {
namespace {

class VTConstantsTest : public test::EngineFixture {};

TEST_F(VTConstantsTest, QRPrefixesComeFromTheSettings) {
  // The shipped defaults are addresses ending in "/", the encrypted one over HTTPS.
  const std::string biz = VTConstants::QRCodeLinkBiz();
  // Kept from before the change below, to show later that setting one key leaves the other prefix
  // alone.
  const std::string pellow = VTConstants::QRCodeLinkPellow();
  EXPECT_EQ(biz, engine::Settings::GetString("qr.codeLinkBiz"));
  EXPECT_EQ(pellow, engine::Settings::GetString("qr.codeLinkPellow"));
  ASSERT_FALSE(biz.empty());
  ASSERT_FALSE(pellow.empty());
  EXPECT_EQ(biz.back(), '/');
  EXPECT_EQ(pellow.back(), '/');
  // rfind with position 0 can match at the very start only, which makes it a starts-with test.
  EXPECT_EQ(pellow.rfind("https://", 0), 0u);

  // The new value must show on the next call, so the accessor may not hold on to the string it
  // returned earlier.
  engine::Settings::Set("qr.codeLinkBiz", "http://qr.example.test/");
  EXPECT_EQ(VTConstants::QRCodeLinkBiz(), "http://qr.example.test/");
  EXPECT_EQ(VTConstants::QRCodeLinkPellow(), pellow);
}

TEST_F(VTConstantsTest, AnEnvironmentVariableOverridesTheShippedPrefix) {
  ::setenv(engine::Settings::EnvironmentName("qr.codeLinkPellow").c_str(), "https://codes.example.test/", 1);
  // A non-fatal check, so a mismatch still reaches the unsetenv below; the variable belongs to the
  // process and would otherwise leak into later tests.
  EXPECT_EQ(VTConstants::QRCodeLinkPellow(), "https://codes.example.test/");
  ::unsetenv(engine::Settings::EnvironmentName("qr.codeLinkPellow").c_str());
}

}  // namespace
}  // namespace vta
