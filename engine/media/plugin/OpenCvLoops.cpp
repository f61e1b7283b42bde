#include "engine/media/plugin/OpenCvLoops.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>

#include <opencv2/core/parallel/parallel_backend.hpp>

#include "engine/core/Threads.h"

namespace engine {
namespace {

// The index of the thread running a loop's stripes within that loop: 0 for the caller, 1.. for helpers.
thread_local int t_loopThread = 0;

class SharedPoolLoops : public cv::parallel::ParallelForAPI {
 public:
  // The caller runs stripes itself while helpers on the pool take the others, a run of stripes at a
  // time (about four runs per thread, as a loop of many small stripes costs little to share out). The
  // caller waits only for runs a helper has begun, never for a helper still queued: a loop started from
  // pool work (a card matched on a worker) ends even when every worker is busy.
  void parallel_for(int tasks, FN_parallel_for_body_cb_t body, void* data) override {
    if (tasks <= 0) return;
    const int helpers = std::min(tasks, std::max(1, m_threads)) - 1;
    if (helpers <= 0) {
      body(0, tasks, data);
      return;
    }
    auto loop = std::make_shared<Loop>();
    loop->tasks = tasks;
    loop->run = std::max(1, tasks / ((helpers + 1) * 4));
    loop->body = body;
    loop->data = data;
    ThreadPool& pool = ThreadPool::Shared();
    for (int i = 1; i <= helpers; ++i) pool.Enqueue([loop, i] { RunStripes(*loop, i); });
    RunStripes(*loop, 0);
    std::unique_lock lock(loop->mutex);
    loop->done.wait(lock, [&] { return loop->finished.load() == loop->tasks; });
    if (loop->error) std::rethrow_exception(loop->error);
  }

  int getThreadNum() const override { return t_loopThread; }
  int getNumThreads() const override { return m_threads; }
  int setNumThreads(int threads) override {
    const int before = m_threads;
    // OpenCV asks for 0 or 1 to run loops on the calling thread alone; more than the pool has gains nothing.
    m_threads = std::clamp(threads, 1, PoolSize());
    return before;
  }
  const char* getName() const override { return "engine pool"; }

 private:
  struct Loop {
    int tasks = 0;
    int run = 1;  // stripes taken at a time
    FN_parallel_for_body_cb_t body = nullptr;
    void* data = nullptr;
    std::atomic<int> next{0};
    std::atomic<int> finished{0};
    std::mutex mutex;
    std::condition_variable done;
    std::exception_ptr error;  // under mutex: the first a stripe threw
  };

  static int PoolSize() { return static_cast<int>(ThreadPool::ProcessorCount()); }

  // Takes runs of stripes until none is left. A helper that starts after the last run was taken touches
  // nothing of the caller's. A run that throws still counts as finished (the caller rethrows it once
  // every stripe has), so no thread is left waiting and none runs on past the loop.
  static void RunStripes(Loop& loop, int thread) {
    const int outer = t_loopThread;
    t_loopThread = thread;
    for (int start; (start = loop.next.fetch_add(loop.run)) < loop.tasks;) {
      const int end = std::min(loop.tasks, start + loop.run);
      try {
        loop.body(start, end, loop.data);
      } catch (...) {
        std::lock_guard lock(loop.mutex);
        if (!loop.error) loop.error = std::current_exception();
      }
      if (loop.finished.fetch_add(end - start) + (end - start) == loop.tasks) {
        std::lock_guard lock(loop.mutex);
        loop.done.notify_all();
      }
    }
    t_loopThread = outer;
  }

  int m_threads = PoolSize();
};

}  // namespace

void RunOpenCvLoopsOnSharedPool() {
  static std::once_flag once;
  // Without handing on the library's thread count: that would set up its own TBB arena (its allocator
  // loaded, its workers started) although no loop of the library's ever runs there.
  std::call_once(once, [] {
    cv::parallel::setParallelForBackend(std::make_shared<SharedPoolLoops>(), /*propagateNumThreads=*/false);
  });
}

namespace {
// As the program loads, before any OpenCV work and before any thread of ours: a program that uses OpenCV
// before it makes an engine (a test of a card matcher) never starts the library's own workers either.
[[maybe_unused]] const bool g_loopsOnSharedPool = (RunOpenCvLoopsOnSharedPool(), true);
}  // namespace

}  // namespace engine
