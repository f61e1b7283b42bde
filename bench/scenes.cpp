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
// rasteriser's threads then wait a turn).
//
//   build/default/bench/bench_scenes --benchmark_filter=Safari

#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "app/AppRegistration.h"
#include "app/AppRunner.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/device/system/Application.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderPipeline.h"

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

void BM_SceneDrawnFrame(benchmark::State& state, const std::string& scene) {
  engine::Log::SetConsoleOutput(false);
  const auto folder = std::filesystem::temp_directory_path() / "vta-bench-scenes";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  engine::Application::SetPersistentDataPath(folder.string());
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
    for (int i = 0; i < kSettleFrames; ++i) app.Frame();
    engine::RenderPipeline::RenderFrame(false);  // textures and programs made before the timing
    glFinish();
    std::vector<double> frames, work;
    for (auto _ : state) {
      const auto start = std::chrono::steady_clock::now();
      const double cpu = ProcessSeconds();
      app.Frame();
      engine::RenderPipeline::RenderFrame(false);
      glFinish();
      const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      state.SetIterationTime(seconds);
      frames.push_back(seconds * 1000.0);
      work.push_back((ProcessSeconds() - cpu) * 1000.0);
    }
    // The same frames with the screen's kept picture taken away first (one colour clear more), so each is
    // drawn in full whether or not anything changed: what a frame of the scene costs after a touch.
    std::vector<double> redrawn, redrawnWork;
    for (int i = 0; i < kRedrawnFrames; ++i) {
      const auto start = std::chrono::steady_clock::now();
      const double cpu = ProcessSeconds();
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
    state.counters["budget"] = std::max(median, full) < kBudgetMs ? 1 : 0;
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
  return true;
}();

}  // namespace
