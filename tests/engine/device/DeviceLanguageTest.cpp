// The device's language as the platform's value, from the language and country settings.

#include <gtest/gtest.h>

#include "engine/device/system/Device.h"
#include "engine/io/Settings.h"
#include "tests/support/EngineFixture.h"

namespace vta::test {
namespace {

// Writes a language and a country into the settings and checks which SystemLanguage the device
// reports for the pair, read afresh after each change.
class DeviceLanguageTest : public EngineFixture {};

TEST_F(DeviceLanguageTest, SystemLanguageFromTheLanguageCode) {
  using L = engine::SystemLanguage;
  // Upper case is accepted, iw is the older code for Hebrew, the country decides between the two
  // Chinese scripts, and an unknown code gives Unknown.
  struct Case {
    const char* language;
    const char* country;
    L expected;
  } cases[] = {{"en", "US", L::English},          {"PT", "BR", L::Portuguese},         {"iw", "IL", L::Hebrew},
               {"zh", "CN", L::ChineseSimplified}, {"zh", "TW", L::ChineseTraditional}, {"xx", "US", L::Unknown}};
  for (const auto& c : cases) {
    engine::Settings::Set("device.language", c.language);
    engine::Settings::Set("device.country", c.country);
    EXPECT_EQ(engine::Device::SystemLanguage(), c.expected) << c.language << "-" << c.country;
  }
}

}  // namespace
}  // namespace vta::test
