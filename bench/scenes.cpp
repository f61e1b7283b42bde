// Every shipped scene's drawn frame on this machine's renderer (headless EGL, Mesa's software rasteriser
// here): each scene is opened alone as `vta --scene NAME` opens it (the app's registration, shipped data,
// a fresh data folder, the virtual clock), left to settle for three seconds of frames, and then each timed
// iteration is one frame of the app followed by the frame drawn to the screen and finished. The time is
// the wall time of the frame (the rasteriser draws on threads of its own); `median_ms` is the median frame.
// A frame whose draws are the ones the screen's picture was made of keeps that picture, so a still scene
// costs little: `redrawn_ms` is the median of frames drawn in full (the kept picture dropped first), what
// a frame costs while something moves. `budget` is 1 when both are under 16.7 ms (60 frames a second).
// `cpu_ms` is the median processor time of a timed frame over all the process's threads, `redrawn_cpu_ms`
// of a frame drawn in full: the work, which a busy machine inflates less than the wall time (the
// rasteriser's threads then wait a turn). `allocs` is the median count of allocations (operator new) of a
// timed frame, the app's frame and its drawing, and `draw_allocs` of its drawing alone: a frame like the
// one before keeps its meshes, arrays and queue, and allocates (almost) nothing.
//
// `BM_SceneDrawnFrame/StoryFromTheShelf` opens the story as a child does: from the main menu to the play
// room, the arrow keys to the story shelf and a tap on it, then the next-page button until a page with a
// game shows (the story's scene alone shows an empty page).
//
// `BM_SceneDrawnFrame/FreePaintStroke` is free paint while a finger paints: the pencil tapped once the bar
// shows, the finger down on the sheet, then moved on along a circle before every frame, so each frame's
// canvas has a new piece of the stroke (what a painting frame costs).
//
//   build/default/bench/bench_scenes --benchmark_filter=Safari

#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "app/AppRegistration.h"
#include "app/AppRunner.h"
#include "devtools/qa/ScreenCheck.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/device/input/Input.h"
#include "engine/device/screen/Screen.h"
#include "engine/device/system/Application.h"
#include "engine/media/drawing/Camera.h"
#include "engine/media/drawing/Mesh.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderPipeline.h"
#include "engine/ui/events/EventSystem.h"
#include "services/userstore/UserPersistentData.h"
#include "storyplayer/elements/StoryElementRenderer.h"
#include "storyplayer/navigation/StoryNavigationStore.h"
#include "storyplayer/pages/StoryPageRenderer.h"

// Every allocation of the program is counted (the frames' allocations are what a counter reports).
namespace {
std::atomic<unsigned long> g_allocations{0};
void* Allocate(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* AllocateAligned(std::size_t size, std::align_val_t align) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  const auto a = static_cast<std::size_t>(align);
  if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
  throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size ? size : 1);
}
void* operator new(std::size_t size, std::align_val_t align) { return AllocateAligned(size, align); }
void* operator new[](std::size_t size, std::align_val_t align) { return AllocateAligned(size, align); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace {

constexpr double kBudgetMs = 1000.0 / 60.0;
constexpr int kSettleFrames = 90;
constexpr int kTimedFrames = 30;
constexpr int kRedrawnFrames = 15;

double ProcessSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double Median(std::vector<double> values) {
  std::nth_element(values.begin(), values.begin() + static_cast<long>(values.size() / 2), values.end());
  return values[values.size() / 2];
}

// How a benchmark reaches what it times once the app has started: nothing, or why it could not.
using Reach = std::function<std::optional<std::string>(vta::AppSession&)>;
// What the child does before each frame that is timed (none: nothing).
using Act = std::function<void()>;

// Frames until `done` (at most `seconds` of them at 30 a second); false when it never came.
bool Until(vta::AppSession& app, const std::function<bool()>& done, float seconds = 20) {
  for (int i = 0; i < static_cast<int>(seconds * 30); ++i) {
    if (done()) return true;
    app.Frame();
  }
  return done();
}

void TapAt(vta::AppSession& app, engine::Vector2 point) {
  engine::EventSystem::EnsureCurrent();
  engine::Input::BeginTouch(0, point);
  app.Frame();
  engine::Input::EndTouch(0);
  app.Frame();
}

// A tap on a UI object once a tap there reaches it.
std::optional<std::string> Tap(vta::AppSession& app, const std::string& path) {
  std::optional<engine::Vector2> at;
  const bool reached = Until(app, [&] {
    engine::SceneObject* object = engine::Find(path);
    at = object ? vta::qa::TapPoint(*object) : std::nullopt;
    const engine::SceneObject* hit = at ? vta::qa::WhatATapReaches(*at) : nullptr;
    return hit && (hit == object || hit->GetTransform().IsChildOf(&object->GetTransform()));
  });
  if (!reached) return "no tap reaches " + path;
  TapAt(app, *at);
  return std::nullopt;
}

// Where the main camera shows the middle of a room object's mesh.
std::optional<engine::Vector3> RoomObjectOnScreen(const std::string& path) {
  engine::SceneObject* object = engine::Find(path);
  auto* box = object ? object->GetComponent<engine::MeshRenderer>() : nullptr;
  engine::Camera* camera = engine::Camera::Main();
  if (!box || !camera) return std::nullopt;
  return camera->WorldToScreenPoint(box->GetBounds().center);
}

// From the main menu to the story shelf of the play room and a game page of the story, by input alone.
std::optional<std::string> StoryFromTheShelf(vta::AppSession& app) {
  if (auto why = Tap(app, "Templates/VTMainMenu/Canvas/PlayRoomButton")) return why;
  if (!Until(app, [&app] {
        const engine::Scene* scene = app.Eng().SceneLoader().GetActiveScene();
        return scene && scene->Name() == "PlayRoomScene";
      }))
    return "the play room did not open";
  for (int i = 0; i < 30; ++i) app.Frame();
  const std::string shelf = "BrandedContent1";
  const float middle = static_cast<float>(engine::Screen::Width()) / 2;
  auto inFront = [&] {
    const auto p = RoomObjectOnScreen(shelf);
    return p && p->z > 0 && std::fabs(p->x - middle) < 40;
  };
  for (int turn = 0; turn < 12 && !inFront(); ++turn) {
    engine::Input::PressKey(engine::KeyCode::LeftArrow);
    app.Frame();
    engine::Input::ReleaseKey(engine::KeyCode::LeftArrow);
    for (int i = 0; i < 90; ++i) app.Frame();  // the camera glides to the next station
  }
  const auto at = RoomObjectOnScreen(shelf);
  if (!inFront() || !at) return "the arrow keys never brought the story shelf into view";
  TapAt(app, {at->x, at->y});
  auto navigation = [] { return vta::StoryNavigationStore::InstanceExists() ? vta::StoryNavigationStore::Instance() : nullptr; };
  auto pageShown = [&] {
    const vta::StoryNavigationStore* store = navigation();
    const vta::StoryPageRenderer* page = vta::StoryPageRenderer::CurrentPageRenderer();
    return store && store->CurrentState == vta::StoryNavigationStore::State::Page && page && page->Page &&
           page->Page->Index == store->CurrentPageIndex &&
           !engine::Find("StoryPlayerScene/NonCustomizableStoryRoot/StoryOverlayCanvas/Loading/LoadingContainer");
  };
  if (!Until(app, pageShown, 40)) return "the story's first page did not show";
  for (int turn = 0; turn < 40; ++turn) {
    const vta::StoryPageRenderer* page = vta::StoryPageRenderer::CurrentPageRenderer();
    if (page->Page->IsGame()) return std::nullopt;
    const int index = page->Page->Index;
    const vta::StoryElementRenderer* next = nullptr;
    for (const vta::StoryElementRenderer* button : page->NavigationRenderers())
      if (button->Element.OnTapAction.Type == vta::StoryActionType::GoToNextPage) next = button;
    if (!next) return "a page without a next button before any game";
    if (auto why = Tap(app, next->GetTransform().Path())) return why;
    if (!Until(app, [&] { return pageShown() && vta::StoryPageRenderer::CurrentPageRenderer()->Page->Index != index; }, 40))
      return "the next page did not show";
  }
  return "no page with a game";
}

// Free paint, the pencil in hand and the finger down on the sheet; `StrokeOn` moves it on.
std::optional<std::string> FreePaintFingerDown(vta::AppSession& app) {
  const bool bar = Until(app, [] {
    const engine::SceneObject* group = engine::Find("FreePaintCanvas/MiddleGroup");
    return group && group->ActiveInHierarchy();
  });
  if (!bar) return "the free paint bar never showed";
  if (auto why = Tap(app, "FreePaintCanvas/MiddleGroup/PencilButton")) return why;
  for (int i = 0; i < 15; ++i) app.Frame();
  engine::EventSystem::EnsureCurrent();
  engine::Input::BeginTouch(0, {960 + 250, 500});
  app.Frame();
  return std::nullopt;
}

void StrokeOn() {
  static float turn = 0;
  turn += 0.15f;
  engine::Input::MoveTouch(0, {960 + 250 * std::cos(turn), 500 + 250 * std::sin(turn)});
}

void BM_SceneDrawnFrame(benchmark::State& state, const std::string& scene, const Reach& reach = {},
                        const Act& act = {}) {
  engine::Log::SetConsoleOutput(false);
  // One folder per process: two runs side by side must not delete each other's data.
  const auto folder =
      std::filesystem::temp_directory_path() / ("vta-bench-scenes-" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  engine::Application::SetPersistentDataPath(folder.string());
  if (reach) {  // the parents' warning accepted before, as on a second start
    auto record = vta::UserPersistentData::Load("UserData");
    record.AcceptedARWarning = true;
    record.Save();
  }
  {
    vta::AppSession app(true);
    if (auto why = app.Start(scene)) {
      state.SkipWithError(why->c_str());
      return;
    }
    if (!engine::RenderDevice::Available()) {
      state.SkipWithError("no renderer");
      return;
    }
    if (reach)
      if (auto why = reach(app)) {
        state.SkipWithError(why->c_str());
        return;
      }
    for (int i = 0; i < kSettleFrames; ++i) app.Frame();
    engine::RenderPipeline::RenderFrame(false);  // textures and programs made before the timing
    glFinish();
    std::vector<double> frames, work, allocations, drawAllocations;
    for (auto _ : state) {
      const auto start = std::chrono::steady_clock::now();
      const double cpu = ProcessSeconds();
      const unsigned long before = g_allocations.load(std::memory_order_relaxed);
      if (act) act();
      app.Frame();
      const unsigned long framed = g_allocations.load(std::memory_order_relaxed);
      engine::RenderPipeline::RenderFrame(false);
      glFinish();
      const unsigned long drawn = g_allocations.load(std::memory_order_relaxed);
      const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      state.SetIterationTime(seconds);
      frames.push_back(seconds * 1000.0);
      work.push_back((ProcessSeconds() - cpu) * 1000.0);
      allocations.push_back(static_cast<double>(drawn - before));
      drawAllocations.push_back(static_cast<double>(drawn - framed));
    }
    // The same frames with the screen's kept picture taken away first (one colour clear more), so each is
    // drawn in full whether or not anything changed: what a frame of the scene costs after a touch.
    std::vector<double> redrawn, redrawnWork;
    for (int i = 0; i < kRedrawnFrames; ++i) {
      const auto start = std::chrono::steady_clock::now();
      const double cpu = ProcessSeconds();
      if (act) act();
      app.Frame();
      engine::RenderDevice::Get().Clear(nullptr, false, true, engine::Color::Black(), engine::Rect());
      engine::RenderPipeline::RenderFrame(false);
      glFinish();
      redrawn.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() * 1000.0);
      redrawnWork.push_back((ProcessSeconds() - cpu) * 1000.0);
    }
    const double median = Median(frames), full = Median(redrawn);
    state.counters["median_ms"] = median;
    state.counters["redrawn_ms"] = full;
    state.counters["cpu_ms"] = Median(work);
    state.counters["redrawn_cpu_ms"] = Median(redrawnWork);
    state.counters["allocs"] = Median(allocations);
    state.counters["draw_allocs"] = Median(drawAllocations);
    state.counters["budget"] = std::max(median, full) < kBudgetMs ? 1 : 0;
    if (act) engine::Input::EndTouch(0);
  }
  engine::Application::SetPersistentDataPath("");
  std::filesystem::remove_all(folder);
}

// One benchmark per registered scene, named after it.
const bool registered = [] {
  engine::SceneRegistry scenes;
  engine::TemplateRegistry templates;
  vta::RegisterAll(scenes, templates);
  for (const std::string& name : scenes.Names())
    benchmark::RegisterBenchmark(("BM_SceneDrawnFrame/" + name).c_str(),
                                 [name](benchmark::State& state) { BM_SceneDrawnFrame(state, name); })
        ->Iterations(kTimedFrames)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_SceneDrawnFrame/StoryFromTheShelf",
                               [](benchmark::State& state) { BM_SceneDrawnFrame(state, "BootstrapScene", StoryFromTheShelf); })
      ->Iterations(kTimedFrames)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_SceneDrawnFrame/FreePaintStroke",
                               [](benchmark::State& state) {
                                 BM_SceneDrawnFrame(state, "DrawingsFreeScene", FreePaintFingerDown, StrokeOn);
                               })
      ->Iterations(kTimedFrames)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
  return true;
}();

}  // namespace
