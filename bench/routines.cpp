// 1,000 routines resumed in one frame by the engine's scheduler, against a loop of 1,000 std::function
// calls doing the same work.

#include <benchmark/benchmark.h>

#include <functional>
#include <vector>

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

void BM_ThousandFunctionCalls(benchmark::State& state) {
  long counter = 0;
  std::vector<std::function<void()>> calls;
  calls.reserve(kRoutines);
  for (int i = 0; i < kRoutines; ++i) calls.emplace_back([&counter] { ++counter; });
  for (auto _ : state) {
    for (auto& f : calls) f();
    benchmark::DoNotOptimize(counter);
  }
  state.SetItemsProcessed(state.iterations() * kRoutines);
}
BENCHMARK(BM_ThousandFunctionCalls);

}  // namespace
