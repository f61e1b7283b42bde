// The drive: the round the game manager builds from the level table, the tile window and the jeep's driver
// on the real drive scene, the camera rig's view volume, zoom and steering, and the animal spawner.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "devtools/VTInterfaceTester.h"
#include "engine/anim/Spline.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/device/input/Input.h"
#include "engine/device/screen/Screen.h"
#include "engine/math/Random.h"
#include "engine/media/drawing/Camera.h"
#include "engine/media/drawing/Material.h"
#include "engine/media/images/Texture2D.h"
#include "engine/media/images/Sprite.h"
#include "engine/space/Collider.h"
#include "engine/ui/Image.h"
#include "framework/VTExternal/VTExternalInterface.h"
#include "safari/animals/Animals.h"
#include "safari/app/ApplicationController.h"
#include "safari/cards/AnimalCards.h"
#include "safari/drive/GameManager.h"
#include "safari/drive/Track.h"
#include "safari/scenes/SafariScenes.h"
#include "tests/safari/support/SafariTestHost.h"
#include "tests/support/EngineFixture.h"

namespace {

using namespace Tessant::PellowMiniSafari;
namespace fs = std::filesystem;

// Runs the drive on its real scenes and checks the round, the tile window, the jeep's driver,
// pausing, the AR view, the opening fade and the card pictures. Apart from the speed law test,
// which needs no scene, a test first starts the module, then loads the drive. Whatever should
// shape the round or the track, such as saved progress, unlocked species or the rendering mode, is
// set between those two steps, because loading the drive scene reads it. The tests then call the
// managers directly or tick frames, and compare the tile window, the persistent data and the
// analytics events collected by the fixture.
class DriveTest : public vta::test::EngineFixture {
 protected:
  // The fixed seed makes the random draws repeat from run to run. The scenes and templates are
  // registered here because the start helpers load them by name.
  void SetUp() override {
    EngineFixture::SetUp();
    engine::Random::InitState(7);
    vta::test::InstallSafariTestHost();  // the module's shipped resources
    // Keeps each event as action|label|value and drops the first argument. A missing value becomes
    // "-", so an event with an empty label and the value 1 reads "TotalRounds||1".
    VTExternal::VTExternalInterface::Instance().TrackAnalyticsEvent =
        [this](const std::string&, const std::string& action, const std::string& label, std::optional<int> value) {
          events.push_back(action + "|" + label + "|" + (value ? std::to_string(*value) : "-"));
        };
    // The module's flow waits for a host that never opens its drive: these tests load the drive themselves.
    VTExternal::VTExternalInterface::Instance().OpenScene = [](const std::string&, VTExternal::Callback, bool) {};
    RegisterSafariScenes(Eng().Scenes(), Eng().Templates());
  }
  // The interface is a singleton that outlives the fixture, and its analytics callback captures
  // this. Clearing it first keeps later events from reaching a destroyed fixture.
  void TearDown() override {
    VTExternal::VTExternalInterface::Instance().Clear();
    EngineFixture::TearDown();
  }

  // The module, started as the host starts it.
  ApplicationController& StartModule() {
    Eng().SceneLoader().LoadScene(SafariNames::EntryScene);
    TickFrames(2);
    ApplicationController* app = ApplicationController::Instance();
    EXPECT_NE(app, nullptr);
    return *app;
  }
  // Expects StartModule to have run, since the drive takes its level table and saved state from
  // the application controller. The four frames let the scene's objects start and build the track
  // before a test looks at them.
  GameManager& StartDrive() {
    Eng().SceneLoader().LoadScene(SafariNames::DriveScene);
    TickFrames(4);
    GameManager* manager = GameManager::Instance();
    EXPECT_NE(manager, nullptr);
    return *manager;
  }
  // The z of the tiles in window order, from the one furthest back to the one furthest ahead. An
  // empty slot yields -999, so a comparison fails on it instead of dereferencing null.
  static std::vector<float> TileZ() {
    std::vector<float> z;
    for (const engine::Ref<LevelTile>& tile : LevelGenerator::Instance()->LevelTiles())
      z.push_back(tile ? tile->GetTransform().Position().z : -999.0f);
    return z;
  }

  std::vector<std::string> events;
};

// With tile length L the window starts at 0, L, 2L. The first crossing moves it to -L, 0, L with
// the same three tiles. The second leaves the same positions but moves the names on by one: tiles
// 0, 1, 2 become 1, 2, 1, the last following from the strict alternation of two game tiles. The
// saved configuration has to match the window after a change, or a resumed drive would rebuild
// another track.
TEST_F(DriveTest, FreshTrackLaysThreeTilesThatShiftAndRecycleAsTheJeepCrosses) {
  ApplicationController& app = StartModule();
  StartDrive();
  LevelGenerator& track = *LevelGenerator::Instance();
  const float L = SafariNames::TileLength;
  ASSERT_EQ(TileZ(), (std::vector<float>{0, L, 2 * L}));
  // Start tile first; with two game tiles they alternate strictly.
  std::vector<std::string> tiles = track.SpawnedTileObjs();
  EXPECT_EQ(tiles[0], SafariNames::StartTile);
  EXPECT_NE(tiles[1], tiles[2]);
  EXPECT_EQ(app.GetPersistentData().GetLevelConfiguration(), tiles);

  // The first crossing only shifts the window.
  track.NextSlot();
  EXPECT_EQ(TileZ(), (std::vector<float>{-L, 0, L}));
  EXPECT_EQ(track.SpawnedTileObjs(), tiles);

  // The second adds a tile ahead and sends the start tile, with its animals, back to the pool.
  engine::SceneObject* startTile = &track.LevelTiles().front()->Object();
  track.NextSlot();
  TickFrames(1);
  EXPECT_EQ(TileZ(), (std::vector<float>{-L, 0, L}));
  EXPECT_EQ(track.SpawnedTileObjs()[0], tiles[1]);
  EXPECT_EQ(track.SpawnedTileObjs()[1], tiles[2]);
  EXPECT_EQ(track.SpawnedTileObjs()[2], tiles[1]);
  // Read through the pointer taken before the crossing, because the window no longer lists this
  // tile. The object still exists: recycling deactivates it and does not destroy it.
  EXPECT_FALSE(startTile->ActiveInHierarchy());
  EXPECT_EQ(app.GetPersistentData().GetLevelConfiguration(), track.SpawnedTileObjs());
}

// A saved window is laid out as if the first crossing had already happened: its middle tile sits
// at z 0 and is the current one. The saved 0.4 is therefore a position along the middle tile's
// spline, not along the whole track.
TEST_F(DriveTest, ResumedTrackRebuildsTheSavedWindowAndTheJeepContinuesAtItsPercent) {
  ApplicationController& app = StartModule();
  PersistentData& saved = app.GetPersistentData();
  saved.SetShowGameCinematic(false);
  saved.SetLevelConfiguration({SafariNames::PlainsTile, SafariNames::WaterholeTile, SafariNames::PlainsTile});
  saved.SetSplineTravelled(0.4);
  StartDrive();
  const float L = SafariNames::TileLength;
  EXPECT_EQ(TileZ(), (std::vector<float>{-L, 0, L}));
  LevelGenerator& track = *LevelGenerator::Instance();
  EXPECT_EQ(track.GetCurrentTile(), SafariNames::WaterholeTile);
  // The tile behind is neither populated nor driven on: the queue holds the tile ahead alone.
  SplineController& driver = *GameManager::Instance()->GetSplineController();
  EXPECT_EQ(driver.CurrentSpline(), track.LevelTiles()[1]->spline.Get());
  EXPECT_EQ(driver.QueuedSplines(), 1u);
  EXPECT_NEAR(driver.GetTravelledDistance(), 0.4, 1e-9);
  for (const engine::Ref<Spawnpoint>& point : track.LevelTiles()[0]->spawnpoints) EXPECT_FALSE(point->currentAnimal);
  EXPECT_TRUE(driver.IsSkipped() == false);
  driver.SkipTutorial();
  EXPECT_TRUE(driver.IsSkipped());
}

// The law is checked on a straight road along +z, with the jeep's direction varied instead of the
// road. Turning it by 60 degrees gives a dot product of 0.5 with the road, which counts as a bend:
// 2.0 - 0.05 * 0.5 = 1.975. The limits apply after the step: 2.99 + 0.025 = 3.015 becomes 3.0, and
// 1.51 - 0.025 = 1.485 becomes 1.5.
TEST_F(DriveTest, JeepSpeedRisesOnStraightsAndFallsInBends) {
  engine::SceneObject* o = engine::SceneObject::Create("Road");
  auto* spline = o->AddComponent<engine::Spline>();
  spline->points = {{0, 0, 0}, {0, 0, 50}, {0, 0, 100}};
  const SplineSpeedLaw law{0.025f, 0.05f, 1.5f, 3.0f, 0.005f, 0.01f};
  const float c60 = 0.5f, s60 = std::sqrt(3.0f) / 2.0f;
  const struct {
    engine::Vector3 direction;
    float speed, expected;
  } cases[] = {
      {{0, 0, 1}, 2.0f, 2.025f},        // straight: + acceleration
      {{0, 0, 1}, 2.99f, 3.0f},         // capped at the maximum
      {{s60, 0, c60}, 2.0f, 1.975f},    // bend with d = 0.5: - half the braking
      {{s60, 0, c60}, 1.51f, 1.5f},     // floored at the minimum
  };
  for (const auto& c : cases)
    EXPECT_NEAR(law.Step(*spline, 0.5, c.direction, c.speed, nullptr), c.expected, 1e-5f) << c.speed;
}

TEST_F(DriveTest, CrossingCarriesTheLeftoverDistanceOntoTheNextTile) {
  StartModule();
  StartDrive();
  SplineController& driver = *GameManager::Instance()->GetSplineController();
  engine::SplineFollower& follower = *driver.m_splineFollower;
  engine::Spline* old = driver.CurrentSpline();
  engine::Spline* next = LevelGenerator::Instance()->LevelTiles()[1]->spline.Get();
  follower.SetPercent(old->Travel(1.0, -0.01f));
  driver.LateUpdate();
  follower.followSpeed = 2.0f;
  engine::Time::SetFixedDeltaTime(0.02f);
  driver.OnEndReached();
  driver.FixedUpdate();
  EXPECT_EQ(driver.CurrentSpline(), next);
  EXPECT_NEAR(next->CalculateLength(0.0, follower.Percent()), 0.03f, 1e-3f);
}

// Progress counts rounds, not levels: with five levels in the table, 14 still selects levels[4]
// and 15 is one past the last round. A win only raises the counter to 15; the wrap to 0 happens
// when the next story level is asked for.
TEST_F(DriveTest, StoryRoundsFollowTheLevelTableAndAWinUnlocksLevelAndSpecies) {
  ApplicationController& app = StartModule();
  PersistentData& data = app.GetPersistentData();
  LevelTable& levels = app.GetLevelTable();
  ASSERT_EQ(levels.GetNumLevels(), 5);
  data.SetCurrentLevel(14);
  data.SetQuizQuestionIndex(3);
  GameManager& manager = StartDrive();
  EXPECT_EQ(app.GetCurrentAnimalType(), levels.levels[4].targetType);
  EXPECT_EQ(manager.GetLevelParameters().npcTarget, levels.levels[4].targetType);
  EXPECT_FLOAT_EQ(manager.GetLevelParameters().maxJeepSpeed,
                  levels.maxJeepSpeed.Evaluate(static_cast<float>(levels.levels[4].difficultyLevel)));
  EXPECT_EQ(manager.GetStatus(), GameManager::GameStatus::Menu);

  // Discards what starting the drive reported, so the exact comparison below covers the win alone.
  events.clear();
  manager.UnlockCurrentLevel();
  EXPECT_EQ(data.GetCurrentLevel(), 15);
  EXPECT_EQ(data.GetGlobalCurrentLevel(), 1);
  EXPECT_EQ(events, (std::vector<std::string>{"TotalRounds||1"}));
  EXPECT_TRUE(levels.levels[4].lockableContent.Unlocked());
  EXPECT_TRUE(app.GetAnimalTable().GetAnimalData(levels.levels[4].targetType)->unlockableContent.Unlocked());
  // The win is written at once: what the file holds comes back over a change made since.
  AnimalData& species = *app.GetAnimalTable().GetAnimalData(levels.levels[4].targetType);
  // Changes memory only. Load then replaces it with the file's content, so the species can be
  // unlocked again only if the win had been written.
  species.unlockableContent.SetUnlocked(false);
  app.Load();
  EXPECT_TRUE(species.unlockableContent.Unlocked()) << "the photographed species is not in the file";
  EXPECT_EQ(data.GetCurrentLevel(), 15);

  // The next round wraps the progress, drops the pending quiz and writes the file.
  fs::remove(app.SaveFilePath());
  // This getter has side effects: it resets the counter, clears the quiz index and saves. The file
  // was removed just before, so its presence afterwards proves that this call wrote it.
  EXPECT_EQ(manager.GetCurrentStoryLevel(), &levels.levels[0]);
  EXPECT_EQ(data.GetCurrentLevel(), 0);
  EXPECT_EQ(data.GetQuizQuestionIndex(), -1);
  EXPECT_TRUE(fs::exists(app.SaveFilePath()));
}

// With exactly two species unlocked, leaving out the last one forces the draw to alternate, so a
// single repeat fails the test whatever the seed. The table has to be emptied before the drive
// loads, because the first round is drawn during loading.
TEST_F(DriveTest, EndlessRoundsDrawAnUnlockedSpeciesOtherThanTheLastOne) {
  ApplicationController& app = StartModule();
  // Without story levels (the registered level records go with them, so nothing is saved).
  app.enableSaveGame = false;
  app.GetLevelTable().levels.clear();
  for (AnimalData& a : app.GetAnimalTable().animalList)
    a.unlockableContent.SetUnlocked(a.type == EAnimalType::Lion || a.type == EAnimalType::Rhino);
  GameManager& manager = StartDrive();
  EAnimalType last = manager.GetLevelParameters().npcTarget;
  ASSERT_TRUE(last == EAnimalType::Lion || last == EAnimalType::Rhino);
  for (int i = 0; i < 6; ++i) {
    const EAnimalType next = manager.CreateNewLevel().npcTarget;
    EXPECT_NE(next, last);
    EXPECT_TRUE(next == EAnimalType::Lion || next == EAnimalType::Rhino);
    last = next;
  }
  // Asking for the difficulty also advances it. Loading the drive built one round and the loop
  // six, so this eighth request gives 8. The discarded calls below push the counter on until the
  // table's maximum holds it.
  EXPECT_EQ(manager.GetEndlessDifficultyLevel(), 8);
  for (int i = 0; i < 5; ++i) manager.GetEndlessDifficultyLevel();
  EXPECT_EQ(manager.GetEndlessDifficultyLevel(), app.GetLevelTable().GetMaxEndlessDiffultyLevel());
}

// Pausing acts on a change of state, not on each call. The test flips the follower's flag by hand
// between two equal calls: if the second call touched the jeep, the flag would not keep the value
// set by hand.
TEST_F(DriveTest, PauseStopsTheJeepOnceAndTheIntroEndsWhenTheRigReachesFifteen) {
  StartModule();
  GameManager& manager = StartDrive();
  SplineController& driver = *manager.GetSplineController();
  engine::SplineFollower& follower = *driver.m_splineFollower;
  driver.StartMovement();
  manager.SetPauseEnabled(true);
  EXPECT_FALSE(follower.follow);
  follower.follow = true;
  manager.SetPauseEnabled(true);
  EXPECT_TRUE(follower.follow) << "a second pause stops nothing";
  manager.SetPauseEnabled(false);
  follower.follow = false;
  manager.SetPauseEnabled(false);
  EXPECT_FALSE(follower.follow) << "resuming an unpaused game starts nothing";

  int intros = 0;
  manager.onIntroComplete.Connect([&] { ++intros; });
  engine::Transform& rig = manager.GetPlayer()->GetTransform();
  EXPECT_FALSE(manager.GetCameraMovement());
  // The follower is still stopped from the checks above, so it does not drive the jeep while the
  // rig is placed by hand. 14.9 and 15.0 show that the limit itself counts, and the later ticks
  // that the signal fires once although the rig stays there.
  rig.SetPosition({0, 2, 14.9f});
  TickFrames(1);
  EXPECT_EQ(intros, 0);
  rig.SetPosition({0, 2, 15.0f});
  TickFrames(1);
  EXPECT_EQ(intros, 1);
  EXPECT_TRUE(manager.GetCameraMovement());
  TickFrames(2);
  EXPECT_EQ(intros, 1);
}

TEST_F(DriveTest, ARModeShowsTheCameraPictureBehindTheScene) {
  ApplicationController& app = StartModule();
  app.SetRenderingMode(RenderingMode::AR);
  GameManager& manager = StartDrive();
  engine::Camera* view = manager.GetMoveCamera()->GetComponent<engine::Camera>();
  manager.SetGameRenderingMode(RenderingMode::AR);
  // Clearing depth alone keeps the colours already drawn, so the camera picture stays visible
  // behind the scene. A solid colour clear would paint over it, which is why normal mode switches
  // back to that.
  EXPECT_EQ(view->clearFlags, engine::CameraClearFlags::Depth);
  EXPECT_TRUE(manager.ARPanel->ActiveSelf());
  manager.SetGameRenderingMode(RenderingMode::Normal);
  EXPECT_EQ(view->clearFlags, engine::CameraClearFlags::SolidColor);
  EXPECT_FALSE(manager.ARPanel->ActiveSelf());
  manager.SetSphereOpacity(0.35f);
  EXPECT_FLOAT_EQ(manager.EnvironmentMaterialInstance()->color().a, 0.35f);
  EXPECT_EQ(engine::Screen::GetSleepTimeout(), engine::SleepTimeout::NeverSleep);
}

// The black panel the drive opens under lifts, and is drawn only while it can be seen: once it is fainter
// than one step of a colour channel it is off, so no invisible full-screen draw lingers over the drive.
TEST_F(DriveTest, TheOpeningFadeLiftsAndIsSwitchedOffOnceItCannotBeSeen) {
  StartModule();
  GameManager& manager = StartDrive();
  engine::Image* panel = manager.GetGameUI()->fadePanel.Get();
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->IsActiveAndEnabled());
  EXPECT_GT(panel->color.a, 0.9f) << "the drive opens in black";
  float seconds = 0;
  // The ten second cap turns a panel that never fades into a failure instead of an endless loop.
  // The panel is checked again after the tick because that very frame may have switched it off;
  // while it is on, its alpha must be at least 1/255, about 0.0039.
  for (; seconds < 10 && panel->IsActiveAndEnabled(); seconds += kFrame) {
    TickFrames(1);
    if (panel->IsActiveAndEnabled()) {
      ASSERT_GE(panel->color.a, 1.0f / 255) << "drawn unseen at " << seconds << " s";
    }
  }
  EXPECT_FALSE(panel->IsActiveAndEnabled()) << "the faded panel is switched off";
  EXPECT_EQ(panel->color.a, 0.0f);
  TickFrames(3);
  EXPECT_FALSE(panel->IsActiveAndEnabled()) << "and stays off";
}

// The drive's cards show the species' pictures from the module's resources, decoded once: a second drive
// shows the very pictures of the first.
TEST_F(DriveTest, ASecondDriveShowsThePicturesOfTheFirstWithoutDecodingThemAgain) {
  ApplicationController& app = StartModule();
  // Fills the card board and returns the texture address behind each card, or null where the card,
  // image or sprite is missing. Comparing addresses tells a shared picture from an equal one
  // decoded again.
  const auto pictures = [&app](GameManager& manager) {
    AnimalCardListUI& board = *manager.GetGameUI()->animalCardListUI;
    board.InitBoard(app.GetLevelTable(), app.GetAnimalTable());
    std::vector<const engine::Texture2D*> shown;
    for (const engine::Ref<AnimalCardUI>& card : board.animalCards) {
      const engine::Image* image = card ? card->previewImage.Get() : nullptr;
      shown.push_back(image && image->sprite ? image->sprite->GetTexture().get() : nullptr);
    }
    return shown;
  };
  const std::vector<const engine::Texture2D*> first = pictures(StartDrive());
  // Without these two checks the final comparison could pass for nothing, since two empty lists,
  // or two lists of nulls, are equal as well.
  ASSERT_FALSE(first.empty());
  for (const engine::Texture2D* picture : first) ASSERT_NE(picture, nullptr) << "each card shows its species";
  // Going through the menu scene leaves the first drive, so the second one builds its cards anew
  // and can share only what outlives the scene.
  Eng().SceneLoader().LoadScene(SafariNames::MenuScene);
  TickFrames(2);
  EXPECT_EQ(pictures(StartDrive()), first);
}

}  // namespace
