// The threaded texture scaler: nearest and bilinear sampling as the resize rules give them, and the same
// output whatever the number of row bands.

#include <gtest/gtest.h>

#include <random>

#include "engine/media/Texture2D.h"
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

TEST(TextureScaleTest, ASizeBelowOneIsRefused) {
  auto tex = Gradient(4, 4);
  EXPECT_THROW(TextureScale::Point(tex, 0, 2), std::invalid_argument);
  EXPECT_EQ(tex.Width(), 4);
}

}  // namespace
