// The note lane and the judge: placing the notes of a chart, scrolling them in time with the audio, the
// end of a song, judging the keys by the zones the notes are in, runs of correct notes, rewards, and the
// zones seeing real colliders pass.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/io/Json.h"
#include "engine/space/Collider.h"
#include "musicgame/app/ApplicationController.h"
#include "musicgame/game/GameController.h"
#include "musicgame/game/GameNote.h"
#include "musicgame/game/GameSongPlayer.h"
#include "musicgame/ui/ScoreVisualizer.h"
#include "tests/support/games/MusicGameFixture.h"

namespace {

using namespace Tessant::Gnombles;
using Area = InteractionAreaType;
using Result = EvaluationResult;

class LaneTest : public vta::test::MusicGameFixture {
 protected:
  void SetUp() override {
    MusicGameFixture::SetUp();
    StartModule();
    app->GetPersistentData().gameTutorialCompleted = true;
    SetStars(0);
    Lane lane = MakeLane();
    controller = lane.controller;
    player = lane.player;
    score = lane.score;
    back = lane.back;
    melody = lane.melody;
    wrong = lane.wrong;
    player->purpleY = 1;
    player->yellowY = 3;
    player->yellowZ = -1;
    TickFrames(1);
  }

  std::shared_ptr<SongDescriptor> Song(const std::string& json) {
    resources["Songs/Test"] = std::make_shared<std::string>(json);
    auto song = std::make_shared<SongDescriptor>("Songs/Test");
    song->Initialize();
    return song;
  }
  // A note in no lane, of a colour, for the judge alone.
  GameNote* Note(NoteType type) {
    engine::SceneObject* o = engine::SceneObject::Create("Loose");
    auto* note = o->AddComponent<GameNote>();
    note->noteType = type;
    note->noteGraphics = engine::SceneObject::Create("Graphics", &o->GetTransform());
    note->collider = o->AddComponent<engine::BoxCollider>();
    return note;
  }
  GameNote* In(NoteType type, Area area) {
    GameNote* note = Note(type);
    controller->OnNoteEnterArea(note->Object(), area);
    return note;
  }
  size_t Count(Area area) { return controller->Area(area).size(); }

  GameController* controller = nullptr;
  GameSongPlayer* player = nullptr;
  ScoreVisualizer* score = nullptr;
  engine::AudioSource *back = nullptr, *melody = nullptr, *wrong = nullptr;
};

// bps 2, beats of 0.5 s: purple on the beat and yellow on the off-beat of the first beat, a slot value
// without colour a sixteenth after the second beat, then two empty beats.
constexpr const char* kChart = R"({"bpm": 120, "duration": 2, "packedtrack": [
    {"note1": 1, "note3": 4, "beatIndex": 0}, {"note2": 2, "beatIndex": 1}]})";

TEST_F(LaneTest, AChartBecomesSlotsAndPlacedNotes) {
  player->startPoint = 0.5f;
  player->PlaySong(-1, Song(kChart));
  const std::vector<NoteType>& slots = player->NoteSequence();
  ASSERT_EQ(slots.size(), 16u);
  EXPECT_EQ(slots[0], NoteType::Purple);
  EXPECT_EQ(slots[2], NoteType::Yellow);
  EXPECT_EQ(static_cast<int>(slots[5]), 2);
  EXPECT_EQ(player->GetTotalNotesCount(), 3);

  // Two objects: the value without colour places none. x = slot × 0.25 − 2.886 + lead-in × bps.
  engine::Transform& root = player->notesRoot->GetTransform();
  ASSERT_EQ(root.ChildCount(), 2);
  EXPECT_EQ(player->FirstNote()->Name(), "Note0");
  const struct {
    int child;
    std::string name;
    engine::Vector3 at;
  } placed[] = {{0, "Note0", {-1.886f, 1, 0}}, {1, "Note0.5", {-1.386f, 3, -1}}};
  for (const auto& p : placed) {
    engine::SceneObject& note = root.GetChild(p.child)->Object();
    EXPECT_EQ(note.Name(), p.name);
    EXPECT_NEAR(note.GetTransform().Position().x, p.at.x, 1e-4f) << p.name;
    EXPECT_EQ(note.GetTransform().Position().y, p.at.y) << p.name;
    EXPECT_EQ(note.GetTransform().Position().z, p.at.z) << p.name;
  }
}

TEST_F(LaneTest, NotesReachTheHitLineOnTheirSlotsTimeAndTheSongEnds) {
  player->startPoint = 0.5f;
  int completed = 0;
  auto sub = player->onSongComplete.ConnectScoped([&] { ++completed; });
  player->PlaySong(-1, Song(kChart));
  engine::SceneObject* yellow = &player->notesRoot->GetTransform().GetChild(1)->Object();

  TickSeconds(0.4f);
  EXPECT_FALSE(back->IsPlaying());  // the lead-in
  EXPECT_EQ(player->GetTimeInstant(), 0.0f);
  TickSeconds(0.2f);
  EXPECT_TRUE(back->IsPlaying());
  EXPECT_TRUE(melody->IsPlaying());

  // The yellow note (slot 2) crosses x = −2.886 when the audio reaches 2 / 8 = 0.25 s.
  while (back->Time() < 0.25f) TickFrames(1);
  EXPECT_NEAR(yellow->GetTransform().Position().x, GameSongPlayer::HitLineX, 0.1f);
  EXPECT_EQ(completed, 0);

  // The last expected slot is 5: once the clock's index passes it (0.75 s of audio) the song is complete,
  // on every frame.
  while (back->Time() < 0.70f) TickFrames(1);
  EXPECT_EQ(completed, 0);
  while (back->Time() < 0.80f) TickFrames(1);
  TickFrames(2);
  EXPECT_GE(completed, 2);

  controller->IsPause() ? void() : controller->PauseGame();
  const int before = completed;
  const float x = player->notesRoot->GetTransform().Position().x;
  TickSeconds(0.5f);
  EXPECT_EQ(completed, before);  // paused: no end test, no scroll
  EXPECT_EQ(player->notesRoot->GetTransform().Position().x, x);

  player->StopSong();
  EXPECT_FALSE(player->Playing());
  EXPECT_FALSE(back->IsPlaying());
  EXPECT_EQ(back->Time(), 0.0f);
}

TEST_F(LaneTest, AChartOfRestsEndsOnTheFirstFrame) {
  player->startPoint = 1.0f;
  int completed = 0;
  auto sub = player->onSongComplete.ConnectScoped([&] { ++completed; });
  player->PlaySong(-1, Song(R"({"bpm": 60, "duration": 4})"));
  TickFrames(1);
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(back->IsPlaying());
}

TEST_F(LaneTest, TheJudgementTable) {
  const std::vector<std::tuple<Area, bool, Result>> cases = {
      {Area::Perfect, true, Result::Great}, {Area::Perfect, false, Result::Miss}, {Area::Good, true, Result::Ok},
      {Area::Good, false, Result::Miss},    {Area::Miss, true, Result::Miss},     {Area::Miss, false, Result::Void},
      {Area::Good2, true, Result::Void},    {Area::TooFar, true, Result::Void}};
  for (auto [area, same, result] : cases)
    EXPECT_EQ(GameController::Evaluate(NoteType::Pink, same ? NoteType::Pink : NoteType::Yellow, area), result)
        << static_cast<int>(area) << same;
}

TEST_F(LaneTest, AKeyJudgesTheOldestNoteOfTheBestZone) {
  // A late good note goes before the centre one.
  GameNote* late = In(NoteType::Pink, Area::Good2);
  GameNote* centre = In(NoteType::Pink, Area::Perfect);
  controller->OnKeyPressed(NoteType::Pink);
  EXPECT_EQ(controller->GetCorrectNotes(), 1);
  EXPECT_FALSE(late->collider->Enabled());
  EXPECT_TRUE(centre->collider->Enabled());
  EXPECT_EQ(Count(Area::Perfect), 1u);

  // A wrong key on a good note: a miss that leaves the list, and every late note is missed silently.
  controller->ClearAreas();
  GameNote* good = In(NoteType::Yellow, Area::Good);
  GameNote* gone = In(NoteType::Purple, Area::Miss2);
  melody->SetVolume(1.0f);
  controller->OnKeyPressed(NoteType::Pink);
  EXPECT_FALSE(good->collider->Enabled());
  EXPECT_FALSE(gone->collider->Enabled());
  EXPECT_EQ(Count(Area::Good) + Count(Area::Miss2), 0u);
  EXPECT_EQ(melody->Volume(), 0.0f);
  EXPECT_TRUE(wrong->IsPlaying());

  // Too early: the right key on a note in the first miss zone is a miss.
  wrong->Stop();
  In(NoteType::Turquoise, Area::Miss);
  controller->OnKeyPressed(NoteType::Turquoise);
  EXPECT_EQ(controller->GetCorrectNotes(), 1);
  EXPECT_EQ(Count(Area::Miss), 0u);

  // A wrong key on a late note in the last miss zone: only the wrong-note sound; the note leaves the zone's
  // list but stays in play.
  wrong->Stop();
  melody->SetVolume(1.0f);
  GameNote* lingering = In(NoteType::Turquoise, Area::Miss2);
  controller->OnKeyPressed(NoteType::Pink);
  EXPECT_TRUE(wrong->IsPlaying());
  EXPECT_EQ(melody->Volume(), 1.0f);
  EXPECT_TRUE(lingering->collider->Enabled());
  EXPECT_EQ(Count(Area::Miss2), 0u);

  // Past every zone: missed without a key. No note anywhere: a key does nothing.
  controller->OnNoteEnterArea(lingering->Object(), Area::TooFar);
  EXPECT_FALSE(lingering->collider->Enabled());
  EXPECT_EQ(melody->Volume(), 0.0f);
  wrong->Stop();
  controller->OnKeyPressed(NoteType::Pink);
  EXPECT_FALSE(wrong->IsPlaying());

  // A collider without a note is ignored.
  controller->OnNoteEnterArea(*engine::SceneObject::Create("Stone"), Area::Perfect);
  EXPECT_EQ(Count(Area::Perfect), 0u);
}

TEST_F(LaneTest, RunsAreKeptUntilAMissEndsALongerOne) {
  auto hits = [&](int n) {
    for (int i = 0; i < n; ++i) {
      In(NoteType::Yellow, Area::Perfect);
      controller->OnKeyPressed(NoteType::Yellow);
    }
  };
  auto miss = [&] {
    In(NoteType::Yellow, Area::Perfect);
    controller->OnKeyPressed(NoteType::Pink);
  };
  const std::vector<std::pair<int, int>> steps = {{5, 5}, {3, 5}, {3, 6}};
  for (auto [run, best] : steps) {
    hits(run);
    miss();
    EXPECT_EQ(controller->BestSeries(), best) << run;
  }
  EXPECT_EQ(controller->GetCorrectNotes(), 11);
}

TEST_F(LaneTest, GoodHitsEarnTheirStarsASecondLater) {
  GameNote* hit = In(NoteType::Pink, Area::Perfect);
  controller->OnKeyPressed(NoteType::Pink);
  In(NoteType::Pink, Area::Good);
  controller->OnKeyPressed(NoteType::Pink);
  TickSeconds(0.9f);
  EXPECT_TRUE(wallet.empty());
  TickSeconds(0.2f);
  const GameParameters& p = controller->Parameters();
  EXPECT_EQ(wallet, (std::vector<std::string>{"+" + std::to_string(p.scoreGood) + " note good",
                                              "+" + std::to_string(p.scoreOK) + " note ok"}));
  EXPECT_EQ(controller->GetScore(), p.scoreGood + p.scoreOK);
  EXPECT_EQ(Stars(), p.scoreGood + p.scoreOK);
  EXPECT_FALSE(hit->GetGraphics()->ActiveSelf());  // flown to the counter and hidden

  // While paused a key on the screen does nothing.
  engine::SceneObject* keyObject = engine::SceneObject::Create("Key");
  auto* key = keyObject->AddComponent<GameButton>();
  key->gameController = controller;
  key->type = NoteType::Pink;
  In(NoteType::Pink, Area::Perfect);
  controller->PauseGame();
  key->Press();
  EXPECT_EQ(controller->GetCorrectNotes(), 2);
  EXPECT_TRUE(back->IsPaused() || !back->IsPlaying());
  controller->PauseGame();
  key->Press();
  EXPECT_EQ(controller->GetCorrectNotes(), 3);
}

TEST_F(LaneTest, ZonesSeeTheNotesThatScrollThroughThem) {
  // Zones one unit apart along the lane, in the order a note meets them.
  const Area order[] = {Area::Miss, Area::Good, Area::Perfect, Area::Good2, Area::Miss2, Area::TooFar};
  for (int i = 0; i < 6; ++i) {
    engine::SceneObject* zone = engine::SceneObject::Create("Zone");
    zone->GetTransform().SetPosition({-1.0f - static_cast<float>(i), 0, 0});
    auto* box = zone->AddComponent<engine::BoxCollider>();
    box->isTrigger = true;
    box->size = {0.5f, 4, 4};
    auto* area = zone->AddComponent<InteractiveArea>();
    area->areaType = order[i];
    area->gameController = controller;
  }
  player->PlaySong(-1, Song(R"({"bpm": 120, "duration": 10, "packedtrack": [{"note1": 1, "beatIndex": 4}]})"));
  // The note starts at x = 16 × 0.25 − 2.886 = 1.114 and moves 2 units a second.
  TickSeconds(1.25f);  // x ≈ −1.39: past the miss zone, in the good one
  EXPECT_EQ(Count(Area::Good), 1u);
  EXPECT_EQ(Count(Area::Miss), 0u);
  TickSeconds(0.5f);  // x ≈ −2.39: in the centre
  EXPECT_EQ(Count(Area::Perfect), 1u);
  EXPECT_EQ(Count(Area::Good), 0u);
  controller->OnKeyPressed(NoteType::Purple);
  EXPECT_EQ(controller->GetCorrectNotes(), 1);
}

}  // namespace

namespace {

TEST_F(LaneTest, AnEndMarkerEndsTheSongEarlyAndASecondPlayKeepsTheFirstNotes) {
  // A pink note on beat 0, the end marker on beat 1, a purple note on beat 2 that still travels.
  int completed = 0;
  auto sub = player->onSongComplete.ConnectScoped([&] { ++completed; });
  auto song = Song(R"({"bpm": 120, "duration": 2, "packedtrack": [
      {"note1": 5, "beatIndex": 0}, {"note1": 7, "beatIndex": 1}, {"note1": 1, "beatIndex": 2}]})");
  player->PlaySong(-1, song);
  EXPECT_EQ(player->GetTotalNotesCount(), 3);  // the marker counts too
  while (back->Time() < 0.1f) TickFrames(1);
  EXPECT_EQ(completed, 0);
  EXPECT_EQ(player->LastExpectedNote(), NoteType::Pink);
  while (back->Time() < 0.2f) TickFrames(1);  // past the pink note: the next entry is the marker
  EXPECT_GE(completed, 1);

  const float rootX = player->notesRoot->GetTransform().Position().x;
  const size_t notes = player->notesRoot->GetTransform().ChildCount();
  player->PlaySong(-1, song);
  EXPECT_EQ(player->notesRoot->GetTransform().ChildCount(), 2 * notes);
  EXPECT_EQ(player->notesRoot->GetTransform().Position().x, rootX);
}

}  // namespace
