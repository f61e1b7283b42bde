// 1,000 routines resumed in one frame by the engine's scheduler, against 1,000 raw resumes of coroutines
// with the same body and the least promise that can suspend; and one frame with 1,000 routines that only
// wait, against the same frame with no routine at all.

#include <benchmark/benchmark.h>

#include <coroutine>
#include <vector>

#include "bench/support/Compare.h"
#include "engine/core/Engine.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"

namespace {

constexpr int kRoutines = 1000;

struct Host : engine::Component {};

engine::Routine Ticker(long* counter) {
  while (true) {
    ++*counter;
    co_yield nullptr;
  }
}

engine::Routine Sleeper(float seconds) {
  while (true) co_yield engine::WaitForSeconds{seconds};
}

engine::Routine Poller(const bool* flag) {
  while (true) co_yield engine::WaitUntil{[flag] { return *flag; }};
}

// The floor: a coroutine type that does nothing but suspend.
struct RawTask {
  struct promise_type {
    RawTask get_return_object() { return RawTask{std::coroutine_handle<promise_type>::from_promise(*this)}; }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    std::suspend_always yield_value(std::nullptr_t) noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() {}
  };
  std::coroutine_handle<promise_type> handle;
};

RawTask RawTicker(long* counter) {
  while (true) {
    ++*counter;
    co_yield nullptr;
  }
}

void BM_ResumeThousandRoutinesPerFrame(benchmark::State& state) {
  engine::Engine eng;
  auto* host = engine::SceneObject::Create("Host")->AddComponent<Host>();
  long counter = 0;
  for (int i = 0; i < kRoutines; ++i) host->StartCoroutine(Ticker(&counter));
  for (auto _ : state) {
    eng.Tick(1.0f / 30.0f);
  }
  benchmark::DoNotOptimize(counter);
  state.SetItemsProcessed(state.iterations() * kRoutines);
}
BENCHMARK(BM_ResumeThousandRoutinesPerFrame);

void BM_ThousandRawCoroutineResumes(benchmark::State& state) {
  long counter = 0;
  std::vector<std::coroutine_handle<RawTask::promise_type>> tasks;
  for (int i = 0; i < kRoutines; ++i) tasks.push_back(RawTicker(&counter).handle);
  for (auto _ : state) {
    for (auto h : tasks) h.resume();
    benchmark::DoNotOptimize(counter);
  }
  for (auto h : tasks) h.destroy();
  state.SetItemsProcessed(state.iterations() * kRoutines);
}
BENCHMARK(BM_ThousandRawCoroutineResumes);
BENCH_COMPARE("BM_ResumeThousandRoutinesPerFrame", "BM_ThousandRawCoroutineResumes");

void BM_EmptyFrame(benchmark::State& state) {
  engine::Engine eng;
  engine::SceneObject::Create("Host")->AddComponent<Host>();
  for (auto _ : state) eng.Tick(1.0f / 30.0f);
}
BENCHMARK(BM_EmptyFrame);

// Arg 0: waiting for seconds far ahead; 1: waiting until a flag that stays false.
void BM_FrameWithThousandWaitingTasks(benchmark::State& state) {
  engine::Engine eng;
  auto* host = engine::SceneObject::Create("Host")->AddComponent<Host>();
  bool flag = false;
  for (int i = 0; i < kRoutines; ++i)
    host->StartCoroutine(state.range(0) == 0 ? Sleeper(1e6f + static_cast<float>(i)) : Poller(&flag));
  for (auto _ : state) eng.Tick(1.0f / 30.0f);
}
BENCHMARK(BM_FrameWithThousandWaitingTasks)->Arg(0)->Arg(1);
BENCH_COMPARE("BM_FrameWithThousandWaitingTasks/0", "BM_EmptyFrame");
BENCH_COMPARE("BM_FrameWithThousandWaitingTasks/1", "BM_EmptyFrame");

}  // namespace
