#include "painting/engine/TextureScale.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <mutex>
#include <stdexcept>
#include <span>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/Threads.h"
#include "engine/media/Texture2D.h"

namespace VTPaintEngine {

namespace {

// One scale at a time: the source and output colours are shared by the bands.
std::mutex& ScaleLock() {
  static std::mutex lock;
  return lock;
}

// Byte to float colour channel, as the colour conversion gives it (b / 255), without a division per sample.
struct ChannelTable {
  float value[256];
  ChannelTable() {
    for (int i = 0; i < 256; ++i) value[i] = static_cast<float>(i) / 255.0f;
  }
};
const ChannelTable& Channels() {
  static const ChannelTable table;
  return table;
}

// Float colour to bytes exactly as the colour conversion gives it (clamped, times 255, rounded half away
// from zero): the sum in double is exact, so truncating it rounds as std::lround does, without its call.
inline uint8_t Byte(float channel) {
  const float v = std::clamp(channel, 0.0f, 1.0f) * 255.0f;
  return static_cast<uint8_t>(static_cast<int>(static_cast<double>(v) + 0.5));
}

// A column's or row's two source neighbours and the weight of the second.
struct Tap {
  int a = 0, b = 0;
  float f = 0;
};

// The source is read as float colours sample by sample and each output colour is stored as bytes by the band
// that computes it, exactly as whole float arrays would give, without holding them. The columns' taps are
// worked out once for all rows.
struct Job {
  const engine::Color32* source = nullptr;
  const ChannelTable* channels = &Channels();
  engine::Color32* output = nullptr;
  int width = 0;   // source
  int height = 0;  // source
  int newWidth = 0;
  float ratioX = 0;
  float ratioY = 0;
  bool bilinear = false;
  std::vector<Tap> columns;

  void Prepare() {
    columns.resize(static_cast<size_t>(newWidth));
    for (int x = 0; x < newWidth; ++x) {
      Tap& t = columns[static_cast<size_t>(x)];
      if (!bilinear) {
        t.a = std::min(static_cast<int>(std::floor(static_cast<float>(x) * ratioX)), width - 1);
        continue;
      }
      const float fxAll = static_cast<float>(x) * ratioX;
      const int x0 = static_cast<int>(std::floor(fxAll));
      t = {std::min(x0, width - 1), std::min(x0 + 1, width - 1), fxAll - static_cast<float>(x0)};
    }
  }

  const engine::Color32* Row(int y) const {
    return source + static_cast<size_t>(std::min(y, height - 1)) * static_cast<size_t>(width);
  }

  void Rows(int from, int to) const {
    const float* v = channels->value;
    for (int y = from; y < to; ++y) {
      engine::Color32* row = output + static_cast<size_t>(y) * static_cast<size_t>(newWidth);
      if (!bilinear) {
        const engine::Color32* src = Row(static_cast<int>(std::floor(static_cast<float>(y) * ratioY)));
        for (int x = 0; x < newWidth; ++x) row[x] = src[columns[static_cast<size_t>(x)].a];
        continue;
      }
      const float fyAll = static_cast<float>(y) * ratioY;
      const int y0 = static_cast<int>(std::floor(fyAll));
      const float fy = fyAll - static_cast<float>(y0);
      const engine::Color32* up = Row(y0);
      const engine::Color32* down = Row(y0 + 1);
      for (int x = 0; x < newWidth; ++x) {
        const Tap& t = columns[static_cast<size_t>(x)];
        // Per channel: the upper and lower pairs lerped by fx, then the two by fy.
        auto channel = [&](uint8_t engine::Color32::*c) {
          const float a = v[up[t.a].*c], b = v[up[t.b].*c], d = v[down[t.a].*c], e = v[down[t.b].*c];
          const float upper = a + (b - a) * t.f, lower = d + (e - d) * t.f;
          return Byte(upper + (lower - upper) * fy);
        };
        row[x] = engine::Color32(channel(&engine::Color32::r), channel(&engine::Color32::g),
                                 channel(&engine::Color32::b), channel(&engine::Color32::a));
      }
    }
  }
};

}  // namespace

void TextureScale::ThreadedScale(engine::Texture2D& tex, int newWidth, int newHeight, bool useBilinear,
                                 const Completion& onComplete, int threads) {
  if (newWidth < 1 || newHeight < 1) throw std::invalid_argument("TextureScale: the new size must be at least 1 x 1");
  std::lock_guard guard(ScaleLock());
  // The pixels as stored; they are read before the texture is resized.
  const std::span<const engine::Color32> source = std::as_const(tex).Pixels();
  std::vector<engine::Color32> output(static_cast<size_t>(newWidth) * static_cast<size_t>(newHeight));
  Job job;
  job.source = source.data();
  job.output = output.data();
  job.width = tex.Width();
  job.height = tex.Height();
  job.newWidth = newWidth;
  job.bilinear = useBilinear;
  if (useBilinear) {
    job.ratioX = 1.0f / (static_cast<float>(newWidth) / static_cast<float>(job.width - 1));
    job.ratioY = 1.0f / (static_cast<float>(newHeight) / static_cast<float>(job.height - 1));
  } else {
    job.ratioX = static_cast<float>(job.width) / static_cast<float>(newWidth);
    job.ratioY = static_cast<float>(job.height) / static_cast<float>(newHeight);
  }
  job.Prepare();

  // By default a band per processor, but no band under kBandPixels output pixels: starting and joining a
  // thread costs more than a small band's work, the more so on a busy machine.
  constexpr int64_t kBandPixels = 1 << 16;
  const int64_t pixels = static_cast<int64_t>(newWidth) * newHeight;
  const int processors =
      threads > 0 ? threads
                  : static_cast<int>(std::min<int64_t>(static_cast<int64_t>(engine::ThreadPool::ProcessorCount()),
                                                       std::max<int64_t>(1, pixels / kBandPixels)));
  const int n = std::min(std::max(processors, 1), newHeight);
  if (n > 1) {
    const int band = newHeight / n;
    std::vector<std::thread> bands;
    bands.reserve(static_cast<size_t>(n - 1));
    for (int k = 0; k < n - 1; ++k) bands.emplace_back([&job, k, band] { job.Rows(k * band, (k + 1) * band); });
    job.Rows((n - 1) * band, newHeight);
    for (std::thread& t : bands) t.join();
  } else {
    job.Rows(0, newHeight);
  }

  tex.Resize(newWidth, newHeight);
  tex.SetPixels32(output);
  tex.Apply();
  if (onComplete) onComplete(tex);
}

}  // namespace VTPaintEngine
