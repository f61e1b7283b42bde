#include "painting/engine/TextureScale.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <span>
#include <stdexcept>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/core/Threads.h"
#include "engine/media/images/Texture2D.h"

namespace VTPaintEngine {

namespace {

// One scale at a time, as the painter's save expects.
std::mutex& ScaleLock() {
  static std::mutex lock;
  return lock;
}

// Bilinear weights in fixed point: a weight f in [0, 1] is round(f * kOne). A row's pair is summed in 32 bits
// (at most 255 * kOne), brought down by kDown bits to fit 16, and the two rows' sums are weighted again, so
// the result carries 2 * kBits - kDown fraction bits. Each weight is off by at most 1 / (2 * kOne), so a
// colour is off by at most 255 / kOne plus the final rounding: the bytes are those of the float rules
// give or take one.
constexpr int kBits = 11;
constexpr int kOne = 1 << kBits;
constexpr int kDown = 4;
constexpr int kShift = 2 * kBits - kDown;

int Weight(float f) { return std::clamp(static_cast<int>(std::lround(f * kOne)), 0, kOne); }

// A column's two source neighbours and their weights (first, second), packed as madd takes them.
struct Tap {
  int a = 0, b = 0;
  int16_t w[8] = {};
  void SetWeight(int second) {
    for (int c = 0; c < 4; ++c) {
      w[2 * c] = static_cast<int16_t>(kOne - second);
      w[2 * c + 1] = static_cast<int16_t>(second);
    }
  }
};

// One colour channel of an output pixel from its row sums, and a row sum, as the vector path computes them.
inline int RowSum(const uint8_t* a, const uint8_t* b, const Tap& t, int c) {
  return (a[c] * t.w[2 * c] + b[c] * t.w[2 * c + 1]) >> kDown;
}
inline uint8_t Blend(int upper, int lower, int wUp, int wDown) {
  return static_cast<uint8_t>(std::min(255, (upper * wUp + lower * wDown + (1 << (kShift - 1))) >> kShift));
}

// The output rows go in chunks of a few, each in one of these states.
enum Chunk : uint8_t {
  kFree,        // not taken yet
  kOwn,         // taken by the calling thread, which writes it into the output
  kHelping,     // taken by a helper, which works it out in rows of its own
  kCommitting,  // the helper copies its rows into the output
  kHelped,      // the helper's rows are in the output
  kTakenOver,   // the calling thread stopped waiting for the helper and worked it out itself
};

// Everything one scale needs, shared with the helper threads. The calling thread never waits for a helper
// that has not started, nor for one still working out a chunk (on a busy machine a helper may lose its
// processor for a while): it takes the chunk over. A helper that comes late finds nothing left, or drops its
// rows; it still reads the source, so the job keeps the source's storage until the last helper lets go.
struct Job {
  const engine::Color32* source = nullptr;
  std::vector<engine::Color32> sourceKept;
  std::vector<engine::Color32> output;
  int width = 0;   // source
  int height = 0;  // source
  int newWidth = 0;
  int newHeight = 0;
  float ratioX = 0;
  float ratioY = 0;
  bool bilinear = false;
  std::vector<Tap> columns;

  static constexpr int kChunkRows = 4;
  int chunks = 0;
  std::unique_ptr<std::atomic<uint8_t>[]> states;

  int First(int chunk) const { return chunk * kChunkRows; }
  int Last(int chunk) const { return std::min(newHeight, (chunk + 1) * kChunkRows); }
  engine::Color32* OutputRow(int y) { return output.data() + static_cast<size_t>(y) * static_cast<size_t>(newWidth); }
  bool Take(int chunk, uint8_t from, uint8_t to) {
    return states[static_cast<size_t>(chunk)].compare_exchange_strong(from, to, std::memory_order_acq_rel);
  }

  // A helper: every free chunk it can take, worked out aside and copied in unless taken over meanwhile.
  void Help() {
    std::vector<engine::Color32> rows(static_cast<size_t>(kChunkRows) * static_cast<size_t>(newWidth));
    for (int k = 0; k < chunks; ++k) {
      if (!Take(k, kFree, kHelping)) continue;
      Rows(First(k), Last(k), rows.data());
      if (!Take(k, kHelping, kCommitting)) continue;
      const size_t count = static_cast<size_t>(Last(k) - First(k)) * static_cast<size_t>(newWidth);
      std::copy_n(rows.data(), count, OutputRow(First(k)));
      states[static_cast<size_t>(k)].store(kHelped, std::memory_order_release);
      states[static_cast<size_t>(k)].notify_all();
    }
  }

  // The calling thread: the free chunks from the end (helpers start at the front), then every chunk a helper
  // is still working out; it waits only for a helper copying its finished rows in.
  void Run() {
    for (int k = chunks - 1; k >= 0; --k)
      if (Take(k, kFree, kOwn)) Rows(First(k), Last(k), OutputRow(First(k)));
    for (int k = 0; k < chunks; ++k) {
      if (Take(k, kHelping, kTakenOver)) Rows(First(k), Last(k), OutputRow(First(k)));
      for (uint8_t s = states[static_cast<size_t>(k)].load(std::memory_order_acquire); s == kCommitting;
           s = states[static_cast<size_t>(k)].load(std::memory_order_acquire))
        states[static_cast<size_t>(k)].wait(s, std::memory_order_acquire);
    }
  }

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
      t.a = std::min(x0, width - 1);
      t.b = std::min(x0 + 1, width - 1);
      t.SetWeight(Weight(fxAll - static_cast<float>(x0)));
    }
    chunks = (newHeight + kChunkRows - 1) / kChunkRows;
    states = std::make_unique<std::atomic<uint8_t>[]>(static_cast<size_t>(chunks));
    for (int k = 0; k < chunks; ++k) states[static_cast<size_t>(k)].store(kFree, std::memory_order_relaxed);
  }

  const engine::Color32* Row(int y) const {
    return source + static_cast<size_t>(std::min(y, height - 1)) * static_cast<size_t>(width);
  }

  // Output rows [from, to), written from `out` on (the first of them).
  void Rows(int from, int to, engine::Color32* out) const {
    for (int y = from; y < to; ++y) {
      engine::Color32* row = out + static_cast<size_t>(y - from) * static_cast<size_t>(newWidth);
      if (!bilinear) {
        const engine::Color32* src = Row(static_cast<int>(std::floor(static_cast<float>(y) * ratioY)));
        for (int x = 0; x < newWidth; ++x) row[x] = src[columns[static_cast<size_t>(x)].a];
        continue;
      }
      const float fyAll = static_cast<float>(y) * ratioY;
      const int y0 = static_cast<int>(std::floor(fyAll));
      BilinearRow(Row(y0), Row(y0 + 1), Weight(fyAll - static_cast<float>(y0)), row);
    }
  }

  // Per pixel: the upper and lower pairs weighted along the row, then the two between the rows.
  void BilinearRow(const engine::Color32* up, const engine::Color32* down, int wDown, engine::Color32* row) const {
    const int wUp = kOne - wDown;
    int x = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i rowWeights = _mm_set1_epi32((wDown << 16) | wUp);
    const __m128i half = _mm_set1_epi32(1 << (kShift - 1));
    // The two neighbours' channels interleaved (a.r, b.r, a.g, b.g, ...) as 16 bits, times their weights.
    const auto pair = [&](const engine::Color32* r, const Tap& t) {
      int a, b;
      std::memcpy(&a, r + t.a, 4);
      std::memcpy(&b, r + t.b, 4);
      const __m128i p = _mm_unpacklo_epi8(_mm_unpacklo_epi8(_mm_cvtsi32_si128(a), _mm_cvtsi32_si128(b)), zero);
      return _mm_srai_epi32(_mm_madd_epi16(p, _mm_loadu_si128(reinterpret_cast<const __m128i*>(t.w))), kDown);
    };
    const auto blend = [&](__m128i upper, __m128i lower) {
      return _mm_srai_epi32(_mm_add_epi32(_mm_madd_epi16(_mm_unpacklo_epi16(upper, lower), rowWeights), half), kShift);
    };
    for (; x + 2 <= newWidth; x += 2) {
      const Tap& t0 = columns[static_cast<size_t>(x)];
      const Tap& t1 = columns[static_cast<size_t>(x) + 1];
      const __m128i upper = _mm_packs_epi32(pair(up, t0), pair(up, t1));
      const __m128i lower = _mm_packs_epi32(pair(down, t0), pair(down, t1));
      const __m128i first = blend(upper, lower);
      const __m128i second = blend(_mm_unpackhi_epi64(upper, upper), _mm_unpackhi_epi64(lower, lower));
      const __m128i words = _mm_packs_epi32(first, second);
      _mm_storel_epi64(reinterpret_cast<__m128i*>(row + x), _mm_packus_epi16(words, words));
    }
#endif
    for (; x < newWidth; ++x) {
      const Tap& t = columns[static_cast<size_t>(x)];
      const auto* ua = reinterpret_cast<const uint8_t*>(up + t.a);
      const auto* ub = reinterpret_cast<const uint8_t*>(up + t.b);
      const auto* da = reinterpret_cast<const uint8_t*>(down + t.a);
      const auto* db = reinterpret_cast<const uint8_t*>(down + t.b);
      uint8_t out[4];
      for (int c = 0; c < 4; ++c) out[c] = Blend(RowSum(ua, ub, t, c), RowSum(da, db, t, c), wUp, wDown);
      row[x] = engine::Color32(out[0], out[1], out[2], out[3]);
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
  auto job = std::make_shared<Job>();
  job->source = source.data();
  job->output.resize(static_cast<size_t>(newWidth) * static_cast<size_t>(newHeight));
  job->width = tex.Width();
  job->height = tex.Height();
  job->newWidth = newWidth;
  job->newHeight = newHeight;
  job->bilinear = useBilinear;
  if (useBilinear) {
    job->ratioX = 1.0f / (static_cast<float>(newWidth) / static_cast<float>(job->width - 1));
    job->ratioY = 1.0f / (static_cast<float>(newHeight) / static_cast<float>(job->height - 1));
  } else {
    job->ratioX = static_cast<float>(job->width) / static_cast<float>(newWidth);
    job->ratioY = static_cast<float>(job->height) / static_cast<float>(newHeight);
  }
  job->Prepare();

  // By default one more thread for every kThreadPixels output pixels (two for a saved picture): a woken
  // helper has to pay for its waking, which on a busy machine also costs the calling thread its processor
  // now and then. The helpers come from the shared pool.
  constexpr int64_t kThreadPixels = 1 << 17;
  const int64_t pixels = static_cast<int64_t>(newWidth) * newHeight;
  const int64_t wanted = threads > 0 ? threads : 1 + pixels / kThreadPixels;
  const int n = static_cast<int>(std::min<int64_t>(
      {wanted, static_cast<int64_t>(engine::ThreadPool::ProcessorCount()), static_cast<int64_t>(job->chunks)}));
  for (int k = 1; k < n; ++k) engine::ThreadPool::Shared().Enqueue([job] { job->Help(); });
  job->Run();

  // The output becomes the texture's content; the source's storage stays with the job for late helpers.
  std::vector<engine::Color32> output = std::move(job->output);
  tex.SwapPixels(newWidth, newHeight, output);
  job->sourceKept = std::move(output);
  tex.Apply();
  if (onComplete) onComplete(tex);
}

}  // namespace VTPaintEngine
