#include "engine/core/Routine.h"

#include "engine/core/Scheduler.h"

namespace engine {

bool Routine::MoveNext() {
  if (!m_frame || !m_frame->handle || m_frame->handle.done()) return false;
  m_frame->handle.resume();
  auto& promise = m_frame->handle.promise();
  if (promise.error) {
    auto e = std::exchange(promise.error, nullptr);
    std::rethrow_exception(e);
  }
  return !m_frame->handle.done();
}

bool Routine::Done() const { return !m_frame || !m_frame->handle || m_frame->handle.done(); }

const std::any& Routine::Current() const { return CurrentYield().value; }

const YieldValue& Routine::CurrentYield() const {
  static const YieldValue empty;
  if (!m_frame || !m_frame->handle) return empty;
  return m_frame->handle.promise().current;
}

bool TaskHandle::IsRunning() const { return m_task && !m_task->done; }

}  // namespace engine
