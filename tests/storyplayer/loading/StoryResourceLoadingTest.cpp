// Built-in fonts and sprite-sheet frames.

#include <gtest/gtest.h>

#include "engine/media/images/Sprite.h"
#include "engine/media/images/Texture2D.h"
#include "storyplayer/util/StoryPlayerLogger.h"
#include "storyplayer/loading/StoryResourceLoading.h"
#include "tests/support/EngineFixture.h"

namespace vta::test {
namespace {

using StoryResourceLoadingTest = EngineFixture;

// The table lists FontType 2 twice and the first entry wins: "Londrina Solid" is taken and
// "second" is ignored. CoolCrayon has no entry, so its operation fails.
TEST_F(StoryResourceLoadingTest, FontsComeFromTheBuiltInTableAndAMissingOneFailsQuietly) {
  engine::SceneObject::Create("Logger")->AddComponent<StoryPlayerLogger>();
  const auto cache = engine::JsonUtility::FromJson<StorySharedFontCache>(
      R"({"Entries":[{"FontType":2,"FontAsset":"Londrina Solid"},{"FontType":2,"FontAsset":"second"},
                     {"FontType":1,"FontAsset":"Arial"}]})");
  StoryFontResource londrina = StoryFontResource::Londrina();
  StoryFontResourceLoadOperation found(londrina, cache);
  // Both operations are finished as soon as they are constructed; no frame has to run first.
  EXPECT_TRUE(found.Finished());
  EXPECT_TRUE(found.Success());
  // The operation writes the font's name into the record it was given, so that record must outlive
  // it.
  EXPECT_EQ(londrina.FontAsset, "Londrina Solid");
  // Resource() is null even after a success, so callers must ask Success() instead.
  EXPECT_EQ(found.Resource(), nullptr);

  StoryFontResource crayon{StoryFontType::CoolCrayon, {}};
  StoryFontResourceLoadOperation missing(crayon, cache);
  EXPECT_TRUE(missing.Finished());
  EXPECT_FALSE(missing.Success());
  EXPECT_EQ(CountLogged(engine::LogLevel::Error), 0);
}

// A 512 x 256 texture in 128 x 128 cells has 4 columns and 2 rows, of which 6 cells are wanted.
// Rects count y from the bottom, so the top row lies at y = 128. Frame 5 is in column 5 % 4 = 1 of
// the lower row: x = 128, y = 0.
TEST_F(StoryResourceLoadingTest, SheetsAreCutLeftToRightFromTheTopRow) {
  auto texture = std::make_shared<engine::Texture2D>(512, 256);
  texture->wrapMode = engine::TextureWrapMode::Repeat;
  StoryImageResource sheet;
  sheet.Slice = {128, 128, 6};
  const auto frames = StoryImageResourceSpriteCreator::CreateSpritesForSpritesheetImageResource(sheet, texture);
  ASSERT_EQ(frames.size(), 6u);
  for (size_t i = 0; i < frames.size(); ++i) {
    const engine::Rect rect = frames[i]->GetRect();
    EXPECT_FLOAT_EQ(rect.x, static_cast<float>(128 * (i % 4))) << i;
    EXPECT_FLOAT_EQ(rect.y, i < 4 ? 128.0f : 0.0f) << i;
    EXPECT_FLOAT_EQ(rect.width, 128.0f);
  }
  // Cutting changes the caller's texture as well: Repeat was set above and has become Clamp.
  EXPECT_EQ(texture->wrapMode, engine::TextureWrapMode::Clamp);

  // Sheets that cannot be cut give no frames rather than failing.
  for (StorySpriteSheetSliceAttributes slice : {StorySpriteSheetSliceAttributes{128, 128, 0},
                                                StorySpriteSheetSliceAttributes{0, 128, 4},
                                                StorySpriteSheetSliceAttributes{1024, 128, 2},
                                                StorySpriteSheetSliceAttributes{128, 512, 2}}) {
    // In turn: no frames wanted, a cell without width, a cell wider than the 512 of the texture,
    // and one taller than its 256.
    sheet.Slice = slice;
    EXPECT_TRUE(StoryImageResourceSpriteCreator::CreateSpritesForSpritesheetImageResource(sheet, texture).empty());
  }
  // A count beyond the cells the texture holds is not trusted: only those cells are cut.
  sheet.Slice = {128, 128, 300000000};
  EXPECT_EQ(StoryImageResourceSpriteCreator::CreateSpritesForSpritesheetImageResource(sheet, texture).size(), 8u);
}

}  // namespace
}  // namespace vta::test
