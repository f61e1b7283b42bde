#pragma once
// A small parallel loop over the shared thread pool. The caller blocks until every work item has ended.
//
// For(lower, upper, body): n work items (n = processors) share one index counter; each repeatedly takes
// the next three indices (atomic add) and calls body for those below `upper`, in ascending order.
// ForEach(source, body): over the indices of an indexable sized range, else n work items share one
// iterator, taking the next element under a lock and calling body outside it.
//
// When body throws, the work items take no further work, the caller still waits for all of them to end,
// and then the first exception is rethrown on the caller.
//
// Do not call it from a pool thread: the work items would wait behind the caller.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <iterator>
#include <mutex>
#include <ranges>

#include "engine/core/Threads.h"

namespace vta {

class ParallelDotNet2 {
 public:
  static void For(int inclusiveLowerBound, int exclusiveUpperBound, const std::function<void(int)>& body);
  // The same with a given number of work items.
  static void For(int inclusiveLowerBound, int exclusiveUpperBound, const std::function<void(int)>& body,
                  size_t workItems);

  template <class Range, class Body>
  static void ForEach(Range&& source, Body&& body);

 private:
  // Completion and the first failure of a set of work items.
  class Join {
   public:
    explicit Join(size_t items) : m_remaining(items) {}
    void Fail(std::exception_ptr e);
    bool Failed() const { return m_failed.load(std::memory_order_acquire); }
    void ItemDone();
    // Waits for every item, then rethrows the first failure.
    void Wait();

   private:
    std::mutex m_mutex;
    std::condition_variable m_signal;
    size_t m_remaining;
    std::exception_ptr m_first;
    std::atomic<bool> m_failed{false};
  };
};

template <class Range, class Body>
void ParallelDotNet2::ForEach(Range&& source, Body&& body) {
  if constexpr (std::ranges::random_access_range<Range> && std::ranges::sized_range<Range>) {
    auto begin = std::ranges::begin(source);
    For(0, static_cast<int>(std::ranges::size(source)), [&](int i) { body(begin[i]); });
  } else {
    const size_t n = engine::ThreadPool::ProcessorCount();
    auto it = std::ranges::begin(source);
    auto end = std::ranges::end(source);
    std::mutex enumeratorLock;
    Join join(n);
    for (size_t w = 0; w < n; ++w) {
      engine::ThreadPool::Shared().Enqueue([&] {
        try {
          while (!join.Failed()) {
            std::unique_lock lock(enumeratorLock);
            if (it == end) break;
            auto&& element = *it;
            auto copy = element;
            ++it;
            lock.unlock();
            body(copy);
          }
        } catch (...) {
          join.Fail(std::current_exception());
        }
        join.ItemDone();
      });
    }
    join.Wait();
  }
}

}  // namespace vta
