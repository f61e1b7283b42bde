// The music game's application object: start-up, the save file, unlocking characters and songs, the
// resets, the analytics it reports and leaving the module.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/io/Files.h"
#include "framework/VTExternal/VTExternalInterface.h"
#include "musicgame/app/AnalyticsService.h"
#include "musicgame/app/ApplicationController.h"
#include "musicgame/app/StarEconomy.h"
#include "tests/support/EngineFixture.h"

namespace {

using namespace Tessant::Gnombles;
namespace fs = std::filesystem;

// Registration and the initializer in the Start scene both use this name, and they must agree for
// the app to be created.
constexpr const char* kTemplate = "Gnombles/ApplicationController";

// action|label|value, value "-" when none.
struct Event {
  std::string category, action, label;
  std::optional<int> value;
  // Gives for example SongStar|Song_Ukulele_1|3, or AppStart||- when label and value are missing.
  // The category is left out here and checked on its own in the start-up test.
  std::string Text() const { return action + "|" + label + "|" + (value ? std::to_string(*value) : "-"); }
};

// Two characters (keytar, then ukulele) with lineups of six and two songs, thresholds 50, 75 and 90.
MusicTables SmallTables() {
  MusicTables t;
  for (InstrumentType type : {InstrumentType::Keytar, InstrumentType::Ukulele}) {
    InstrumentData d;
    d.type = type;
    d.lockContent = LockableContent("lock_" + ToString(type));
    t.instrumentsTable.instrumentList.push_back(d);
    Lineup lineup;
    lineup.instrument = type;
    // Six Keytar songs let the position test go through songs 1 to 5 and still find a following
    // one each time.
    const int songs = type == InstrumentType::Keytar ? 6 : 2;
    for (int i = 0; i < songs; ++i) {
      UnlockableSong s;
      // Every song gets an id of its own, such as song_Keytar_0 or song_Ukulele_1, which keeps the
      // records apart in the save file.
      s.lockContent = LockableSong("song_" + ToString(type) + "_" + std::to_string(i));
      s.oneStarEvaluation = 50;
      s.twoStarsEvaluation = 75;
      s.threeStarsEvaluation = 90;
      lineup.songsList.push_back(s);
    }
    t.songsTable.lineups.push_back(lineup);
  }
  Genre pop;
  pop.type = GenreType::Pop;
  for (int i = 0; i < 2; ++i) {
    UnlockableSticker sticker;
    sticker.lockContent = LockableContent("sticker_" + std::to_string(i));
    pop.stickersList.push_back(sticker);
  }
  t.albumTable.genres.push_back(pop);
  return t;
}

// Plays the host app around the module: the callbacks the module uses to reach its host are
// replaced by lambdas that read from or write to the fields below. Tests drive the app object and
// then look at those fields and at the save file.
class MusicAppTest : public vta::test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // The slash at the end is needed, because SaveFile() appends the file name directly.
    saveFolder = DataDir() + "/ContentManager/Gnombles/";
    fs::create_directories(saveFolder);
    // The host interface is a single shared object and its callbacks capture this fixture, so they
    // may run only while the fixture is alive.
    auto& host = VTExternal::VTExternalInterface::Instance();
    host.GetAppContext = [this] {
      VTExternal::VTAppContextData context;
      context.LanguageCode = "en";
      // Comes back as text, "42", from FolderNameSaving().
      context.ChildID = 42;
      context.ContentSavePath = saveFolder;
      return context;
    };
    host.TrackAnalyticsEvent = [this](const std::string& category, const std::string& action,
                                      const std::string& label, std::optional<int> value) {
      events.push_back({category, action, label, value});
    };
    host.CloseExternalApp = [this](const std::string& gameData) { closedWith.push_back(gameData); };
    host.GetStars = [this] { return wallet; };
    // Takes the stars without looking at the balance, so refusing a purchase that is too dear is
    // up to the game's code; a missing check would show as a negative wallet.
    host.UseStars = [this](int amount, const std::string& reason) {
      wallet -= amount;
      spent.push_back(std::to_string(amount) + " " + reason);
    };
    // Each app built from the template gets newly made tables, so nothing unlocked in one test
    // reaches the next through them.
    Eng().Templates().Register(kTemplate, [](engine::SceneObject& root) {
      auto* app = root.AddComponent<ApplicationController>();
      MusicTables t = SmallTables();
      app->gameParameters = t.gameParameters;
      app->songsTable = t.songsTable;
      app->stickersTable = t.albumTable;
      app->instrumentsTable = t.instrumentsTable;
    });
    // The scene holds only the initializer, which creates the app from the template named here.
    Eng().Scenes().Register("Start", [](engine::Scene&) {
      engine::SceneObject::Create("Initializer")->AddComponent<ApplicationInitializer>()->applicationControllerTemplate =
          kTemplate;
    });
    // An empty scene to go to when leaving the module.
    Eng().Scenes().Register("Other", [](engine::Scene&) {});
  }

  // Two frames give the initializer time to create the app. The events are then cleared, so that
  // the lists tests compare do not begin with AppStart. An app that is already running is returned
  // again, with the state it has.
  ApplicationController& Start() {
    Eng().SceneLoader().LoadScene("Start");
    TickFrames(2);
    ApplicationController* app = ApplicationController::Instance();
    EXPECT_NE(app, nullptr);
    events.clear();
    return *app;
  }

  std::string SaveFile() const { return saveFolder + "Gnombles.vta"; }
  std::vector<std::string> Actions(const std::string& action) const {
    std::vector<std::string> out;
    for (const Event& e : events)
      if (e.action == action) out.push_back(e.Text());
    return out;
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> out;
    for (const Event& e : events) out.push_back(e.Text());
    return out;
  }

  std::string saveFolder;
  // In the order reported, which the tests compare as well.
  std::vector<Event> events;
  std::vector<std::string> closedWith;
  // The host's star balance; tests set it directly before a purchase.
  int wallet = 0;
  // One entry per charge, amount first, such as "10 gnomble cost".
  std::vector<std::string> spent;
};

TEST_F(MusicAppTest, StartsOncePerRunAndKeepsItsRecordsInTheHostFolder) {
  // Loads the scene by hand instead of calling Start(), which would clear the AppStart event
  // counted below.
  Eng().SceneLoader().LoadScene("Start");
  TickFrames(2);
  ApplicationController* app = ApplicationController::Instance();
  ASSERT_NE(app, nullptr);
  EXPECT_EQ(app->FolderNameSaving(), "42");
  // -1 and None stand for no song and no character chosen.
  EXPECT_EQ(app->CurrentSong(), -1);
  EXPECT_EQ(app->CurrentInstrument(), InstrumentType::None);
  EXPECT_FALSE(app->IsInstrumentUnlocked(InstrumentType::Keytar));
  EXPECT_EQ(app->GetPersistentData().Id(), "appData");

  // A second pass through the start scene must keep the running app: the pointer stays the same
  // and AppStart is not reported twice.
  Eng().SceneLoader().LoadScene("Start");
  TickFrames(2);
  EXPECT_EQ(ApplicationController::Instance(), app);
  ASSERT_EQ(Actions("AppStart"), (std::vector<std::string>{"AppStart||-"}));
  for (const Event& e : events) EXPECT_EQ(e.category, "Gnombles");

  // A save and a load of the same file: the records come back, the table assets never changed.
  app->SetCurrentInstrument(InstrumentType::Keytar);
  // Unlocks the character currently in focus, which is why the instrument is set first.
  app->UnlockGnomble();
  app->GetPersistentData().dailyScans = 2;
  app->Save();
  ASSERT_TRUE(fs::exists(SaveFile()));
  // Memory is changed after the save, so the values found after Load can only have come from the
  // file.
  app->GetPersistentData().dailyScans = 0;
  app->GetInstrumentsTable().instrumentList[0].lockContent.unlocked = false;
  app->Load();
  EXPECT_EQ(app->GetPersistentData().dailyScans, 2);
  EXPECT_TRUE(app->IsInstrumentUnlocked(InstrumentType::Keytar));
  // The public field is the table asset, while GetInstrumentsTable() gives the app's working
  // table. Unlocks, saves and loads touch only the second, so the asset still has the character
  // locked.
  EXPECT_FALSE(app->instrumentsTable.instrumentList[0].lockContent.Unlocked());
}

TEST_F(MusicAppTest, ASaveFileThatCannotBeReadIsNeverSavedOver) {
  ApplicationController& app = Start();
  app.SetCurrentInstrument(InstrumentType::Keytar);
  app.UnlockGnomble();
  app.GetPersistentData().dailyScans = 2;
  ASSERT_TRUE(app.Save());
  // Kept as text, to compare the file with it once the failed load and the refused save are over.
  const std::optional<std::string> progress = engine::Files::ReadText(SaveFile());
  ASSERT_TRUE(progress);

  // A read error at load: nothing is applied, and no save of this run replaces what could not be read.
  app.GetPersistentData().dailyScans = 0;
  app.GetInstrumentsTable().instrumentList[0].lockContent.unlocked = false;
  // Only reads of this one path fail, and they do so until the call with nullopt. That call must
  // come before the file is read for the comparison, or the test's own read would fail too.
  engine::Files::FailReadsOf(SaveFile());
  app.Load();
  EXPECT_EQ(app.GetPersistentData().dailyScans, 0);
  // At this point memory holds no scans and a locked character, so writing it out would wipe the
  // progress in the file.
  EXPECT_FALSE(app.Save());
  // A character unlocked meanwhile (a card scanned) cannot be kept, so it is not unlocked at all.
  EXPECT_FALSE(app.KeepUnlocked(InstrumentType::Keytar));
  EXPECT_FALSE(app.IsInstrumentUnlocked(InstrumentType::Keytar));
  engine::Files::FailReadsOf(std::nullopt);
  EXPECT_EQ(engine::Files::ReadText(SaveFile()), progress);

  // Readable again, as at the next start: everything comes back.
  app.Load();
  // A load that succeeds also lifts the block on saving, as the last line of the test shows.
  EXPECT_EQ(app.GetPersistentData().dailyScans, 2);
  EXPECT_TRUE(app.IsInstrumentUnlocked(InstrumentType::Keytar));
  EXPECT_TRUE(app.Save());
}

TEST_F(MusicAppTest, RatingIncludesEachThreshold) {
  ApplicationController& app = Start();
  // The thresholds belong to the song in play, so character and song have to be chosen before
  // anything can be rated.
  app.SetCurrentInstrument(InstrumentType::Keytar);
  app.SetCurrentSong(0);
  // With thresholds 50, 75 and 90 percent, 3 of 4 is exactly 75 and gives two stars, 2 of 4 is 50
  // and gives one, 1 of 4 is 25 and gives none, 9 of 10 is 90 and gives three. A song with no
  // notes rates 0 instead of dividing by zero.
  const std::vector<std::tuple<int, int, int>> cases = {{3, 4, 2}, {2, 4, 1}, {1, 4, 0}, {9, 10, 3}, {0, 0, 0}};
  for (auto [correct, total, stars] : cases)
    EXPECT_EQ(app.GetSongEvaluation(correct, total), stars) << correct << " of " << total;
}

TEST_F(MusicAppTest, ARatingOpensTheNextSongByPosition) {
  // 1-based song just played, correct notes of 10, whether the following song opens.
  const std::vector<std::tuple<int, int, bool>> cases = {
      {1, 7, false}, {1, 8, true}, {2, 8, true}, {3, 8, false}, {3, 9, true}, {4, 10, false}, {5, 10, false}};
  // The cases spell out the rule. After songs 1 and 2 a result of 80 percent, two stars, is
  // enough; after song 3 it takes 90 percent, three stars; after songs 4 and 5 even a perfect play
  // opens nothing.
  for (auto [index, correct, opens] : cases) {
    ApplicationController& app = Start();
    app.SetCurrentInstrument(InstrumentType::Keytar);
    // Songs are counted from 0 here, so the 1-based number of the song just played is also the
    // index of the one to open. For case {3, 9} the song in play is 2 and the song to open is 3.
    app.SetCurrentSong(index - 1);
    app.UnlockSong(index, correct, 10);
    std::vector<UnlockableSong>& songs = *app.GetCurrentSongsList();
    // The song counts as played whether or not the next one opens.
    EXPECT_TRUE(songs[static_cast<size_t>(index - 1)].lockContent.IsPlayed()) << index;
    EXPECT_EQ(songs[static_cast<size_t>(index)].lockContent.Unlocked(), opens) << index << " " << correct;
    // Loading Start again keeps the running app, so without this the songs opened in one case
    // would still be open in the next.
    app.DeleteAllSaves();
  }
}

TEST_F(MusicAppTest, SongUnlockReportsAndKeepsTheBestRating) {
  ApplicationController& app = Start();
  app.SetCurrentInstrument(InstrumentType::Ukulele);
  // With no song in play there is nothing to rate, so opening song 0 reports no SongStar.
  app.SetCurrentSong(-1);
  app.UnlockSong(0);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"UnlockedSong|Ukulele|0", "UnlockedSongByGenre|Pop|1"}));
  EXPECT_TRUE(fs::exists(SaveFile()));

  events.clear();
  app.SetCurrentSong(0);
  // The rating of 10 out of 10 goes to song 0, the one in play, while song 1 is the one that
  // opens.
  app.UnlockSong(1, 10, 10);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"SongStar|Song_Ukulele_1|3", "UnlockedSong|Ukulele|1",
                                               "UnlockedSongByGenre|Pop|2"}));
  EXPECT_EQ(app.StarEvaluation(), 3);

  // A worse play keeps three stars; the open song is not reported again.
  events.clear();
  // 8 of 10 is 80 percent, two stars. The report carries the rating of this play, while the song
  // keeps its best one.
  app.UnlockSong(1, 8, 10);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"SongStar|Song_Ukulele_1|2"}));
  EXPECT_EQ((*app.GetCurrentSongsList())[0].lockContent.Stars(), 3);

  // The last locked song of all lineups opens: every song is unlocked now.
  events.clear();
  // Opens everything and then locks a single song again, so that the next unlock is certain to be
  // the last one.
  app.UnlockAllSongs();
  (*app.GetSongsList(InstrumentType::Keytar))[5].lockContent.unlocked = false;
  app.SetCurrentInstrument(InstrumentType::Keytar);
  app.SetCurrentSong(4);
  app.UnlockSong((*app.GetCurrentSongsList())[5]);
  // Both characters count towards Pop, so the value is the six Keytar songs plus the two Ukulele
  // songs, 8. AllSongUnlocked follows only after the two reports of the song itself.
  EXPECT_EQ(Texts(), (std::vector<std::string>{"UnlockedSong|Keytar|5", "UnlockedSongByGenre|Pop|8",
                                               "AllSongUnlocked||-"}));
}

TEST_F(MusicAppTest, CharacterUnlockReportsEveryTimeAndSavesOnce) {
  ApplicationController& app = Start();
  app.SetCurrentInstrument(InstrumentType::Ukulele);
  app.UnlockGnomble();
  EXPECT_TRUE(app.IsInstrumentUnlocked(InstrumentType::Ukulele));
  ASSERT_TRUE(fs::exists(SaveFile()));
  // The file is removed so that another save would show. The character is already open by now, and
  // the second unlock must report without writing.
  fs::remove(SaveFile());
  // Decides which of the two events the next unlock reports, scan or stars.
  app.SetUnlockWithStars(true);
  app.UnlockGnomble();
  EXPECT_FALSE(fs::exists(SaveFile()));
  EXPECT_EQ(Texts(), (std::vector<std::string>{"UnlockGnombleWithScan|Lumiva|-", "UnlockGnombleWithStars|Lumiva|-"}));

  // No character in focus, or one without a lineup: nothing to find, nothing changes.
  app.SetCurrentInstrument(InstrumentType::None);
  EXPECT_EQ(app.GetCurrentInstrumentData(), nullptr);
  EXPECT_EQ(app.GetCurrentSongsList(), nullptr);
  // With no character in focus there is no lineup to look in, so the call ends without a save and
  // the removed file stays away.
  app.UnlockSong(0);
  EXPECT_FALSE(fs::exists(SaveFile()));
}

TEST_F(MusicAppTest, ResetsKeepWhatTheyShould) {
  ApplicationController& app = Start();
  PersistentData& data = app.GetPersistentData();

  // No character unlocked: the tutorial reset opens no song.
  app.ResetTutorial();
  for (Lineup& lineup : app.GetSongsTable().lineups)
    for (UnlockableSong& song : lineup.songsList) EXPECT_FALSE(song.lockContent.Unlocked());

  // Both unlocked: the later one of the table gets its first song back.
  for (InstrumentData& d : app.GetInstrumentsTable().instrumentList) d.lockContent.unlocked = true;
  app.UnlockAllSongs();
  // Opens a sticker so that the tutorial reset has something to lock.
  app.GetAlbumTable().genres[0].stickersList[1].lockContent.unlocked = true;
  data.tutorialCompleted = data.gameTutorialCompleted = true;
  app.ResetTutorial();
  EXPECT_FALSE(data.tutorialCompleted || data.gameTutorialCompleted);
  EXPECT_FALSE((*app.GetSongsList(InstrumentType::Keytar))[0].lockContent.Unlocked());
  EXPECT_TRUE((*app.GetSongsList(InstrumentType::Ukulele))[0].lockContent.Unlocked());
  EXPECT_FALSE((*app.GetSongsList(InstrumentType::Ukulele))[1].lockContent.IsPlayed());
  EXPECT_FALSE(app.GetAlbumTable().genres[0].stickersList[1].lockContent.Unlocked());
  // The tutorial reset locks songs and stickers again but leaves the characters unlocked.
  EXPECT_TRUE(app.IsInstrumentUnlocked(InstrumentType::Keytar));

  // The home's restart of an unfinished tour keeps what was earned: songs, their stars, stickers.
  UnlockableSong& played = (*app.GetSongsList(InstrumentType::Ukulele))[1];
  // The record is written directly, with no play and no report, to have progress that the restart
  // could lose.
  played.lockContent.unlocked = played.lockContent.isPlayed = true;
  played.lockContent.stars = 2;
  app.GetAlbumTable().genres[0].stickersList[1].lockContent.unlocked = true;
  data.tutorialCompleted = true;
  app.RestartTour();
  EXPECT_FALSE(data.tutorialCompleted);
  EXPECT_TRUE(played.lockContent.Unlocked() && played.lockContent.IsPlayed());
  EXPECT_EQ(played.lockContent.Stars(), 2);
  EXPECT_TRUE(app.GetAlbumTable().genres[0].stickersList[1].lockContent.Unlocked());

  // Deleting the saves locks everything and keeps the one flag nothing uses.
  data.lumivaUnlocked = true;
  data.neverOpen = true;
  // Scans and time are set away from 0 first, so the zeros checked below must come from the
  // deletion.
  data.dailyScans = 3;
  data.lastScan = 123456789;
  app.GetInstrumentsTable().instrumentList[0].isEduContentSeen = true;
  app.DeleteAllSaves();
  EXPECT_TRUE(data.LumivaUnlocked());
  EXPECT_FALSE(data.AlreadyOpen());
  EXPECT_EQ(data.dailyScans, 0);
  EXPECT_EQ(data.LastScan(), 0);
  EXPECT_FALSE(app.IsInstrumentUnlocked(InstrumentType::Keytar) || app.IsInstrumentUnlocked(InstrumentType::Ukulele));
  EXPECT_FALSE(app.GetInstrumentsTable().instrumentList[0].isEduContentSeen);
  EXPECT_FALSE((*app.GetSongsList(InstrumentType::Ukulele))[0].lockContent.Unlocked());

  // What was saved last is what a load brings back.
  data.lumivaUnlocked = false;
  // Save is not called after the flag was set, so its return shows that DeleteAllSaves writes the
  // file itself, after the reset: the flag is there and the scans are 0.
  app.Load();
  EXPECT_TRUE(data.lumivaUnlocked);
  EXPECT_EQ(data.dailyScans, 0);
}

TEST_F(MusicAppTest, SessionTimeAndLeavingTheModule) {
  ApplicationController& app = Start();
  // Losing the focus reports the session's time, and getting it back starts a new session. The
  // three calls therefore give SessionTime, SessionStart, SessionTime, and only the last one
  // measures the 1.5 seconds ticked here.
  Eng().SendApplicationFocus(false);
  Eng().SendApplicationFocus(true);
  TickSeconds(1.5f);
  Eng().SendApplicationFocus(false);
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].action, "SessionTime");
  EXPECT_EQ(events[1].Text(), "SessionStart||-");
  EXPECT_EQ(events[2].action, "SessionTime");
  // stod reads the leading number and stops at the text behind it, so the unit has to be checked
  // separately.
  const double seconds = std::stod(events[2].label);
  EXPECT_NEAR(seconds, 1.5, 0.1);
  EXPECT_NE(events[2].label.find(" seconds"), std::string::npos);

  app.Term();
  // The host is asked to close the module exactly once, with empty game data.
  EXPECT_EQ(closedWith, (std::vector<std::string>{""}));
  Eng().SceneLoader().LoadScene("Other");
  TickFrames(2);
  // After Term and the change of scene there is no app object left, whereas reloading Start during
  // a run keeps it.
  EXPECT_EQ(ApplicationController::Instance(), nullptr);
}

TEST_F(MusicAppTest, CharacterPriceFollowsTheFirstUnlock) {
  ApplicationController& app = Start();
  // The three prices 10, 30 and 40 all differ, so the amount charged tells which rule set it.
  app.GetGameParameters().firstGnombleCost = 10;
  std::vector<InstrumentData>& list = app.GetInstrumentsTable().instrumentList;
  list[0].gnombleCost = 30;
  list[1].gnombleCost = 40;

  // One star short: nothing charged, the unlock is not marked as paid.
  using Purchase = StarEconomy::Purchase;
  wallet = 9;
  EXPECT_EQ(StarEconomy::PayForGnomble(app, list[1]), Purchase::TooFewStars);
  EXPECT_EQ(wallet, 9);
  // The flag must stay off after a refused purchase, or the next unlock would be reported as one
  // made with stars.
  EXPECT_FALSE(app.UnlockWithStars());

  // A character whose unlock cannot be saved is neither unlocked nor paid for.
  wallet = 10;
  // The stars would suffice this time, so only the failed save can stop the purchase.
  engine::Files::FailAtomicWritesAt(engine::Files::AtomicWriteStep::Rename);
  EXPECT_EQ(StarEconomy::PayForGnomble(app, list[1]), Purchase::NotSaved);
  engine::Files::FailAtomicWritesAt(std::nullopt);
  EXPECT_EQ(wallet, 10);
  EXPECT_FALSE(app.IsInstrumentUnlocked(list[1].type));

  // The welcome stars buy any first character exactly; the next one costs its own price.
  ASSERT_EQ(StarEconomy::PayForGnomble(app, list[1]), Purchase::Paid);
  EXPECT_TRUE(app.IsInstrumentUnlocked(list[1].type)) << "saved before it was paid for";
  EXPECT_EQ(wallet, 0);
  EXPECT_TRUE(app.UnlockWithStars());
  app.SetCurrentInstrument(list[1].type);
  app.UnlockGnomble();
  // One character is open now, so the first-unlock price no longer applies and list[0] costs its
  // own 30.
  EXPECT_EQ(StarEconomy::GnombleCost(app, list[0]), 30);
  // Three attempts, but only the paid one reached the host.
  EXPECT_EQ(spent, (std::vector<std::string>{"10 gnomble cost"}));
}

TEST_F(MusicAppTest, DailyScansCountPerLocalDay) {
  ApplicationController& app = Start();
  app.GetGameParameters().maxDailyScan = 2;
  // A whole number of days, so it falls on midnight; a third of a day later makes the morning 8
  // o'clock.
  const int64_t day = 739000 * StarEconomy::TicksPerDay;
  const int64_t morning = day + StarEconomy::TicksPerDay / 3;

  ASSERT_TRUE(StarEconomy::RequestDailyScan(app, morning));
  // The stored time is cut down to midnight, so any two scans of one day compare as equal.
  EXPECT_EQ(app.GetPersistentData().LastScan(), day);
  // Asking for a scan does not use one up; only counting it does, and the event carries the number
  // reached so far.
  StarEconomy::CountDailyScan(app, GnombleType::Wenlo);
  StarEconomy::CountDailyScan(app, GnombleType::Ismira);
  EXPECT_EQ(Actions("GnombleDailyScan"),
            (std::vector<std::string>{"GnombleDailyScan|Wenlo|1", "GnombleDailyScan|Ismira|2"}));
  // Both scans of the day are used, so a request 1000 ticks later on the same day is refused.
  EXPECT_FALSE(StarEconomy::RequestDailyScan(app, morning + 1000));
  EXPECT_TRUE(StarEconomy::IsDailyScanLocked(app));

  // The next day the lock still shows until a scan is asked for, which starts the day afresh and saves.
  const int64_t nextDay = morning + StarEconomy::TicksPerDay;
  EXPECT_TRUE(StarEconomy::IsDailyScanLocked(app));
  // The new midnight differs from the stored one, so the count goes back to 0 and the request is
  // granted.
  EXPECT_TRUE(StarEconomy::RequestDailyScan(app, nextDay));
  EXPECT_EQ(app.GetPersistentData().dailyScans, 0);
  // Puts a wrong count in memory, so that the 0 after Load proves the request had saved the new
  // day.
  app.GetPersistentData().dailyScans = 5;
  app.Load();
  EXPECT_EQ(app.GetPersistentData().dailyScans, 0);
  EXPECT_EQ(app.GetPersistentData().LastScan(), day + StarEconomy::TicksPerDay);
}

// Pure functions, so there is no fixture and no engine here.
TEST(MusicAnalyticsLabels, FormatsAndCharacterTable) {
  // At most three decimals, rounded, without trailing zeros: 2.0 becomes "2" and 10.0005 becomes
  // "10.001".
  const std::vector<std::pair<double, std::string>> seconds = {
      {1.5, "1.5 seconds"}, {2.0, "2 seconds"}, {0.12345, "0.123 seconds"}, {10.0005, "10.001 seconds"}};
  for (const auto& [value, text] : seconds) EXPECT_EQ(AnalyticsLabel::Seconds(value), text);
  EXPECT_EQ(AnalyticsLabel::Song(InstrumentType::Harmonica, 1), "Song_Harmonica_1");

  const std::vector<std::tuple<GnombleType, InstrumentType, GenreType>> rows = {
      {GnombleType::Tovrin, InstrumentType::Harmonica, GenreType::Pop},
      {GnombleType::Zandel, InstrumentType::ElectricBass, GenreType::Funk},
      {GnombleType::Wenlo, InstrumentType::AcousticGuitar, GenreType::Country},
      {GnombleType::Elgarod, InstrumentType::TurnTable, GenreType::Techno},
      {GnombleType::Ismira, InstrumentType::ElectricGuitar, GenreType::Rock},
      {GnombleType::None, InstrumentType::None, GenreType::None},
      {static_cast<GnombleType>(9), InstrumentType::None, GenreType::None}};
  for (auto [gnomble, instrument, genre] : rows) {
    EXPECT_EQ(Utils::FromGnombleToInstrument(gnomble), instrument);
    EXPECT_EQ(Utils::GetGenreType(gnomble), genre);
    // The value 9 lies outside the known characters and falls back to None. Going back from None
    // gives GnombleType::None and not 9, so the way back is checked only for the other rows.
    if (gnomble != static_cast<GnombleType>(9)) {
      EXPECT_EQ(Utils::FromInstrumentToGnomble(instrument), gnomble);
    }
  }
  // A value that is no known instrument also has a name to print, the same as None.
  EXPECT_EQ(ToString(static_cast<InstrumentType>(42)), "None");
}

}  // namespace
