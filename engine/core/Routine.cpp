/*
 * Answers state queries on handles that may be empty: an empty Routine counts as done, an empty
 * TaskHandle as not running.
 */
#include "engine/core/Routine.h"

#include "engine/core/Scheduler.h"

namespace engine {

bool Routine::Done() const { return !m_frame || !m_frame->handle || m_frame->handle.done(); }

const std::any& Routine::Current() const { return CurrentYield().value; }

bool TaskHandle::IsRunning() const { return m_task && !m_task->done; }

}  // namespace engine
