// The paint engine's hot paths: a 200-stamp stroke drawn by the Free paint painter into a 1920 x 1080
// canvas (read back once, so the drawing is finished), timed alone (bench_render compares a stroke's draw
// with raw GL); and the 1920 x 1080 to 640 x 360 bilinear scale of a saved picture against cv::resize
// sampling at the same places, its pixels checked first.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "bench/support/Compare.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/device/system/Application.h"
#include "engine/media/drawing/Material.h"
#include "engine/media/drawing/Mesh.h"
#include "engine/media/images/RenderTexture.h"
#include "engine/media/images/Texture2D.h"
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

engine::Texture2D Picture() {
  engine::Texture2D tex(1920, 1080);
  std::mt19937 random(3);
  for (auto& p : tex.Pixels()) {
    const uint32_t v = random();
    p = engine::Color32(v & 0xff, (v >> 8) & 0xff, (v >> 16) & 0xff, 255);
  }
  return tex;
}

// Arg: the threads (0: as many as the scale takes by default, 1: the calling thread alone).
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

// cv::resize sampling where the scale samples. The scale samples output column x at source column x * r
// (r = 1919 / 640); cv::resize at (j + 0.5) * s - 0.5 from the start of its input. With s = r and its input
// starting at source column 2, its column j samples (j + 1) * r + 1 / 1280: the scale's column j + 1 to
// within 1/1280 of a pixel (rows likewise, from source row 2, to within 1/720). So the body (from column
// and row 1) is one cv::resize of the picture from (2, 2), the first row one of the first source row, the
// first column one of the first source column, and the corner is the first source pixel; every resize
// writes in place into the one output, which is made once.
class CvScale {
 public:
  CvScale() : m_out(360, 640, CV_8UC4) {}

  // False when a resize did not write where it should.
  bool Run(const engine::Texture2D& source) {
    const cv::Mat in(source.Height(), source.Width(), CV_8UC4, const_cast<engine::Color32*>(source.Pixels().data()));
    const double sx = 640.0 / 1919, sy = 360.0 / 1079;
    cv::Mat body = m_out(cv::Rect(1, 1, 639, 359)), top = m_out(cv::Rect(1, 0, 639, 1)),
            left = m_out(cv::Rect(0, 1, 1, 359));
    const uchar* places[] = {body.data, top.data, left.data};
    cv::resize(in(cv::Rect(2, 2, 1917, 1077)), body, cv::Size(), sx, sy, cv::INTER_LINEAR);
    cv::resize(in(cv::Rect(2, 0, 1917, 1)), top, cv::Size(), sx, 1, cv::INTER_LINEAR);
    cv::resize(in(cv::Rect(0, 2, 1, 1077)), left, cv::Size(), 1, sy, cv::INTER_LINEAR);
    m_out.at<cv::Vec4b>(0, 0) = in.at<cv::Vec4b>(0, 0);
    return body.data == places[0] && top.data == places[1] && left.data == places[2];
  }
  const cv::Mat& Out() const { return m_out; }

 private:
  cv::Mat m_out;
};

// Arg: OpenCV's threads (0: its default, 1: one).
void BM_CvResizeTo640x360(benchmark::State& state) {
  const engine::Texture2D source = Picture();
  engine::Texture2D scaled = source;
  VTPaintEngine::TextureScale::ThreadedScale(scaled, 640, 360, true, {}, 1);
  CvScale cv;
  if (!cv.Run(source)) {
    state.SkipWithError("cv::resize did not write into the output");
    return;
  }
  // The same pixels but for the rounding of the weights (both are fixed point, a sample's position here a
  // thousandth of a pixel off): no channel more than one apart.
  const auto* a = reinterpret_cast<const uint8_t*>(scaled.Pixels().data());
  int most = 0, differing = 0;
  for (size_t i = 0; i < 640 * 360 * 4; ++i) {
    const int d = std::abs(a[i] - cv.Out().data[i]);
    most = std::max(most, d);
    differing += d != 0;
  }
  state.counters["most_apart"] = most;
  state.counters["differing_pct"] = 100.0 * differing / (640 * 360 * 4);
  if (most > 1) {
    std::fprintf(stderr, "cv::resize differs from the scale by up to %d in a channel\n", most);
    state.SkipWithError("cv::resize gives other pixels than the scale");
    return;
  }
  const int threads = cv::getNumThreads();
  if (state.range(0) == 1) cv::setNumThreads(1);
  for (auto _ : state) {
    // A fresh copy of the picture, as the scale gets (it scales its texture in place).
    state.PauseTiming();
    const engine::Texture2D copy = source;
    state.ResumeTiming();
    cv.Run(copy);
    benchmark::DoNotOptimize(cv.Out().data);
  }
  cv::setNumThreads(threads);
}
BENCHMARK(BM_CvResizeTo640x360)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCH_COMPARE("BM_ThreadedScaleTo640x360/0/real_time", "BM_CvResizeTo640x360/0/real_time");
BENCH_COMPARE("BM_ThreadedScaleTo640x360/1/real_time", "BM_CvResizeTo640x360/1/real_time");

}  // namespace
