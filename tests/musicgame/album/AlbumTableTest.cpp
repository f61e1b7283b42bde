// The sticker album's model: random draws of locked stickers, the remembered last sticker, the
// album-complete report, the resets and the sticker locks in the module's save file.

#include <gtest/gtest.h>

#include <map>

#include "engine/math/Random.h"
#include "musicgame/album/AlbumTable.h"
#include "musicgame/app/ApplicationController.h"
#include "tests/musicgame/album/AlbumScene.h"
#include "tests/support/games/MusicGameFixture.h"

namespace {

using namespace Tessant::Gnombles;

// Pop with `popStickers` stickers, Rock with two.
AlbumTable Album(int popStickers) {
  // Both pages start with two stickers, then the first one, Pop, is replaced by the first page of
  // a second album of the wanted size. Album(12) therefore holds 12 + 2 = 14 stickers.
  AlbumTable album = album_test::Album(2, false);
  album.genres.front() = album_test::Album(popStickers, false).genres.front();
  return album;
}

// Only the last test starts the module. The others work on a local AlbumTable and need the fixture
// for what surrounds it, such as the list of reported events.
class AlbumTableTest : public vta::test::MusicGameFixture {};

TEST_F(AlbumTableTest, APackDrawsALockedStickerAndRemembersIt) {
  AlbumTable album = Album(12);
  // With every Pop sticker but slot 7 open, the random draw has a single candidate, so its result
  // is certain without a seed.
  for (int i = 0; i < 12; ++i)
    if (i != 7) album.UnlockSticker(GenreType::Pop, "Pop_" + std::to_string(i));
  EXPECT_EQ(album.GetGenre(GenreType::Pop)->GetLockedStickersCount(), 1);
  EXPECT_EQ(album.GetUnlockedGenreType(), GenreType::None) << "unlocking by id remembers nothing";

  // The draw returns the name of the graphics, Sticker_Pop_7, whereas unlocking by id takes the
  // lock id, Pop_7.
  EXPECT_EQ(album.UnlockSticker(GenreType::Pop), "Sticker_Pop_7");
  EXPECT_EQ(album.GetUnlockedGenreType(), GenreType::Pop);
  EXPECT_EQ(album.GetUnlockedStickerIndex(), 7);
  EXPECT_EQ(album.GetUnlockedStickerGraphics(), "Sticker_Pop_7");
  EXPECT_EQ(album.GetUnlockedStickerCount(), 12);
  EXPECT_EQ(album.GetTotalStickerCount(), 14);

  // The page is complete: no sticker, nothing changes, the remembered one stays.
  EXPECT_EQ(album.UnlockSticker(GenreType::Pop), "");
  EXPECT_EQ(album.GetUnlockedStickerIndex(), 7);
  // Rock through its instrument (the electric guitar).
  const std::string rock = album.UnlockSticker(InstrumentType::ElectricGuitar);
  // Both Rock stickers are still locked, so either may come out.
  EXPECT_TRUE(rock == "Sticker_Rock_0" || rock == "Sticker_Rock_1") << rock;
  EXPECT_EQ(album.GetUnlockedGenreType(), GenreType::Rock);
  // Compares pointers: both lookups lead to the same page in the table, not to copies of it.
  EXPECT_EQ(album.GetGenre(InstrumentType::ElectricGuitar), album.GetGenre(GenreType::Rock));

  album.ClearUnlockedSticker();
  EXPECT_EQ(album.GetUnlockedGenreType(), GenreType::None);
  // The index for no sticker is -1, because 0 is a valid slot.
  EXPECT_EQ(album.GetUnlockedStickerIndex(), -1);
  EXPECT_EQ(album.GetUnlockedStickerGraphics(), "");
  // 13 of the 14 stickers are open; one of Rock is still locked.
  EXPECT_TRUE(events.empty()) << "the album is not complete yet";
}

TEST_F(AlbumTableTest, EveryLockedStickerHasTheSameChance) {
  // A fixed seed makes the counts below the same on every run.
  engine::Random::InitState(1234);
  std::map<std::string, int> drawn;
  for (int round = 0; round < 800; ++round) {
    // A new album each round, so every draw chooses among the same three slots 0, 1 and 3.
    AlbumTable album = Album(4);
    album.UnlockSticker(GenreType::Pop, "Pop_2");  // three left
    ++drawn[album.UnlockSticker(GenreType::Pop)];
  }
  // Exactly three names also rules out an empty result from a draw that found nothing.
  ASSERT_EQ(drawn.size(), 3u);
  EXPECT_EQ(drawn.count("Sticker_Pop_2"), 0u);
  // An even share is 800 / 3 = 266 in whole numbers, so counts from 206 to 326 pass. That is more
  // than four standard deviations either way, wide enough for chance but not for a skewed draw.
  for (const auto& [sticker, count] : drawn) EXPECT_NEAR(count, 800 / 3, 60) << sticker;
}

TEST_F(AlbumTableTest, TheLastStickerOfTheAlbumReportsItCompleteOnce) {
  AlbumTable album = Album(2);
  std::vector<int> completeAfter;
  // Odd draws take from Pop and even ones from Rock, two stickers each, so the fourth draw
  // completes the album. Draws 5 and 6 find nothing locked and must not report it again.
  for (int draw = 1; draw <= 6; ++draw) {
    album.UnlockSticker(draw % 2 ? GenreType::Pop : GenreType::Rock);
    if (!events.empty()) completeAfter.push_back(draw);
    // Emptied after each draw, so that a report counts only for the draw that caused it.
    events.clear();
  }
  EXPECT_EQ(completeAfter, std::vector<int>{4});
  EXPECT_TRUE(album.IsAllStickerUnlocked());
}

TEST_F(AlbumTableTest, UnknownPagesAndIdsAndTheResets) {
  AlbumTable album = Album(3);
  // Funk is a valid genre, but this album has pages for Pop and Rock only.
  EXPECT_EQ(album.GetGenre(GenreType::Funk), nullptr);
  EXPECT_EQ(album.UnlockSticker(GenreType::Funk), "");
  EXPECT_EQ(album.UnlockSticker(InstrumentType::None), "");
  album.UnlockSticker(GenreType::Pop, "nobody");
  EXPECT_EQ(album.GetUnlockedStickerCount(), 0);
  EXPECT_EQ(album.GetStickerIndex(GenreType::Pop, "nobody"), -1);
  EXPECT_EQ(album.GetStickerGraphics(GenreType::Pop, "nobody"), "");
  // Pop has slots 0 to 2, so 3 is the first one past the end and gives an empty name.
  EXPECT_EQ(album.GetStickerGraphics(GenreType::Pop, 3), "");
  EXPECT_EQ(album.GetStickerGraphics(GenreType::Pop, 1), "Sticker_Pop_1");

  const std::string drawn = album.UnlockSticker(GenreType::Pop);
  album.DeleteAllSaves();
  EXPECT_EQ(album.GetUnlockedStickerCount(), 0);
  EXPECT_EQ(album.GetUnlockedStickerGraphics(), drawn) << "the reset leaves the remembered sticker";
  // Opens a sticker again, otherwise the count of 0 after the tutorial reset would prove nothing.
  album.UnlockSticker(GenreType::Rock);
  album.ResetTutorial();
  EXPECT_EQ(album.GetUnlockedStickerCount(), 0);
}

TEST_F(AlbumTableTest, StickerLocksLiveInTheModuleSaveFile) {
  ApplicationController& controller = StartModule();
  // Must stay a reference: Save and Load work on the controller's own table, and a copy would miss
  // both.
  AlbumTable& album = controller.GetAlbumTable();
  ASSERT_FALSE(album.genres.empty());
  const std::string drawn = album.UnlockSticker(album.genres.back().type);
  ASSERT_FALSE(drawn.empty());
  controller.Save();
  const int index = album.GetUnlockedStickerIndex();
  // Locks the sticker in memory only, so finding it open after Load proves that the state came
  // from the file.
  album.genres.back().stickersList[index].lockContent.SetUnlocked(false);
  controller.Load();
  EXPECT_TRUE(album.genres.back().stickersList[index].lockContent.Unlocked());
  EXPECT_EQ(album.GetUnlockedStickerCount(), 1);

  const std::vector<Tessant::StudioKit::SaveLoadData*> records = album.GetData();
  ASSERT_EQ(static_cast<int>(records.size()), album.GetTotalStickerCount());
  // The records are the addresses of the table's own locks, so a load writes straight into the
  // album. They stay valid only while the sticker lists keep their elements in place.
  EXPECT_EQ(records.front(), &album.genres.front().stickersList.front().lockContent) << "page by page, slot by slot";
  EXPECT_EQ(records.back(), &album.genres.back().stickersList.back().lockContent);
}

}  // namespace
