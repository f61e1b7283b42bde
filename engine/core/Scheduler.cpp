#include "engine/core/Scheduler.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace engine {

void TaskHandle::Stop() {
  if (m_task && !m_task->done && Engine::Exists()) Engine::Current().Tasks().Stop(m_task.get());
}

TaskHandle Scheduler::Start(Component* owner, Routine routine) {
  if (!routine.Valid()) return {};
  auto task = std::make_shared<TaskHandle::Task>();
  task->routine = std::move(routine);
  task->owner = owner;
  if (owner) task->ownerToken = owner->Token();
  m_tasks.push_back(task);
  Step(task);
  return TaskHandle(task);
}

void Scheduler::Step(const TaskPtr& task) {
  if (task->done) return;
  if (task->ownerToken && !task->ownerToken->alive) {
    Finish(task);
    return;
  }
  task->running = true;
  bool more = false;
  try {
    more = task->routine.MoveNext();
  } catch (...) {
    task->running = false;
    Log::Exception(std::current_exception());
    Finish(task);
    return;
  }
  task->running = false;
  if (task->done) return;  // stopped from inside its own step
  if (!more) {
    Finish(task);
    return;
  }
  Classify(task);
}

void Scheduler::Classify(const TaskPtr& task) {
  using Wait = TaskHandle::Task::Wait;
  const YieldValue& y = task->routine.CurrentYield();
  task->frame = Time::FrameCount();
  task->stamp = m_phaseStamp;
  task->predicate = nullptr;
  task->waitingOn.reset();
  task->async.reset();
  if (y.async) {
    task->wait = Wait::Async;
    task->async = y.async;
    return;
  }
  const std::any& v = y.value;
  if (!v.has_value()) {
    task->wait = Wait::NextFrame;
  } else if (auto* s = std::any_cast<WaitForSeconds>(&v)) {
    task->wait = Wait::Seconds;
    task->until = Time::ElapsedDouble() + s->seconds;
  } else if (auto* r = std::any_cast<WaitForSecondsRealtime>(&v)) {
    task->wait = Wait::Realtime;
    task->until = static_cast<double>(Time::RealtimeSinceStartup()) + r->seconds;
  } else if (std::any_cast<WaitForEndOfFrame>(&v)) {
    task->wait = Wait::EndOfFrame;
  } else if (std::any_cast<WaitForFixedUpdate>(&v)) {
    task->wait = Wait::FixedUpdate;
  } else if (auto* u = std::any_cast<WaitUntil>(&v)) {
    task->wait = Wait::Until;
    task->predicate = u->predicate;
  } else if (auto* w = std::any_cast<WaitWhile>(&v)) {
    task->wait = Wait::While;
    task->predicate = w->predicate;
  } else if (auto* h = std::any_cast<TaskHandle>(&v)) {
    if (h->m_task && !h->m_task->done) {
      task->wait = Wait::Task;
      task->waitingOn = h->m_task;
      h->m_task->waiters.push_back(task);
    } else {
      task->wait = Wait::NextFrame;
    }
  } else if (auto* nested = std::any_cast<Routine>(&v)) {
    Routine inner = *nested;
    TaskHandle child = Start(task->owner, std::move(inner));
    if (child.m_task && !child.m_task->done) {
      task->wait = Wait::Task;
      task->waitingOn = child.m_task;
      child.m_task->waiters.push_back(task);
    } else {
      task->wait = Wait::NextFrame;
    }
  } else {
    task->wait = Wait::NextFrame;
  }
}

void Scheduler::Finish(const TaskPtr& task) {
  if (task->done) return;
  task->done = true;
  auto waiters = std::move(task->waiters);
  for (auto& weak : waiters) {
    auto w = weak.lock();
    if (!w || w->done || w->waitingOn != task) continue;
    w->waitingOn.reset();
    // A finished task resumes what waited on it at once, in the same frame.
    Step(w);
  }
}

void Scheduler::Stop(TaskHandle::Task* raw) {
  if (!raw || raw->done) return;
  raw->done = true;
  for (auto& weak : raw->waiters) {
    if (auto w = weak.lock()) {
      if (!w->done && w->waitingOn.get() == raw) {
        // Stopped, not finished: what waited goes on at the next frame.
        w->waitingOn.reset();
        w->wait = TaskHandle::Task::Wait::NextFrame;
        w->frame = Time::FrameCount();
      }
    }
  }
  raw->waiters.clear();
}

void Scheduler::StopAll(Component* owner) {
  // Mark first, so that stopping one task cannot resume another of the same owner.
  std::vector<TaskHandle::Task*> stopped;
  for (auto& t : m_tasks) {
    if (t->owner == owner && !t->done) stopped.push_back(t.get());
  }
  for (auto* t : stopped) t->done = true;
  for (auto* t : stopped) {
    t->done = false;
    Stop(t);
  }
}

size_t Scheduler::RunningCount() const {
  return static_cast<size_t>(std::count_if(m_tasks.begin(), m_tasks.end(), [](auto& t) { return !t->done; }));
}

bool Scheduler::Ready(const TaskPtr& task) const {
  using Wait = TaskHandle::Task::Wait;
  const int64_t frame = Time::FrameCount();
  switch (task->wait) {
    case Wait::NextFrame: return frame > task->frame;
    case Wait::Seconds: return frame > task->frame && Time::ElapsedDouble() >= task->until - 1e-7;
    case Wait::Realtime:
      return frame > task->frame && static_cast<double>(Time::RealtimeSinceStartup()) >= task->until - 1e-6;
    case Wait::EndOfFrame:
    case Wait::FixedUpdate: return false;
    case Wait::Until: return frame > task->frame && (!task->predicate || task->predicate());
    case Wait::While: return frame > task->frame && !(task->predicate && task->predicate());
    case Wait::Task: return !task->waitingOn || task->waitingOn->done;
    case Wait::Async: return !task->async || task->async->IsDone();
  }
  return false;
}

void Scheduler::RunFrameTasks() {
  ++m_phaseStamp;
  const size_t n = m_tasks.size();
  for (size_t i = 0; i < n && i < m_tasks.size(); ++i) {
    TaskPtr t = m_tasks[i];
    if (t->done || t->running || t->stamp == m_phaseStamp) continue;
    if (Ready(t)) Step(t);
  }
  Compact();
}

void Scheduler::RunWaitingOn(TaskHandle::Task::Wait wait) {
  ++m_phaseStamp;
  const size_t n = m_tasks.size();
  for (size_t i = 0; i < n && i < m_tasks.size(); ++i) {
    TaskPtr t = m_tasks[i];
    if (t->done || t->running || t->stamp == m_phaseStamp) continue;
    if (t->wait == wait) Step(t);
  }
}

void Scheduler::RunFixedUpdateWaits() { RunWaitingOn(TaskHandle::Task::Wait::FixedUpdate); }

void Scheduler::RunEndOfFrameWaits() {
  RunWaitingOn(TaskHandle::Task::Wait::EndOfFrame);
  Compact();
}

void Scheduler::Compact() {
  std::erase_if(m_tasks, [](const TaskPtr& t) { return t->done && !t->running; });
}

int Scheduler::Invoke(Component* owner, std::function<void()> fn, float delay, float rate) {
  auto inv = std::make_shared<Invocation>();
  inv->id = m_nextInvoke++;
  inv->owner = owner;
  if (owner) inv->ownerToken = owner->Token();
  inv->fn = std::move(fn);
  inv->due = Time::ElapsedDouble() + std::max(0.0f, delay);
  inv->rate = rate;
  m_invokes.push_back(inv);
  return inv->id;
}

void Scheduler::CancelInvoke(Component* owner, int id) {
  for (auto& inv : m_invokes)
    if (inv->owner == owner && inv->id == id) inv->cancelled = true;
}

void Scheduler::CancelInvokes(Component* owner) {
  for (auto& inv : m_invokes)
    if (inv->owner == owner) inv->cancelled = true;
}

bool Scheduler::IsInvoking(const Component* owner, int id) const {
  for (auto& inv : m_invokes)
    if (inv->owner == owner && !inv->cancelled && (id == 0 || inv->id == id)) return true;
  return false;
}

void Scheduler::RunInvokes() {
  const double now = Time::ElapsedDouble();
  const size_t n = m_invokes.size();
  for (size_t i = 0; i < n && i < m_invokes.size(); ++i) {
    auto inv = m_invokes[i];
    if (inv->cancelled) continue;
    if (inv->ownerToken && !inv->ownerToken->alive) {
      inv->cancelled = true;
      continue;
    }
    if (now + 1e-7 < inv->due) continue;
    if (inv->rate > 0) {
      inv->due += inv->rate;
    } else {
      inv->cancelled = true;
    }
    try {
      if (inv->fn) inv->fn();
    } catch (...) {
      Log::Exception(std::current_exception());
    }
  }
  std::erase_if(m_invokes, [](const auto& inv) { return inv->cancelled; });
}

void Scheduler::Clear() {
  for (auto& t : m_tasks) t->done = true;
  m_tasks.clear();
  m_invokes.clear();
}

}  // namespace engine
