// A read error costs no record. Every file the app keeps for the child (the accounts, the globe quiz's tour,
// the video channel's progress, the reading progress, the music game's save, the magic paintings' unlocks)
// is read once with an I/O error (its first read, as a bad sector or a busy card gives): that run starts
// those activities afresh but writes nothing over them, says so once for each, and after one clean restart
// every record is whole.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "content/storyplayer/StoryPlayerDatabase.h"
#include "engine/io/Files.h"
#include "tests/support/road/Road.h"
#include "tests/support/road/RoadSteps.h"

namespace vta::test {
namespace {

class SavedRecordsRoad : public RoadTest {};

constexpr const char* kStars = "Templates/VTMainMenu/Canvas/Stars";

// The activities whose files are read when they open, in the room's order, each left by the back key (the
// music game, last, is left by quitting).
struct Visit {
  const char* station;
  const char* scene;
  const char* ready;  // shown once the activity has read its file
};
const Visit kVisits[] = {
    {"MagicDraw", "DrawingsMagicScene", "MagicPaintingsCanvas/CloseButton"},
    {"Videos", "VideoScene", "VideoCanvas/MainMenu/Categories/Space"},
    {"Planet", "PlanetScene", "PlanetCanvas/Exit"},
    {"BrandedContent1", "StoryPlayerScene", ""},
    {"BrandedContent2", "GnomblesHome", "Home/VolumeHint/VolumePopup/Card/Confirm"},
};

// From the menu through the play room to each activity in turn.
::testing::AssertionResult VisitEach(Road& road) {
  if (auto room = road.Tap(steps::kMenu + "PlayRoomButton", 60); !room) return room;
  for (const Visit& visit : kVisits) {
    if (auto opened = steps::OpenFromThePlayRoom(road, visit.station, visit.scene, /*firstStart=*/false); !opened)
      return opened << " (" << visit.scene << ")";
    if (visit.ready[0])
      if (auto ready = road.UntilActive(visit.ready, 20); !ready) return ready << " (" << visit.scene << ")";
    if (visit.scene == std::string("GnomblesHome")) break;
    // The back key, like a tap, waits for the curtain to lift.
    if (auto lifted = road.UntilGone("Templates/Transition Handler/DefaultTransition", 15); !lifted) return lifted;
    road.Seconds(1);
    if (auto back = road.Key("Escape"); !back) return back;
    if (auto room = road.UntilScene("PlayRoomScene", 20); !room) return room << " (leaving " << visit.scene << ")";
  }
  return ::testing::AssertionSuccess();
}

// The saved file of that name below the app's data folder ("" when there is none).
std::string Find(const std::string& folder, const std::string& name, bool prefix = false) {
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    const std::string file = entry.path().filename().string();
    if (prefix ? file.rfind(name, 0) == 0 && entry.path().extension() == ".json" : file == name) return entry.path().string();
  }
  return {};
}

std::string Bytes(const std::string& path) { return engine::Files::ReadText(path).value_or("<unread>"); }

TEST_F(SavedRecordsRoad, AReadErrorOnEverySavedFileCostsNoRecordAndTheNextStartReadsItWhole) {
  Road& first = Start();
  ASSERT_TRUE(steps::FirstStartToTheMenu(first));
  ASSERT_TRUE(VisitEach(first));
  ASSERT_TRUE(first.Tap("Home/VolumeHint/VolumePopup/Card/Confirm", 20));
  ASSERT_TRUE(first.UntilGone("Home/StarPanel", 20));  // the music game's welcome stars, paid to the child
  first.Seconds(2);

  Road& second = Restart();
  ASSERT_TRUE(steps::UntilTheMenu(second));
  const std::string stars = second.ShownText(kStars);
  ASSERT_NE(stars, "0");
  // The files as play left them, with the progress of a child who has played on (the quiz's tour, a clip
  // half watched, a milestone read, a page bought), written in each file's own form.
  const std::string data = Folders().data;
  std::map<std::string, std::string> files = {
      {"UserData", Find(data, "UserData.vta")},
      {"tour", Find(data, "db.json")},
      {"clips", Find(data, "VideoDb.json")},
      {"reading", Find(data, "story_player_db.json")},
      {"music", Find(data, "Gnombles.vta")},
      {"paintings", Find(data, "PersistentData", /*prefix=*/true)},
  };
  if (files["reading"].empty()) files["reading"] = StoryPlayerDatabase::FilePath();  // no milestone reached yet
  for (const auto& [what, path] : files) ASSERT_FALSE(path.empty()) << what << " was not saved";
  engine::Files::WriteText(files["tour"], R"({"m_StartWp":4,"m_CurrentWp":6,"m_AnsweredRemoteQuestions":[],)"
                                          R"("m_AnsweredLocalQuestions":["q1","q2"],"m_Finished":true})");
  engine::Files::WriteText(files["clips"], R"({"m_VideosProgress":[{"VideoId":"7","SeekTime":0.5,"WatchedTime":1500}]})");
  engine::Files::WriteText(files["reading"], R"({"storyProgressMap":{"keys":["1"],"values":[{"MilestonesReached":[{"PageIndex":3}]}]}})");
  const std::string paintings = Bytes(files["paintings"]);
  engine::Files::WriteText(files["paintings"], paintings.substr(0, paintings.find("[") + 1) + R"("Fish")" +
                                                   (paintings.find("[]") == std::string::npos ? "," : "") +
                                                   paintings.substr(paintings.find("[") + 1));
  // What each file holds now (the accounts are judged by what the app shows: this start's quit saves them).
  std::map<std::string, std::string> before;
  for (const auto& [what, path] : files)
    if (what != "UserData") before[what] = Bytes(path);

  // A start where the first read of each file fails.
  for (const auto& [what, path] : files) engine::Files::FailNextReadsOf(path);
  Road& faulty = Restart();
  // The accounts could not be read: this run is a first start, with the parents' warning.
  ASSERT_TRUE(steps::FirstStartToTheMenu(faulty));
  ASSERT_TRUE(VisitEach(faulty));
  faulty.Seconds(2);
  for (const auto& [what, path] : files)
    EXPECT_EQ(faulty.CountLogged(engine::LogLevel::Error, path + " is there but could not be read"), 1)
        << what << ": told once, and only for its first read";
  Road& clean = Restart();  // the faulty run quits with every save
  engine::Files::FailReadsOf(std::nullopt);
  for (const auto& [what, bytes] : before) EXPECT_EQ(Bytes(files[what]), bytes) << what << " was replaced";

  // The clean start reads every record whole: the parents' warning accepted once is not asked again.
  ASSERT_TRUE(steps::UntilTheMenu(clean));
  EXPECT_FALSE(clean.IsActive(steps::kWarningButton));
  EXPECT_EQ(clean.ShownText(kStars), stars) << "the child's stars";
  EXPECT_SCREEN_OK(clean);
  ASSERT_TRUE(VisitEach(clean));
  EXPECT_EQ(clean.CountLogged(engine::LogLevel::Error, "could not be read"), 0);
  EXPECT_EQ(Bytes(files["tour"]).find(R"("m_Finished":true)") != std::string::npos, true) << Bytes(files["tour"]);
  EXPECT_NE(Bytes(files["paintings"]).find("Fish"), std::string::npos);
  EXPECT_NE(Bytes(files["clips"]).find(R"("VideoId":"7")"), std::string::npos);
}

}  // namespace
}  // namespace vta::test
