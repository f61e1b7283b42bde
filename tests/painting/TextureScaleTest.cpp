// The threaded texture scaler: nearest and bilinear sampling as the resize rules give them (bilinear up to
// the rounding of its fixed-point weights), and the same output whatever the number of row bands.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <vector>

#include "engine/media/images/Texture2D.h"
#include "painting/engine/TextureScale.h"

namespace {

using VTPaintEngine::TextureScale;

engine::Texture2D Gradient(int w, int h) {
  engine::Texture2D tex(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) tex.SetPixel32(x, y, engine::Color32(static_cast<uint8_t>(x * 10), static_cast<uint8_t>(y * 20), 0, 255));
  return tex;
}

TEST(TextureScaleTest, NearestTakesTheSourcePixelAtTheScaledIndex) {
  auto tex = Gradient(6, 4);
  TextureScale::ThreadedScale(tex, 3, 2, false, {}, 1);
  ASSERT_EQ(tex.Width(), 3);
  ASSERT_EQ(tex.Height(), 2);
  // ratio 2 on both axes: output (x, y) is source (2x, 2y).
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) {
      EXPECT_EQ(tex.GetPixel32(x, y).r, 20 * x);
      EXPECT_EQ(tex.GetPixel32(x, y).g, 40 * y);
    }
}

TEST(TextureScaleTest, BilinearSpreadsTheSourceRangeOverTheNewSize) {
  // Width 5 to 2: ratio (5 - 1) / 2 = 2, so output x samples source x = 0 and 2; height 3 to 4: ratio
  // 0.5, so output y samples 0, 0.5, 1 and 1.5 (half way between rows).
  auto tex = Gradient(5, 3);
  TextureScale::ThreadedScale(tex, 2, 4, true, {}, 1);
  const int expectedG[] = {0, 10, 20, 30};
  for (int y = 0; y < 4; ++y) {
    EXPECT_EQ(tex.GetPixel32(0, y).r, 0);
    EXPECT_EQ(tex.GetPixel32(1, y).r, 20);
    EXPECT_NEAR(tex.GetPixel32(1, y).g, expectedG[y], 1) << "row " << y;
  }
}

TEST(TextureScaleTest, TheResultIsTheSameForOneAndFifteenBandsAndForMoreBandsThanRows) {
  engine::Texture2D source(1920, 1080);
  std::mt19937 random(7);
  auto pixels = source.Pixels();
  for (auto& p : pixels) {
    const uint32_t v = random();
    p = engine::Color32(v & 0xff, (v >> 8) & 0xff, (v >> 16) & 0xff, 255);
  }
  auto one = source, fifteen = source;
  bool completed = false;
  TextureScale::ThreadedScale(one, 640, 360, true, {}, 1);
  TextureScale::ThreadedScale(fifteen, 640, 360, true, [&](engine::Texture2D& t) { completed = t.Width() == 640; }, 15);
  EXPECT_TRUE(completed);
  EXPECT_EQ(one.GetPixels32(), fifteen.GetPixels32());

  auto fewRows = Gradient(8, 9), fewRowsSingle = Gradient(8, 9);
  TextureScale::ThreadedScale(fewRows, 4, 3, true, {}, 8);
  TextureScale::ThreadedScale(fewRowsSingle, 4, 3, true, {}, 1);
  EXPECT_EQ(fewRows.GetPixels32(), fewRowsSingle.GetPixels32());
}

// The resize rules written out pixel by pixel: float colours, lerped along the row then between rows, and
// the colour conversion to bytes (what the scaler gave before its weights were fixed point).
std::vector<engine::Color32> ReferenceBilinear(const engine::Texture2D& src, int w, int h) {
  const float rx = 1.0f / (static_cast<float>(w) / static_cast<float>(src.Width() - 1));
  const float ry = 1.0f / (static_cast<float>(h) / static_cast<float>(src.Height() - 1));
  auto at = [&](int x, int y) -> engine::Color {
    return src.GetPixel32(std::min(x, src.Width() - 1), std::min(y, src.Height() - 1));
  };
  auto lerp = [](engine::Color a, engine::Color b, float f) { return a + (b + a * -1.0f) * f; };
  std::vector<engine::Color32> out;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float fx = static_cast<float>(x) * rx, fy = static_cast<float>(y) * ry;
      const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
      const engine::Color upper = lerp(at(x0, y0), at(x0 + 1, y0), fx - static_cast<float>(x0));
      const engine::Color lower = lerp(at(x0, y0 + 1), at(x0 + 1, y0 + 1), fx - static_cast<float>(x0));
      out.push_back(engine::Color32(lerp(upper, lower, fy - static_cast<float>(y0))));
    }
  return out;
}

// Every channel within one of the rules' bytes, and only few not equal: rounding, not a shifted sample
// or a bias.
void ExpectRoundingApart(const std::vector<engine::Color32>& actual, const std::vector<engine::Color32>& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  int most = 0;
  size_t differing = 0;
  for (size_t i = 0; i < actual.size(); ++i) {
    const std::array<int, 4> a{actual[i].r, actual[i].g, actual[i].b, actual[i].a};
    const std::array<int, 4> e{expected[i].r, expected[i].g, expected[i].b, expected[i].a};
    for (int c = 0; c < 4; ++c) {
      most = std::max(most, std::abs(a[c] - e[c]));
      differing += a[c] != e[c];
    }
  }
  EXPECT_LE(most, 1);
  EXPECT_LE(differing, std::max<size_t>(1, actual.size() * 4 / 20)) << differing << " channels differ";
}

TEST(TextureScaleTest, BilinearGivesTheResizeRulesBytesGiveOrTakeOne) {
  std::mt19937 random(11);
  for (auto [sw, sh, w, h] : {std::array{97, 61, 40, 25}, std::array{33, 20, 64, 41}, std::array{50, 50, 50, 50},
                              std::array{2, 9, 7, 3}, std::array{1, 5, 3, 2}, std::array{128, 72, 1, 1}}) {
    SCOPED_TRACE(testing::Message() << sw << " x " << sh << " to " << w << " x " << h);
    engine::Texture2D tex(sw, sh);
    for (auto& p : tex.Pixels()) {
      const uint32_t v = random();
      p = engine::Color32(v & 0xff, (v >> 8) & 0xff, (v >> 16) & 0xff, v >> 24);
    }
    const std::vector<engine::Color32> expected = ReferenceBilinear(tex, w, h);
    TextureScale::ThreadedScale(tex, w, h, true, {}, 3);
    ExpectRoundingApart(tex.GetPixels32(), expected);
  }
}

// A picture as the painter saves it, 1920 x 1080 to 640 x 360: shaded paper under hard-edged strokes of
// full colours (edges are where rounding shows most).
TEST(TextureScaleTest, ASavedPictureKeepsItsBytesGiveOrTakeOne) {
  engine::Texture2D picture(1920, 1080);
  for (int y = 0; y < 1080; ++y)
    for (int x = 0; x < 1920; ++x) {
      const auto paper = static_cast<uint8_t>(235 + (x * 7 + y * 3) % 21);
      engine::Color32 c(paper, paper, static_cast<uint8_t>(paper - 20), 255);
      const int dx = x - 960, dy = y - 540;
      if (dx * dx + dy * dy < 300 * 300) c = engine::Color32(230, 20, 30, 255);
      if ((x / 40) % 3 == 0 && y > 100 && y < 300) c = engine::Color32(10, 40, 220, 255);
      if (std::abs(x - y) < 6) c = engine::Color32(0, 0, 0, 255);
      picture.SetPixel32(x, y, c);
    }
  const std::vector<engine::Color32> before = ReferenceBilinear(picture, 640, 360);
  TextureScale::Bilinear(picture, 640, 360);
  ExpectRoundingApart(picture.GetPixels32(), before);
}

TEST(TextureScaleTest, ASizeBelowOneIsRefused) {
  auto tex = Gradient(4, 4);
  EXPECT_THROW(TextureScale::Point(tex, 0, 2), std::invalid_argument);
  EXPECT_EQ(tex.Width(), 4);
}

}  // namespace
