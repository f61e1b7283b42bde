// The colouring page's tap: the span fill of the region around the tapped pixel on a 1024 x 768 line-art
// page, against OpenCV's flood fill of the same region of the same page (checked to paint the very same
// pixels). Each run paints the region red and then white again, so the page is the same every time.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>

#include <opencv2/imgproc.hpp>

#include "bench/support/Compare.h"
#include "engine/media/images/Texture2D.h"
#include "storygames/colouring/DrawableTextureContainer.h"

namespace {

constexpr int kWidth = 1024, kHeight = 768;
constexpr int kTapX = 20, kTapY = 20;
const cv::Scalar kRed(255, 0, 0), kWhite(255, 255, 255, 255);

// White paper with a black frame, a grid of rings and a few long strokes: the tapped background winds
// around all of them.
cv::Mat LineArt() {
  cv::Mat page(kHeight, kWidth, CV_8UC4, kWhite);
  cv::rectangle(page, cv::Rect(0, 0, kWidth, kHeight), cv::Scalar(0, 0, 0, 255), 6);
  for (int y = 80; y < kHeight; y += 150)
    for (int x = 80; x < kWidth; x += 150) cv::circle(page, cv::Point(x, y), 50, cv::Scalar(0, 0, 0, 255), 4);
  for (int i = 0; i < 5; ++i)
    cv::line(page, cv::Point(100 + i * 180, 30), cv::Point(60 + i * 200, kHeight - 40), cv::Scalar(0, 0, 0, 255), 3);
  return page;
}

vta::DrawableTextureContainer Page(const cv::Mat& art) {
  engine::Texture2D texture(kWidth, kHeight);
  std::copy_n(reinterpret_cast<const engine::Color32*>(art.data), art.total(), texture.Pixels().begin());
  return vta::DrawableTextureContainer(texture, engine::Rect(0, 0, kWidth, kHeight), true, false);
}

void BM_ColouringTapFill(benchmark::State& state) {
  vta::DrawableTextureContainer page = Page(LineArt());
  for (auto _ : state) {
    page.UsePaintBucketTool(kTapX, kTapY, {255, 0, 0, 255});
    page.UsePaintBucketTool(kTapX, kTapY, {255, 255, 255, 255});
    benchmark::DoNotOptimize(page.Pixels.data());
  }
}
BENCHMARK(BM_ColouringTapFill)->Unit(benchmark::kMillisecond);

// OpenCV fills images of one or three channels: the page's opaque pixels as RGB.
bool SamePixels(const vta::DrawableTextureContainer& page, const cv::Mat& rgb) {
  for (size_t i = 0; i < page.Pixels.size(); ++i) {
    const engine::Color32 p = page.Pixels[i];
    const uint8_t* q = rgb.data + i * 3;
    if (p.r != q[0] || p.g != q[1] || p.b != q[2]) return false;
  }
  return true;
}

void BM_CvFloodFill(benchmark::State& state) {
  const cv::Mat art = LineArt();
  vta::DrawableTextureContainer page = Page(art);
  cv::Mat image;
  cv::cvtColor(art, image, cv::COLOR_RGBA2RGB);
  // The page's rows run bottom-up, the image's top-down: the same pixels in memory, the same seed.
  page.UsePaintBucketTool(kTapX, kTapY, {255, 0, 0, 255});
  const int filled = cv::floodFill(image, cv::Point(kTapX, kTapY), kRed, nullptr, cv::Scalar(), cv::Scalar(), 4);
  if (filled == 0 || !SamePixels(page, image)) state.SkipWithError("the page's fill differs from OpenCV's");
  cv::floodFill(image, cv::Point(kTapX, kTapY), kWhite, nullptr, cv::Scalar(), cv::Scalar(), 4);
  for (auto _ : state) {
    cv::floodFill(image, cv::Point(kTapX, kTapY), kRed, nullptr, cv::Scalar(), cv::Scalar(), 4);
    cv::floodFill(image, cv::Point(kTapX, kTapY), kWhite, nullptr, cv::Scalar(), cv::Scalar(), 4);
    benchmark::DoNotOptimize(image.data);
  }
}
BENCHMARK(BM_CvFloodFill)->Unit(benchmark::kMillisecond);
BENCH_COMPARE("BM_ColouringTapFill", "BM_CvFloodFill");

}  // namespace
