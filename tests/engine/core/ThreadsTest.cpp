// Work handed between threads: what thread-pool work of an engine that has ended posts never reaches the
// engine that runs after it (tests run several engines in one process).

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/Threads.h"

namespace {

TEST(ThreadsTest, PoolWorkOfAnEndedEngineDoesNotPostIntoTheNextOne) {
  std::atomic<bool> release{false};
  std::atomic<int> oldPosts{0}, newPosts{0};
  auto first = std::make_unique<engine::Engine>();
  engine::ThreadPool::Shared().Enqueue([&] {
    while (!release.load()) std::this_thread::yield();
    engine::MainThreadQueue::Post([&] { ++oldPosts; });
    // Work it queues in turn belongs to the same ended engine.
    engine::ThreadPool::Shared().Enqueue([&] { engine::MainThreadQueue::Post([&] { ++oldPosts; }); });
  });
  first.reset();

  auto second = std::make_unique<engine::Engine>();
  release = true;
  engine::ThreadPool::Shared().WaitIdle();
  engine::ThreadPool::Shared().Enqueue([&] { engine::MainThreadQueue::Post([&] { ++newPosts; }); });
  engine::ThreadPool::Shared().WaitIdle();
  engine::MainThreadQueue::Drain();
  EXPECT_EQ(oldPosts.load(), 0);
  EXPECT_EQ(newPosts.load(), 1);
  EXPECT_EQ(engine::MainThreadQueue::Pending(), 0u);
}

// A thread's work in transit holds WaitNone back until it has landed, however late the thread runs; a
// token moved into the thread is counted once.
TEST(ThreadsTest, WaitNoneWaitsForWorkInTransitOnItsOwnThread) {
  std::atomic<bool> go{false};
  std::atomic<int> landed{0};
  std::thread worker([&go, &landed](engine::InTransit) {
    while (!go) std::this_thread::yield();
    landed = 1;
  }, engine::InTransit{});
  go = true;
  engine::InTransit::WaitNone();
  EXPECT_EQ(landed.load(), 1);
  worker.join();
  engine::InTransit::WaitNone();  // nothing left in transit: returns at once
}

}  // namespace
