#pragma once
// Frame tasks and delayed calls, resumed by the frame loop. Used through Component::StartCoroutine and
// Component::Invoke; the engine owns the one scheduler.

#include <cstdint>
#include <functional>
#include <memory>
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
  bool done = false;
  bool running = false;
};

class Scheduler {
 public:
  TaskHandle Start(Component* owner, Routine routine);
  void Stop(TaskHandle::Task* task);
  void StopAll(Component* owner);
  size_t RunningCount() const;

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
  using TaskPtr = std::shared_ptr<TaskHandle::Task>;
  void Step(const TaskPtr& task);
  void Classify(const TaskPtr& task);
  void Finish(const TaskPtr& task);
  bool Ready(const TaskPtr& task) const;
  void Compact();
  void RunWaitingOn(TaskHandle::Task::Wait wait);

  std::vector<TaskPtr> m_tasks;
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
  int m_nextInvoke = 1;
  int64_t m_phaseStamp = 0;
};

}  // namespace engine
