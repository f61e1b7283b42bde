/*
 * Two web transports share one habit: a mutex guards their records, and Start hands back an
 * exchange the caller polls. The settling one forwards to an inner transport and remembers each
 * exchange weakly under its number, which Settle then polls. The scripted one decides the outcome
 * inside Start.
 */
#include "tests/support/server/TestTransports.h"

#include <chrono>
#include <thread>

namespace vta::test {
namespace {

class ScriptedExchange : public engine::WebExchange {
 public:
  // Without a response the exchange stays pending until Abort; with one it is done from the start,
  // and a later Abort does not replace the answer.
  explicit ScriptedExchange(std::optional<engine::WebResponseData> r) : m_response(std::move(r)) {}
  bool Done() const override { return m_response.has_value() || m_aborted; }
  const engine::WebResponseData& Response() const override {
    static const engine::WebResponseData aborted{"Request aborted", "", 0, {}, {}};
    return m_response ? *m_response : aborted;
  }
  void Abort() override { m_aborted = true; }

 private:
  std::optional<engine::WebResponseData> m_response;
  bool m_aborted = false;
};

}  // namespace

std::shared_ptr<engine::WebExchange> SettlingTransport::Start(const engine::WebRequestParams& params) {
  engine::WebRequestParams numbered = params;
  uint64_t id;
  {
    // The lock covers only the numbering and is released before the inner Start runs. Numbers
    // begin at 1.
    std::lock_guard<std::mutex> lock(m_mutex);
    id = ++m_next;
  }
  numbered.headers.emplace_back(AppServerDouble::ExchangeHeader, std::to_string(id));
  auto exchange = m_inner->Start(numbered);
  std::lock_guard<std::mutex> lock(m_mutex);
  m_tracked.push_back(Tracked{id, exchange});
  return exchange;
}

bool SettlingTransport::Settle(int maxMilliseconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(maxMilliseconds);
  for (;;) {
    bool quiet = true;
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      // Finished exchanges, and those nobody owns any more, are dropped here, so the list holds
      // only live ones.
      std::erase_if(m_tracked, [](const Tracked& t) {
        auto x = t.exchange.lock();
        return !x || x->Done();
      });
      for (const auto& t : m_tracked) {
        // Without a server nothing can count as held, so every live exchange must finish.
        if (!m_server || !m_server->IsHeld(t.id)) {
          quiet = false;
          break;
        }
      }
    }
    if (quiet) return true;
    // The deadline is checked after a scan, so even a limit of 0 looks once.
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
}

size_t SettlingTransport::Started() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  // The last number given out is also the count of starts.
  return static_cast<size_t>(m_next);
}

void ScriptedTransport::Push(engine::WebResponseData response) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_script.push_back(std::move(response));
}

std::shared_ptr<engine::WebExchange> ScriptedTransport::Start(const engine::WebRequestParams& params) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_sent.push_back(params);
  std::optional<engine::WebResponseData> r;
  // Answers go out first in, first out; the request is recorded even when none is left.
  if (!m_script.empty()) {
    r = std::move(m_script.front());
    m_script.pop_front();
  }
  return std::make_shared<ScriptedExchange>(std::move(r));
}

std::vector<engine::WebRequestParams> ScriptedTransport::Sent() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_sent;
}

}  // namespace vta::test
