#include "engine/core/Scheduler.h"

#include <algorithm>
#include <limits>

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

// Marks of a listed task's `when` other than the frame it was listed in; no frame count comes near them.
constexpr int64_t kPolled = std::numeric_limits<int64_t>::max() - 1;  // waits on a condition or operation
constexpr int64_t kGone = std::numeric_limits<int64_t>::max();        // the entry goes at the next tidy

// The owner of tasks started without one: never ends, so the walk needs no test for a missing owner.
const LifeToken kUnowned{};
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
  task->frame = FrameNow();
  task->stamp = m_phaseStamp;
  if (task->predicate) task->predicate = nullptr;
  task->waitingOn.reset();
  task->async.reset();
  const auto handle = task->routine.Handle();
  Routine::Held* held = task->routine.HeldState();
  const bool eventful = handle && std::exchange(handle.promise().eventful, false);
  if (!eventful || !held || (!held->current.async && !held->current.value.has_value())) {
    task->wait = Wait::NextFrame;  // the common yield of nullptr: the next frame
    File(std::move(task));
    return;
  }
  // Taken: once read here, the routine holds nothing of what it yielded.
  YieldValue y = std::exchange(held->current, YieldValue{});
  if (y.async) {
    task->wait = Wait::Async;
    task->async = std::move(y.async);
    File(std::move(task));
    return;
  }
  std::any& v = y.value;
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
    task->predicate = std::move(u->predicate);
  } else if (auto* w = std::any_cast<WaitWhile>(&v)) {
    task->wait = Wait::While;
    task->predicate = std::move(w->predicate);
  } else if (auto* h = std::any_cast<TaskHandle>(&v)) {
    if (h->m_task && !h->m_task->done) {
      task->wait = Wait::Task;
      task->waitingOn = h->m_task;
      h->m_task->waiters.push_back(task);
    } else {
      task->wait = Wait::NextFrame;
    }
  } else if (auto* nested = std::any_cast<Routine>(&v)) {
    TaskHandle child = Start(task->owner, std::move(*nested));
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
    case Wait::NextFrame:
    case Wait::Until:
    case Wait::While:
    case Wait::Async: Enlist(std::move(task)); return;
    default: break;
  }
  Delist(*task);
  switch (task->wait) {
    case Wait::Seconds: PushTimer(m_timers, std::move(task)); return;
    case Wait::Realtime: PushTimer(m_realtimers, std::move(task)); return;
    case Wait::EndOfFrame: m_endOfFrame.Push(std::move(task)); return;
    case Wait::FixedUpdate: m_fixed.Push(std::move(task)); return;
    case Wait::Task: Block(std::move(task)); return;
    default: return;
  }
}

void Scheduler::Enlist(TaskPtr task) {
  const int64_t when = task->wait == Task::Wait::NextFrame ? task->frame : kPolled;
  if (task->listSlot != kNoSlot) {  // already listed: it keeps its place in start order
    m_list[task->listSlot].when = when;
    return;
  }
  if (m_listSorted == m_list.size() && (m_list.empty() || m_list.back().task->seq < task->seq)) ++m_listSorted;
  task->listSlot = m_list.size();
  Slot slot;
  slot.handle = task->routine.Handle();
  slot.owner = task->ownerToken ? task->ownerToken.get() : &kUnowned;
  slot.when = when;
  slot.task = std::move(task);
  m_list.push_back(std::move(slot));
}

void Scheduler::Delist(Task& task) {
  if (task.listSlot == kNoSlot) return;
  m_list[task.listSlot].when = kGone;
  task.listSlot = kNoSlot;
  ++m_listGone;
}

void Scheduler::TidyList() {
  std::vector<TaskPtr> dropped;  // released once the list is whole again: a routine's end may start others
  if (m_listGone > 0) {
    size_t kept = 0, keptSorted = 0;
    for (size_t i = 0; i < m_list.size(); ++i) {
      if (m_list[i].when == kGone) {
        dropped.push_back(std::move(m_list[i].task));
        continue;
      }
      if (kept != i) {
        m_list[kept] = std::move(m_list[i]);
        m_list[kept].task->listSlot = kept;
      }
      ++kept;
      if (i < m_listSorted) keptSorted = kept;
    }
    m_list.resize(kept);
    m_listSorted = keptSorted;
    m_listGone = 0;
  }
  if (m_listSorted < m_list.size()) {
    // Tasks that came back (from a timer, the end of the frame, a finished wait) go to their place.
    const auto bySeq = [](const Slot& a, const Slot& b) { return a.task->seq < b.task->seq; };
    const auto tail = m_list.begin() + static_cast<std::ptrdiff_t>(m_listSorted);
    std::sort(tail, m_list.end(), bySeq);
    const auto from = std::upper_bound(m_list.begin(), tail, *tail, bySeq);
    std::inplace_merge(from, tail, m_list.end(), bySeq);
    for (auto it = from; it != m_list.end(); ++it) it->task->listSlot = static_cast<size_t>(it - m_list.begin());
    m_listSorted = m_list.size();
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
  Delist(task);
  // A task stopped from inside its own step: the walk that resumed it finds this once the step is over.
  if (const auto handle = task.routine.Handle()) handle.promise().eventful = true;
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
    if (TaskPtr moved = Unblock(*w)) Enlist(std::move(moved));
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

namespace {
struct WalkCount {
  int& walks;
  explicit WalkCount(int& w) : walks(w) { ++walks; }
  ~WalkCount() { --walks; }
};
}  // namespace

void Scheduler::RunFrameTasks() {
  ++m_phaseStamp;
  if (m_list.empty() && m_timers.empty() && m_realtimers.empty()) return;
  const int64_t frame = FrameNow();
  WalkCount walking(m_walks);
  // A walk nested in a task's step leaves the list's places alone: the outer walk goes on over them, and
  // the nested one passes over every listed task in a step of its own.
  const bool nested = m_walks > 1;
  if (!nested) TidyList();
  m_outerSteps.push_back(m_stepping);
  m_stepping = nullptr;
  std::vector<TaskPtr> due;
  TakeDueTimers(m_timers, Time::ElapsedDouble(), kSecondsTolerance, frame, due);
  TakeDueTimers(m_realtimers, static_cast<double>(Time::RealtimeSinceStartup()), kRealtimeTolerance, frame, due);
  if (due.size() > 1)
    std::sort(due.begin(), due.end(), [](const TaskPtr& a, const TaskPtr& b) { return a->seq < b->seq; });

  // The list as it stood: tasks listed during the walk wait for the next frame. Due timers go in start
  // order, each between the listed tasks started before and after it.
  const size_t count = m_list.size();
  size_t from = 0;
  for (TaskPtr& timer : due) {
    const auto later = std::upper_bound(m_list.begin() + static_cast<std::ptrdiff_t>(from),
                                        m_list.begin() + static_cast<std::ptrdiff_t>(count), timer->seq,
                                        [](uint64_t seq, const Slot& slot) { return seq < slot.task->seq; });
    const size_t to = static_cast<size_t>(later - m_list.begin());
    nested ? WalkList<true>(from, to, frame) : WalkList<false>(from, to, frame);
    RunDue(std::move(timer));
    from = to;
  }
  nested ? WalkList<true>(from, count, frame) : WalkList<false>(from, count, frame);
  m_stepping = m_outerSteps.back();
  m_outerSteps.pop_back();
}

bool Scheduler::InStep(const void* coroutine) const {
  return coroutine == m_stepping || std::find(m_outerSteps.begin(), m_outerSteps.end(), coroutine) != m_outerSteps.end();
}

template <bool kNested>
void Scheduler::WalkList(size_t from, size_t to, int64_t frame) {
  for (size_t i = from; i < to; ++i) {
    Slot* slot = &m_list[i];
    if (slot->when < frame) [[likely]] {  // waits for a frame, listed before this one
      const auto handle = slot->handle;
      if (kNested && InStep(handle.address())) continue;
      if (!slot->owner->alive) [[unlikely]] {
        m_stepping = nullptr;
        EndListed(i);
        continue;
      }
      m_stepping = handle.address();
      handle.resume();
      // A yield of nullptr leaves the flag clear: the task stays where it is, untouched, for the next frame.
      if (handle.promise().eventful) [[unlikely]]
        AfterListedStep(i);
    } else if (slot->when == kPolled) {
      if (kNested && InStep(slot->handle.address())) continue;
      m_stepping = nullptr;
      if (PolledReady(i, frame)) ResumePolled(i);
    }
  }
  m_stepping = nullptr;
}

void Scheduler::RunDue(TaskPtr task) {
  if (task->done) return;
  if (task->running || task->stamp == m_phaseStamp) {
    File(std::move(task));
    return;
  }
  Step(std::move(task));
}

bool Scheduler::PolledReady(size_t index, int64_t frame) {
  using Wait = Task::Wait;
  const Slot& slot = m_list[index];
  Task& task = *slot.task;  // held by the entry while the condition runs
  bool go = false;
  switch (task.wait) {
    case Wait::Until: go = frame > task.frame && (!task.predicate || task.predicate()); break;
    case Wait::While: go = frame > task.frame && !(task.predicate && task.predicate()); break;
    case Wait::Async: go = !task.async || task.async->IsDone(); break;
    default: break;
  }
  return go && !task.done;  // a condition may stop it
}

void Scheduler::EndListed(size_t index) {
  TaskPtr task = m_list[index].task;
  MarkDone(*task);
  Delist(*task);
  Finish(task);
}

void Scheduler::ResumePolled(size_t index) {
  Slot& slot = m_list[index];
  if (!slot.owner->alive) {
    EndListed(index);
    return;
  }
  const auto handle = slot.handle;
  m_stepping = handle.address();
  handle.resume();
  AfterListedStep(index);
}

void Scheduler::AfterListedStep(size_t index) {
  m_stepping = nullptr;
  // Stopped from inside its own step (or everything was cleared meanwhile).
  if (index >= m_list.size() || m_list[index].when == kGone) return;
  TaskPtr task = m_list[index].task;
  const auto handle = m_list[index].handle;
  if (Routine::Held* held = task->routine.HeldState(); held && held->error) {
    Log::Exception(std::exchange(held->error, nullptr));
    EndListed(index);
    return;
  }
  if (handle.done()) {
    EndListed(index);
    return;
  }
  Classify(std::move(task));  // files it again, in its place when it stays listed
}

void Scheduler::RunList(TaskList& list) {
  ++m_phaseStamp;
  if (list.tasks.empty()) return;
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
  if (m_invokes.empty()) return;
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
  for (Slot& slot : m_list)
    if (slot.task) slot.task->listSlot = kNoSlot;
  m_list.clear();
  m_stepping = nullptr;
  m_outerSteps.clear();
  m_listGone = 0;
  m_listSorted = 0;
  for (auto* list : {&m_endOfFrame, &m_fixed}) list->tasks.clear();
  m_timers.clear();
  m_realtimers.clear();
  m_blocked.clear();
  m_staleTimers = 0;
  m_live = 0;
  m_invokes.clear();
  m_invokeOwners.clear();
}

}  // namespace engine
