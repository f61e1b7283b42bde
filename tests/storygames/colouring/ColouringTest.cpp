// The colouring game hosted on a game page: the section's record, the store's tools, colour choice,
// mixing and palette adjustment, the flood fill on real textures, tap-to-fill and zoom through injected
// input, the palette strip's recycled cells, and the tool button's tap hint.

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/device/input/Input.h"
#include "engine/io/Json.h"
#include "engine/media/drawing/Camera.h"
#include "engine/media/images/Sprite.h"
#include "engine/media/images/Texture2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/controls/RecyclingListView.h"
#include "framework/Theme/Theme.h"
#include "storygames/colouring/DAPageRenderer.h"
#include "storygames/colouring/DAStore.h"
#include "storygames/colouring/DAToolButtonRenderer.h"
#include "storygames/colouring/DrawableTextureContainer.h"
#include "storygames/colouring/StoryDrawingActivityGame.h"
#include "storygames/hints/OnBoardingActions.h"
#include "storygames/hints/OnBoardingControl.h"
#include "storyplayer/navigation/StoryPlayerDispatcher.h"
#include "tests/support/ActionRecorder.h"
#include "tests/support/games/StoryGameFixture.h"
#include "tests/support/UiDriver.h"

namespace vta::test {
namespace {

using engine::Color32;

constexpr Color32 kWhite{255, 255, 255, 255};
constexpr Color32 kBlack{0, 0, 0, 255};

// A line-art picture: white, a black frame two pixels wide and a black line down the middle (two
// columns), so two regions: left and right.
std::shared_ptr<engine::Texture2D> TwoRegions(int width = 40, int height = 20) {
  // At the default 40 x 20 the middle line takes columns 19 and 20. The left region is columns 2
  // to 18, the right one 21 to 37, both in rows 2 to 17. The pixels the tests tap or seed are
  // chosen from these ranges.
  auto texture = std::make_shared<engine::Texture2D>(width, height);
  texture->Fill(kWhite);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (x < 2 || y < 2 || x >= width - 2 || y >= height - 2 || x == width / 2 || x == width / 2 - 1)
        texture->SetPixel32(x, y, kBlack);
  texture->Apply();
  return texture;
}

// Wraps the whole texture. Callers pass textures that die with the statement or serve several
// containers, so a container has to work on its own pixels. With convert on, dark greys become
// black lines.
DrawableTextureContainer Container(const std::shared_ptr<engine::Texture2D>& texture, bool convert = true) {
  return DrawableTextureContainer(*texture, engine::Rect(0, 0, static_cast<float>(texture->Width()),
                                                         static_cast<float>(texture->Height())),
                                  convert, false);
}

// Twelve colours, more than the strip creates cells for. The first six cover the palette
// adjustment: red, greys on both sides of its limit, and one colour with three different channels.
constexpr const char* kSection =
    R"({"ColoringPage": {"URL": "/page.png"}, "BucketIcon": {"URL": "/bucket.png"},
        "RubberIcon": {"URL": "/rubber.png"}, "SelectedButtonColor": {"r": 255, "g": 200, "b": 0, "a": 255},
        "ColorPalette": [{"r": 255, "g": 0, "b": 0, "a": 255}, {"r": 0, "g": 0, "b": 0, "a": 255},
                         {"r": 6, "g": 6, "b": 6, "a": 255}, {"r": 7, "g": 7, "b": 7, "a": 255},
                         {"r": 255, "g": 255, "b": 255, "a": 255}, {"r": 10, "g": 20, "b": 30, "a": 255},
                         {"r": 0, "g": 0, "b": 255, "a": 255}, {"r": 0, "g": 200, "b": 0, "a": 255},
                         {"r": 250, "g": 150, "b": 0, "a": 255}, {"r": 120, "g": 0, "b": 200, "a": 255},
                         {"r": 0, "g": 180, "b": 180, "a": 255}, {"r": 90, "g": 60, "b": 20, "a": 255}]})";

class ColouringTest : public StoryGameFixture {
 protected:
  // The recorder is a member of this fixture while the dispatcher is a singleton that lives on. It
  // has to be taken out before the fixture goes, or the dispatcher would keep a dangling pointer.
  void TearDown() override {
    if (m_recording) StoryPlayerDispatcher::Instance().UnregisterStore(&recorder);
    StoryGameFixture::TearDown();
  }

  // Hosts the section with the given picture (none: a blank sheet) and solid icons.
  DAStore* Play(const std::string& json, std::shared_ptr<engine::Texture2D> picture = TwoRegions()) {
    section = StoryDrawingActivityGame::Read(engine::JsonNode::Parse(json));
    // The icons come from here. The test's own picture is set afterwards, so it is the one that
    // gets hosted.
    LoadPictures(*section);
    if (picture)
      section->ColoringPage.Sprites = {engine::Sprite::Create(picture)};
    else
      section->ColoringPage = StoryImageResource{};
    // The clip is set without a URL, which is why the section still lists no audio resources.
    section->PaintBucketSound.Clip = engine::AudioClip::Create("Pour", 100, 1, 22050);
    Host(*section, false);
    DAStore* store = DAStore::Instance();
    // The store is fetched anew after each Host and gets the recorder each time, but the
    // dispatcher gets it only once per test. A second registration there is kept out by
    // m_recording.
    store->RegisterObserver(&recorder);
    if (!m_recording) StoryPlayerDispatcher::Instance().RegisterStore(&recorder);
    m_recording = true;
    return store;
  }

  static DAPageRenderer* Page() { return engine::FindObjectOfType<DAPageRenderer>(); }

  // The screen point over the picture's pixel (x, y).
  static engine::Vector2 ScreenOfPixel(int x, int y) {
    // Goes through the picture's present place on screen, so it stays right for any layout or
    // zoom. The half aims at the pixel's centre: pixel 8 of 40 on a picture shown 400 wide lies
    // 8.5 / 40 * 400 = 85 from its left edge.
    DAPageRenderer* page = Page();
    const engine::Rect shown = engine::RectTransformUtility::ScreenRectOf(page->m_Image->Object());
    const DrawableTextureContainer& picture = *page->Picture();
    return {shown.x + (static_cast<float>(x) + 0.5f) / static_cast<float>(picture.Width) * shown.width,
            shown.y + (static_cast<float>(y) + 0.5f) / static_cast<float>(picture.Height) * shown.height};
  }
  // Reads the container's pixels, not the texture on screen. A test that wants to know what is
  // shown has to look at the page's image.
  static Color32 PixelAt(int x, int y) { return Page()->Picture()->At(x, y); }

  std::unique_ptr<StoryDrawingActivityGame> section;
  ActionRecorder recorder{991};

 private:
  bool m_recording = false;
};

TEST(DrawingUtilitiesTest, LinesAndSimilarColoursAreToldApart) {
  // A line has red at exactly 0, while green and blue may still be 2. One step more in red, or
  // green at 3, makes it a colour. Alpha plays no part, so a transparent black is a line too.
  struct Line {
    Color32 c;
    bool line;
  } lines[] = {{{0, 2, 2, 255}, true}, {{0, 0, 0, 0}, true}, {{0, 3, 0, 255}, false}, {{1, 0, 0, 255}, false}};
  for (const Line& l : lines) EXPECT_EQ(DrawingUtilities::IsLine(l.c), l.line) << int(l.c.r) << "," << int(l.c.g);
  // Tolerance 9: similar up to a sum of 175 in the three 8-bit differences.
  struct Similar {
    // Against white, grey 197 differs by 3 * 58 = 174 and passes, grey 196 by 3 * 59 = 177 and
    // fails. The last two rows sit on the limit itself, with 175 and 176 in blue alone, and the
    // row with alpha 0 shows that alpha is ignored.
    Color32 c;
    bool similar;
  } greys[] = {{{197, 197, 197, 255}, true}, {{196, 196, 196, 255}, false}, {{255, 255, 80, 0}, true}, {{255, 255, 79, 255}, false}};
  for (const Similar& g : greys) EXPECT_EQ(DrawingUtilities::ColorTest(kWhite, g.c, 0.09f), g.similar) << int(g.c.r);
}

TEST(DrawingUtilitiesTest, TheFillStopsAtLinesAndDissimilarColoursAndPaintsEachPixelOnce) {
  // A white region bordered by grey 197 (part of the region) and then grey 196 (not).
  auto texture = std::make_shared<engine::Texture2D>(12, 5);
  texture->Fill(kWhite);
  for (int y = 0; y < 5; ++y) {
    texture->SetPixel32(4, y, {197, 197, 197, 255});
    texture->SetPixel32(8, y, {196, 196, 196, 255});
  }
  DrawableTextureContainer page = Container(texture);
  const Color32 red{255, 0, 0, 255};
  // The fill runs over columns 0 to 7, through the grey column 4, and ends before column 8.
  // Columns 9 to 11 are white as well but cannot be reached.
  EXPECT_TRUE(page.UsePaintBucketTool(1, 1, red));
  EXPECT_EQ(page.At(0, 0), red);
  EXPECT_EQ(page.At(4, 4), red) << "grey 197 belongs to the white region";
  EXPECT_EQ(page.At(7, 2), red);
  EXPECT_EQ(page.At(8, 2), (Color32{196, 196, 196, 255})) << "grey 196 stops the fill";
  EXPECT_EQ(page.At(10, 2), kWhite);
  EXPECT_TRUE(page.Dirty());
  EXPECT_EQ(page.DirtyRegion().ToString(), "Dirty area (x,y) = 0,0 Width: 8, Height: 5") << "what the fill painted";
  // Asking for the texture is what sends the painted pixels to it and clears the dirty state, so
  // the order of this line and the next ones matters.
  const uint64_t before = page.GetTexture()->Version();
  EXPECT_FALSE(page.Dirty());
  EXPECT_EQ(page.GetTexture()->GetPixel32(7, 2), red);
  // A second request with nothing painted in between must leave the version alone, since a new
  // version would mean a needless upload.
  EXPECT_EQ(page.GetTexture()->Version(), before) << "nothing new to upload";

  // The same colour again paints nothing but reports a fill; seeds on a line or outside fill nothing.
  const std::vector<Color32> painted = page.Pixels;
  // The return value says whether the seed could be filled, not whether a pixel changed. Here the
  // region is red already.
  EXPECT_TRUE(page.UsePaintBucketTool(2, 2, red));
  EXPECT_EQ(page.Pixels, painted);
  // Seeds on the frame, on the middle line and just outside each edge are refused. Only the last
  // one paints, so the right region must still be white after the loop.
  DrawableTextureContainer lined = Container(TwoRegions());
  struct Seed {
    int x, y;
    bool filled;
  } seeds[] = {{0, 0, false}, {19, 5, false}, {-1, 5, false}, {40, 5, false}, {5, 20, false}, {39, 19, false}, {5, 5, true}};
  for (const Seed& s : seeds) EXPECT_EQ(lined.UsePaintBucketTool(s.x, s.y, red), s.filled) << s.x << "," << s.y;
  EXPECT_EQ(lined.At(25, 10), kWhite) << "the line keeps the right region white";

  // The rubber fills with white under the same rules: a region far from white is not erased from the
  // white neighbour, only from inside.
  EXPECT_TRUE(lined.UsePaintBucketTool(25, 10, DrawableTextureContainer::White));
  // Erasing in the white right region reports a fill but must not reach across the line into the
  // red one.
  EXPECT_EQ(lined.At(5, 5), red);
  EXPECT_TRUE(lined.UsePaintBucketTool(5, 5, DrawableTextureContainer::White));
  EXPECT_EQ(lined.At(5, 5), kWhite);
}

// The region as defined: every pixel reachable from the seed over the four neighbours through pixels that
// are no line, are similar to the seed and are not of the fill colour, painted one by one.
std::vector<Color32> ReferenceFill(const DrawableTextureContainer& page, int x, int y, Color32 fill) {
  // Works on a copy while all colour tests read the untouched page, so pixels painted earlier
  // cannot influence later decisions. It is slow and simple on purpose, as the measure for the
  // real fill.
  std::vector<Color32> out = page.Pixels;
  // Pixels are compared with the seed's colour and not with their neighbour's, so a soft gradient
  // cannot lead the fill ever further from where it started.
  const engine::Color seed = page.At(x, y);
  if (DrawingUtilities::IsLine(seed)) return out;
  auto joins = [&](int px, int py) {
    const Color32 c = page.At(px, py);
    return !DrawingUtilities::IsLine(c) && DrawingUtilities::ColorTest(seed, c, 0.09f) && !(c == fill);
  };
  std::vector<bool> seen(out.size());
  std::vector<std::pair<int, int>> todo;
  auto visit = [&](int px, int py) {
    // The bounds come first: the index below would be wrong for a negative coordinate, and At must
    // not be asked for a pixel outside.
    if (px < 0 || py < 0 || px >= page.Width || py >= page.Height) return;
    const size_t i = static_cast<size_t>(py) * static_cast<size_t>(page.Width) + static_cast<size_t>(px);
    if (seen[i] || !joins(px, py)) return;
    // Marked when it is put on the list, not when it is painted, so no pixel enters twice although
    // up to four neighbours ask for it.
    seen[i] = true;
    todo.emplace_back(px, py);
  };
  // The seed has to pass the same tests. If it already has the fill colour nothing is queued and
  // the copy goes back unchanged.
  visit(x, y);
  while (!todo.empty()) {
    // Copied out before the pop, because the visits below may grow the vector and move its
    // contents.
    const auto [px, py] = todo.back();
    todo.pop_back();
    out[static_cast<size_t>(py) * static_cast<size_t>(page.Width) + static_cast<size_t>(px)] = fill;
    visit(px + 1, py);
    visit(px - 1, py);
    visit(px, py + 1);
    visit(px, py - 1);
  }
  return out;
}

TEST(DrawingUtilitiesTest, TheFillPaintsExactlyTheReferenceRegionOnEveryPage) {
  const Color32 red{255, 0, 0, 255};
  // Pages whose regions wind, fork, touch the edges, hold pixels already of the fill colour and greys on
  // both sides of the tolerance.
  auto noise = [&red](int w, int h, unsigned seed) {
    auto texture = std::make_shared<engine::Texture2D>(w, h);
    // A fixed seed gives the same numbers on every run, so a failure on a noise page can be
    // repeated.
    std::mt19937 random(seed);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const unsigned v = random() % 100;
        // Of 100 values, 8 to 15 give grey 180, too far from white to join it, and 16 to 19 give
        // grey 60, which turns black on pages that convert. From 20 on the greys run from 236 to
        // 255 and join each other: 50 gives 245.
        const uint8_t g = static_cast<uint8_t>(v < 8 ? 0 : v < 16 ? 180 : v < 20 ? 60 : 255 - v % 20);
        texture->SetPixel32(x, y, v == 99 ? red : Color32{g, g, static_cast<uint8_t>(g - v % 3), 255});
      }
    return texture;
  };
  auto spiral = [](int n) {
    auto texture = std::make_shared<engine::Texture2D>(n, n);
    texture->Fill(kWhite);
    // Frames four pixels apart, each with one gap. At size 41 there are five, starting at 1, 5, 9,
    // 13 and 17.
    for (int ring = 0; ring * 4 < n / 2; ++ring) {
      const int lo = ring * 4 + 1, hi = n - 2 - ring * 4;
      for (int i = lo; i <= hi; ++i) {
        texture->SetPixel32(i, lo, kBlack);
        texture->SetPixel32(i, hi, kBlack);
        texture->SetPixel32(lo, i, kBlack);
        texture->SetPixel32(hi, i, kBlack);
      }
      // Even rings open in their first row and odd ones in their last, at shifting columns: (2, 1)
      // for ring 0, (7, 35) for ring 1 at size 41. The fill has to go round each ring to find the
      // next gap.
      texture->SetPixel32(lo + 1 + ring % 3, ring % 2 ? lo : hi, kWhite);  // a gap into the next ring
    }
    return texture;
  };
  auto comb = [](int w, int h) {
    auto texture = std::make_shared<engine::Texture2D>(w, h);
    texture->Fill(kWhite);
    // Every second column is black, in two kinds. At height 17, column 1 covers rows 1 to 15 and
    // leaves a way round at both ends, while column 3 covers all rows and closes the region.
    for (int x = 1; x < w; x += 2)
      for (int y = (x / 2) % 2 ? 0 : 1; y < h - 1 + (x / 2) % 2; ++y) texture->SetPixel32(x, y, kBlack);
    return texture;
  };
  struct Page {
    const char* name;
    std::shared_ptr<engine::Texture2D> texture;
    bool convert;
    // The seeds are used one after the other on the same container, so later fills start from a
    // page that earlier ones have painted.
    std::vector<std::pair<int, int>> seeds;
  } pages[] = {
      {"two regions", TwoRegions(), true, {{5, 5}, {30, 10}, {0, 0}}},
      {"noise", noise(64, 48, 1), true, {{0, 0}, {32, 24}, {63, 47}, {10, 40}}},
      {"noise, greys kept", noise(57, 33, 2), false, {{5, 5}, {56, 0}, {20, 20}}},
      {"spiral", spiral(41), true, {{20, 20}, {0, 0}, {3, 3}}},
      {"comb", comb(31, 17), true, {{0, 0}, {30, 16}, {14, 8}}},
      {"one row", noise(50, 1, 3), true, {{25, 0}, {0, 0}}},
      {"one column", noise(1, 50, 4), true, {{0, 25}, {0, 49}}},
  };
  for (const Page& page : pages) {
    // Red differs clearly from the page, while 250 and white are similar to the near-white regions
    // they fill. A fill that relied on similarity alone would take its own painted pixels for
    // unpainted ones.
    for (const Color32 fill : {red, Color32{250, 250, 250, 255}, kWhite}) {
      DrawableTextureContainer filled = Container(page.texture, page.convert);
      for (const auto& [x, y] : page.seeds) {
        SCOPED_TRACE(testing::Message() << page.name << " at " << x << "," << y << " with " << int{fill.g});
        // A copy taken before the fill, needed further down to work out which rows really changed.
        const std::vector<Color32> before = filled.Pixels;
        const std::vector<Color32> expected = ReferenceFill(filled, x, y, fill);
        // Has to be read before the fill, because the pixel under the seed may have another colour
        // afterwards.
        const bool line = DrawingUtilities::IsLine(filled.At(x, y));
        // Asking for the texture here also sends anything still waiting, so the rows reported
        // later belong to this fill alone.
        const uint64_t shown = filled.GetTexture()->Version();
        EXPECT_EQ(filled.UsePaintBucketTool(x, y, fill), !line);
        ASSERT_EQ(filled.Pixels, expected);
        // The picture shows the fill, and only the rows it painted are sent again.
        const std::shared_ptr<engine::Texture2D> texture = filled.GetTexture();
        ASSERT_EQ(texture->GetPixels32(), expected);
        // Starts as an empty range, the first row past the end and the last at 0. If no pixel
        // differs it stays that way and the other branch below applies. Otherwise it is half-open:
        // a change in rows 3 to 5 gives 3 and 6.
        int first = filled.Height, last = 0;
        for (int row = 0; row < filled.Height; ++row)
          for (int column = 0; column < filled.Width; ++column)
            if (before[static_cast<size_t>(row * filled.Width + column)] != expected[static_cast<size_t>(row * filled.Width + column)])
              first = std::min(first, row), last = std::max(last, row + 1);
        const std::pair<int, int> sent = texture->RowsChangedSince(shown);
        if (first < last) {
          EXPECT_EQ(sent, std::pair(first, last));
        } else {
          EXPECT_EQ(sent.second - sent.first, 0) << "nothing painted, nothing sent";
        }
      }
    }
  }
}

TEST(DrawingUtilitiesTest, DarkStrokesBecomeBlackAndTheDirtyRegionStaysInsideThePicture) {
  // Grey 60 and grey 64 lie on either side of the limit for dark strokes. The third pixel is grey
  // 60 with alpha 0 and must come out as opaque black all the same.
  auto texture = std::make_shared<engine::Texture2D>(4, 2);
  texture->Fill(kWhite);
  texture->SetPixel32(0, 0, {60, 60, 60, 255});
  texture->SetPixel32(1, 0, {64, 64, 64, 255});
  texture->SetPixel32(2, 0, {60, 60, 60, 0});
  DrawableTextureContainer page = Container(texture);
  EXPECT_EQ(page.At(0, 0), kBlack);
  EXPECT_EQ(page.At(1, 0), (Color32{64, 64, 64, 255}));
  EXPECT_EQ(page.At(2, 0), kBlack) << "alpha is not looked at";
  // The converted pixels are in the texture from the start, without any fill having marked them
  // dirty.
  EXPECT_EQ(page.GetTexture()->GetPixel32(0, 0), kBlack);
  DrawableTextureContainer kept = Container(texture, false);
  EXPECT_EQ(kept.At(0, 0), (Color32{60, 60, 60, 255}));

  struct Zone {
    int x, y, w, h;
  };
  struct Case {
    // Several zones join into the one rectangle around them: (1,0) and (3,1) give x 1 to 3 and y 0
    // to 1, so 3 x 2. Zones over the edge are cut: 9 x 9 at (2,1) leaves 2 x 1 on this 4 x 2
    // picture.
    std::vector<Zone> zones;
    const char* region;
  } cases[] = {
      {{{1, 0, 1, 1}}, "Dirty area (x,y) = 1,0 Width: 1, Height: 1"},
      {{{1, 0, 1, 1}, {3, 1, 1, 1}}, "Dirty area (x,y) = 1,0 Width: 3, Height: 2"},
      {{{-2, -1, 3, 2}}, "Dirty area (x,y) = 0,0 Width: 1, Height: 1"},
      {{{2, 1, 9, 9}}, "Dirty area (x,y) = 2,1 Width: 2, Height: 1"},
  };
  for (const Case& c : cases) {
    DrawableTextureContainer zoned = Container(texture);
    for (const Zone& z : c.zones) zoned.AddDirtyZone(z.x, z.y, z.w, z.h);
    EXPECT_EQ(zoned.DirtyRegion().ToString(), c.region);
    // The upload after a cut or joined region must work with the pixels at its far corner changed
    // too. (3, 1) is the last pixel of the picture.
    zoned.At(3, 1) = Color32{1, 2, 3, 255};
    EXPECT_NO_THROW(zoned.GetTexture());
  }
  EXPECT_EQ(DrawableTextureContainer::GetSystemTextureFormat(), engine::TextureFormat::ARGB32);
  // The argument decides which formats count as supported. With ARGB32 refused the choice moves on
  // to RGBA32, and with all of them refused it throws.
  EXPECT_EQ(DrawableTextureContainer::GetSystemTextureFormat(
                [](engine::TextureFormat f) { return f == engine::TextureFormat::RGBA32; }),
            engine::TextureFormat::RGBA32);
  // Written out instead of EXPECT_THROW so that the message can be checked as well. Without the
  // added failure a call that does not throw would pass unnoticed.
  try {
    DrawableTextureContainer::GetSystemTextureFormat([](engine::TextureFormat) { return false; });
    ADD_FAILURE() << "no format, no picture";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "Unable to find a supported TextureFormat for current platform.");
  }
  // On this 4 x 2 picture (4, 2) is inside and x = 0 is outside, so these coordinates count from
  // 1, unlike those of At.
  EXPECT_TRUE(page.IsInImageBounds(4, 2));
  EXPECT_FALSE(page.IsInImageBounds(0, 1));
}

TEST_F(ColouringTest, TheSectionBuildsItsRecordAndLoadingAdjustsThePaletteGreysOnce) {
  DAStore* store = Play(kSection);
  EXPECT_EQ(section->GameType(), StoryGameType::DrawingActivity);
  EXPECT_EQ(section->OnGameLost().Type, StoryActionType::None);
  EXPECT_EQ(section->ImageResources().size(), 3u);
  EXPECT_EQ(section->AudioResources().size(), 0u);
  EXPECT_TRUE(section->TextsAttributes().empty());
  auto params = section->BuildParams();
  // The record points to the section's list instead of copying it. This is why the adjustment made
  // while loading shows up in the section as well.
  EXPECT_EQ(params->ColorPalette, &section->ColorPalette) << "the section's own list";
  EXPECT_FLOAT_EQ(params->BucketToolSize.x, 90);
  EXPECT_FLOAT_EQ(params->ToolsHorizontalSpacing, 30);
  EXPECT_EQ(params->SelectedButtonColor, (Color32{255, 200, 0, 255}));
  // The section asks for 90-unit tools: each is a child's tap, as large as the theme's smallest target,
  // and the tools' row cannot squeeze it.
  for (const engine::Vector2 size : {store->BucketToolSize, store->RubberToolSize}) {
    // The record still says 90, as checked above; the store is what raises the size to the theme's
    // minimum.
    EXPECT_FLOAT_EQ(size.x, theme::kMinTarget);
    EXPECT_FLOAT_EQ(size.y, theme::kMinTarget);
  }
  for (engine::LayoutElement* tool : {store->BucketToolElement.Get(), store->RubberToolElement.Get()}) {
    ASSERT_NE(tool, nullptr);
    EXPECT_FLOAT_EQ(tool->minWidth, theme::kMinTarget);
    EXPECT_FLOAT_EQ(tool->minHeight, theme::kMinTarget);
  }

  // Only equal channels are changed, and only in red: up by 5 for 0 and 6, down by 5 for 7 and
  // 255. The results are no longer grey, so adjusting them again would do nothing, and 5,0,0 is no
  // longer taken for a line.
  const std::vector<Color32> adjusted = {{255, 0, 0, 255}, {5, 0, 0, 255}, {11, 6, 6, 255}, {2, 7, 7, 255},
                                         {250, 255, 255, 255}, {10, 20, 30, 255}};
  ASSERT_EQ(store->GameState, MiniGameState::Playing);
  EXPECT_EQ(store->SelectedTool, DAStore::Tool::Bucket);
  for (size_t i = 0; i < adjusted.size(); ++i) {
    EXPECT_EQ(store->ColorPalette[i], adjusted[i]) << i;
    EXPECT_EQ(section->ColorPalette[i], adjusted[i]) << "the document's palette is changed too";
  }
  // The palette made its first colour current; the mixer shows it left and white right.
  EXPECT_EQ(store->CurrentColor, (Color32{255, 0, 0, 255}));
  EXPECT_EQ(store->ColorMixerLeftColor, (Color32{255, 0, 0, 255}));
  EXPECT_EQ(store->ColorMixerRightColor, kWhite);
  auto* mixer = engine::FindObjectOfType<DAColorMixerRenderer>();
  // The renderer is checked besides the store, since the colour has to get from the store's event
  // to the visible half.
  EXPECT_EQ(Color32(mixer->LeftPart->color), (Color32{255, 0, 0, 255}));

  // Revisiting the page loads the adjusted palette again and changes nothing.
  Leave();
  store = Play(kSection);
  for (size_t i = 0; i < adjusted.size(); ++i) EXPECT_EQ(store->ColorPalette[i], adjusted[i]);
}

TEST_F(ColouringTest, ChoosingAndMixingColours) {
  DAStore* store = Play(kSection);
  auto select = [](Color32 c) { StoryPlayerDispatcher::Instance().Dispatch(std::make_shared<DA_COLOR_SELECTED>(c)); };
  auto mix = [] { StoryPlayerDispatcher::Instance().Dispatch(std::make_shared<DA_COLOR_MIX>()); };
  // The current colour again changes neither the colour nor the mixer.
  select({255, 0, 0, 255});
  EXPECT_EQ(store->ColorMixerRightColor, kWhite);
  mix();
  // Red and white mix channel by channel, rounded down: (255 + 255) / 2 = 255 and (0 + 255) / 2 =
  // 127.
  EXPECT_EQ(store->CurrentColor, (Color32{255, 127, 127, 255}));
  // After a mix both halves hold the result, so the next chosen colour is paired with the mixed
  // one and not with an old half.
  EXPECT_EQ(store->ColorMixerLeftColor, store->CurrentColor);
  EXPECT_EQ(store->ColorMixerRightColor, store->CurrentColor);
  struct Case {
    // The first pair averages to grey 100, which the palette's adjustment then turns into
    // 95,100,100. The second gives 130,127,127, which is not grey and stays.
    Color32 first, second, mixed;
  } cases[] = {{{200, 100, 100, 255}, {0, 100, 100, 255}, {95, 100, 100, 255}},
               {{5, 0, 0, 255}, kWhite, {130, 127, 127, 255}}};
  for (const Case& c : cases) {
    select(c.first);
    select(c.second);
    // The newest colour goes to the left half and pushes the former one to the right, so after two
    // choices they stand in reverse order.
    EXPECT_EQ(store->ColorMixerLeftColor, c.second);
    EXPECT_EQ(store->ColorMixerRightColor, c.first);
    mix();
    EXPECT_EQ(store->CurrentColor, c.mixed);
  }
  struct Adjust {
    // The direction changes between grey 6 and grey 7, which keeps red within 0 to 255 at both
    // ends. The row with alpha 9 shows that alpha is passed through.
    Color32 in, out;
  } adjusts[] = {{{0, 0, 0, 255}, {5, 0, 0, 255}}, {{6, 6, 6, 9}, {11, 6, 6, 9}}, {{7, 7, 7, 255}, {2, 7, 7, 255}},
                 {kWhite, {250, 255, 255, 255}}, {{10, 20, 30, 255}, {10, 20, 30, 255}}};
  for (const Adjust& a : adjusts) EXPECT_EQ(DAStore::AdjustColor(a.in), a.out);
}

TEST_F(ColouringTest, ToolButtonsChooseTheToolAndTintTheChosenOne) {
  DAStore* store = Play(kSection);
  DAToolButtonRenderer* bucket = nullptr;
  DAToolButtonRenderer* rubber = nullptr;
  // The condition picks which of the two pointers is assigned, so the order in which the buttons
  // are found does not matter.
  for (auto* button : engine::FindObjectsOfType<DAToolButtonRenderer>())
    (button->Tool == DAStore::Tool::Bucket ? bucket : rubber) = button;
  ASSERT_TRUE(bucket && rubber);
  EXPECT_EQ(bucket->ButtonImage->sprite, store->BucketIcon);
  EXPECT_EQ(rubber->ButtonShadow->sprite, store->RubberIcon);
  const Color32 selected{255, 200, 0, 255};
  EXPECT_EQ(Color32(bucket->ButtonImage->color), selected);
  EXPECT_EQ(Color32(rubber->ButtonImage->color), rubber->DefaultColor());
  TapAt(engine::RectTransformUtility::ScreenCenterOf(rubber->Object()));
  EXPECT_EQ(store->SelectedTool, DAStore::Tool::Rubber);
  EXPECT_EQ(Color32(rubber->ButtonImage->color), selected);
  // Choosing one tool must also give the other its default colour back, so both buttons have to
  // react to the same event.
  EXPECT_EQ(Color32(bucket->ButtonImage->color), bucket->DefaultColor());
  EXPECT_EQ(recorder.EventCount<DAToolSelected>(), 1);

  // Starting an unloaded game is refused.
  store->GameState = MiniGameState::None;
  store->StartGame();
  EXPECT_EQ(store->GameState, MiniGameState::None);
  EXPECT_EQ(CountLogged(engine::LogLevel::Error, "Tried to start game without initializing it"), 1);
}

TEST_F(ColouringTest, ATapFillsTheRegionUnderItWithTheCurrentColourOrTheRubber) {
  DAStore* store = Play(kSection);
  ASSERT_TRUE(Page()->Picture());
  const Color32 red{255, 0, 0, 255};
  // The bucket is the chosen tool and red the current colour right after loading, so the test
  // needs no choice of its own before the first tap.
  TapAt(ScreenOfPixel(8, 8));
  EXPECT_EQ(PixelAt(8, 8), red);
  EXPECT_EQ(PixelAt(3, 17), red);
  EXPECT_EQ(PixelAt(30, 8), kWhite);
  // Looks at the texture on screen instead of the container: row 8 of a picture 40 wide, column 8.
  EXPECT_EQ(Page()->m_Image->texture->Pixels()[8 * 40 + 8], red) << "shown at once";
  ASSERT_EQ(recorder.Events<DABucketFill>().size(), 1u);
  EXPECT_EQ(Color32(recorder.Events<DABucketFill>()[0]->FillColor), red);

  // A line, or a tap on the palette, fills nothing.
  TapAt(ScreenOfPixel(19, 8));
  TapAt(engine::RectTransformUtility::ScreenCenterOf(*engine::Find("Palette")));
  EXPECT_EQ(recorder.Events<DABucketFill>().size(), 1u);
  EXPECT_EQ(PixelAt(30, 8), kWhite);

  // A second finger joining before the release cancels the fill.
  PressAt(ScreenOfPixel(30, 8), 0);
  // The fill waits for the release, and this second finger turns the gesture into a pinch. Neither
  // release may paint, and nothing may stay pending for the next tap.
  PressAt(ScreenOfPixel(35, 8), 1);
  Release(0);
  Release(1);
  EXPECT_EQ(PixelAt(30, 8), kWhite);
  EXPECT_FALSE(Page()->FillPending());

  // The rubber fills with white.
  StoryPlayerDispatcher::Instance().Dispatch(std::make_shared<DA_RUBBER_SELECTED>());
  // The left region is red by now and far from white. The tap lies inside it, so the rubber erases
  // all of it.
  TapAt(ScreenOfPixel(8, 8));
  EXPECT_EQ(PixelAt(8, 8), kWhite);
  ASSERT_EQ(recorder.Events<DABucketFill>().size(), 2u);
  // The rubber raises the same event as the bucket and carries white, whatever the current colour
  // is.
  EXPECT_EQ(Color32(recorder.Events<DABucketFill>()[1]->FillColor), kWhite);

  // No fills outside Playing.
  StoryPlayerDispatcher::Instance().Dispatch(std::make_shared<DA_BUCKET_SELECTED>());
  // Set directly, with the bucket chosen again, so that the state is the only reason left for the
  // tap to be ignored.
  store->GameState = MiniGameState::Ready;
  TapAt(ScreenOfPixel(8, 8));
  EXPECT_EQ(PixelAt(8, 8), kWhite);
  EXPECT_TRUE(performed.empty()) << "the game is neither won nor lost";
}

TEST_F(ColouringTest, PinchingZoomsWithinItsLimitsAndABlankSheetIsWhite) {
  Play(kSection, nullptr);
  // A reference to the live picture, so the last checks read what the gestures have left behind.
  // It must not be used after Leave.
  const DrawableTextureContainer& sheet = *Page()->Picture();
  EXPECT_EQ(sheet.Width, 1440);
  EXPECT_EQ(sheet.Height, 810);
  EXPECT_EQ(sheet.At(700, 400), kWhite);
  ASSERT_TRUE(Page()->CameraController() && Page()->CameraController()->Enabled());
  engine::Camera* main = engine::Camera::Main();
  // Kept for two checks: the direction of the zoom, and the value the camera must have again once
  // the page is left.
  const float start = main->orthographicSize;
  const float shownWidth = engine::RectTransformUtility::ScreenRectOf(Page()->m_Image->Object()).width;
  // Two fingers from `gap` apart around the centre, each moving `step` outwards a frame.
  const auto pinch = [this](float gap, float step, int frames) {
    for (int i = 0; i < frames; ++i) {
      // Both fingers move in each frame, so the gap changes by twice the step. From 100 with step
      // 3, the 120th frame has them at 543 and 1357, a gap of 814.
      engine::Input::MoveTouch(0, {950.0f - gap / 2 - step * static_cast<float>(i), 500});
      engine::Input::MoveTouch(1, {950.0f + gap / 2 + step * static_cast<float>(i), 500});
      TickFrames(1);
    }
  };
  // Fingers spreading apart zoom in, down to size 2; pinching them together zooms out, up to 5.
  PressAt({900, 500}, 0);
  PressAt({1000, 500}, 1);
  pinch(100, 3, 120);
  EXPECT_LT(main->orthographicSize, start);
  // The spread is long enough to press against the limit, and the size must not go below 2.
  EXPECT_GE(main->orthographicSize, 2.0f);
  // The zoom shows: the picture is drawn larger by as much.
  const float zoom = start / main->orthographicSize;
  EXPECT_NEAR(engine::RectTransformUtility::ScreenRectOf(Page()->m_Image->Object()).width, zoom * shownWidth, 2.0f);
  // Starts at 820, close to where the last gesture ended, so the fingers do not jump. With a step
  // of -0.5 the gap shrinks by 1 a frame, to 421.
  pinch(820, -0.5f, 400);
  EXPECT_LE(main->orthographicSize, 5.0f);
  Release(0);
  Release(1);
  EXPECT_EQ(sheet.At(700, 400), kWhite) << "a pinch fills nothing";
  // Leaving the page mid-zoom puts the camera back for the next page.
  PressAt({900, 500}, 0);
  PressAt({1000, 500}, 1);
  pinch(100, 3, 30);
  Release(0);
  Release(1);
  // Makes sure the camera is really zoomed in before the page is left; otherwise the last check
  // would prove nothing.
  EXPECT_LT(main->orthographicSize, start);
  Leave();
  EXPECT_FLOAT_EQ(main->orthographicSize, start);
}

TEST_F(ColouringTest, RecycledPaletteCellsShowTheColourOfTheirOwnIndex) {
  DAStore* store = Play(kSection);
  auto* palette = engine::FindObjectOfType<DAPaletteRenderer>();
  ASSERT_EQ(palette->NumberOfCells(), 12);
  engine::RecyclingListView* list = palette->Scroller.Get();
  // The start, a place on the way and the very end, so that cells are reused for indices other
  // than the ones they were first made for.
  for (float position : {0.0f, 300.0f, list->ScrollSize()}) {
    list->SetScrollPosition(position);
    // Gives the list time to put its cells in place before they are looked at.
    TickFrames(2);
    ASSERT_FALSE(list->ActiveCells().empty());
    for (const auto& cell : list->ActiveCells()) {
      auto* pick = cell.object->GetComponent<DAColorPickRenderer>();
      // The data index counts, not the cell's place in the view. A reused cell that kept its
      // former colour would fail here.
      EXPECT_EQ(pick->Color(), store->ColorPalette[static_cast<size_t>(cell.dataIndex)]) << cell.dataIndex;
      EXPECT_EQ(cell.object->Name(), "Color " + std::to_string(cell.dataIndex));
    }
  }
  // Fewer cells than the twelve colours proves that cells were reused at all, without which the
  // loop above would show little.
  EXPECT_LT(list->CreatedCellCount(), 12);
  // A tap on a cell chooses its colour.
  const auto& last = list->ActiveCells().back();
  // The list is still scrolled to its end, so the tap falls on a reused cell and must choose the
  // colour of its present index.
  TapAt(engine::RectTransformUtility::ScreenCenterOf(
      last.object->GetComponent<DAColorPickRenderer>()->InnerChildTransform->Object()));
  EXPECT_EQ(store->CurrentColor, store->ColorPalette[static_cast<size_t>(last.dataIndex)]);
}

TEST_F(ColouringTest, TheToolButtonsTapHintShowsUntilTheBrushHintIsCompleted) {
  Play(kSection);
  ASSERT_TRUE(engine::FindObjectOfType<DrawingActivityOnBoarding>());
  OnBoardingControl* control = OnBoardingControl::Instance();
  ASSERT_TRUE(control);
  EXPECT_FALSE(control->Showing()) << "nothing shows the colouring hint by itself";
  auto* button = engine::FindObjectOfType<DAToolButtonRenderer>();
  // The hint shows only when the button is asked for it, which the check before this call makes
  // sure of.
  button->ShowOnBoarding();
  EXPECT_TRUE(control->Showing());
  // Hidden by hand first, so that the last check sees whether the second request was refused and
  // not a hint left over from this one.
  control->Hide();
  StoryPlayerDispatcher::Instance().Dispatch(std::make_shared<ONBOARDING_BRUSH_SELECTED>());
  // The completed brush hint is remembered in the store, and the button looks there before it
  // shows anything.
  EXPECT_TRUE(OnBoardingStore::Instance().DrawingBrushOnBoardCompleted());
  button->ShowOnBoarding();
  EXPECT_FALSE(control->Showing());
}

}  // namespace
}  // namespace vta::test
