// Song charts: reading a chart resource, counting its beats, expanding the packed notes and packing them
// again, and the errors of a chart that does not fit its song.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "engine/device/system/Application.h"
#include "engine/io/AssetBundle.h"
#include "engine/io/Json.h"
#include "engine/io/Resources.h"
#include "musicgame/app/Tables.h"
#include "musicgame/song/SongChart.h"
#include "tests/support/games/MusicGameFixture.h"

namespace {

class SongChartTest : public vta::test::MusicGameFixture {
 protected:
  Track Parse(const std::string& json) { return engine::JsonUtility::FromJson<Track>(json); }
  std::string Slots(const SongNote& n) {
    return ToString(n.note1) + "-" + ToString(n.note2) + "-" + ToString(n.note3) + "-" + ToString(n.note4);
  }
};

TEST_F(SongChartTest, AChartResourceExpandsIntoOneRecordPerBeat) {
  resources["Songs/Demo"] = std::make_shared<std::string>(R"({"packedtrack": [
      {"note1": 1, "note3": 4, "beatIndex": 0}, {"note4": 5, "beatIndex": 7}],
      "songName": "Demo", "bpm": 120, "duration": 30.5, "startPoint": 0.5, "track": []})");
  SongDescriptor song("Songs/Demo");
  EXPECT_EQ(song.mp3name, "Songs/Demo.mp3");
  EXPECT_EQ(song.trackname, "Songs/Demo");
  song.Initialize();
  ASSERT_EQ(song.track.track.size(), 60u);
  EXPECT_EQ(song.track.bps(), 2.0f);
  EXPECT_EQ(Slots(*song.track.track[0]), "Purple-Void-Yellow-Void");
  EXPECT_EQ(Slots(*song.track.track[7]), "Void-Void-Void-Pink");
  for (size_t i = 0; i < 60; ++i) {
    EXPECT_EQ(song.track.track[i]->beatIndex, static_cast<int>(i));
    if (i != 0 && i != 7) {
      EXPECT_FALSE(song.track.track[i]->hasGesture()) << i;
    }
  }
  EXPECT_EQ(CountLogged(engine::LogLevel::Info, "Configured Track with 60 Void beats."), 1);
  EXPECT_EQ(CountLogged(engine::LogLevel::Info, "SG: Purple-Void-Yellow-Void  0 (0.5)  at index 0"), 1);
  EXPECT_EQ(CountLogged(engine::LogLevel::Info, "BPM: 120"), 1);
  EXPECT_EQ(CountLogged(engine::LogLevel::Info, "Dur: 30.5"), 1);

  // Packing again gives the beats with a note, as the very same records.
  song.track.pack();
  ASSERT_EQ(song.track.packedtrack->size(), 2u);
  EXPECT_EQ((*song.track.packedtrack)[1], song.track.track[7]);
}

TEST_F(SongChartTest, TheBeatCountIsTruncatedInSinglePrecision) {
  // duration, start point, bpm, beats
  const std::vector<std::tuple<float, float, float, size_t>> cases = {
      {30.0f, 0.0f, 120.0f, 60}, {10.9f, 0.0f, 90.0f, 16}, {59.99f, 0.0f, 60.0f, 59}, {1.4f, 1.0f, 120.0f, 0}};
  for (auto [duration, start, bpm, beats] : cases) {
    Track t;
    t.duration = duration;
    t.startPoint = start;
    t.bpm = bpm;
    EXPECT_TRUE(t.Initialize());
    EXPECT_EQ(t.track.size(), beats) << duration << " " << bpm;
  }
}

TEST_F(SongChartTest, PackedNotesLayOverAReadyTrackAndTheLaterBeatWins) {
  Track t = Parse(R"({"bpm": 60, "duration": 4,
      "track": [{"note1": 1, "beatIndex": 0}, {"note2": 3, "beatIndex": 1}],
      "packedtrack": [{"note1": 4, "note2": 2, "beatIndex": 1}, {"note3": 6, "note4": 9, "beatIndex": 1}]})");
  t.Initialize();
  ASSERT_EQ(t.track.size(), 2u);  // a ready track keeps its length
  EXPECT_EQ(Slots(*t.track[0]), "Purple-Void-Void-Void");
  EXPECT_EQ(Slots(*t.track[1]), "Void-Void-6-9");  // all four slots of the later record, numbers unchanged
  EXPECT_EQ(CountLogged(engine::LogLevel::Info, "Track already defined."), 1);

  // No packed field: all void, said so; an empty one: nothing said after the count.
  for (const char* json : {R"({"bpm": 60, "duration": 3})", R"({"bpm": 60, "duration": 3, "packedtrack": []})"}) {
    ClearLogged();
    Track plain = Parse(json);
    plain.Initialize();
    EXPECT_EQ(plain.track.size(), 3u);
    EXPECT_EQ(CountLogged(engine::LogLevel::Info, "PackedTrack NOT defined."), plain.packedtrack ? 0 : 1) << json;
    EXPECT_EQ(CountLogged(engine::LogLevel::Info, "SG: "), 0);
  }
}

TEST_F(SongChartTest, AChartThatDoesNotFitItsSongFails) {
  Track outside = Parse(R"({"bpm": 60, "duration": 4,
      "packedtrack": [{"note1": 1, "beatIndex": 2}, {"note1": 3, "beatIndex": 4}, {"note1": 5, "beatIndex": 3}]})");
  EXPECT_THROW(outside.Initialize(), std::out_of_range);
  EXPECT_EQ(outside.track[2]->note1, NoteType::Purple);  // placed before the fault
  EXPECT_EQ(outside.track[3]->note1, NoteType::Void);    // never reached

  Track backwards = Parse(R"({"bpm": 60, "duration": 1, "startPoint": 2})");
  EXPECT_THROW(backwards.Initialize(), std::length_error);

  // Charts of a few bytes that ask for billions of beats are refused before a beat is made.
  for (const char* chart : {R"({"bpm":60,"duration":1e8})", R"({"bpm":60,"duration":2.1e9})",
                            R"({"bpm":60,"duration":1e30})", R"({"bpm":3e38,"duration":3e38})"}) {
    SCOPED_TRACE(chart);
    Track huge = Parse(chart);
    EXPECT_THROW(huge.Initialize(), std::length_error);
    EXPECT_TRUE(huge.track.empty());
    EXPECT_EQ(huge.track.capacity(), 0u) << "nothing held for it";
  }
  Track longest = Parse(R"({"bpm":300,"duration":3600})");
  longest.Initialize();
  EXPECT_EQ(longest.track.size(), static_cast<size_t>(Track::MaxBeats));

  resources["Songs/Picture"] = std::make_shared<int>(7);
  for (const char* name : {"Songs/Missing", "Songs/Picture"}) {
    SongDescriptor song(name);
    EXPECT_THROW(song.Initialize(), std::runtime_error) << name;
  }
}

}  // namespace

namespace {

TEST_F(SongChartTest, TheShippedChartsFitTheirSongs) {
  std::set<std::string> names;
  for (const Tessant::Gnombles::Lineup& lineup : Tessant::Gnombles::MusicTables::Authored().songsTable.lineups)
    for (const Tessant::Gnombles::UnlockableSong& song : lineup.songsList) names.insert(song.songFilename);
  ASSERT_FALSE(names.empty());
  // The charts ship in the module's resources bundle, as the host hands them out.
  std::shared_ptr<engine::AssetBundle> bundle = engine::AssetBundle::LoadFromFile(
      engine::Application::StreamingAssetsPath() + "/Asset_Bundles/Android/gnombles_resources");
  ASSERT_TRUE(bundle);
  for (const std::string& name : names) {
    std::optional<std::string> text = bundle->LoadText(name);
    ASSERT_TRUE(text) << name;
    resources[name] = std::make_shared<std::string>(*text);
    SongDescriptor song(name);
    ASSERT_NO_THROW(song.Initialize()) << name;
    int notes = 0;
    for (const auto& beat : song.track.track)
      for (NoteType slot : {beat->note1, beat->note2, beat->note3, beat->note4}) {
        EXPECT_TRUE(slot == NoteType::Void || slot == NoteType::Purple || slot == NoteType::Turquoise ||
                    slot == NoteType::Yellow || slot == NoteType::Pink)
            << name;
        notes += slot != NoteType::Void;
      }
    EXPECT_GT(notes, 0) << name;
    // The lane ends a song once its clock passes the last note: the chart ends with an empty beat.
    EXPECT_FALSE(song.track.track.back()->hasGesture()) << name;
  }
}

}  // namespace
