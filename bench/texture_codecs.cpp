// Picture coding and scaling on a 1024 x 768 photo-like texture: the texture's own path against the codec
// library called directly on the same pixels (texture rows are bottom-up, so the direct calls are handed
// the rows in that order too), each checked to give the very same bytes; and bilinear scaling against
// OpenCV's resize of the same pixels.

#include <benchmark/benchmark.h>

#include <png.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include <jpeglib.h>
#include <opencv2/imgproc.hpp>

#include "bench/support/Compare.h"
#include "engine/media/images/Texture2D.h"

namespace {

constexpr int kWidth = 1024, kHeight = 768;

engine::Texture2D MakePicture() {
  engine::Texture2D tex(kWidth, kHeight);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      tex.SetPixel32(x, y, engine::Color32(static_cast<uint8_t>(x ^ y), static_cast<uint8_t>((x * 3 + y) >> 2),
                                           static_cast<uint8_t>(y >> 2), static_cast<uint8_t>(255 - (x >> 3))));
  return tex;
}

const uint8_t* Bytes(const engine::Texture2D& tex) { return reinterpret_cast<const uint8_t*>(tex.Pixels().data()); }

// ---- the libraries called directly ----

std::vector<uint8_t> LibjpegEncode(const uint8_t* rgbx, int w, int h, int quality) {
  jpeg_compress_struct cinfo;
  jpeg_error_mgr err;
  cinfo.err = jpeg_std_error(&err);
  jpeg_create_compress(&cinfo);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = static_cast<JDIMENSION>(w);
  cinfo.image_height = static_cast<JDIMENSION>(h);
  cinfo.input_components = 4;
  cinfo.in_color_space = JCS_EXT_RGBX;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  std::vector<JSAMPROW> rows(static_cast<size_t>(h));
  for (int y = 0; y < h; ++y) rows[static_cast<size_t>(y)] = const_cast<uint8_t*>(rgbx) + static_cast<size_t>(h - 1 - y) * w * 4;
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height)
    jpeg_write_scanlines(&cinfo, rows.data() + cinfo.next_scanline, cinfo.image_height - cinfo.next_scanline);
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  std::vector<uint8_t> out(buffer, buffer + size);
  std::free(buffer);
  return out;
}

std::vector<uint8_t> LibjpegDecode(const std::vector<uint8_t>& jpg) {
  jpeg_decompress_struct cinfo;
  jpeg_error_mgr err;
  cinfo.err = jpeg_std_error(&err);
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, jpg.data(), static_cast<unsigned long>(jpg.size()));
  jpeg_read_header(&cinfo, TRUE);
  cinfo.out_color_space = JCS_EXT_RGBA;
  jpeg_start_decompress(&cinfo);
  const size_t w = cinfo.output_width, h = cinfo.output_height;
  std::vector<uint8_t> out(w * h * 4);
  std::vector<JSAMPROW> rows(h);
  for (size_t y = 0; y < h; ++y) rows[y] = out.data() + (h - 1 - y) * w * 4;
  while (cinfo.output_scanline < cinfo.output_height)
    jpeg_read_scanlines(&cinfo, rows.data() + cinfo.output_scanline, cinfo.output_height - cinfo.output_scanline);
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return out;
}

std::vector<uint8_t> LibpngEncode(const uint8_t* rgba, int w, int h) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(w);
  png.height = static_cast<png_uint_32>(h);
  png.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(png);
  std::unique_ptr<uint8_t[]> room(new uint8_t[size]);
  png_image_write_to_memory(&png, room.get(), &size, 0, rgba, -static_cast<png_int_32>(w * 4), nullptr);
  return std::vector<uint8_t>(room.get(), room.get() + size);
}

std::vector<uint8_t> LibpngDecode(const std::vector<uint8_t>& bytes) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png_image_begin_read_from_memory(&png, bytes.data(), bytes.size());
  png.format = PNG_FORMAT_RGBA;
  std::vector<uint8_t> out(PNG_IMAGE_SIZE(png));
  png_image_finish_read(&png, nullptr, out.data(), -static_cast<png_int_32>(png.width * 4), nullptr);
  return out;
}

// The plain loop: each output pixel from its four neighbours, with the texture's rounding.
// ---- JPEG ----

void BM_TextureEncodeJpg(benchmark::State& state) {
  engine::Texture2D tex = MakePicture();
  for (auto _ : state) benchmark::DoNotOptimize(tex.EncodeToJPG(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_TextureEncodeJpg)->Arg(75)->Arg(90)->Unit(benchmark::kMillisecond);

void BM_LibjpegEncodeDirect(benchmark::State& state) {
  engine::Texture2D tex = MakePicture();
  const int quality = static_cast<int>(state.range(0));
  if (LibjpegEncode(Bytes(tex), kWidth, kHeight, quality) != tex.EncodeToJPG(quality))
    state.SkipWithError("the texture's JPEG differs from the library's");
  for (auto _ : state) benchmark::DoNotOptimize(LibjpegEncode(Bytes(tex), kWidth, kHeight, quality));
}
BENCHMARK(BM_LibjpegEncodeDirect)->Arg(75)->Arg(90)->Unit(benchmark::kMillisecond);
BENCH_COMPARE("BM_TextureEncodeJpg/75", "BM_LibjpegEncodeDirect/75");
BENCH_COMPARE("BM_TextureEncodeJpg/90", "BM_LibjpegEncodeDirect/90");

void BM_TextureLoadJpg(benchmark::State& state) {
  std::vector<uint8_t> jpg = MakePicture().EncodeToJPG(90);
  engine::Texture2D tex(2, 2);
  for (auto _ : state) benchmark::DoNotOptimize(tex.LoadImage(jpg));
}
BENCHMARK(BM_TextureLoadJpg)->Unit(benchmark::kMillisecond);

void BM_LibjpegDecodeDirect(benchmark::State& state) {
  std::vector<uint8_t> jpg = MakePicture().EncodeToJPG(90);
  engine::Texture2D tex(2, 2);
  tex.LoadImage(jpg);
  std::vector<uint8_t> direct = LibjpegDecode(jpg);
  if (direct.size() != tex.Pixels().size() * 4 || !std::equal(direct.begin(), direct.end(), Bytes(tex)))
    state.SkipWithError("the texture's pixels differ from the library's");
  for (auto _ : state) benchmark::DoNotOptimize(LibjpegDecode(jpg));
}
BENCHMARK(BM_LibjpegDecodeDirect)->Unit(benchmark::kMillisecond);
BENCH_COMPARE("BM_TextureLoadJpg", "BM_LibjpegDecodeDirect");

// ---- PNG ----

void BM_TextureEncodePng(benchmark::State& state) {
  engine::Texture2D tex = MakePicture();
  for (auto _ : state) benchmark::DoNotOptimize(tex.EncodeToPNG());
}
BENCHMARK(BM_TextureEncodePng)->Unit(benchmark::kMillisecond);

void BM_LibpngEncodeDirect(benchmark::State& state) {
  engine::Texture2D tex = MakePicture();
  if (LibpngEncode(Bytes(tex), kWidth, kHeight) != tex.EncodeToPNG())
    state.SkipWithError("the texture's PNG differs from the library's");
  for (auto _ : state) benchmark::DoNotOptimize(LibpngEncode(Bytes(tex), kWidth, kHeight));
}
BENCHMARK(BM_LibpngEncodeDirect)->Unit(benchmark::kMillisecond);
BENCH_COMPARE("BM_TextureEncodePng", "BM_LibpngEncodeDirect");

void BM_TextureLoadPng(benchmark::State& state) {
  std::vector<uint8_t> png = MakePicture().EncodeToPNG();
  engine::Texture2D tex(2, 2);
  for (auto _ : state) benchmark::DoNotOptimize(tex.LoadImage(png));
}
BENCHMARK(BM_TextureLoadPng)->Unit(benchmark::kMillisecond);

void BM_LibpngDecodeDirect(benchmark::State& state) {
  std::vector<uint8_t> png = MakePicture().EncodeToPNG();
  engine::Texture2D tex(2, 2);
  tex.LoadImage(png);
  std::vector<uint8_t> direct = LibpngDecode(png);
  if (direct.size() != tex.Pixels().size() * 4 || !std::equal(direct.begin(), direct.end(), Bytes(tex)))
    state.SkipWithError("the texture's pixels differ from the library's");
  for (auto _ : state) benchmark::DoNotOptimize(LibpngDecode(png));
}
BENCHMARK(BM_LibpngDecodeDirect)->Unit(benchmark::kMillisecond);
BENCH_COMPARE("BM_TextureLoadPng", "BM_LibpngDecodeDirect");

// ---- scaling ----

// The copy each scale starts from is made outside the timing: the pair compares the scaling alone.
void BM_TextureScaleHalf(benchmark::State& state) {
  engine::Texture2D source = MakePicture();
  auto mode = state.range(0) ? engine::FilterMode::Bilinear : engine::FilterMode::Point;
  for (auto _ : state) {
    state.PauseTiming();
    engine::Texture2D tex = source;
    state.ResumeTiming();
    tex.Scale(512, 384, mode);
    benchmark::DoNotOptimize(tex.Pixels().data());
  }
}
BENCHMARK(BM_TextureScaleHalf)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// OpenCV's resize of the same pixels, replacing a fresh copy of the picture as the texture replaces its
// pixels (so both start from the same copy, made outside the timing, in the same caches).
void TimeCvResize(benchmark::State& state, const cv::Mat& in, int interpolation) {
  for (auto _ : state) {
    state.PauseTiming();
    cv::Mat image = in.clone();
    state.ResumeTiming();
    cv::Mat out;
    cv::resize(image, out, cv::Size(512, 384), 0, 0, interpolation);
    image = out;
    benchmark::DoNotOptimize(image.data);
  }
}

// Bilinear: the same pixels.
void BM_CvResizeHalf(benchmark::State& state) {
  engine::Texture2D source = MakePicture();
  const cv::Mat in(kHeight, kWidth, CV_8UC4, const_cast<engine::Color32*>(source.Pixels().data()));
  engine::Texture2D scaled = source;
  scaled.Scale(512, 384, engine::FilterMode::Bilinear);
  cv::Mat check;
  cv::resize(in, check, cv::Size(512, 384), 0, 0, cv::INTER_LINEAR);
  if (!std::equal(check.data, check.data + check.total() * 4, Bytes(scaled)))
    state.SkipWithError("the texture's scaling differs from OpenCV's");
  TimeCvResize(state, in, cv::INTER_LINEAR);
}
BENCHMARK(BM_CvResizeHalf)->Unit(benchmark::kMillisecond);
BENCH_COMPARE("BM_TextureScaleHalf/1", "BM_CvResizeHalf");

// Nearest, sampling at pixel centres (INTER_NEAREST_EXACT). At an exact half every centre lies between
// two source pixels: OpenCV takes the lower, the texture the upper, so the check moves the picture by one
// pixel to find the texture's pixels in OpenCV's result. The texture's kernel runs on one thread, and
// OpenCV would spread this one over its threads (out of the CPU time counted): the reference runs on one
// thread too.
void BM_CvResizeNearestHalf(benchmark::State& state) {
  engine::Texture2D source = MakePicture();
  const cv::Mat in(kHeight, kWidth, CV_8UC4, const_cast<engine::Color32*>(source.Pixels().data()));
  engine::Texture2D scaled = source;
  scaled.Scale(512, 384, engine::FilterMode::Point);
  cv::Mat moved, check;
  cv::copyMakeBorder(in(cv::Rect(1, 1, kWidth - 1, kHeight - 1)), moved, 0, 1, 0, 1, cv::BORDER_REPLICATE);
  cv::resize(moved, check, cv::Size(512, 384), 0, 0, cv::INTER_NEAREST_EXACT);
  if (!std::equal(check.data, check.data + check.total() * 4, Bytes(scaled)))
    state.SkipWithError("the texture's point scaling differs from OpenCV's");
  const int threads = cv::getNumThreads();
  cv::setNumThreads(1);
  TimeCvResize(state, in, cv::INTER_NEAREST_EXACT);
  cv::setNumThreads(threads);
}
BENCHMARK(BM_CvResizeNearestHalf)->Unit(benchmark::kMillisecond);
BENCH_COMPARE("BM_TextureScaleHalf/0", "BM_CvResizeNearestHalf");

}  // namespace
