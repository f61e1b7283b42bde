// OpenCV's parallel loops on the engine's shared pool: every stripe runs once, on the pool's threads and
// the caller's; a loop started from pool work ends while every other worker is busy; a stripe that throws
// reaches the caller once the others are done; and the library starts no threads of its own.

#include <gtest/gtest.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/core/Threads.h"
#include "engine/media/plugin/OpenCvLoops.h"

namespace {

class Stripes : public cv::ParallelLoopBody {
 public:
  explicit Stripes(std::vector<std::atomic<int>>& runs, int throwAt = -1) : m_runs(runs), m_throwAt(throwAt) {}
  void operator()(const cv::Range& range) const override {
    for (int i = range.start; i < range.end; ++i) {
      ++m_runs[static_cast<size_t>(i)];
      if (i == m_throwAt) throw std::runtime_error("a stripe failed");
    }
  }

 private:
  std::vector<std::atomic<int>>& m_runs;
  int m_throwAt;
};

bool EachRanOnce(const std::vector<std::atomic<int>>& runs) {
  for (const auto& n : runs)
    if (n.load() != 1) return false;
  return true;
}

TEST(OpenCvLoopsTest, LoopsRunOnTheSharedPoolEvenFromItsOwnBusyWorkers) {
  engine::RunOpenCvLoopsOnSharedPool();
  engine::ThreadPool& pool = engine::ThreadPool::Shared();
  const size_t threadsBefore = engine::ProcessThreadCount();
  {
    std::vector<std::atomic<int>> runs(10000);
    cv::parallel_for_(cv::Range(0, 10000), Stripes(runs));
    EXPECT_TRUE(EachRanOnce(runs));
  }
  // A real loop of the library's: a resize.
  const cv::Mat source(480, 640, CV_8UC4, cv::Scalar(10, 20, 30, 255));
  cv::Mat scaled;
  cv::resize(source, scaled, cv::Size(320, 240), 0, 0, cv::INTER_LINEAR);
  EXPECT_EQ(scaled.at<cv::Vec4b>(100, 100), cv::Vec4b(10, 20, 30, 255));

  // Every worker but one held; the last one runs a loop, whose helpers never get a worker.
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  for (size_t i = 1; i < pool.Size(); ++i) pool.Enqueue([released] { released.wait(); });
  std::vector<std::atomic<int>> runs(4000);
  std::promise<void> looped;
  pool.Enqueue([&] {
    cv::parallel_for_(cv::Range(0, 4000), Stripes(runs));
    looped.set_value();
  });
  const bool ended = looped.get_future().wait_for(std::chrono::seconds(60)) == std::future_status::ready;
  release.set_value();
  pool.WaitIdle();
  EXPECT_TRUE(ended) << "a loop from pool work waited for helpers that could not start";
  EXPECT_TRUE(EachRanOnce(runs));
  EXPECT_EQ(engine::ProcessThreadCount(), threadsBefore) << engine::OtherThreadNames();
}

TEST(OpenCvLoopsTest, AStripeThatThrowsReachesTheCallerAndNothingRunsOnAfterIt) {
  engine::RunOpenCvLoopsOnSharedPool();
  std::vector<std::atomic<int>> runs(5000);
  EXPECT_ANY_THROW(cv::parallel_for_(cv::Range(0, 5000), Stripes(runs, 1234)));
  auto ran = [&runs] {
    int n = 0;
    for (const auto& r : runs) n += r.load();
    return n;
  };
  const int ranByTheEnd = ran();
  engine::ThreadPool::Shared().WaitIdle();
  EXPECT_EQ(ran(), ranByTheEnd) << "stripes ran after the loop had returned";
  EXPECT_EQ(runs[1234].load(), 1);
  for (const auto& r : runs) ASSERT_LE(r.load(), 1);
}

}  // namespace
