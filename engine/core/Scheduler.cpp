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

namespace {
constexpr size_t kNoSlot = static_cast<size_t>(-1);
constexpr double kSecondsTolerance = 1e-7;
constexpr double kRealtimeTolerance = 1e-6;

bool Later(const auto& a, const auto& b) { return a.until > b.until || (a.until == b.until && a.seq > b.seq); }
}  // namespace

int64_t Scheduler::FrameNow() const { return m_frameCount ? *m_frameCount : Time::FrameCount(); }

void Scheduler::TaskList::Push(TaskPtr task) {
  if (!tasks.empty() && tasks.back()->seq > task->seq) sorted = false;
  tasks.push_back(std::move(task));
}

auto Scheduler::TaskList::Take(std::vector<TaskPtr> spare) -> std::vector<TaskPtr> {
  if (!sorted) std::sort(tasks.begin(), tasks.end(), [](const TaskPtr& a, const TaskPtr& b) { return a->seq < b->seq; });
  sorted = true;
  // The list goes on in the spare's storage, so a frame's pushes reuse the last frame's capacity.
  spare.clear();
  std::swap(tasks, spare);
  return spare;
}

TaskHandle Scheduler::Start(Component* owner, Routine routine) {
  if (!routine.Valid()) return {};
  auto task = std::make_shared<Task>();
  task->routine = std::move(routine);
  task->owner = owner;
  task->seq = m_nextSeq++;
  if (owner) task->ownerToken = owner->Token();
  auto& mine = m_byOwner[owner];
  if (mine.size() >= 8 && mine.size() == mine.capacity())
    std::erase_if(mine, [](const std::weak_ptr<Task>& w) {
      auto t = w.lock();
      return !t || t->done;
    });
  mine.push_back(task);
  ++m_live;
  TaskHandle handle(task);
  Step(std::move(task));
  return handle;
}

void Scheduler::Step(TaskPtr task) {
  if (task->done) return;
  if (task->ownerToken && !task->ownerToken->alive) {
    MarkDone(*task);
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
    MarkDone(*task);
    Finish(task);
    return;
  }
  task->running = false;
  if (task->done) return;  // stopped from inside its own step
  if (!more) {
    MarkDone(*task);
    Finish(task);
    return;
  }
  Classify(std::move(task));
}

void Scheduler::Classify(TaskPtr task) {
  using Wait = Task::Wait;
  const YieldValue& y = task->routine.CurrentYield();
  task->frame = FrameNow();
  task->stamp = m_phaseStamp;
  if (task->predicate) task->predicate = nullptr;
  task->waitingOn.reset();
  task->async.reset();
  if (!y.async && !y.value.has_value()) {  // the common yield of nullptr: the next frame
    task->wait = Wait::NextFrame;
    m_next.Push(std::move(task));
    return;
  }
  if (y.async) {
    task->wait = Wait::Async;
    task->async = y.async;
    File(std::move(task));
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
    if (task->done) return;  // the child's first step stopped this task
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
  File(std::move(task));
}

void Scheduler::File(TaskPtr task) {
  using Wait = Task::Wait;
  switch (task->wait) {
    case Wait::NextFrame: m_next.Push(std::move(task)); return;
    case Wait::Until:
    case Wait::While:
    case Wait::Async: m_polled.Push(std::move(task)); return;
    case Wait::Seconds: PushTimer(m_timers, std::move(task)); return;
    case Wait::Realtime: PushTimer(m_realtimers, std::move(task)); return;
    case Wait::EndOfFrame: m_endOfFrame.Push(std::move(task)); return;
    case Wait::FixedUpdate: m_fixed.Push(std::move(task)); return;
    case Wait::Task: Block(std::move(task)); return;
  }
}

void Scheduler::PushTimer(std::vector<Timer>& heap, TaskPtr task) {
  const double until = task->until;
  const uint64_t seq = task->seq;
  heap.push_back(Timer{until, seq, std::move(task)});
  std::push_heap(heap.begin(), heap.end(), [](const Timer& a, const Timer& b) { return Later(a, b); });
}

void Scheduler::TakeDueTimers(std::vector<Timer>& heap, double now, double tolerance, int64_t frame,
                              std::vector<TaskPtr>& due) {
  auto later = [](const Timer& a, const Timer& b) { return Later(a, b); };
  std::vector<Timer> notYet;  // due, but filed this very frame: they go on at the next one
  while (!heap.empty() && heap.front().until - tolerance <= now) {
    std::pop_heap(heap.begin(), heap.end(), later);
    Timer t = std::move(heap.back());
    heap.pop_back();
    if (t.task->done) {
      if (m_staleTimers > 0) --m_staleTimers;
      continue;
    }
    if (t.task->frame >= frame) {
      notYet.push_back(std::move(t));
      continue;
    }
    due.push_back(std::move(t.task));
  }
  for (Timer& t : notYet) {
    heap.push_back(std::move(t));
    std::push_heap(heap.begin(), heap.end(), later);
  }
}

void Scheduler::DropStaleTimers() {
  if (m_staleTimers < 32 || m_staleTimers * 2 < m_timers.size() + m_realtimers.size()) return;
  auto later = [](const Timer& a, const Timer& b) { return Later(a, b); };
  for (auto* heap : {&m_timers, &m_realtimers}) {
    std::erase_if(*heap, [](const Timer& t) { return t.task->done; });
    std::make_heap(heap->begin(), heap->end(), later);
  }
  m_staleTimers = 0;
}

void Scheduler::Block(TaskPtr task) {
  task->blockedSlot = m_blocked.size();
  m_blocked.push_back(std::move(task));
}

Scheduler::TaskPtr Scheduler::Unblock(Task& task) {
  const size_t slot = task.blockedSlot;
  if (slot == kNoSlot || slot >= m_blocked.size() || m_blocked[slot].get() != &task) return nullptr;
  TaskPtr out = std::move(m_blocked[slot]);
  if (slot + 1 != m_blocked.size()) {
    m_blocked[slot] = std::move(m_blocked.back());
    m_blocked[slot]->blockedSlot = slot;
  }
  m_blocked.pop_back();
  task.blockedSlot = kNoSlot;
  return out;
}

void Scheduler::MarkDone(Task& task) {
  if (task.done) return;
  task.done = true;
  if (m_live > 0) --m_live;
}

void Scheduler::Finish(const TaskPtr& task) {
  auto waiters = std::move(task->waiters);
  task->waiters.clear();
  for (auto& weak : waiters) {
    auto w = weak.lock();
    if (!w || w->done || w->waitingOn != task) continue;
    w->waitingOn.reset();
    Unblock(*w);
    // A finished task resumes what waited on it at once, in the same frame.
    Step(std::move(w));
  }
}

void Scheduler::AfterStop(Task& task) {
  using Wait = Task::Wait;
  TaskPtr keep = Unblock(task);  // released when this returns
  if (!task.running && (task.wait == Wait::Seconds || task.wait == Wait::Realtime)) {
    // It stays in its time queue until due or pruned; its frame (and what the frame holds) goes now.
    ++m_staleTimers;
    task.routine = Routine();
  }
  auto waiters = std::move(task.waiters);
  task.waiters.clear();
  for (auto& weak : waiters) {
    auto w = weak.lock();
    if (!w || w->done || w->waitingOn.get() != &task) continue;
    // Stopped, not finished: what waited goes on at the next frame.
    w->waitingOn.reset();
    w->wait = Wait::NextFrame;
    w->frame = FrameNow();
    if (TaskPtr moved = Unblock(*w)) m_next.Push(std::move(moved));
  }
}

void Scheduler::Stop(Task* raw) {
  if (!raw || raw->done) return;
  MarkDone(*raw);
  AfterStop(*raw);
  DropStaleTimers();
}

void Scheduler::StopAll(Component* owner) {
  auto it = m_byOwner.find(owner);
  if (it == m_byOwner.end()) return;
  std::vector<TaskPtr> stopped;
  for (auto& weak : it->second)
    if (auto t = weak.lock(); t && !t->done) stopped.push_back(std::move(t));
  m_byOwner.erase(it);
  // Mark first, so that stopping one task cannot resume another of the same owner.
  for (auto& t : stopped) MarkDone(*t);
  for (auto& t : stopped) AfterStop(*t);
  DropStaleTimers();
}

void Scheduler::RunFrameTasks() {
  using Wait = Task::Wait;
  ++m_phaseStamp;
  const int64_t frame = FrameNow();
  std::vector<TaskPtr> next = m_next.Take(std::move(m_spareNext));
  std::vector<TaskPtr> polled = m_polled.Take(std::move(m_sparePolled));
  std::vector<TaskPtr> due;
  TakeDueTimers(m_timers, Time::ElapsedDouble(), kSecondsTolerance, frame, due);
  TakeDueTimers(m_realtimers, static_cast<double>(Time::RealtimeSinceStartup()), kRealtimeTolerance, frame, due);
  if (due.size() > 1)
    std::sort(due.begin(), due.end(), [](const TaskPtr& a, const TaskPtr& b) { return a->seq < b->seq; });

  // Whether a task may go on now; false files it again.
  auto ready = [&](Task& t) {
    switch (t.wait) {
      case Wait::NextFrame: return frame > t.frame;
      case Wait::Seconds:
      case Wait::Realtime: return true;  // taken from its queue when due
      case Wait::Until: return frame > t.frame && (!t.predicate || t.predicate());
      case Wait::While: return frame > t.frame && !(t.predicate && t.predicate());
      case Wait::Async: return !t.async || t.async->IsDone();
      default: return false;
    }
  };
  auto run = [&](TaskPtr t) {
    if (t->done) return;
    if (t->running || t->stamp == m_phaseStamp) {
      File(std::move(t));
      return;
    }
    const bool go = ready(*t);
    if (t->done) return;  // a condition stopped it
    if (go) {
      Step(std::move(t));
    } else {
      File(std::move(t));
    }
  };
  // The three sources, merged in start order; most frames have only tasks waiting a frame.
  size_t in = 0, ip = 0, id = 0;
  if (polled.empty() && due.empty()) {
    for (; in < next.size(); ++in) run(std::move(next[in]));
  }
  while (in < next.size() || ip < polled.size() || id < due.size()) {
    std::vector<TaskPtr>* from = nullptr;
    size_t* at = nullptr;
    uint64_t best = UINT64_MAX;
    if (in < next.size() && next[in]->seq < best) best = next[in]->seq, from = &next, at = &in;
    if (ip < polled.size() && polled[ip]->seq < best) best = polled[ip]->seq, from = &polled, at = &ip;
    if (id < due.size() && due[id]->seq < best) best = due[id]->seq, from = &due, at = &id;
    run(std::move((*from)[(*at)++]));
  }
  // A walk nested in a task's step found the spares taken and leaves the outer walk's storage alone.
  if (m_spareNext.capacity() < next.capacity()) {
    next.clear();
    m_spareNext = std::move(next);
  }
  if (m_sparePolled.capacity() < polled.capacity()) {
    polled.clear();
    m_sparePolled = std::move(polled);
  }
}

void Scheduler::RunList(TaskList& list) {
  ++m_phaseStamp;
  for (TaskPtr& t : list.Take({})) {
    if (t->done) continue;
    if (t->running || t->stamp == m_phaseStamp) {
      File(std::move(t));
      continue;
    }
    Step(std::move(t));
  }
}

void Scheduler::RunFixedUpdateWaits() { RunList(m_fixed); }

void Scheduler::RunEndOfFrameWaits() { RunList(m_endOfFrame); }

int Scheduler::Invoke(Component* owner, std::function<void()> fn, float delay, float rate) {
  auto inv = std::make_shared<Invocation>();
  inv->id = m_nextInvoke++;
  inv->owner = owner;
  if (owner) inv->ownerToken = owner->Token();
  inv->fn = std::move(fn);
  inv->due = Time::ElapsedDouble() + std::max(0.0f, delay);
  inv->rate = rate;
  ++m_invokeOwners[owner];
  m_invokes.push_back(inv);
  return inv->id;
}

void Scheduler::CancelInvoke(Component* owner, int id) {
  for (auto& inv : m_invokes)
    if (inv->owner == owner && inv->id == id) inv->cancelled = true;
}

void Scheduler::CancelInvokes(Component* owner) {
  if (!m_invokeOwners.contains(owner)) return;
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
  std::erase_if(m_invokes, [this](const auto& inv) {
    if (!inv->cancelled) return false;
    if (auto it = m_invokeOwners.find(inv->owner); it != m_invokeOwners.end() && --it->second <= 0)
      m_invokeOwners.erase(it);
    return true;
  });
}

void Scheduler::Clear() {
  for (auto& [owner, tasks] : m_byOwner)
    for (auto& weak : tasks)
      if (auto t = weak.lock()) t->done = true;
  m_byOwner.clear();
  for (auto* list : {&m_next, &m_polled, &m_endOfFrame, &m_fixed}) list->tasks.clear();
  m_timers.clear();
  m_realtimers.clear();
  m_blocked.clear();
  m_staleTimers = 0;
  m_live = 0;
  m_invokes.clear();
  m_invokeOwners.clear();
}

}  // namespace engine
