#pragma once
// The main thread's identity, the queue that hands work back to it, and a small thread pool with groups
// of work waited for apart.

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

// The threads the process runs now (its /proc/self/task entries), the calling one among them. With
// VTA_REPORT_EXIT_THREADS set, the process says on standard error how many are left as it ends ("threads
// at exit: 1"), after the exit work of everything made once it had started: a sanitizer's leak check runs
// then and stops every thread still there, which goes wrong when one is just ending.
size_t ProcessThreadCount();
// The threads other than the calling one, as "name (id), ..." (empty when there are none): which of them
// a leak check at exit would have to stop.
std::string OtherThreadNames();

namespace MainThread {
// Records the calling thread as the main thread (the engine does this when it is created).
void SetCurrent();
std::thread::id Id();
bool IsMainThread();
}  // namespace MainThread

// Work posted from any thread runs on the main thread at the start of the next frame, in posting order.
//
// Work belongs to the engine run (the era) in which it was started: a post made by thread-pool work that an
// earlier engine queued belongs to that engine and is dropped, so it never lands in the engine that runs
// now. An engine ends its era when it shuts down (EndEra).
class MainThreadQueue {
 public:
  static void Post(std::function<void()> fn);
  static void Drain();
  static void Clear();
  static size_t Pending();
  // Drops everything queued and starts a new era.
  static void EndEra();
  // The era of the calling thread's work: that of the pool work it runs, else the current one.
  static uint64_t WorkEra();
};

// Work on a thread of its own that is on its way, as queued pool work is: taken before the thread starts
// and dropped when its work has landed. A caller that must not run ahead of such work (a frame on the
// virtual clock whose outside world answers at once, as a road test's does) waits in WaitNone. A thread
// that waits for a live device holds it while it waits: only callers whose outside world never keeps
// anyone waiting may wait for none.
class InTransit {
 public:
  InTransit();
  ~InTransit();
  InTransit(InTransit&& other) noexcept;
  InTransit(const InTransit&) = delete;
  InTransit& operator=(const InTransit&) = delete;
  InTransit& operator=(InTransit&&) = delete;

  // Blocks until no work is in transit.
  static void WaitNone();

 private:
  bool m_held = true;
};

class ThreadPool {
 public:
  explicit ThreadPool(size_t threads = 0);  // 0: one per processor
  ~ThreadPool();
  ThreadPool(const ThreadPool&) = delete;
  ThreadPool& operator=(const ThreadPool&) = delete;

  // The work keeps the era it was queued in (MainThreadQueue): what it posts belongs to that era.
  void Enqueue(std::function<void()> work);
  size_t Size() const { return m_workers.size(); }
  // Blocks until every queued item has run.
  void WaitIdle();

  // The process-wide pool, sized to the processors.
  static ThreadPool& Shared();
  static size_t ProcessorCount();

 private:
  void WorkerLoop();

  std::vector<std::thread> m_workers;
  struct Work {
    std::function<void()> fn;
    uint64_t era = 0;
  };
  std::deque<Work> m_queue;
  std::mutex m_mutex;
  std::condition_variable m_wake;
  std::condition_variable m_idle;
  size_t m_busy = 0;
  bool m_stopping = false;
};

// Work of one owner queued on a pool, waited for apart from the pool's other work: a wait for the cache's
// writes does not wait for a camera picture being judged on the same pool.
//
//   static TaskGroup writes;
//   writes.Enqueue(ThreadPool::Shared(), [=] { Files::WriteAtomic(path, text); });
//   writes.Wait();  // this group's work has run; the pool may still be busy with other work
class TaskGroup {
 public:
  // Queues `work` on `pool` as this group's. The group may be destroyed before its work has run.
  void Enqueue(ThreadPool& pool, std::function<void()> work);
  // Blocks until every item of this group queued so far (and any queued meanwhile) has run.
  void Wait();

 private:
  struct State {
    std::mutex mutex;
    std::condition_variable done;
    size_t pending = 0;
  };
  std::shared_ptr<State> m_state = std::make_shared<State>();
};

}  // namespace engine
