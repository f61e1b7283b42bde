#pragma once
// An engine fixture with the shell's and the services' templates registered, the language manager ready in
// English (en-US) and an event system for taps.

#include "tests/support/EngineFixture.h"

namespace vta::test {

class ShellFixture : public EngineFixture {
 protected:
  void SetUp() override;
};

}  // namespace vta::test
