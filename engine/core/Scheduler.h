#pragma once
// Frame tasks and delayed calls, resumed by the frame loop. Used through Component::StartCoroutine and
// Component::Invoke; the engine owns the one scheduler.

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
  uint64_t seq = 0;                        // start order: tasks run in it within each step of the frame
  size_t blockedSlot = static_cast<size_t>(-1);  // index in the scheduler's blocked list while waiting on a task
  bool done = false;
  bool running = false;
};

// Each task is filed under what it waits for, so a frame touches only the tasks that may go on: the ones
// that wait a frame or poll a condition, the timers that fell due (two time-ordered queues, scaled and
// real time), and at the right moments the end-of-frame and fixed-step waiters. Tasks waiting on another
// task are resumed by that task's end. Within each step tasks run in the order they were started.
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

  TaskList m_next;    // waiting a frame
  TaskList m_polled;  // waiting until / while a condition, or for an asynchronous operation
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
  // The storage of the lists RunFrameTasks walked, kept for the next walk.
  std::vector<TaskPtr> m_spareNext;
  std::vector<TaskPtr> m_sparePolled;
};

}  // namespace engine
