// QR decoding of a 640 x 480 camera frame: the camera service's reader (QR and Data Matrix, trying harder,
// the frame in the texture's bottom-up rows as the camera modules hand it over) against zxing-cpp's
// ReadBarcode called directly with the same hints on the same picture in top-down rows. Both on a frame
// holding a code and on one without (the usual case while the child aims the camera).

#include <benchmark/benchmark.h>

#define ZX_USE_UTF8 1
#include <ZXing/BitMatrix.h>
#include <ZXing/DecodeHints.h>
#include <ZXing/MultiFormatWriter.h>
#include <ZXing/ReadBarcode.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "bench/support/Compare.h"
#include "camservice/QRCodec.h"
#include "engine/math/Math.h"

namespace {

constexpr int kWidth = 640, kHeight = 480;
const std::string kText = "http://qr.example.test/SURPRISE-0042";

// A camera-like frame, top row first: a soft gradient with the code in the middle when asked for.
std::vector<engine::Color32> TopDownFrame(bool withCode) {
  std::vector<engine::Color32> frame(static_cast<size_t>(kWidth) * kHeight);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const auto v = static_cast<uint8_t>(150 + (x + y) % 60);
      frame[static_cast<size_t>(y) * kWidth + x] = engine::Color32(v, v, v, 255);
    }
  if (withCode) {
    ZXing::BitMatrix code = ZXing::MultiFormatWriter(ZXing::BarcodeFormat::QRCode).setMargin(4).encode(kText, 300, 300);
    const int left = (kWidth - code.width()) / 2, top = (kHeight - code.height()) / 2;
    for (int y = 0; y < code.height(); ++y)
      for (int x = 0; x < code.width(); ++x)
        frame[static_cast<size_t>(top + y) * kWidth + left + x] =
            code.get(x, y) ? engine::Color32(20, 20, 20, 255) : engine::Color32(235, 235, 235, 255);
  }
  return frame;
}

std::vector<engine::Color32> BottomUp(const std::vector<engine::Color32>& topDown) {
  std::vector<engine::Color32> rows(topDown.size());
  for (int y = 0; y < kHeight; ++y)
    std::copy_n(topDown.begin() + static_cast<long>(y) * kWidth, kWidth,
                rows.begin() + static_cast<long>(kHeight - 1 - y) * kWidth);
  return rows;
}

void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "qr_decode: %s\n", what);
    std::abort();
  }
}

void BM_ScannerDecode(benchmark::State& state) {
  const bool withCode = state.range(0) != 0;
  const std::vector<engine::Color32> frame = BottomUp(TopDownFrame(withCode));
  vta::QRBarcodeReader reader;
  Check(reader.Decode(frame, kWidth, kHeight) == (withCode ? std::optional<std::string>(kText) : std::nullopt),
        "the scanner's reader does not read the frame as expected");
  for (auto _ : state) benchmark::DoNotOptimize(reader.Decode(frame, kWidth, kHeight));
}
BENCHMARK(BM_ScannerDecode)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_ReadBarcodeDirect(benchmark::State& state) {
  const bool withCode = state.range(0) != 0;
  const std::vector<engine::Color32> frame = TopDownFrame(withCode);
  ZXing::DecodeHints hints;
  hints.setFormats(ZXing::BarcodeFormat::QRCode | ZXing::BarcodeFormat::DataMatrix);
  hints.setTryHarder(true);
  const ZXing::ImageView view(reinterpret_cast<const uint8_t*>(frame.data()), kWidth, kHeight, ZXing::ImageFormat::RGBX);
  Check(ZXing::ReadBarcode(view, hints).isValid() == withCode, "ReadBarcode does not read the frame as expected");
  for (auto _ : state) benchmark::DoNotOptimize(ZXing::ReadBarcode(view, hints));
}
BENCHMARK(BM_ReadBarcodeDirect)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

BENCH_COMPARE("BM_ScannerDecode/1", "BM_ReadBarcodeDirect/1");
BENCH_COMPARE("BM_ScannerDecode/0", "BM_ReadBarcodeDirect/0");

}  // namespace
