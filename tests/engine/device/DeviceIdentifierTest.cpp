// The device identifier: the system's machine id never leaves the app as it is.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/device/system/DeviceIdentifier.h"
#include "engine/io/Files.h"
#include "tests/support/EngineFixture.h"

namespace vta::test {
namespace {

using engine::DeviceIdentifier;

class DeviceIdentifierTest : public EngineFixture {};

bool LowerHex32(const std::string& id) {
  return id.size() == 32 && std::all_of(id.begin(), id.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

TEST_F(DeviceIdentifierTest, AMachineIdBecomesAStableIdOfItsOwnFormThatDoesNotShowIt) {
  const std::string machine = "4c4c4544003957108052b4c04f384433";
  const std::string id = DeviceIdentifier::ApplicationSpecific(machine);
  EXPECT_TRUE(LowerHex32(id)) << id;
  EXPECT_NE(id, machine);
  EXPECT_EQ(DeviceIdentifier::ApplicationSpecific(machine), id) << "the same at every start";
  EXPECT_NE(DeviceIdentifier::ApplicationSpecific("4c4c4544003957108052b4c04f384434"), id);
  EXPECT_EQ(id[12], '4') << "marked as a random (version 4) id, as machine-id(5) suggests";

  // The host's own machine id, where it has one, is sent only in this form.
  const std::optional<std::string> host = engine::Files::ReadText("/etc/machine-id");
  if (!host || host->size() < 32) GTEST_SKIP() << "no machine id on this host";
  DeviceIdentifier::Reset();
  const std::string sent = DeviceIdentifier::UniqueIdentifier();
  EXPECT_TRUE(LowerHex32(sent)) << sent;
  EXPECT_EQ(host->find(sent), std::string::npos);
  EXPECT_EQ(sent, DeviceIdentifier::ApplicationSpecific(host->substr(0, 32)));
}

}  // namespace
}  // namespace vta::test
