#pragma once
// An engine fixture with the local app-server double running and the settling transport installed: each
// frame first waits (real time, bounded) until no exchange is in transit and the shared thread pool is idle,
// then ticks the virtual clock.

#include <functional>
#include <memory>

#include "tests/support/server/AppServerDouble.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/server/TestTransports.h"

namespace vta::test {

class ServerFixture : public EngineFixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Settles and ticks one frame, n times.
  void Frames(int n);
  // Settles and ticks until `done` holds or `maxSeconds` of virtual time passed; returns `done()`.
  bool RunUntil(const std::function<bool()>& done, float maxSeconds = 300.0f);
  // Settles and ticks for `seconds` of virtual time.
  void RunFor(float seconds);

  AppServerDouble& Server() { return *m_server; }
  SettlingTransport& Transport() { return *m_transport; }

 private:
  std::unique_ptr<AppServerDouble> m_server;
  std::shared_ptr<SettlingTransport> m_transport;
};

}  // namespace vta::test
