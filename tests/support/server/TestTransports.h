#pragma once
// Web transports for tests.
//
// SettlingTransport wraps the real transport and numbers every exchange in a request header, so a test
// that runs on the virtual clock can wait (in real time, bounded) before each frame until every live
// exchange has either finished or is held by the local server double. Virtual seconds then pass only
// while nothing is in transit, which keeps time-outs and retries deterministic.
//
// ScriptedTransport answers from a script without any network, for answers HTTP cannot produce (an
// answer without a status line).

#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/net/WebRequest.h"
#include "tests/support/server/AppServerDouble.h"

namespace vta::test {

class SettlingTransport : public engine::WebTransport {
 public:
  SettlingTransport(std::shared_ptr<engine::WebTransport> inner, const AppServerDouble* server)
      : m_inner(std::move(inner)), m_server(server) {}

  std::shared_ptr<engine::WebExchange> Start(const engine::WebRequestParams& params) override;
  // Waits until every live exchange is done or held by the server; false when that took longer than
  // `maxMilliseconds` of real time.
  bool Settle(int maxMilliseconds = 5000);
  size_t Started() const;

 private:
  struct Tracked {
    uint64_t id;
    std::weak_ptr<engine::WebExchange> exchange;
  };
  std::shared_ptr<engine::WebTransport> m_inner;
  const AppServerDouble* m_server;
  mutable std::mutex m_mutex;
  std::vector<Tracked> m_tracked;
  uint64_t m_next = 0;
};

class ScriptedTransport : public engine::WebTransport {
 public:
  // The answers, in order; an exchange with no scripted answer never finishes.
  void Push(engine::WebResponseData response);
  std::shared_ptr<engine::WebExchange> Start(const engine::WebRequestParams& params) override;
  std::vector<engine::WebRequestParams> Sent() const;

 private:
  mutable std::mutex m_mutex;
  std::deque<engine::WebResponseData> m_script;
  std::vector<engine::WebRequestParams> m_sent;
};

}  // namespace vta::test
