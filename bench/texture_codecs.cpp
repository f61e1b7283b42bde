// Picture coding and scaling on a 1024 x 768 photo-like texture: the texture's own path (row flip and
// channel packing included) against the codec library called directly on the same pixels.

#include <benchmark/benchmark.h>

#include "bench/support/Compare.h"
#include "engine/media/Texture2D.h"

namespace {

engine::Texture2D MakePicture() {
  engine::Texture2D tex(1024, 768);
  for (int y = 0; y < 768; ++y)
    for (int x = 0; x < 1024; ++x)
      tex.SetPixel32(x, y, engine::Color32(static_cast<uint8_t>(x ^ y), static_cast<uint8_t>((x * 3 + y) >> 2),
                                           static_cast<uint8_t>(y >> 2), 255));
  return tex;
}

engine::ImageCodec::Image AsImage(const engine::Texture2D& tex) {
  engine::ImageCodec::Image img;
  img.width = tex.Width();
  img.height = tex.Height();
  img.rgba = tex.GetRawTextureData();
  return img;
}

void BM_TextureEncodeJpg(benchmark::State& state) {
  engine::Texture2D tex = MakePicture();
  for (auto _ : state) benchmark::DoNotOptimize(tex.EncodeToJPG(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_TextureEncodeJpg)->Arg(75)->Arg(90)->Unit(benchmark::kMillisecond);

void BM_LibjpegEncodeDirect(benchmark::State& state) {
  engine::ImageCodec::Image img = AsImage(MakePicture());
  for (auto _ : state) benchmark::DoNotOptimize(engine::ImageCodec::EncodeJpeg(img, static_cast<int>(state.range(0))));
}
BENCHMARK(BM_LibjpegEncodeDirect)->Arg(75)->Arg(90)->Unit(benchmark::kMillisecond);

void BM_TextureLoadJpg(benchmark::State& state) {
  std::vector<uint8_t> jpg = MakePicture().EncodeToJPG(90);
  engine::Texture2D tex(2, 2);
  for (auto _ : state) benchmark::DoNotOptimize(tex.LoadImage(jpg));
}
BENCHMARK(BM_TextureLoadJpg)->Unit(benchmark::kMillisecond);

void BM_TextureEncodePng(benchmark::State& state) {
  engine::Texture2D tex = MakePicture();
  for (auto _ : state) benchmark::DoNotOptimize(tex.EncodeToPNG());
}
BENCHMARK(BM_TextureEncodePng)->Unit(benchmark::kMillisecond);

void BM_TextureScaleHalf(benchmark::State& state) {
  engine::Texture2D source = MakePicture();
  auto mode = state.range(0) ? engine::FilterMode::Bilinear : engine::FilterMode::Point;
  for (auto _ : state) {
    engine::Texture2D tex = source;
    tex.Scale(512, 384, mode);
    benchmark::DoNotOptimize(tex.Pixels().data());
  }
}
BENCHMARK(BM_TextureScaleHalf)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
