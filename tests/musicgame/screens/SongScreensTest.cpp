// The song selection, one play of a song to its end, and the character's performance: what each screen
// shows, what it hands the application controller, what it reports, and the trigger it leaves by.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/space/Collider.h"
#include "engine/ui/controls/Button.h"
#include "musicgame/app/ApplicationController.h"
#include "musicgame/game/GameController.h"
#include "musicgame/game/GameNote.h"
#include "musicgame/game/GameSongPlayer.h"
#include "musicgame/screens/View_Game.h"
#include "musicgame/screens/View_Performance.h"
#include "musicgame/screens/View_SongSelection.h"
#include "musicgame/ui/ScoreVisualizer.h"
#include "studiokit/fade/Faders.h"
#include "studiokit/ui/Popup.h"
#include "tests/support/games/MusicGameFixture.h"

namespace {

using namespace Tessant::Gnombles;
using engine::AnimatorConditionMode;
using engine::AnimatorControllerParameterType;

// A button's rating animation: the state names the stars shown.
std::shared_ptr<engine::AnimatorController> RatingAnimation() {
  auto c = std::make_shared<engine::AnimatorController>();
  // Held while the rating states are added, then given one transition to each of them. None leads
  // back, so the animator's state names the last rating or bounce it was sent.
  auto& idle = c->AddState("Idle");
  for (const char* trigger : {"OneStar", "TwoStars", "ThreeStars", "Forward", "Backward"}) {
    c->AddParameter(trigger, AnimatorControllerParameterType::Trigger);
    c->AddState(trigger);
    idle.AddTransition(trigger).When(AnimatorConditionMode::If, trigger);
  }
  return c;
}

// Sets up the first Keytar song with a short chart, sound and star limits, and starts the module.
// A test loads its scene with Load and then calls Flow with the screen, in that order, as the
// screen finds its view when it is entered.
class SongScreensTest : public vta::test::MusicGameFixture {
 protected:
  void SetUp() override {
    MusicGameFixture::SetUp();
    StartModule();
    app->SetCurrentInstrument(InstrumentType::Keytar);
    // Depends on the instrument set just before. The pointer leads to the app's own list, so what
    // the tests write here is what the screens read.
    songs = app->GetCurrentSongsList();
    (*songs)[0].songFilename = "Songs/Test";
    (*songs)[0].lockContent.SetUnlocked(true);
    (*songs)[0].threeStarsEvaluation = 90;
    (*songs)[0].twoStarsEvaluation = 60;
    (*songs)[0].oneStarEvaluation = 30;
    // bps 2: two notes, then rests.
    resources["Songs/Test"] = std::make_shared<std::string>(
        R"({"bpm": 120, "duration": 3, "packedtrack": [{"note1": 5, "beatIndex": 1}, {"note1": 4, "beatIndex": 2}]})");
    // 44100 * 60 samples at 44100 a second make one minute, enough for the 3-second chart and for
    // a performance that starts at 4 seconds and lasts 15.
    for (const char* name : {"Base_Keytar_1", "Melody_Keytar_1"})
      resources[name] = engine::AudioClip::Create(name, 44100 * 60, 1, 44100);
    // Kept under the half second that the tests wait for an exit.
    blackFader->m_FadeTime = 0.2f;
  }

  // One state per screen on the controller's object; every trigger leads to a state named after it.
  engine::Animator* Flow(std::shared_ptr<engine::StateMachineBehaviour> screen) {
    // Unlike the scenes' loading, this has no frames of its own: the screen is entered in the
    // ticks that follow, and a test can prepare things in between.
    auto c = std::make_shared<engine::AnimatorController>();
    auto& state = c->AddState("Screen");
    for (const char* trigger : {"Forward", "Backward", "Game", "Home", "Map", "Tutorial"}) {
      c->AddParameter(trigger, AnimatorControllerParameterType::Trigger);
      c->AddState(trigger);
      // The states reached have no way out, so the state's name tells which trigger the screen
      // left by.
      state.AddTransition(trigger).When(AnimatorConditionMode::If, trigger);
    }
    state.behaviours.push_back(std::move(screen));
    return AddFlow(c);
  }
  std::string StateOf(engine::Animator* flow) { return flow->GetCurrentAnimatorStateInfo(0).name; }
  void Load(const std::string& scene) {
    Eng().SceneLoader().LoadScene(scene);
    TickFrames(2);
  }

  // Owned by the app and valid for the whole test; index 0 is the song with the chart.
  std::vector<UnlockableSong>* songs = nullptr;
};

// A selection scene with two songs, whose buttons and locks share an index: for song i either
// button i or lock i is shown.
class SelectionTest : public SongScreensTest {
 protected:
  void SetUp() override {
    SongScreensTest::SetUp();
    Eng().Scenes().Register("Selection", [](engine::Scene&) {
      auto* view = engine::SceneObject::Create("View")->AddComponent<View_SongSelection>();
      view->educationalContent = engine::SceneObject::Create("Edu");
      view->songsList = engine::SceneObject::Create("List");
      view->lockedSongPanel = engine::SceneObject::Create("LockedPopup");
      view->instrumentFX = engine::SceneObject::Create("FX");
      for (int i = 0; i < 2; ++i) {
        engine::SceneObject* button = engine::SceneObject::Create("Song");
        // Each button has its own animator, so the rating of one song can be read apart from the
        // other's.
        button->AddComponent<engine::Animator>(RatingAnimation());
        view->unlockedSongButtons.emplace_back(button->AddComponent<engine::Button>());
        view->lockedSongs.emplace_back(engine::SceneObject::Create("Locked"));
      }
      engine::SceneObject* instrument = engine::SceneObject::Create("Instrument");
      view->instrumentColliders.emplace_back(instrument->AddComponent<engine::BoxCollider>());
      view->instrumentsAudioSources.emplace_back(instrument->AddComponent<engine::AudioSource>());
    });
  }
  View_SongSelection* View() { return dynamic_cast<View_SongSelection*>(app->CurrentView()); }
  // Only meaningful once the list is shown and a frame or two have passed, since the animators
  // take up their triggers as they run.
  std::string Rating(int song) {
    return View()->unlockedSongButtons[static_cast<size_t>(song)]->GetComponent<engine::Animator>()
        ->GetCurrentAnimatorStateInfo(0).name;
  }
};

// First visit to a character: the educational panel, then the list, then a locked song's popup,
// and last a chosen song. The first song is played with two stars, the second unlocked but not
// played.
TEST_F(SelectionTest, ThePanelThenTheListWithLocksRatingsAndTheBounce) {
  (*songs)[0].lockContent.isPlayed = true;
  (*songs)[0].lockContent.stars = 2;
  (*songs)[1].lockContent.SetUnlocked(true);
  // Locks and ratings are set before this, as the screen reads them when it opens.
  Load("Selection");
  engine::Animator* flow = Flow(std::make_shared<State_Game_SongSelection>());
  TickFrames(2);
  View_SongSelection* view = View();
  EXPECT_TRUE(view->educationalContent->ActiveSelf());
  EXPECT_FALSE(view->songsList->ActiveSelf());
  EXPECT_TRUE(view->unlockedSongButtons[0]->Object().ActiveSelf());
  EXPECT_FALSE(view->lockedSongs[0]->ActiveSelf());
  // The bounce goes to the first song not played, the second.
  EXPECT_EQ(view->BounceAnimator(), view->unlockedSongButtons[1]->GetComponent<engine::Animator>());

  view->SelectEducationalContent();
  // Time for the button animators to follow the triggers they get when the list appears.
  TickFrames(2);
  EXPECT_FALSE(view->educationalContent->ActiveSelf());
  EXPECT_TRUE(view->songsList->ActiveSelf());
  EXPECT_EQ(Rating(0), "TwoStars");
  EXPECT_EQ(Rating(1), "Forward");  // the bounce
  // Remembered per instrument, so the next visit goes straight to the list.
  EXPECT_TRUE(app->GetCurrentInstrumentData()->isEduContentSeen);

  // A locked song: its popup, and after it the instrument sounds again but stays untouchable.
  view->SelectLockedSong();
  EXPECT_TRUE(view->lockedSongPanel->ActiveSelf());
  // The instrument is silenced through its volume while the popup is up, and confirming brings it
  // back to full.
  EXPECT_EQ(view->instrumentsAudioSources[0]->Volume(), 0.0f);
  view->SelectLockedPopupConfirm();
  EXPECT_FALSE(view->lockedSongPanel->ActiveSelf());
  EXPECT_EQ(view->instrumentsAudioSources[0]->Volume(), 1.0f);
  EXPECT_FALSE(view->instrumentColliders[0]->Enabled());

  // Before the gameplay tutorial a chosen song leads to it.
  view->SelectSong(0);
  TickSeconds(0.5f);
  EXPECT_EQ(StateOf(flow), "Tutorial");
  // The choice is kept although the tutorial comes first.
  EXPECT_EQ(app->CurrentSong(), 0);
}

TEST_F(SelectionTest, ASeenPanelGoesStraightToTheListAndAfterTheTutorialASongPlays) {
  app->GetCurrentInstrumentData()->isEduContentSeen = true;
  app->GetPersistentData().gameTutorialCompleted = true;
  // Played but still locked: the loop marks the second song too, without unlocking it, so locks
  // and bounce are seen to depend on different flags.
  for (UnlockableSong& song : *songs) song.lockContent.isPlayed = true;
  Load("Selection");
  engine::Animator* flow = Flow(std::make_shared<State_Game_SongSelection>());
  TickFrames(2);
  EXPECT_TRUE(View()->songsList->ActiveSelf());
  EXPECT_EQ(View()->BounceAnimator(), nullptr);  // every song played: no bounce
  EXPECT_FALSE(View()->unlockedSongButtons[1]->Object().ActiveSelf());  // the second song is locked
  EXPECT_TRUE(View()->lockedSongs[1]->ActiveSelf());
  // SelectSong takes the index as it comes; in the list a locked song has no visible button to
  // press.
  View()->SelectSong(1);
  TickSeconds(0.5f);
  EXPECT_EQ(StateOf(flow), "Forward");
  EXPECT_EQ(app->CurrentSong(), 1);
}

// Adds a game scene with a playable lane. The tutorial counts as completed, and events reported
// during a play are read back through Of.
class GameplayTest : public SongScreensTest {
 protected:
  void SetUp() override {
    SongScreensTest::SetUp();
    app->GetPersistentData().gameTutorialCompleted = true;
    Eng().Scenes().Register("Game", [this](engine::Scene&) {
      auto* view = engine::SceneObject::Create("View")->AddComponent<View_Game>();
      // Controller, player and score come from one lane, so that a note judged by the controller
      // counts for the same play the view shows.
      Lane lane = MakeLane();
      view->gameController = lane.controller;
      view->songPlayer = lane.player;
      view->scoreVisualizer = lane.score;
      view->songCompletedPanel = engine::SceneObject::Create("Completed");
      // Starts off, so that finding it active means the screen has shown it.
      view->songCompletedPanel->SetActive(false);
      engine::SceneObject* popup = engine::SceneObject::Create("GameOver");
      view->gameOverPopup = popup->AddComponent<Tessant::StudioKit::Music::UIPopup>();
      view->gameOverPanel = engine::SceneObject::Create("GameOverPanel")->AddComponent<Tessant::StudioKit::Music::UIObject>();
    });
  }
  View_Game* View() { return dynamic_cast<View_Game*>(app->CurrentView()); }
  // Every note of the lane judged correct, as if each key had come on time.
  void HitEveryNote() {
    GameController& c = *View()->gameController;
    // Notes hang under the player's root once the song has been started, so this needs at least
    // one frame after Flow.
    engine::Transform& root = View()->songPlayer->notesRoot->GetTransform();
    for (size_t i = 0; i < root.ChildCount(); ++i) {
      engine::SceneObject& note = root.GetChild(i)->Object();
      // The note must be inside the area before the key comes, because a key is judged against the
      // notes waiting there. The key is taken from the note, so it is the right one.
      c.OnNoteEnterArea(note, InteractionAreaType::Perfect);
      c.OnKeyPressed(note.GetComponent<GameNote>()->GetNoteType());
    }
  }
  // Reported events have the form action|song|value. Finding the prefix at position 0, with the
  // bar included, keeps out actions whose names only begin alike.
  std::vector<std::string> Of(const std::string& action) {
    std::vector<std::string> out;
    for (const std::string& e : events)
      if (e.rfind(action + "|", 0) == 0) out.push_back(e);
    return out;
  }
};

TEST_F(GameplayTest, AGoodPlayIsRatedSavedReportedAndLeadsOn) {
  // The same song and instrument as the play to come, with a count of 1: the entry sees a
  // repetition and reports 2.
  app->SetPreviousSong(0);
  app->SetPreviousInstrument(InstrumentType::Keytar);
  app->SetSubsequentSongCount(1);
  app->SetCurrentSong(0);
  Load("Game");
  auto gameplay = std::make_shared<State_Game_Gameplay>();
  engine::Animator* flow = Flow(gameplay);
  TickFrames(1);
  EXPECT_EQ(Of("SongRepetition"), std::vector<std::string>{"SongRepetition|Song_Keytar_1|2"});
  HitEveryNote();
  // At 120 bpm there are 2 beats a second, so the last note, on beat 2, lies 1 second into the
  // chart. The song ends after that note and does not wait for the chart's full 3 seconds.
  TickSeconds(2.0f);  // the clock passes the last note
  ASSERT_TRUE(gameplay->SongEnd());
  EXPECT_TRUE(View()->gameController->IsPause());
  EXPECT_EQ(app->CorrectNotes(), 2);
  // Both notes hit give a score of 100, which is above the limit of 90 for three stars.
  EXPECT_EQ(app->StarEvaluation(), 3);
  EXPECT_EQ(Of("SongScore"), std::vector<std::string>{"SongScore|Song_Keytar_1|100"});
  EXPECT_EQ(Of("BestCorrectNoteSeries"), std::vector<std::string>{"BestCorrectNoteSeries|Song_Keytar_1|2"});
  EXPECT_EQ((*songs)[0].lockContent.Stars(), 3);
  // A rated play opens the next song of the list.
  EXPECT_TRUE((*songs)[1].lockContent.Unlocked());
  EXPECT_TRUE(View()->songCompletedPanel->ActiveSelf());
  EXPECT_EQ(StateOf(flow), "Screen");
  // The completed panel stays for its own time first; the extra half second covers the fade before
  // the trigger.
  TickSeconds(View()->completePanelTime + 0.5f);
  EXPECT_EQ(StateOf(flow), "Forward");
}

TEST_F(GameplayTest, APlayWithoutHitsOffersARetry) {
  app->SetCurrentSong(0);
  Load("Game");
  engine::Animator* flow = Flow(std::make_shared<State_Game_Gameplay>());
  TickSeconds(2.5f);
  // No hit gives a score of 0, below the 30 that one star needs.
  EXPECT_EQ(app->StarEvaluation(), 0);
  // Played and rated are separate: the song counts as played without a star, but the next one
  // stays locked.
  EXPECT_TRUE((*songs)[0].lockContent.IsPlayed());
  EXPECT_FALSE((*songs)[1].lockContent.Unlocked());
  EXPECT_EQ(Of("SongScore"), std::vector<std::string>{"SongScore|Song_Keytar_1|0"});
  // No earlier play was set up here, so the count starts at 1.
  EXPECT_EQ(Of("SongRepetition"), std::vector<std::string>{"SongRepetition|Song_Keytar_1|1"});
  EXPECT_TRUE(View()->gameOverPopup->IsVisible());
  EXPECT_FALSE(View()->songCompletedPanel->ActiveSelf());
  View()->gameOverPopup->OnConfirmButtonPressed();
  TickSeconds(0.5f);
  EXPECT_EQ(StateOf(flow), "Game");
  EXPECT_FALSE(View()->songPlayer->Playing());  // the exit stopped the song
}

TEST_F(GameplayTest, AChartThatCannotLoadStopsTheEntry) {
  (*songs)[0].songFilename = "Songs/Missing";
  app->SetCurrentSong(0);
  Load("Game");
  // Puts the fader at black before the screen is entered. A good entry would fade it out again, so
  // a target still at 1 shows that the entry stopped before that.
  blackFader->ResetAtFadeIn();
  engine::Animator* flow = Flow(std::make_shared<State_Game_Gameplay>());
  TickSeconds(1.0f);
  EXPECT_EQ(CountLogged(engine::LogLevel::Error, "the song's chart cannot be loaded"), 1);
  EXPECT_FALSE(View()->songPlayer->Playing());
  EXPECT_EQ(blackFader->TargetValue(), 1.0f);  // no fade-out
  View()->SelectBack();
  TickSeconds(1.0f);
  // After the broken-off entry the back button leads nowhere, even with time for a full fade.
  EXPECT_EQ(StateOf(flow), "Screen");
}

// A stage with two speakers for the accompaniment and the melody. The song and its start time are
// set before the scene loads, and the view is fetched once because no test loads another scene.
class PerformanceTest : public SongScreensTest {
 protected:
  void SetUp() override {
    SongScreensTest::SetUp();
    (*songs)[0].performanceStartTime = 4.0f;
    app->SetCurrentSong(0);
    Eng().Scenes().Register("Stage", [](engine::Scene&) {
      auto* view = engine::SceneObject::Create("View")->AddComponent<View_Performance>();
      view->baseSpeaker = engine::SceneObject::Create("Base")->AddComponent<engine::AudioSource>();
      view->melodySpeaker = engine::SceneObject::Create("Melody")->AddComponent<engine::AudioSource>();
    });
    Load("Stage");
    view = dynamic_cast<View_Performance*>(app->CurrentView());
  }
  View_Performance* view = nullptr;
};

TEST_F(PerformanceTest, FifteenSecondsOfTheSongThenForwardUnderThePlayingSound) {
  engine::Animator* flow = Flow(std::make_shared<State_Game_Performance>());
  TickFrames(2);
  EXPECT_TRUE(view->baseSpeaker->IsPlaying());
  // The song starts at its performanceStartTime of 4 seconds, not at its beginning.
  EXPECT_GE(view->melodySpeaker->Time(), 4.0f);
  // Just under the 15 seconds. One more second then covers both the rest and the fade of 0.2, so
  // "Forward" is reached in that second.
  TickSeconds(14.5f);
  EXPECT_EQ(StateOf(flow), "Screen");
  TickSeconds(1.0f);
  EXPECT_EQ(StateOf(flow), "Forward");
  // The sound is left running when the time is up, so it carries over into what follows; skipping
  // cuts it off.
  EXPECT_TRUE(view->baseSpeaker->IsPlaying());
}

TEST_F(PerformanceTest, SkippingStopsTheSoundAtOnce) {
  engine::Animator* flow = Flow(std::make_shared<State_Game_Performance>());
  // Far short of 15 seconds, so the exit checked below can only come from the skip.
  TickSeconds(3.0f);
  view->SelectSkip();
  // Checked without a tick in between: the speakers stop inside SelectSkip, before the fade and
  // the trigger.
  EXPECT_FALSE(view->baseSpeaker->IsPlaying());
  EXPECT_FALSE(view->melodySpeaker->IsPlaying());
  TickSeconds(0.5f);
  EXPECT_EQ(StateOf(flow), "Forward");
}

}  // namespace
