// Textures through the real PNG and JPEG codecs, pixel access by block, resampling, render textures,
// materials, sprites and particle systems.

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/media/drawing/Material.h"
#include "engine/media/drawing/ParticleSystem.h"
#include "engine/media/images/RenderTexture.h"
#include "engine/media/images/Sprite.h"
#include "engine/media/images/Texture2D.h"
#include "tests/support/EngineFixture.h"

namespace {

using namespace engine;

// Every pixel different, alpha included, so a swapped channel, a flipped row or a lost alpha shows.
Texture2D PatternTexture(int w, int h) {
  // The casts keep the low eight bits, so wide patterns wrap instead of saturating: x = 9 stores
  // red 270 - 256 = 14, and (12, 8) stores alpha 255 - 480 + 256 = 31. Steps of 30 and 40 still
  // give distinct values at the sizes used here.
  Texture2D tex(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      tex.SetPixel32(x, y, Color32(static_cast<uint8_t>(x * 30), static_cast<uint8_t>(y * 40),
                                   static_cast<uint8_t>(200 - x * 10 - y), static_cast<uint8_t>(255 - x * y * 5)));
  return tex;
}

// Alpha is left out because JPEG carries none; the caller checks it on its own. The subtraction
// happens in int, so 10 against 200 gives 190 and does not wrap.
int MaxChannelDifference(Color32 a, Color32 b) {
  return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

// PNG is lossless, so the comparison is exact. The target starts at 1 by 1, which means width and
// height have to come from the file.
TEST(Texture2DCodec, PngRoundTripKeepsEveryPixelAndAlpha) {
  Texture2D src = PatternTexture(7, 5);
  std::vector<uint8_t> png = src.EncodeToPNG();
  ASSERT_TRUE(ImageCodec::IsPng(png));

  Texture2D back(1, 1);
  ASSERT_TRUE(back.LoadImage(png));
  ASSERT_EQ(back.Width(), 7);
  ASSERT_EQ(back.Height(), 5);
  EXPECT_EQ(back.Format(), TextureFormat::RGBA32);
  EXPECT_EQ(back.GetPixels32(), src.GetPixels32());
}

TEST(Texture2DCodec, FilesStoreTheTopRowFirst) {
  // Texture row 0 is the bottom row; an image file starts with the top row.
  Texture2D src = PatternTexture(3, 4);
  ImageCodec::Image img = ImageCodec::DecodePng(src.EncodeToPNG());
  // Row 3 is the top of a texture four rows high, where the pattern gives (0, 120, 197, 255). The
  // bottom-left pixel is (0, 0, 200, 255), so an unflipped encode shows in green and blue.
  Color32 topLeft = src.GetPixel32(0, 3);
  EXPECT_EQ(img.rgba[0], topLeft.r);
  EXPECT_EQ(img.rgba[1], topLeft.g);
  EXPECT_EQ(img.rgba[2], topLeft.b);
  EXPECT_EQ(img.rgba[3], topLeft.a);
}

// The gradients stay below 256 (31 * 8 = 248, 23 * 10 = 230), so no wrapped value makes a hard
// edge for the lossy coding to smear. Source alpha is 90, so the 255 read back has to come from
// loading.
TEST(Texture2DCodec, JpegRoundTripIsCloseAndOpaque) {
  const int w = 32, h = 24;
  Texture2D src(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      src.SetPixel32(x, y, Color32(static_cast<uint8_t>(x * 8), static_cast<uint8_t>(y * 10), 128, 90));
  for (int quality : {75, 90}) {
    SCOPED_TRACE(quality);
    std::vector<uint8_t> jpg = src.EncodeToJPG(quality);
    ASSERT_TRUE(ImageCodec::IsJpeg(jpg));
    Texture2D back(1, 1);
    ASSERT_TRUE(back.LoadImage(jpg));
    ASSERT_EQ(back.Width(), w);
    ASSERT_EQ(back.Height(), h);
    EXPECT_EQ(back.Format(), TextureFormat::RGB24);
    int worst = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        worst = std::max(worst, MaxChannelDifference(back.GetPixel32(x, y), src.GetPixel32(x, y)));
        ASSERT_EQ(back.GetPixel32(x, y).a, 255);
      }
    // The bound holds for the worst colour channel of the worst pixel and is the same for both
    // qualities.
    EXPECT_LE(worst, 12);
  }
}

TEST(Texture2DCodec, JpegKeepsOrientation) {
  Texture2D src(16, 16);
  // The colours meet at y = 8, the edge between two 8 by 8 JPEG blocks, and the rows read below, 1
  // and 14, lie well away from it. Thresholds of 200 leave room for coding loss and still tell red
  // from blue.
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) src.SetPixel32(x, y, y < 8 ? Color32(0, 0, 255, 255) : Color32(255, 0, 0, 255));
  Texture2D back(1, 1);
  ASSERT_TRUE(back.LoadImage(src.EncodeToJPG(90)));
  EXPECT_GT(back.GetPixel32(4, 1).b, 200);  // bottom stays blue
  EXPECT_GT(back.GetPixel32(4, 14).r, 200);  // top stays red
}

// Neither 13 nor 9 is a multiple of eight, so the JPEG coder also has to fill incomplete blocks at
// the edges, where a wrong row order could change the bytes.
TEST(Texture2DCodec, TextureRowsCodeToTheSameBytesAsTopDownImages) {
  // The texture hands its bottom-up rows to the codecs in place; a top-down copy must code identically.
  Texture2D src = PatternTexture(13, 9);
  ImageCodec::Image topDown;
  topDown.width = 13;
  topDown.height = 9;
  // Counting y down appends the top row first, the order an ImageCodec::Image holds.
  for (int y = 8; y >= 0; --y)
    for (int x = 0; x < 13; ++x) {
      Color32 c = src.GetPixel32(x, y);
      topDown.rgba.insert(topDown.rgba.end(), {c.r, c.g, c.b, c.a});
    }
  EXPECT_EQ(src.EncodeToPNG(), ImageCodec::EncodePng(topDown));
  EXPECT_EQ(src.EncodeToJPG(85), ImageCodec::EncodeJpeg(topDown, 85));
  ImageCodec::Image decoded = ImageCodec::DecodeJpeg(src.EncodeToJPG(85));
  Texture2D back(1, 1);
  ASSERT_TRUE(back.LoadImage(src.EncodeToJPG(85)));
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 13; ++x) {
      // Texture row y is image row 8 - y: for (2, 7) that is row 1, so its four bytes start at (1
      // * 13 + 2) * 4 = 60. Both sides decode the same JPEG, which is why equality can be exact
      // despite the lossy format.
      const uint8_t* p = decoded.rgba.data() + (static_cast<size_t>(8 - y) * 13 + x) * 4;
      ASSERT_EQ(back.GetPixel32(x, y), Color32(p[0], p[1], p[2], p[3])) << x << "," << y;
    }
}

TEST(Texture2DPixels, BilinearScaleSamplesEachPixelCentreWithClampedEdges) {
  Texture2D src = PatternTexture(11, 7);
  src.wrapMode = TextureWrapMode::Repeat;  // scaling clamps whatever the wrap mode
  // The float reading follows the wrap mode, so the reference comes from a clamped copy; under
  // Repeat, pixels at one edge would blend with the opposite edge.
  Texture2D clamped = src;
  clamped.wrapMode = TextureWrapMode::Clamp;
  // Down and up, by halves and by odd ratios, one row or column: the fixed-point scaling gives the float
  // reading's colour up to rounding, one step per channel.
  for (auto [w, h] : {std::pair{5, 3}, std::pair{23, 16}, std::pair{22, 14}, std::pair{11, 1}, std::pair{1, 7},
                      std::pair{3, 2}, std::pair{47, 29}}) {
    SCOPED_TRACE(testing::Message() << w << " x " << h);
    Texture2D scaled = src;
    scaled.Scale(w, h, FilterMode::Bilinear);
    // Clamping is confined to the scaling itself: the mode set beforehand must survive it.
    EXPECT_EQ(scaled.wrapMode, TextureWrapMode::Repeat);
    ASSERT_EQ(scaled.Width(), w);
    ASSERT_EQ(scaled.Height(), h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        // Positions are fractions of the target size taken at pixel centres: x = 0 of 5 gives 0.1,
        // which is 1.1 source pixels into a row of 11.
        const Color32 expected(
            clamped.GetPixelBilinear((x + 0.5f) / static_cast<float>(w), (y + 0.5f) / static_cast<float>(h)));
        const Color32 got = scaled.GetPixel32(x, y);
        for (auto [e, g] : {std::pair{expected.r, got.r}, std::pair{expected.g, got.g}, std::pair{expected.b, got.b},
                            std::pair{expected.a, got.a}})
          ASSERT_LE(std::abs(int{e} - int{g}), 1) << x << "," << y;
      }
  }
}

TEST(Texture2DCodec, BadBytesLeaveTheTextureAsItWas) {
  Texture2D src = PatternTexture(6, 6);
  std::vector<uint8_t> png = src.EncodeToPNG();
  std::vector<uint8_t> jpg = src.EncodeToJPG(80);
  // The cut files still begin with real signatures, so they get past a look at the first bytes and
  // have to fail later. Twelve PNG bytes are the eight-byte signature and the length field of the
  // first chunk.
  const std::vector<std::pair<const char*, std::vector<uint8_t>>> cases = {
      {"empty", {}},
      {"text", {'h', 'e', 'l', 'l', 'o'}},
      {"png header only", std::vector<uint8_t>(png.begin(), png.begin() + 12)},
      {"png cut in half", std::vector<uint8_t>(png.begin(), png.begin() + png.size() / 2)},
      {"jpeg header only", std::vector<uint8_t>(jpg.begin(), jpg.begin() + 20)},
  };
  for (const auto& [label, bytes] : cases) {
    SCOPED_TRACE(label);
    // The target's 3 by 2 differs from the 6 by 6 of the cut files, so a loader that took over the
    // size before decoding had succeeded would be caught.
    Texture2D target = PatternTexture(3, 2);
    std::vector<Color32> before = target.GetPixels32();
    EXPECT_FALSE(target.LoadImage(bytes));
    EXPECT_EQ(target.Width(), 3);
    EXPECT_EQ(target.Height(), 2);
    EXPECT_EQ(target.GetPixels32(), before);
  }
}

TEST(Texture2DPixels, BlockWritesTouchOnlyTheirBlock) {
  Texture2D tex(6, 4);
  tex.Fill(Color32(1, 2, 3, 4));
  std::vector<Color32> block(3 * 2);
  // Reds run from 100 to 105 in block order, so each pixel tells its index.
  for (size_t i = 0; i < block.size(); ++i) block[i] = Color32(static_cast<uint8_t>(100 + i), 0, 0, 255);
  tex.SetPixels32(2, 1, 3, 2, block);

  EXPECT_EQ(tex.GetPixels32(2, 1, 3, 2), block);
  // Row by row, bottom row first.
  EXPECT_EQ(tex.GetPixel32(2, 1).r, 100);
  EXPECT_EQ(tex.GetPixel32(4, 1).r, 102);
  // Index 3 is the first pixel of the block's second row, hence back at x = 2 and one row up.
  EXPECT_EQ(tex.GetPixel32(2, 2).r, 103);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x) {
      bool inside = x >= 2 && x < 5 && y >= 1 && y < 3;
      if (!inside) {
        EXPECT_EQ(tex.GetPixel32(x, y), Color32(1, 2, 3, 4)) << x << "," << y;
      }
    }

  // Float colours go through the same block.
  std::vector<Color> floats = tex.GetPixels(2, 1, 1, 1);
  ASSERT_EQ(floats.size(), 1u);
  EXPECT_NEAR(floats[0].r, 100 / 255.0f, 1e-6);
  // An alpha of 0.5 is 127.5 of 255 and has to round up to 128, not be cut to 127.
  tex.SetPixels(0, 0, 1, 1, std::vector<Color>{Color(1, 0, 0, 0.5f)});
  EXPECT_EQ(tex.GetPixel32(0, 0), Color32(255, 0, 0, 128));
}

TEST(Texture2DPixels, BadBlocksAreRejected) {
  Texture2D tex(4, 4);
  // Columns 3 and 4 are asked for and the last one is 3: a block partly outside is refused whole,
  // not clipped.
  EXPECT_THROW(tex.GetPixels32(3, 0, 2, 1), std::out_of_range);
  EXPECT_THROW(tex.GetPixels(-1, 0, 1, 1), std::out_of_range);
  // Wrong counts raise another exception type than wrong positions. Here 2 by 2 needs four pixels
  // and gets three; the whole texture below needs sixteen and gets fifteen.
  EXPECT_THROW(tex.SetPixels32(0, 0, 2, 2, std::vector<Color32>(3)), std::invalid_argument);
  EXPECT_THROW(tex.SetPixels(std::vector<Color>(15)), std::invalid_argument);
  EXPECT_THROW(tex.LoadRawTextureData(std::vector<uint8_t>(10)), std::invalid_argument);
  // A single pixel written outside is ignored.
  tex.SetPixel32(4, 0, Color32(9, 9, 9, 9));
  // (3, 0) is where a write clamped to the edge would have landed.
  EXPECT_EQ(tex.GetPixel32(3, 0), Color32(0, 0, 0, 0));
}

TEST(Texture2DPixels, ReadsOutsideFollowTheWrapMode) {
  Texture2D tex(3, 1);
  // Red is the column plus one, so an expected red of 3 means column 2 was read.
  for (int x = 0; x < 3; ++x) tex.SetPixel32(x, 0, Color32(static_cast<uint8_t>(x + 1), 0, 0, 255));
  struct Case {
    TextureWrapMode mode;
    int x;
    int expectedRed;
  };
  // Repeat takes x modulo the width: -1 reads column 2 and 4 reads column 1. Mirror repeats the
  // edge pixel before turning back: -1 reads column 0, 3 reads column 2 and 4 reads column 1.
  const Case cases[] = {
      {TextureWrapMode::Clamp, -2, 1},  {TextureWrapMode::Clamp, 5, 3},   {TextureWrapMode::Repeat, -1, 3},
      {TextureWrapMode::Repeat, 4, 2},  {TextureWrapMode::Mirror, -1, 1}, {TextureWrapMode::Mirror, 3, 3},
      {TextureWrapMode::Mirror, 4, 2},
  };
  for (const Case& c : cases) {
    tex.wrapMode = c.mode;
    EXPECT_EQ(tex.GetPixel32(c.x, 0).r, c.expectedRed) << "mode " << static_cast<int>(c.mode) << " x " << c.x;
  }
}

TEST(Texture2DPixels, FlipsMirrorRowsAndColumns) {
  // Three rows leave a middle one that a vertical flip must keep in place, while four columns swap
  // in pairs.
  Texture2D tex = PatternTexture(4, 3);
  Texture2D v = tex, h = tex;
  v.FlipVertically();
  h.FlipHorizontally();
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) {
      EXPECT_EQ(v.GetPixel32(x, y), tex.GetPixel32(x, 2 - y));
      EXPECT_EQ(h.GetPixel32(x, y), tex.GetPixel32(3 - x, y));
    }
}

TEST(Texture2DPixels, ScaleResamplesAndResizeClears) {
  Texture2D tex(2, 1);
  tex.SetPixel32(0, 0, Color32(0, 0, 0, 255));
  tex.SetPixel32(1, 0, Color32(255, 255, 255, 255));

  Texture2D point = tex;
  point.Scale(4, 1, FilterMode::Point);
  // The centre of target pixel 1 is 1.5 / 4 * 2 = 0.75, inside source pixel 0; that of pixel 2 is
  // 1.25, inside source pixel 1.
  EXPECT_EQ(point.GetPixel32(1, 0).r, 0);
  EXPECT_EQ(point.GetPixel32(2, 0).r, 255);

  Texture2D smooth = tex;
  smooth.Scale(4, 1, FilterMode::Bilinear);
  EXPECT_EQ(smooth.GetPixel32(0, 0).r, 0);  // edges clamp, no wrap-around from the other side
  EXPECT_EQ(smooth.GetPixel32(3, 0).r, 255);
  // Target pixel 1 sits at 0.75, a quarter of the way from the first source centre (0.5) to the
  // second (1.5), so its red is about 64; pixel 2 mirrors it at about 191.
  EXPECT_GT(smooth.GetPixel32(1, 0).r, 0);
  EXPECT_LT(smooth.GetPixel32(1, 0).r, smooth.GetPixel32(2, 0).r);

  ASSERT_TRUE(tex.Resize(3, 3));
  EXPECT_EQ(tex.Width(), 3);
  // Pixel (1, 0) was opaque white before, so transparent black shows that resizing drops the old
  // content.
  EXPECT_EQ(tex.GetPixel32(1, 0), Color32(0, 0, 0, 0));
  // A zero side is reported through the return value, not by an exception.
  EXPECT_FALSE(tex.Resize(0, 5));
}

TEST(Texture2DPixels, SwappedPixelsBecomeTheContentAndAWrongCountChangesNothing) {
  Texture2D tex = PatternTexture(3, 2);
  const std::vector<Color32> before = tex.GetPixels32();
  std::vector<Color32> pixels(2 * 4, Color32(9, 8, 7, 6));
  // The exchange goes both ways: the texture takes the vector's eight pixels and its new size, and
  // the vector comes back with the six old ones.
  tex.SwapPixels(2, 4, pixels);
  EXPECT_EQ(tex.Width(), 2);
  EXPECT_EQ(tex.Height(), 4);
  EXPECT_EQ(tex.GetPixels32(), std::vector<Color32>(8, Color32(9, 8, 7, 6)));
  EXPECT_EQ(pixels, before);

  std::vector<Color32> wrong(5);
  // Five pixels cannot fill 2 by 3. The check has to come before the exchange, since the caller's
  // vector must keep its five elements as well.
  EXPECT_THROW(tex.SwapPixels(2, 3, wrong), std::invalid_argument);
  EXPECT_EQ(tex.Width(), 2);
  EXPECT_EQ(wrong.size(), 5u);
}

TEST(Texture2DPixels, PointScaleTakesTheSourcePixelUnderEachPixelCentre) {
  struct Case {
    int fromW, fromH, toW, toH;
  };
  const Case cases[] = {
      {2, 1, 4, 1}, {3, 3, 7, 7}, {7, 5, 3, 2}, {10, 6, 4, 3}, {5, 5, 1, 1}, {4, 3, 13, 9}, {9, 7, 9, 7}, {1, 1, 3, 2},
  };
  for (const Case& c : cases) {
    Texture2D tex = PatternTexture(c.fromW, c.fromH);
    Texture2D scaled = tex;
    scaled.Scale(c.toW, c.toH, FilterMode::Point);
    ASSERT_EQ(scaled.Width(), c.toW);
    ASSERT_EQ(scaled.Height(), c.toH);
    // Reference for the source index: scale the centre back and cut the fraction. From 7 to 3,
    // pixel 1 gives 1.5 / 3 * 7 = 3.5, so column 3. From 4 to 13, pixel 6 lands exactly on 2.0 and
    // takes column 2. The min keeps a result rounded up to the size inside the source.
    const auto centre = [](int i, int count, int from) {
      return std::min(from - 1, static_cast<int>((static_cast<float>(i) + 0.5f) / static_cast<float>(count) *
                                                 static_cast<float>(from)));
    };
    for (int y = 0; y < c.toH; ++y)
      for (int x = 0; x < c.toW; ++x)
        ASSERT_EQ(scaled.GetPixel32(x, y), tex.GetPixel32(centre(x, c.toW, c.fromW), centre(y, c.toH, c.fromH)))
            << c.fromW << "x" << c.fromH << " to " << c.toW << "x" << c.toH << " at " << x << "," << y;
  }
}

TEST(Texture2DPixels, ApplyCountsUploadsAndCanLockThePixels) {
  Texture2D tex(2, 2);
  tex.SetPixel32(0, 0, Color32(1, 1, 1, 1));
  EXPECT_TRUE(tex.HasPendingChanges());
  tex.Apply();
  EXPECT_FALSE(tex.HasPendingChanges());
  EXPECT_EQ(tex.Version(), 1u);
  // The second argument gives up CPU access: from here on, reading a pixel throws instead of
  // returning old data.
  tex.Apply(false, true);
  EXPECT_FALSE(tex.IsReadable());
  EXPECT_THROW(tex.GetPixel32(0, 0), std::runtime_error);
}

// The pool and the active target are reached through static calls, so the counts below hold only
// if a test starts with an empty pool.
class RenderTextureTest : public vta::test::EngineFixture {};

TEST_F(RenderTextureTest, TemporariesAreReusedBySize) {
  auto a = RenderTexture::GetTemporary(64, 32);
  RenderTexture::ReleaseTemporary(a);
  // Were the second release to add another entry, two later callers could be handed the same
  // texture.
  RenderTexture::ReleaseTemporary(a);  // twice is harmless
  EXPECT_EQ(RenderTexture::PooledCount(), 1u);
  auto other = RenderTexture::GetTemporary(32, 32);
  EXPECT_NE(other, a);
  auto again = RenderTexture::GetTemporary(64, 32);
  EXPECT_EQ(again, a);
  // The 32 by 32 texture is still in use and the 64 by 32 one was taken out again, so nothing is
  // left in the pool.
  EXPECT_EQ(RenderTexture::PooledCount(), 0u);
}

// What an activity released goes once it has been left unused for a while, so it does not stay in
// memory for the rest of the run; one in use again in time is kept.
TEST_F(RenderTextureTest, TemporariesLeftUnusedFor90FramesAreFreed) {
  auto canvas = RenderTexture::GetTemporary(64, 32);
  auto brush = RenderTexture::GetTemporary(16, 16);
  std::weak_ptr<RenderTexture> gone = canvas;
  RenderTexture::ReleaseTemporary(canvas);
  RenderTexture::ReleaseTemporary(brush);
  // With the local reference gone, the pool is the last owner, and the weak pointer expires
  // exactly when the pool lets go.
  canvas.reset();
  TickFrames(60);
  brush = RenderTexture::GetTemporary(16, 16);
  RenderTexture::ReleaseTemporary(brush);
  // The canvas has now been idle for 60 + 31 = 91 frames, past the limit, but the brush for just
  // 31, because taking it at frame 60 restarted its count.
  TickFrames(31);
  EXPECT_TRUE(gone.expired());
  EXPECT_EQ(RenderTexture::PooledCount(), 1u);
  EXPECT_EQ(RenderTexture::GetTemporary(16, 16), brush);
}

TEST_F(RenderTextureTest, ReadPixelsCopiesFromTheActiveTarget) {
  RenderTexture rt(4, 4);
  rt.Clear(Color32(10, 20, 30, 255));
  rt.SetPixel32(3, 3, Color32(200, 0, 0, 255));
  Texture2D tex(2, 2);
  // Without an active target there is nothing to read from, and that is an error, not an empty
  // copy.
  EXPECT_THROW(tex.ReadPixels(Rect(0, 0, 2, 2), 0, 0), std::runtime_error);
  RenderTexture::SetActive(&rt);
  // The rectangle's corner (2, 2) lands on (0, 0), so the red pixel at (3, 3) arrives at (1, 1).
  tex.ReadPixels(Rect(2, 2, 2, 2), 0, 0);
  // SetActive was given the address of a local object, so it is cleared before rt goes out of
  // scope.
  RenderTexture::SetActive(nullptr);
  EXPECT_EQ(tex.GetPixel32(0, 0), Color32(10, 20, 30, 255));
  EXPECT_EQ(tex.GetPixel32(1, 1), Color32(200, 0, 0, 255));
}

TEST_F(RenderTextureTest, BlitScalesAndRunsTheShader) {
  Texture2D src(2, 2);
  src.Fill(Color32(255, 0, 0, 255));
  RenderTexture dst(4, 4);
  // The function swaps red and green, so green output proves it ran. Pixel (3, 3) lies outside the
  // 2 by 2 source and is filled only if the image was stretched.
  Graphics::Blit(src, dst, [](const Color& c, Vector2) { return Color(c.g, c.r, c.b, c.a); });
  EXPECT_EQ(dst.GetPixel32(3, 3), Color32(0, 255, 0, 255));
}

TEST_F(RenderTextureTest, RendererMaterialIsAPrivateCopy) {
  auto shared = std::make_shared<Material>("Sprites/Default");
  shared->name = "Shared";
  shared->SetColor("_Color", Color::Red());
  shared->EnableKeyword("GLOW");
  SceneObject* a = SceneObject::Create("A");
  SceneObject* b = SceneObject::Create("B");
  auto* ra = a->AddComponent<SpriteRenderer>();
  auto* rb = b->AddComponent<SpriteRenderer>();
  ra->SetSharedMaterial(shared);
  // This renderer does not ask for a material of its own, so it keeps showing the shared one and
  // would reveal a change leaking into it.
  rb->SetSharedMaterial(shared);

  auto own = ra->GetMaterial();
  EXPECT_NE(own, shared);
  EXPECT_EQ(ra->GetMaterial(), own);  // made once
  EXPECT_EQ(own->name, "Shared (Instance)");
  EXPECT_TRUE(own->IsKeywordEnabled("GLOW"));
  own->SetColor("_Color", Color::Blue());
  EXPECT_EQ(shared->GetColor("_Color"), Color::Red());
  EXPECT_EQ(rb->SharedMaterial()->GetColor("_Color"), Color::Red());
  EXPECT_FALSE(shared->HasProperty("_Missing"));
  // Reading a property that was not set yields zero instead of failing; HasProperty tells the two
  // cases apart.
  EXPECT_EQ(shared->GetFloat("_Missing"), 0.0f);
}

TEST(SpriteTest, BoundsFollowPivotAndPixelsPerUnit) {
  auto tex = std::make_shared<Texture2D>(256, 128);
  auto sprite = Sprite::Create(tex, Rect(0, 0, 200, 100), {0.0f, 0.0f}, 100.0f);
  // Size is pixels over pixels per unit, 200 / 100 by 100 / 100, and a pivot of (0, 0) puts the
  // lower-left corner at the origin.
  Bounds b = sprite->GetBounds();
  EXPECT_EQ(b.Min(), Vector3(0, 0, 0));
  EXPECT_EQ(b.Max(), Vector3(2, 1, 0));
  EXPECT_EQ(sprite->Pivot(), Vector2(0, 0));

  auto centred = Sprite::Create(tex, Rect(128, 64, 400, 400), {0.5f, 0.5f}, 64.0f);
  EXPECT_EQ(centred->GetRect(), Rect(128, 64, 128, 64));  // clipped to the texture
  // The pivot applies to the clipped 128 by 64 rectangle, not the requested 400 by 400; otherwise
  // the centre would be off the origin. At 64 pixels per unit the size is 2 by 1.
  EXPECT_EQ(centred->GetBounds().center, Vector3(0, 0, 0));
  EXPECT_EQ(centred->GetBounds().Size(), Vector3(2, 1, 0));
  auto uv = centred->UV();
  // Corner 0 is the lower left, 128 / 256 and 64 / 128; corner 2 is the upper right.
  EXPECT_EQ(uv[0], Vector2(0.5f, 0.5f));
  EXPECT_EQ(uv[2], Vector2(1.0f, 1.0f));
  EXPECT_THROW(Sprite::Create(nullptr), std::invalid_argument);
}

class ParticleSystemTest : public vta::test::EngineFixture {};

TEST_F(ParticleSystemTest, EmitsAtItsRateAndDrainsAfterStop) {
  SceneObject* obj = SceneObject::Create("Sparks");
  auto* ps = obj->AddComponent<ParticleSystem>();  // plays on awake
  ps->emission.rateOverTime = 30.0f;
  ps->main.startLifetime = 2.0f;
  ps->main.startColor = Color(1, 0.5f, 0, 1);
  ASSERT_TRUE(ps->IsPlaying());
  TickSeconds(1.0f);
  // The two-second lifetime means no particle has died after one second, so the count equals the
  // number emitted, give or take one for frame steps.
  EXPECT_NEAR(ps->ParticleCount(), 30, 1);
  EXPECT_EQ(ps->ParticleColors().front(), Color(1, 0.5f, 0, 1));

  ps->Stop();
  EXPECT_FALSE(ps->IsEmitting());
  EXPECT_FALSE(ps->IsStopped());  // living particles finish first
  // Slightly longer than the lifetime, so even a particle born just before Stop is gone.
  TickSeconds(2.1f);
  EXPECT_EQ(ps->ParticleCount(), 0);
  EXPECT_TRUE(ps->IsStopped());

  ps->Play();
  ps->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
  EXPECT_TRUE(ps->IsStopped());
}

TEST_F(ParticleSystemTest, NonLoopingSystemStopsEmittingAfterItsDuration) {
  SceneObject* obj = SceneObject::Create("Burst");
  auto* ps = obj->AddComponent<ParticleSystem>();
  // The component starts playing when added, so it is stopped and cleared before being set up;
  // burst times then count from the Play below.
  ps->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
  ps->main.loop = false;
  ps->main.duration = 0.5f;
  ps->main.startLifetime = 0.25f;
  ps->emission.rateOverTime = 0;
  ps->emission.bursts = {{0.0f, 5}, {0.4f, 3}};
  // The cap of six leaves one free place while the first five live. They die at 0.25 s, so the
  // burst at 0.4 s fits with all three.
  ps->main.maxParticles = 6;
  ps->Play();
  TickFrames(2);
  EXPECT_EQ(ps->ParticleCount(), 5);
  TickSeconds(0.4f);
  EXPECT_EQ(ps->ParticleCount(), 3);
  // By now about 0.9 s have passed, beyond both the 0.5 s duration and the end of the last burst's
  // particles at 0.65 s.
  TickSeconds(0.5f);
  EXPECT_TRUE(ps->IsStopped());
}

}  // namespace
