// The paint engine's hot paths: a 200-stamp stroke drawn by the Free paint painter into a 1920 x 1080
// canvas (read back once, so the drawing is finished) against the same 200 blended stamps drawn by OpenCV
// on a CPU image; and the 1920 x 1080 to 640 x 360 bilinear scale of a saved picture against cv::resize.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>

#include <opencv2/imgproc.hpp>

#include "bench/support/Compare.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/device/system/Application.h"
#include "engine/media/Material.h"
#include "engine/media/Mesh.h"
#include "engine/media/RenderTexture.h"
#include "engine/media/Texture2D.h"
#include "engine/ui/events/EventData.h"
#include "painting/engine/TextureScale.h"
#include "painting/freepaint/FPPaintingRenderer.h"
#include "painting/freepaint/FPStore.h"

namespace {

constexpr int kStamps = 200;

void BM_PainterStroke200Stamps(benchmark::State& state) {
  const auto folder = std::filesystem::temp_directory_path() / "vta-bench-painting";
  std::filesystem::create_directories(folder);
  engine::Application::SetPersistentDataPath(folder.string());
  {
    engine::Engine eng;
    auto* store = engine::SceneObject::Create("FPStore")->AddComponent<VTFreePaint::FPStore>();
    auto brush = std::make_shared<engine::Texture2D>(32, 32);
    brush->Fill(engine::Color32(255, 255, 255, 200));
    brush->Apply();
    store->Settings->BrushTexture = brush;
    eng.RunFrames(2, 1.0f / 30);
    auto* quad = engine::SceneObject::Create("Canvas");
    quad->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(std::make_shared<engine::Material>("Unlit/Texture"));
    auto* painter = quad->AddComponent<VTFreePaint::FPPaintingRenderer>();
    auto canvas = std::make_shared<engine::RenderTexture>(1920, 1080);
    painter->m_RenderTexture = canvas;
    painter->Initialize(nullptr);
    engine::PointerEventData event;
    event.pointerCurrentRaycast.gameObject = quad;
    for (auto _ : state) {
      event.pointerCurrentRaycast.worldPosition = engine::Vector3(0, 0, 0);
      painter->m_StartPoint = painter->m_ControlPoint = engine::Vector3(-0.5f, 0, 0);
      painter->m_StartedLine = true;
      painter->m_PointerCurrentId = 0;
      // One drag over a chord of 200 x 0.01 world units: 200 stamps.
      event.pointerCurrentRaycast.worldPosition = engine::Vector3(-0.5f + 0.01f * kStamps, 0, 0);
      painter->OnDrag(event);
      benchmark::DoNotOptimize(canvas->GetPixel32(960, 540));
    }
  }
  engine::Application::SetPersistentDataPath("");
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_PainterStroke200Stamps)->Unit(benchmark::kMillisecond);

void BM_OpenCvStamps200(benchmark::State& state) {
  cv::Mat canvas(1080, 1920, CV_8UC4, cv::Scalar(0, 0, 0, 0));
  cv::Mat stamp(30, 30, CV_8UC4, cv::Scalar(255, 0, 0, 200));
  for (auto _ : state) {
    for (int i = 0; i < kStamps; ++i) {
      cv::Mat area = canvas(cv::Rect(i * 9, 525, 30, 30));
      cv::addWeighted(stamp, 200.0 / 255.0, area, 1 - 200.0 / 255.0, 0, area);
    }
    benchmark::DoNotOptimize(canvas.data);
  }
}
BENCHMARK(BM_OpenCvStamps200)->Unit(benchmark::kMillisecond);
BENCH_COMPARE("BM_PainterStroke200Stamps", "BM_OpenCvStamps200");

engine::Texture2D Picture() {
  engine::Texture2D tex(1920, 1080);
  std::mt19937 random(3);
  for (auto& p : tex.Pixels()) {
    const uint32_t v = random();
    p = engine::Color32(v & 0xff, (v >> 8) & 0xff, (v >> 16) & 0xff, 255);
  }
  return tex;
}

void BM_ThreadedScaleTo640x360(benchmark::State& state) {
  const engine::Texture2D source = Picture();
  for (auto _ : state) {
    state.PauseTiming();
    engine::Texture2D tex = source;
    state.ResumeTiming();
    VTPaintEngine::TextureScale::ThreadedScale(tex, 640, 360, true, {}, static_cast<int>(state.range(0)));
    benchmark::DoNotOptimize(tex.Pixels().data());
  }
}
BENCHMARK(BM_ThreadedScaleTo640x360)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CvResizeTo640x360(benchmark::State& state) {
  const engine::Texture2D source = Picture();
  cv::Mat in(1080, 1920, CV_8UC4, const_cast<engine::Color32*>(source.Pixels().data()));
  cv::Mat out;
  for (auto _ : state) {
    cv::resize(in, out, cv::Size(640, 360), 0, 0, cv::INTER_LINEAR);
    benchmark::DoNotOptimize(out.data);
  }
}
BENCHMARK(BM_CvResizeTo640x360)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCH_COMPARE("BM_ThreadedScaleTo640x360/0/real_time", "BM_CvResizeTo640x360/real_time");
BENCH_COMPARE("BM_ThreadedScaleTo640x360/1/real_time", "BM_CvResizeTo640x360/real_time");

}  // namespace
