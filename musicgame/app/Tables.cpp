/*
 * Builds the module's content tables in code and hands out pointers to the lock records inside
 * them. Authored makes one pass over the characters, adding an instrument and its lineup of songs
 * for each, then one pass over the genres for the sticker pages. Record ids and asset names are
 * put together from the character, instrument or genre name plus a number counted from 1, so a
 * changed ToString result changes all names built on it. The GetData methods collect the
 * instrument and song locks for saving.
 */
#include "musicgame/app/Tables.h"

namespace Tessant::Gnombles {

std::vector<StudioKit::SaveLoadData*> InstrumentsTable::GetData() {
  std::vector<StudioKit::SaveLoadData*> data;
  // The loop variable must stay a reference, since the pointers lead to the records in this table,
  // not to copies. They hold only while the list is not resized or replaced.
  for (InstrumentData& instrument : instrumentList) data.push_back(&instrument.lockContent);
  return data;
}

std::vector<StudioKit::SaveLoadData*> SongsTable::GetData() {
  std::vector<StudioKit::SaveLoadData*> data;
  // Flattens the lineups into one list, lineup by lineup and in song order; an empty lineup adds
  // nothing.
  for (Lineup& lineup : lineups)
    for (UnlockableSong& song : lineup.songsList) data.push_back(&song.lockContent);
  return data;
}

MusicTables MusicTables::Authored() {
  MusicTables t;
  // The values are matched to the fields by position, so a change in the order of the fields of
  // GameParameters must be made here too.
  t.gameParameters = GameParameters{10, 3, 5, 2, 1};

  // Instruments in map order; the names of their pictures follow the character.
  static constexpr GnombleType kOrder[] = {GnombleType::Tovrin, GnombleType::Parsko,  GnombleType::Zandel,
                                           GnombleType::Orbisk, GnombleType::Wenlo,   GnombleType::Elgarod,
                                           GnombleType::Lumiva, GnombleType::Ismira};
  const engine::Color kColours[] = {{0.95f, 0.55f, 0.20f, 1}, {0.85f, 0.25f, 0.55f, 1}, {0.30f, 0.65f, 0.30f, 1},
                                    {0.25f, 0.50f, 0.90f, 1}, {0.70f, 0.45f, 0.25f, 1}, {0.55f, 0.30f, 0.85f, 1},
                                    {0.95f, 0.80f, 0.25f, 1}, {0.85f, 0.20f, 0.20f, 1}};
  // Counts along with kOrder to pick the colour and the price, so kColours needs an entry for each
  // character, in the same order.
  int row = 0;
  for (GnombleType gnomble : kOrder) {
    const std::string name = ToString(gnomble);
    // Lowers only the letters A to Z, without regard to the locale, so ids and text keys come out
    // the same on every device.
    const std::string lower = [&] {
      std::string s = name;
      for (char& c : s) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
      return s;
    }();
    InstrumentData d;
    d.lockContent = LockableContent("instrument_" + lower);
    d.type = Utils::FromGnombleToInstrument(gnomble);
    // The price rises along the map: 30 for Tovrin in row 0, 40 for Parsko, up to 100 for Ismira
    // in row 7.
    d.gnombleCost = 30 + 10 * row;
    d.mainColor = kColours[row];
    // The main colour darkened to 70 percent with full opacity; a red of 0.95 becomes 0.665.
    d.secondaryColor = engine::Color{kColours[row].r * 0.7f, kColours[row].g * 0.7f, kColours[row].b * 0.7f, 1};
    d.tertiaryColor = engine::Color{1, 1, 1, 1};
    d.bannerTexture = "Banner_" + name;
    d.gnombleFaceSprite = "Face_" + name;
    d.eduPopupSprite = "Edu_" + name;
    d.lockedGnombleImage = "Locked_" + name;
    d.unlockedGnombleImage = "Unlocked_" + name;
    d.lockLockedSprite = "Lock_Closed";
    d.lockUnlockedSprite = "Lock_Open";
    d.unlockBg = "UnlockBg_" + name;
    d.sadTinyGnomble = "Tiny_Sad_" + name;
    d.happyTinyGnomble = "Tiny_Happy_" + name;
    d.veryHappyTinyGnomble = "Tiny_VeryHappy_" + name;
    d.scanBackground = "ScanBg_" + name;
    d.pentagramMaterial = "Pentagram_" + name;
    d.stringMaterial = "String_" + name;
    d.buttonMaterial = "Button_" + name;
    d.gnombleNameKey = "gnomble_" + lower;
    d.instrumentUnlockedKey = "instrument_unlocked_" + lower;
    d.eduTitle = "edu_title_" + lower;
    d.eduBody = "edu_body_" + lower;
    for (int n = 0; n < 4; ++n) d.instrumentNotes.push_back("Note_" + name + "_" + std::to_string(n + 1));
    t.instrumentsTable.instrumentList.push_back(std::move(d));

    // Two songs per lineup; both play the module's two charts.
    Lineup lineup;
    lineup.instrument = Utils::FromGnombleToInstrument(gnomble);
    // Tracks are named after the instrument, while the song's record id uses the character's
    // lower-case name.
    const std::string instrument = ToString(lineup.instrument);
    for (int s = 0; s < 2; ++s) {
      UnlockableSong song;
      song.lockContent = LockableSong("song_" + lower + "_" + std::to_string(s + 1));
      song.songFilename = s == 0 ? "Chart_FirstSteps" : "Chart_StarWalk";
      song.baseTrack = "Base_" + instrument + "_" + std::to_string(s + 1);
      song.melodyTrack = "Melody_" + instrument + "_" + std::to_string(s + 1);
      song.oneStarEvaluation = 40.0f;
      song.twoStarsEvaluation = 65.0f;
      song.threeStarsEvaluation = 85.0f;
      song.performanceStartTime = 2.0f;
      lineup.songsList.push_back(std::move(song));
    }
    t.songsTable.lineups.push_back(std::move(lineup));
    ++row;
  }

  // One page per genre, three stickers each.
  static constexpr GenreType kPages[] = {GenreType::Pop, GenreType::Techno, GenreType::Country, GenreType::Funk,
                                         GenreType::Rock};
  t.albumTable.stickerPackCost = 25;
  const engine::Color kPageColours[] = {{0.85f, 0.30f, 0.55f, 1}, {0.10f, 0.50f, 0.62f, 1}, {0.72f, 0.42f, 0.12f, 1},
                                        {0.50f, 0.28f, 0.78f, 1}, {0.78f, 0.20f, 0.20f, 1}};
  int pageIndex = 0;
  for (GenreType type : kPages) {
    Genre page;
    page.name = ToString(type);
    page.type = type;
    // Moves on by one per page, so kPageColours must follow the order and length of kPages.
    const engine::Color colour = kPageColours[pageIndex++];
    page.mainColor = colour;
    page.secondaryColor = engine::Color{colour.r * 0.85f, colour.g * 0.85f, colour.b * 0.85f, 1};
    page.tertiaryColor = engine::Color{1, 1, 1, 1};
    page.forwardSprite = "Arrow_" + page.name;
    page.addStickerSprite = "AddSticker_" + page.name;
    for (int s = 0; s < 3; ++s) {
      UnlockableSticker sticker;
      // The genre name goes in as ToString gives it, not lowered as in the instrument and song
      // ids.
      sticker.lockContent = LockableContent("sticker_" + page.name + "_" + std::to_string(s + 1));
      sticker.graphics = "Sticker_" + page.name + "_" + std::to_string(s + 1);
      page.stickersList.push_back(std::move(sticker));
    }
    t.albumTable.genres.push_back(std::move(page));
  }
  return t;
}

}  // namespace Tessant::Gnombles
