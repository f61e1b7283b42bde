#include "painting/engine/TextureScale.h"

#include <algorithm>
#include <cmath>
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

// The source is read as float colours sample by sample and each output colour is stored as bytes by the band
// that computes it, exactly as whole float arrays would give, without holding them.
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

  engine::Color Src(int x, int y) const {
    x = std::min(x, width - 1);
    y = std::min(y, height - 1);
    const engine::Color32 c = source[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
    const float* v = channels->value;
    return {v[c.r], v[c.g], v[c.b], v[c.a]};
  }

  static engine::Color Lerp(const engine::Color& a, const engine::Color& b, float f) {
    return {a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f, a.a + (b.a - a.a) * f};
  }

  void Rows(int from, int to) const {
    for (int y = from; y < to; ++y) {
      engine::Color32* row = output + static_cast<size_t>(y) * static_cast<size_t>(newWidth);
      if (!bilinear) {
        const int sy = static_cast<int>(std::floor(static_cast<float>(y) * ratioY));
        for (int x = 0; x < newWidth; ++x) row[x] = Src(static_cast<int>(std::floor(static_cast<float>(x) * ratioX)), sy);
        continue;
      }
      const float fyAll = static_cast<float>(y) * ratioY;
      const int y0 = static_cast<int>(std::floor(fyAll));
      const float fy = fyAll - static_cast<float>(y0);
      for (int x = 0; x < newWidth; ++x) {
        const float fxAll = static_cast<float>(x) * ratioX;
        const int x0 = static_cast<int>(std::floor(fxAll));
        const float fx = fxAll - static_cast<float>(x0);
        const engine::Color upper = Lerp(Src(x0, y0), Src(x0 + 1, y0), fx);
        const engine::Color lower = Lerp(Src(x0, y0 + 1), Src(x0 + 1, y0 + 1), fx);
        row[x] = Lerp(upper, lower, fy);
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

  const int processors = threads > 0 ? threads : static_cast<int>(engine::ThreadPool::ProcessorCount());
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
