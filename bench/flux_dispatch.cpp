// One action dispatched through 9 stores, against the same stores reached directly: the same OnDispatch
// calls (action handed by shared pointer, type test in each store) over a fixed array in id order.

#include <benchmark/benchmark.h>

#include <array>
#include <memory>

#include "engine/core/Engine.h"
#include "framework/Flux/FluxDispatcher.h"
#include "framework/Flux/FluxInterfaces.h"
#include "bench/support/Compare.h"

namespace {

// Measures what the dispatcher adds to a plain loop of virtual calls. Both benchmarks build nine
// counting stores with the same ids and send them one action made before timing starts, so its
// allocation is not measured. One run registers the stores with the dispatcher singleton and the
// other walks the array itself.
class BenchDispatcher : public Flux::FluxDispatcher<BenchDispatcher> {};

struct CountAction : Flux::IFluxAction {
  int amount = 1;
};
struct OtherAction : Flux::IFluxAction {};

class CountingStore : public Flux::IFluxStore {
 public:
  explicit CountingStore(int id) : m_id(id) {}
  int FluxStoreID() const override { return m_id; }
  // The pointer is taken by value, so each call from the direct loop copies the shared pointer and
  // pays for its reference count as well as the cast.
  void OnDispatch(Flux::ActionPtr action) override {
    // The type test a real store makes before it reacts.
    if (auto* a = dynamic_cast<CountAction*>(action.get())) total += a->amount;
  }
  void RegisterObserver(Flux::IFluxStoreObserver*) override {}
  void UnregisterObserver(Flux::IFluxStoreObserver*) override {}
  long total = 0;

 private:
  int m_id;
};

constexpr int kStores = 9;

void BM_FluxDispatchNineStores(benchmark::State& state) {
  engine::Engine eng;
  std::array<std::unique_ptr<CountingStore>, kStores> stores;
  // Ids ascend, so array order is also id order, the order in which the direct loop calls the
  // stores.
  const int ids[kStores] = {0, 2, 3, 4, 5, 6, 7, 8, 1000};
  for (int i = 0; i < kStores; ++i) {
    stores[static_cast<size_t>(i)] = std::make_unique<CountingStore>(ids[i]);
    // The dispatcher gets a raw pointer; the array keeps ownership.
    BenchDispatcher::Instance().RegisterStore(stores[static_cast<size_t>(i)].get());
  }
  const Flux::ActionPtr action = std::make_shared<CountAction>();
  for (auto _ : state) {
    BenchDispatcher::Instance().Dispatch(action);
  }
  benchmark::DoNotOptimize(stores[0]->total);
  // An item is one action, not one store call: 1,000 iterations report 1,000 items though nine
  // stores are meant to see each.
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FluxDispatchNineStores);

void BM_SameStoresCalledDirectly(benchmark::State& state) {
  std::array<std::unique_ptr<CountingStore>, kStores> stores;
  const int ids[kStores] = {0, 2, 3, 4, 5, 6, 7, 8, 1000};
  for (int i = 0; i < kStores; ++i) stores[static_cast<size_t>(i)] = std::make_unique<CountingStore>(ids[i]);
  const Flux::ActionPtr action = std::make_shared<CountAction>();
  for (auto _ : state) {
    for (auto& s : stores) s->OnDispatch(action);
    // Makes the compiler treat the totals as observed after each pass, so additions cannot be
    // merged across iterations.
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(stores[0]->total);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SameStoresCalledDirectly);
BENCH_COMPARE("BM_FluxDispatchNineStores", "BM_SameStoresCalledDirectly");

}  // namespace
