#pragma once
// Frame tasks and delayed calls, resumed by the frame loop. Used through Component::StartCoroutine and
// Component::Invoke; the engine owns the one scheduler.

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {

class Component;

struct TaskHandle::Task {
  enum class Wait { NextFrame, Seconds, Realtime, EndOfFrame, FixedUpdate, Until, While, Task, Async };
  Routine routine;
  Component* owner = nullptr;
  std::shared_ptr<LifeToken> ownerToken;
  Wait wait = Wait::NextFrame;
  double until = 0;
  int64_t frame = 0;
  std::function<bool()> predicate;
  std::shared_ptr<Task> waitingOn;
  std::shared_ptr<AsyncOperation> async;
  std::vector<std::weak_ptr<Task>> waiters;
  int64_t stamp = -1;
  uint64_t seq = 0;                              // start order: tasks run in it within each step of the frame
  size_t listSlot = static_cast<size_t>(-1);     // index in the scheduler's frame list while in it
  size_t blockedSlot = static_cast<size_t>(-1);  // index in the scheduler's blocked list while waiting on a task
  bool done = false;
  bool running = false;
};

// Each task is filed under what it waits for, so a frame touches only the tasks that may go on. The tasks
// that wait a frame or poll a condition live in one flat list in start order, each entry carrying what the
// frame's walk needs (the coroutine, the owner's life, the frame it was listed in), so a task that yields
// a frame again stays where it is, untouched. Timers that fell due (two time-ordered queues, scaled and real time)
// join the walk in start order; the end-of-frame and fixed-step waiters run at their moments. Tasks
// waiting on another task are resumed by that task's end. Within each step tasks run in the order they
// were started.
class Scheduler {
 public:
  // `frameCount`: the owning engine's frame counter, read directly (as Time::FrameCount gives it).
  explicit Scheduler(const int64_t* frameCount = nullptr) : m_frameCount(frameCount) {}

  TaskHandle Start(Component* owner, Routine routine);
  void Stop(TaskHandle::Task* task);
  void StopAll(Component* owner);
  size_t RunningCount() const { return m_live; }

  int Invoke(Component* owner, std::function<void()> fn, float delay, float rate);
  void CancelInvoke(Component* owner, int id);
  void CancelInvokes(Component* owner);
  bool IsInvoking(const Component* owner, int id) const;

  // Frame-loop steps.
  void RunFrameTasks();
  void RunFixedUpdateWaits();
  void RunEndOfFrameWaits();
  void RunInvokes();
  void Clear();

 private:
  using Task = TaskHandle::Task;
  using TaskPtr = std::shared_ptr<Task>;
  // Tasks in start order; one pushed out of order marks the list for sorting before its next walk.
  struct TaskList {
    std::vector<TaskPtr> tasks;
    bool sorted = true;
    void Push(TaskPtr task);
    // The tasks, sorted; the list goes on empty in `spare`'s storage.
    std::vector<TaskPtr> Take(std::vector<TaskPtr> spare);
  };
  struct Timer {
    double until;
    uint64_t seq;
    TaskPtr task;
  };
  // An entry of the frame list: what the frame's walk needs, so that a task that waits a frame again is
  // resumed and kept without a look at the task itself. `when` is the frame the task was listed in while it
  // waits for a later one, or a mark above every frame (polled, running, gone), so the walk's common case
  // is one comparison.
  struct Slot {
    TaskPtr task;
    std::coroutine_handle<Routine::promise_type> handle;
    const LifeToken* owner = nullptr;  // the owner's life, or one that never ends for a task without owner
    int64_t when = 0;
  };

  void Step(TaskPtr task);
  void Classify(TaskPtr task);
  void File(TaskPtr task);
  void Finish(const TaskPtr& task);
  void MarkDone(Task& task);
  void AfterStop(Task& task);
  void Block(TaskPtr task);
  TaskPtr Unblock(Task& task);
  void PushTimer(std::vector<Timer>& heap, TaskPtr task);
  void TakeDueTimers(std::vector<Timer>& heap, double now, double tolerance, int64_t frame, std::vector<TaskPtr>& due);
  void DropStaleTimers();
  void RunList(TaskList& list);
  void RunDue(TaskPtr task);

  // The frame list.
  void Enlist(TaskPtr task);
  void Delist(Task& task);
  void TidyList();
  template <bool kNested>
  void WalkList(size_t from, size_t to, int64_t frame);
  bool InStep(const void* coroutine) const;
  bool PolledReady(size_t index, int64_t frame);
  void ResumePolled(size_t index);
  void AfterListedStep(size_t index);
  void EndListed(size_t index);

  std::vector<Slot> m_list;  // waiting a frame, polling a condition or an asynchronous operation
  size_t m_listGone = 0;     // entries marked gone
  size_t m_listSorted = 0;   // the list is in start order up to here; later entries came back out of order
  // The listed task in its step (its coroutine), and those of the walks a nested walk runs within: a nested
  // walk passes over them.
  const void* m_stepping = nullptr;
  std::vector<const void*> m_outerSteps;
  int m_walks = 0;           // frame walks under way (one nests in a step that runs a frame)
  TaskList m_endOfFrame;
  TaskList m_fixed;
  std::vector<Timer> m_timers;      // scaled time, soonest first (a heap)
  std::vector<Timer> m_realtimers;  // real time
  size_t m_staleTimers = 0;         // stopped tasks still in a timer queue
  std::vector<TaskPtr> m_blocked;   // waiting on another task
  std::unordered_map<const Component*, std::vector<std::weak_ptr<Task>>> m_byOwner;
  size_t m_live = 0;
  uint64_t m_nextSeq = 0;

  struct Invocation {
    int id;
    Component* owner;
    std::shared_ptr<LifeToken> ownerToken;
    std::function<void()> fn;
    double due;
    float rate;  // < 0: once
    bool cancelled = false;
  };
  std::vector<std::shared_ptr<Invocation>> m_invokes;
  std::unordered_map<const Component*, int> m_invokeOwners;  // invocations held per owner
  int m_nextInvoke = 1;
  int64_t m_phaseStamp = 0;
  int64_t FrameNow() const;

  const int64_t* m_frameCount = nullptr;
};

}  // namespace engine
