/*
 * Lists the process's threads through /proc, hands callbacks to the main thread through a locked
 * queue, and runs work on pool threads. Pool work carries the era it was queued in; a worker puts
 * that era in a thread-local while the work runs, so posts and further pool work made from it
 * inherit it. Ending an era raises the counter, after which posts from older work are dropped.
 * Task groups and transit holders are separate counters with a condition variable, waited on until
 * they reach zero.
 */
#include "engine/core/Threads.h"

#include <dirent.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/core/Log.h"

namespace engine {
namespace {
std::thread::id g_mainThread = std::this_thread::get_id();

// Starts at 1 because 0 in the thread-local below means that no pool work is running.
std::atomic<uint64_t> g_era{1};
// The era of the pool work this thread runs (0: none).
thread_local uint64_t t_workEra = 0;

struct Queue {
  std::mutex mutex;
  std::vector<std::pair<uint64_t, std::function<void()>>> items;
  std::atomic<bool> pending{false};  // items is not empty (set and cleared under the mutex)
};
Queue& MainQueue() {
  static Queue q;
  return q;
}
}  // namespace

size_t ProcessThreadCount() {
  DIR* tasks = ::opendir("/proc/self/task");
  if (!tasks) return 0;
  size_t n = 0;
  while (const dirent* entry = ::readdir(tasks))
    if (entry->d_name[0] != '.') ++n;
  ::closedir(tasks);
  return n;
}

std::string OtherThreadNames() {
  std::string names;
  DIR* tasks = ::opendir("/proc/self/task");
  if (!tasks) return names;
  // The kernel's thread id, since that is what the directory entries are named after;
  // std::thread::id would not match them.
  const std::string self = std::to_string(::gettid());
  while (const dirent* entry = ::readdir(tasks)) {
    if (entry->d_name[0] == '.' || self == entry->d_name) continue;
    // The question mark stays when the name file cannot be opened, as happens when a thread ends
    // after it was listed.
    char name[64] = "?";
    if (std::FILE* comm = std::fopen(("/proc/self/task/" + std::string(entry->d_name) + "/comm").c_str(), "r")) {
      if (std::fgets(name, sizeof name, comm)) name[std::strcspn(name, "\n")] = '\0';
      std::fclose(comm);
    }
    names += (names.empty() ? "" : ", ") + std::string(name) + " (" + entry->d_name + ")";
  }
  ::closedir(tasks);
  return names;
}

namespace {

extern "C" void SayThreadsAtExit() {
  std::fprintf(stderr, "threads at exit: %zu\n", ProcessThreadCount());
  if (const std::string others = OtherThreadNames(); !others.empty()) std::fprintf(stderr, "threads left: %s\n", others.c_str());
}

// Registered as the program loads, before anything it makes registers exit work of its own, so that it
// runs after all of that.
[[maybe_unused]] const bool g_reportsThreadsAtExit = [] {
  const char* wanted = std::getenv("VTA_REPORT_EXIT_THREADS");
  // Unset, empty and exactly "0" leave the report off; other values register it.
  return wanted && *wanted && std::strcmp(wanted, "0") != 0 && std::atexit(SayThreadsAtExit) == 0;
}();

}  // namespace

void MainThread::SetCurrent() { g_mainThread = std::this_thread::get_id(); }
std::thread::id MainThread::Id() { return g_mainThread; }
bool MainThread::IsMainThread() { return std::this_thread::get_id() == g_mainThread; }

uint64_t MainThreadQueue::WorkEra() { return t_workEra != 0 ? t_workEra : g_era.load(); }

void MainThreadQueue::Post(std::function<void()> fn) {
  const uint64_t era = WorkEra();
  // Tested before the lock is taken, so the era may still end in between. The item is then queued
  // with its old era, and Drain drops it by comparing again.
  if (era != g_era.load()) return;  // work of an engine that has ended
  Queue& q = MainQueue();
  std::lock_guard lock(q.mutex);
  q.items.emplace_back(era, std::move(fn));
  q.pending.store(true, std::memory_order_release);
}

void MainThreadQueue::EndEra() {
  Queue& q = MainQueue();
  std::lock_guard lock(q.mutex);
  ++g_era;
  q.items.clear();
  q.pending.store(false, std::memory_order_relaxed);
}

void MainThreadQueue::Drain() {
  Queue& q = MainQueue();
  // Most frames find nothing posted.
  if (!q.pending.load(std::memory_order_acquire)) return;
  std::vector<std::pair<uint64_t, std::function<void()>>> items;
  {
    std::lock_guard lock(q.mutex);
    // The batch is taken out under the lock and run without it, so a callback may itself post;
    // what it posts waits for the next Drain.
    items.swap(q.items);
    q.pending.store(false, std::memory_order_relaxed);
  }
  const uint64_t era = g_era.load();
  for (auto& [postedIn, fn] : items) {
    if (postedIn != era) continue;
    try {
      fn();
    } catch (...) {
      Log::Exception(std::current_exception());
    }
  }
}

void MainThreadQueue::Clear() {
  Queue& q = MainQueue();
  std::lock_guard lock(q.mutex);
  q.items.clear();
  q.pending.store(false, std::memory_order_relaxed);
}

size_t MainThreadQueue::Pending() {
  Queue& q = MainQueue();
  std::lock_guard lock(q.mutex);
  return q.items.size();
}

size_t ThreadPool::ProcessorCount() {
  unsigned n = std::thread::hardware_concurrency();
  // The standard library returns 0 when it cannot tell the number, and a pool without workers
  // would never run anything.
  return n == 0 ? 1 : n;
}

ThreadPool::ThreadPool(size_t threads) {
  if (threads == 0) threads = ProcessorCount();
  m_workers.reserve(threads);
  for (size_t i = 0; i < threads; ++i) m_workers.emplace_back([this] { WorkerLoop(); });
}

ThreadPool::~ThreadPool() {
  {
    std::lock_guard lock(m_mutex);
    // Set under the mutex so that a worker which has just tested its wait condition, but is not
    // yet asleep, cannot miss the notification.
    m_stopping = true;
  }
  m_wake.notify_all();
  // Workers leave only once the queue is empty, so destruction first runs everything still queued.
  for (auto& t : m_workers) t.join();
}

void ThreadPool::Enqueue(std::function<void()> work) {
  {
    std::lock_guard lock(m_mutex);
    // The era is read on the queuing thread. For work queued by other pool work it is the era of
    // that work, even if a newer one has begun.
    m_queue.push_back(Work{std::move(work), MainThreadQueue::WorkEra()});
  }
  m_wake.notify_one();
}

namespace {

struct Transit {
  std::mutex mutex;
  std::condition_variable none;
  size_t count = 0;
};

Transit& Transits() {
  static Transit transit;
  return transit;
}

}  // namespace

InTransit::InTransit() {
  std::lock_guard lock(Transits().mutex);
  ++Transits().count;
}

// The count stays as it is: the hold passes to the new object, and the source's destructor no
// longer counts down.
InTransit::InTransit(InTransit&& other) noexcept : m_held(other.m_held) { other.m_held = false; }

InTransit::~InTransit() {
  if (!m_held) return;
  Transit& t = Transits();
  {
    std::lock_guard lock(t.mutex);
    --t.count;
  }
  t.none.notify_all();
}

void InTransit::WaitNone() {
  Transit& t = Transits();
  std::unique_lock lock(t.mutex);
  t.none.wait(lock, [&t] { return t.count == 0; });
}

// Must not be called from work on this same pool: the caller counts as busy itself, so the wait
// would never end.
void ThreadPool::WaitIdle() {
  std::unique_lock lock(m_mutex);
  m_idle.wait(lock, [this] { return m_queue.empty() && m_busy == 0; });
}

void ThreadPool::WorkerLoop() {
  for (;;) {
    Work work;
    {
      std::unique_lock lock(m_mutex);
      m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
      // Reached with an empty queue only when stopping; while items remain, a stopping worker goes
      // on taking them.
      if (m_queue.empty()) return;  // stopping
      work = std::move(m_queue.front());
      m_queue.pop_front();
      // Raised under the same lock as the removal, so WaitIdle cannot see an empty queue and no
      // busy worker while an item is about to run.
      ++m_busy;
    }
    t_workEra = work.era;
    try {
      work.fn();
    } catch (...) {
      Log::Exception(std::current_exception());
    }
    t_workEra = 0;
    {
      std::lock_guard lock(m_mutex);
      --m_busy;
      if (m_queue.empty() && m_busy == 0) m_idle.notify_all();
    }
  }
}

void TaskGroup::Enqueue(ThreadPool& pool, std::function<void()> work) {
  {
    std::lock_guard lock(m_state->mutex);
    // Counted before the pool gets the item; otherwise a quick worker could count down first, or a
    // Wait could miss the item.
    ++m_state->pending;
  }
  pool.Enqueue([state = m_state, work = std::move(work)] {
    // Counted off however the work ends (the pool logs what it throws).
    struct Done {
      State& state;
      ~Done() {
        {
          std::lock_guard lock(state.mutex);
          --state.pending;
        }
        state.done.notify_all();
      }
    } done{*state};
    // An exception passes through here to the worker's handler, and unwinding destroys the guard,
    // so the group's count still drops.
    work();
  });
}

void TaskGroup::Wait() {
  std::unique_lock lock(m_state->mutex);
  m_state->done.wait(lock, [this] { return m_state->pending == 0; });
}

ThreadPool& ThreadPool::Shared() {
  static ThreadPool pool;
  return pool;
}

}  // namespace engine
