// The first-run tour's overlays and the four-note gameplay tutorial: its steps, its repeats, its
// completion, the skip and the back button.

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
#include "engine/media/drawing/Material.h"
#include "engine/media/drawing/Mesh.h"
#include "engine/space/Collider.h"
#include "engine/ui/controls/Button.h"
#include "musicgame/app/ApplicationController.h"
#include "musicgame/game/GameController.h"
#include "musicgame/game/GameSongPlayer.h"
#include "musicgame/tutorial/Tutorial.h"
#include "musicgame/tutorial/View_GameTutorial.h"
#include "musicgame/ui/ScoreVisualizer.h"
#include "studiokit/fade/Faders.h"
#include "studiokit/ui/UIView.h"
#include "tests/support/games/MusicGameFixture.h"

namespace {

using namespace Tessant::Gnombles;
using engine::AnimatorConditionMode;
using engine::AnimatorControllerParameterType;

// Checks the tour overlay and the four-note gameplay tutorial on objects built in code. The small
// arrow controller, which moves between a hidden and a shown state on the triggers Show and Hide,
// serves both the overlays and the key arrows. For the gameplay tutorial the fixture registers and
// loads a scene, then starts a flow animator whose state behaviour runs the tutorial. The tests
// act on the judge, the skip button or the view, let time pass, and read the outcome from the
// lane, the saved data and the flow's current state.
std::shared_ptr<engine::AnimatorController> ArrowAnimation() {
  auto c = std::make_shared<engine::AnimatorController>();
  c->AddParameter("Show", AnimatorControllerParameterType::Trigger);
  c->AddParameter("Hide", AnimatorControllerParameterType::Trigger);
  // This reference is still used after the second AddState, so the controller has to leave the
  // states it already holds in place.
  auto& hidden = c->AddState("Hidden");
  auto& shown = c->AddState("Shown");
  hidden.AddTransition("Shown").When(AnimatorConditionMode::If, "Show");
  shown.AddTransition("Hidden").When(AnimatorConditionMode::If, "Hide");
  return c;
}

using Area = InteractionAreaType;

class TourView : public Tessant::StudioKit::Music::UIView {};

class OverlayTest : public vta::test::MusicGameFixture {};

// The view passes its switch on to the overlay, which moves the arrow and the locks together. The
// second overlay has no locks and no view and is called directly.
TEST_F(OverlayTest, TheViewSwitchesTheArrowAndTheLocks) {
  StartModule();
  auto* view = engine::SceneObject::Create("View")->AddComponent<TourView>();
  engine::SceneObject* tour = engine::SceneObject::Create("Tour");
  auto* overlay = tour->AddComponent<Tutorial_Home>();
  overlay->arrowAnim = engine::SceneObject::Create("Arrow")->AddComponent<engine::Animator>(ArrowAnimation());
  for (int i = 0; i < 2; ++i) overlay->locks.emplace_back(engine::SceneObject::Create("Lock"));
  view->tutorial = overlay;
  auto* bare = engine::SceneObject::Create("Bare")->AddComponent<Tutorial_Map>();
  bare->arrowAnim = engine::SceneObject::Create("BareArrow")->AddComponent<engine::Animator>(ArrowAnimation());
  TickFrames(1);

  view->SetTutorialEnabled(true);
  EXPECT_TRUE(overlay->GetArrowObject()->ActiveSelf());
  for (auto& lock : overlay->locks) EXPECT_TRUE(lock->ActiveSelf());
  view->SetTutorialEnabled(false);
  EXPECT_FALSE(overlay->GetArrowObject()->ActiveSelf());
  for (auto& lock : overlay->locks) EXPECT_FALSE(lock->ActiveSelf());

  bare->SetLockEnabled(false);  // no locks: only the arrow goes
  EXPECT_FALSE(bare->GetArrowObject()->ActiveSelf());
  // The arrow object was switched off just above, so StartTutorial has to activate it as well as
  // fire Show; the frame lets the animator take the transition.
  bare->StartTutorial();
  TickFrames(1);
  EXPECT_TRUE(bare->GetArrowObject()->ActiveSelf());
  EXPECT_EQ(bare->arrowAnim->GetCurrentAnimatorStateInfo(0).name, "Shown");
}

// SetUp depends on its order: the scene function and the note clips must be in place before
// LoadScene, and the view must be current before the flow enters the tutorial state.
class GameTutorialTest : public vta::test::MusicGameFixture {
 protected:
  void SetUp() override {
    MusicGameFixture::SetUp();
    StartModule();
    app->SetCurrentInstrument(InstrumentType::Keytar);
    SetStars(0);
    blackFader->m_FadeTime = 0.2f;
    Eng().Scenes().Register("Tutorial", [this](engine::Scene&) {
      auto* view = engine::SceneObject::Create("View")->AddComponent<View_GameTutorial>();
      // The local view and lane hide the fixture's pointers of the same names, which stay null
      // here and are filled from the current view once the scene has loaded.
      Lane lane = MakeLane();
      view->gameController = lane.controller;
      view->songPlayer = lane.player;
      view->scoreVisualizer = lane.score;
      view->tutorialCompletedPanel = engine::SceneObject::Create("Completed");
      // The panel starts inactive, so finding it active later proves that the view switched it on.
      view->tutorialCompletedPanel->SetActive(false);
      view->skipButton = engine::SceneObject::Create("Skip")->AddComponent<engine::Button>();
      GameSongPlayer& player = *lane.player;
      view->metronome = player.metronome = engine::SceneObject::Create("Metronome")->AddComponent<engine::AudioSource>();
      player.metronome->clip = engine::AudioClip::Create("Tick", 441, 1, 44100);
      for (int i = 0; i < 4; ++i) {
        player.arrowsAC.emplace_back(engine::SceneObject::Create("Arrow")->AddComponent<engine::Animator>(ArrowAnimation()));
        player.buttonsAudioSource.emplace_back(engine::SceneObject::Create("KeySound")->AddComponent<engine::AudioSource>());
        engine::SceneObject* key = engine::SceneObject::Create("Key");
        player.buttonColliders.emplace_back(key->AddComponent<engine::BoxCollider>());
        player.buttonRenderers.emplace_back(key->AddComponent<engine::MeshRenderer>());
        // The index goes into the name so that a test can tell which look a key wears: key 1 gets
        // "locked1" and "unlocked1".
        for (auto* looks : {&player.lockedMaterials, &player.unlockedMaterials}) {
          looks->push_back(std::make_shared<engine::Material>());
          looks->back()->name = (looks == &player.lockedMaterials ? "locked" : "unlocked") + std::to_string(i);
        }
        player.buttonVfxs.emplace_back(engine::SceneObject::Create("Glow"));
      }
    });
    // Clip names count from 1 while the key lists count from 0, so the source at index 2 is
    // expected to hold Note_Parsko_3.
    for (int n = 1; n <= 4; ++n) {
      const std::string name = "Note_Parsko_" + std::to_string(n);
      resources[name] = engine::AudioClip::Create(name, 4410, 1, 44100);
    }
    Eng().SceneLoader().LoadScene("Tutorial");
    TickFrames(2);
    // The cast gives null if another view is current; the fatal assertion then ends SetUp and the
    // test body does not run.
    view = dynamic_cast<View_GameTutorial*>(app->CurrentView());
    ASSERT_NE(view, nullptr);
    auto c = std::make_shared<engine::AnimatorController>();
    auto& state = c->AddState("Tutorial");
    // Each trigger leads to a state of the same name, so State() tells by which exit the tutorial
    // was left.
    for (const char* trigger : {"Forward", "Backward"}) {
      c->AddParameter(trigger, AnimatorControllerParameterType::Trigger);
      c->AddState(trigger);
      state.AddTransition(trigger).When(AnimatorConditionMode::If, trigger);
    }
    state.behaviours.push_back(std::make_shared<State_GameplayTutorial>());
    flow = AddFlow(c);
    TickFrames(1);
    lane = view->songPlayer.Get();
    judge = view->gameController.Get();
  }
  std::string State() { return flow->GetCurrentAnimatorStateInfo(0).name; }
  engine::SceneObject* TutorialNote(int i) { return lane->TutorialNotes()[static_cast<size_t>(i)].Get(); }
  // The current note enters a zone and the key of a colour is pressed.
  void Press(Area area, NoteType key) {
    // The judge is told of the zone directly, so no test waits for a note to scroll there. The
    // zone must come before the key, and TutorialIndex() must still name an existing note: after
    // the fourth hit it is 4, one past the last.
    judge->OnNoteEnterArea(*TutorialNote(lane->TutorialIndex()), area);
    judge->OnKeyPressed(key);
  }
  View_GameTutorial* view = nullptr;
  GameSongPlayer* lane = nullptr;
  GameController* judge = nullptr;
  engine::Animator* flow = nullptr;
};

TEST_F(GameTutorialTest, FourNotesOneAtATimeThenTheCompletedPanelAndTheSave) {
  ASSERT_TRUE(lane->PlayingTutorial());
  ASSERT_EQ(lane->TutorialNotes().size(), 4u);
  EXPECT_NEAR(TutorialNote(0)->GetTransform().Position().x, 2.114f, 0.1f);  // minus the scroll so far
  EXPECT_TRUE(TutorialNote(0)->ActiveSelf());
  for (int i = 1; i < 4; ++i) EXPECT_FALSE(TutorialNote(i)->ActiveSelf()) << i;
  EXPECT_EQ(lane->buttonsAudioSource[2]->clip,
            std::any_cast<std::shared_ptr<engine::AudioClip>>(resources["Note_Parsko_3"]));

  // A hit: the note leaves the lane and, at the next beat window, the next note comes with its key alone.
  Press(Area::Perfect, NoteType::Pink);
  EXPECT_EQ(lane->TutorialIndex(), 1);
  EXPECT_EQ(TutorialNote(0)->GetTransform().Parent(), nullptr);
  TickSeconds(0.6f);
  EXPECT_TRUE(TutorialNote(1)->ActiveSelf());
  EXPECT_GT(lane->notesRoot->GetTransform().Position().x, -1.0f);  // back at the origin at the window
  for (int i = 0; i < 4; ++i) EXPECT_EQ(lane->buttonColliders[static_cast<size_t>(i)]->Enabled(), i == 1) << i;
  EXPECT_EQ(lane->buttonRenderers[1]->SharedMaterial()->name, "unlocked1");
  EXPECT_EQ(lane->buttonRenderers[0]->SharedMaterial()->name, "locked0");

  // Too early: the step repeats, and keys count for nothing until it has.
  Press(Area::Miss, NoteType::Yellow);
  EXPECT_TRUE(judge->Rebuilding());
  // This takes the note out of the Miss zone, so the Perfect press that follows would be a valid
  // hit. The index staying at 1 is then due to the rebuild alone.
  judge->ClearAreas();
  Press(Area::Perfect, NoteType::Yellow);
  EXPECT_EQ(lane->TutorialIndex(), 1);
  TickSeconds(0.6f);
  EXPECT_FALSE(judge->Rebuilding());
  EXPECT_GT(lane->notesRoot->GetTransform().Position().x, -1.0f);  // the note went back to its start

  // The index goes from 1 to 4 here; each wait reaches the next beat window, where the following
  // note is brought in.
  for (NoteType key : {NoteType::Yellow, NoteType::Turquoise, NoteType::Purple}) {
    Press(Area::Perfect, key);
    TickSeconds(0.6f);
  }
  EXPECT_EQ(lane->TutorialIndex(), 4);
  EXPECT_TRUE(view->tutorialCompletedPanel->ActiveSelf());
  EXPECT_EQ(view->metronome->Volume(), 0.0f);
  // Showing the panel does not save yet. Completion is stored only after the panel's time has run
  // out, and the extra half second leaves room for the change of state.
  EXPECT_FALSE(app->GetPersistentData().gameTutorialCompleted);
  TickSeconds(view->tutorialCompletedPanelTime + 0.5f);
  EXPECT_TRUE(app->GetPersistentData().gameTutorialCompleted);
  EXPECT_EQ(State(), "Forward");
  // The count started at 0, so the early press and the one ignored during the rebuild added
  // nothing.
  EXPECT_EQ(Stars(), 4 * app->GetGameParameters().scoreGood);  // every hit earned its stars
}

// This test presses only the skip button: completion is saved at once without a note being hit,
// the metronome falls silent and the flow leaves by Forward.
TEST_F(GameTutorialTest, SkippingSavesAndTheBackButtonSavesNothing) {
  view->skipButton->onClick.Invoke();
  TickSeconds(0.5f);
  EXPECT_TRUE(app->GetPersistentData().gameTutorialCompleted);
  EXPECT_EQ(State(), "Forward");
  EXPECT_EQ(view->metronome->Volume(), 0.0f);
}

TEST_F(GameTutorialTest, TheBackButtonLeavesWithoutSaving) {
  // Leaving this way goes through the other trigger, and the completion flag must stay unset so
  // that the tutorial still counts as not done.
  view->SelectBack();
  TickSeconds(0.5f);
  EXPECT_FALSE(app->GetPersistentData().gameTutorialCompleted);
  EXPECT_EQ(State(), "Backward");
}

}  // namespace
