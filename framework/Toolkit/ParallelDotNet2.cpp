/*
 * Spreads an index loop over pool work items that claim batches from one atomic counter, while a
 * Join on the caller's stack counts them out and carries a failure back.
 */
#include "framework/Toolkit/ParallelDotNet2.h"

namespace vta {

void ParallelDotNet2::Join::Fail(std::exception_ptr e) {
  std::lock_guard lock(m_mutex);
  if (!m_first) m_first = e;
  m_failed.store(true, std::memory_order_release);
}

void ParallelDotNet2::Join::ItemDone() {
  std::lock_guard lock(m_mutex);
  // Notify under the lock, so the waiter cannot return and destroy this Join before the call is
  // done.
  if (--m_remaining == 0) m_signal.notify_all();
}

void ParallelDotNet2::Join::Wait() {
  std::unique_lock lock(m_mutex);
  m_signal.wait(lock, [this] { return m_remaining == 0; });
  if (m_first) std::rethrow_exception(m_first);
}

void ParallelDotNet2::For(int inclusiveLowerBound, int exclusiveUpperBound, const std::function<void(int)>& body) {
  For(inclusiveLowerBound, exclusiveUpperBound, body, engine::ThreadPool::ProcessorCount());
}

void ParallelDotNet2::For(int inclusiveLowerBound, int exclusiveUpperBound, const std::function<void(int)>& body,
                          size_t workItems) {
  if (workItems == 0) workItems = 1;
  constexpr int64_t kBatch = 3;
  // 64-bit because claims run past the upper bound and could overflow an int.
  std::atomic<int64_t> next{inclusiveLowerBound};
  const int64_t upper = exclusiveUpperBound;
  Join join(workItems);
  for (size_t w = 0; w < workItems; ++w) {
    engine::ThreadPool::Shared().Enqueue([&] {
      try {
        while (!join.Failed()) {
          const int64_t first = next.fetch_add(kBatch);
          if (first >= upper) break;
          // For bounds 0 and 7, batches start at 0, 3 and 6; the last runs index 6 alone.
          for (int64_t i = first; i < first + kBatch && i < upper; ++i) body(static_cast<int>(i));
        }
      } catch (...) {
        join.Fail(std::current_exception());
      }
      join.ItemDone();
    });
  }
  join.Wait();
}

}  // namespace vta
