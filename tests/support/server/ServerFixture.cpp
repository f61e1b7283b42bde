#include "tests/support/server/ServerFixture.h"

#include "engine/core/Threads.h"
#include "engine/core/Time.h"

namespace vta::test {

void ServerFixture::SetUp() {
  EngineFixture::SetUp();
  m_server = std::make_unique<AppServerDouble>();
  m_server->Start();
  m_transport = std::make_shared<SettlingTransport>(engine::WebTransport::Curl(), m_server.get());
  engine::WebTransport::SetCurrent(m_transport);
}

void ServerFixture::TearDown() {
  engine::WebTransport::SetCurrent(nullptr);
  m_server->Stop();
  EngineFixture::TearDown();
  m_transport.reset();
  m_server.reset();
}

void ServerFixture::Frames(int n) {
  for (int i = 0; i < n; ++i) {
    EXPECT_TRUE(m_transport->Settle()) << "an exchange did not settle";
    // Work handed to pool threads (parsing, disk writes, local copies) is in transit too: let it land
    // before the virtual clock moves on.
    engine::ThreadPool::Shared().WaitIdle();
    TickFrames(1);
  }
}

bool ServerFixture::RunUntil(const std::function<bool()>& done, float maxSeconds) {
  const float end = engine::Time::RealtimeSinceStartup() + maxSeconds;
  while (!done() && engine::Time::RealtimeSinceStartup() < end) Frames(1);
  return done();
}

void ServerFixture::RunFor(float seconds) {
  const float end = engine::Time::RealtimeSinceStartup() + seconds;
  while (engine::Time::RealtimeSinceStartup() < end - 1e-4f) Frames(1);
}

}  // namespace vta::test
