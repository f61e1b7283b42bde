// What a frame costs as scenes grow: 1,000 idle buttons on a canvas (free-standing, or placed by a grid
// layout), the same objects with components that do nothing, and the grid with its layout rebuilt in full
// every frame; destroying N objects in one frame, free-standing or children of one parent (growth should be
// linear: see the complexity lines), and freeing as many plain heap trees. No library does this work, so
// nothing here is a reference: the times stand alone (none is printed as a ratio of another).

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/controls/DefaultControls.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/events/PointerInputModule.h"
#include "engine/ui/RectTransform.h"

namespace {

namespace dc = engine::DefaultControls;
constexpr int kButtons = 1000;
constexpr float kDt = 1.0f / 30.0f;

struct Idle : engine::Component {};

// Arg 0: buttons placed by hand; 1: placed by a grid layout group (laid out again only after a change);
// 2: the grid laid out again in full every frame, as before layouts knew when they had changed.
void BM_FrameWithThousandIdleButtons(benchmark::State& state) {
  engine::Engine eng;
  auto* es = engine::SceneObject::Create("EventSystem");
  es->AddComponent<engine::EventSystem>();
  es->AddComponent<engine::StandaloneInputModule>();
  engine::Canvas* canvas = dc::CreateCanvas();
  engine::Transform* parent = &canvas->GetTransform();
  if (state.range(0) >= 1) {
    engine::RectTransform* grid = dc::CreateRect("Grid", parent, {1000, 1000});
    grid->Object().AddComponent<engine::GridLayoutGroup>()->cellSize = {30, 30};
    parent = grid;
  }
  for (int i = 0; i < kButtons; ++i)
    dc::CreateButton("Button", parent, {30, 30}, {static_cast<float>(i % 40) * 32, static_cast<float>(i / 40) * 32}, "Go");
  eng.Tick(kDt);
  auto& root = *canvas->GetRectTransform();
  const bool forced = state.range(0) == 2;
  for (auto _ : state) {
    eng.Tick(kDt);
    if (forced) engine::LayoutRebuilder::ForceRebuildLayoutImmediate(root);
  }
}
BENCHMARK(BM_FrameWithThousandIdleButtons)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// The same tree (a rectangle with two components and a child with one per button) of do-nothing parts.
void BM_FrameWithThousandIdleObjects(benchmark::State& state) {
  engine::Engine eng;
  engine::Canvas* canvas = dc::CreateCanvas();
  for (int i = 0; i < kButtons; ++i) {
    engine::SceneObject* o = dc::CreateUIObject("Object", &canvas->GetTransform());
    o->AddComponent<Idle>();
    o->AddComponent<Idle>();
    dc::CreateUIObject("Label", &o->GetTransform())->AddComponent<Idle>();
  }
  eng.Tick(kDt);
  for (auto _ : state) eng.Tick(kDt);
}
BENCHMARK(BM_FrameWithThousandIdleObjects)->Unit(benchmark::kMicrosecond);

// N objects (each with a child and a component) destroyed in one frame: free-standing, or children of one
// parent destroyed first to last (each leaves the parent's list of children, which must not cost the
// length of that list).
void DestroyInOneFrame(benchmark::State& state, bool underOneParent) {
  engine::Engine eng;
  const auto n = static_cast<int>(state.range(0));
  engine::Transform* parent = underOneParent ? &engine::SceneObject::Create("Parent")->GetTransform() : nullptr;
  std::vector<engine::SceneObject*> objects;
  for (auto _ : state) {
    state.PauseTiming();
    objects.clear();
    for (int i = 0; i < n; ++i) {
      engine::SceneObject* o = engine::SceneObject::Create("Object", parent);
      o->AddComponent<Idle>();
      engine::SceneObject::Create("Child", &o->GetTransform());
      objects.push_back(o);
    }
    eng.Tick(kDt);
    state.ResumeTiming();
    for (engine::SceneObject* o : objects) engine::Destroy(o);
    eng.Tick(kDt);
  }
  state.SetComplexityN(n);
}
void BM_DestroyObjectsInOneFrame(benchmark::State& state) { DestroyInOneFrame(state, false); }
void BM_DestroyChildrenInOneFrame(benchmark::State& state) { DestroyInOneFrame(state, true); }
BENCHMARK(BM_DestroyObjectsInOneFrame)->Arg(1000)->Arg(2000)->Arg(4000)->Complexity()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DestroyChildrenInOneFrame)->Arg(1000)->Arg(2000)->Arg(4000)->Complexity()->Unit(benchmark::kMicrosecond);

// Freeing the same number of plain trees: a node owning its parts and a child.
struct PlainPart {
  virtual ~PlainPart() = default;
};
struct PlainNode {
  std::vector<std::unique_ptr<PlainPart>> parts;
  std::vector<std::unique_ptr<PlainNode>> children;
};

void BM_FreePlainTrees(benchmark::State& state) {
  const auto n = static_cast<size_t>(state.range(0));
  std::vector<std::unique_ptr<PlainNode>> nodes;
  for (auto _ : state) {
    state.PauseTiming();
    nodes.clear();
    for (size_t i = 0; i < n; ++i) {
      auto node = std::make_unique<PlainNode>();
      node->parts.push_back(std::make_unique<PlainPart>());
      node->parts.push_back(std::make_unique<PlainPart>());
      node->children.push_back(std::make_unique<PlainNode>());
      node->children.back()->parts.push_back(std::make_unique<PlainPart>());
      nodes.push_back(std::move(node));
    }
    state.ResumeTiming();
    nodes.clear();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FreePlainTrees)->Arg(4000)->Unit(benchmark::kMicrosecond);

// A scene of N objects unloaded.
void BM_UnloadSceneOfObjects(benchmark::State& state) {
  engine::Engine eng;
  const auto n = static_cast<int>(state.range(0));
  eng.Scenes().Register("Big", [n](engine::Scene& scene) {
    for (int i = 0; i < n; ++i) {
      engine::SceneObject* o = scene.CreateObject("Object");
      o->AddComponent<Idle>();
      scene.CreateObject("Child", &o->GetTransform());
    }
  });
  eng.Scenes().Register("Empty", [](engine::Scene&) {});
  for (auto _ : state) {
    state.PauseTiming();
    eng.SceneLoader().LoadScene("Big");
    state.ResumeTiming();
    eng.SceneLoader().LoadScene("Empty");
    eng.Tick(kDt);
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_UnloadSceneOfObjects)->Arg(1000)->Arg(4000)->Complexity()->Unit(benchmark::kMicrosecond);

}  // namespace
