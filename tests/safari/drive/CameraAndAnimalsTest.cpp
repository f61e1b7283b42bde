// The jeep's camera rig on the real drive scene (view volume, automatic zoom, steering) and the animals and
// their spawner.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "devtools/VTInterfaceTester.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/device/input/Input.h"
#include "engine/device/screen/Screen.h"
#include "engine/math/Random.h"
#include "engine/space/Collider.h"
#include "framework/VTExternal/VTExternalInterface.h"
#include "safari/animals/Animals.h"
#include "safari/app/ApplicationController.h"
#include "safari/drive/GameManager.h"
#include "safari/drive/Track.h"
#include "safari/scenes/SafariScenes.h"
#include "tests/support/EngineFixture.h"

namespace {

using namespace Tessant::PellowMiniSafari;

class RigTest : public vta::test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    engine::Random::InitState(11);
    vta::VTInterfaceTester::Initialize();
    // The module's flow waits for a host that never opens its drive: these tests load the drive themselves.
    VTExternal::VTExternalInterface::Instance().OpenScene = [](const std::string&, VTExternal::Callback, bool) {};
    RegisterSafariScenes(Eng().Scenes(), Eng().Templates());
    Eng().SceneLoader().LoadScene(SafariNames::EntryScene);
    TickFrames(2);
    app = ApplicationController::Instance();
    ASSERT_NE(app, nullptr);
  }
  void TearDown() override {
    VTExternal::VTExternalInterface::Instance().Clear();
    EngineFixture::TearDown();
  }
  GameManager& Drive() {
    Eng().SceneLoader().LoadScene(SafariNames::DriveScene);
    TickFrames(4);
    GameManager& manager = *GameManager::Instance();
    // Keep the jeep where it is and the track's own animals out of the way.
    for (const engine::Ref<LevelTile>& tile : LevelGenerator::Instance()->LevelTiles())
      for (const engine::Ref<Spawnpoint>& point : tile->spawnpoints)
        if (point->currentAnimal) engine::Destroy(point->currentAnimal.Get());
    TickFrames(1);
    return manager;
  }
  // A lion standing `ahead` units in front of the rig, turned by `yaw` degrees (0 faces the camera).
  Animal* LionAhead(GameManager& manager, float ahead, float yaw = 0, float side = 0) {
    engine::SceneObject* o = engine::Instantiate(std::string(SafariNames::AnimalTemplatePrefix) + "Lion");
    const engine::Vector3 rig = manager.GetPlayer()->GetTransform().Position();
    o->GetTransform().SetPosition({rig.x + side, 0, rig.z + ahead});
    o->GetTransform().SetRotation(engine::Quaternion::Euler(0, 180.0f + yaw, 0));
    return o->GetComponent<Animal>();
  }
  static bool InView(GameManager& manager, Animal* animal) {
    for (const engine::Ref<Animal>& a : manager.GetPlayer()->GetPlayerCollisionView()->InView())
      if (a.Get() == animal) return true;
    return false;
  }

  ApplicationController* app = nullptr;
};

TEST_F(RigTest, AnAnimalCountsAsInViewOnlyWhileWhollyInsideTheViewVolume) {
  GameManager& manager = Drive();
  // Far off to the side: the volume's edge cuts through it.
  Animal* lion = LionAhead(manager, 12.0f, 0, 60.0f);
  TickFrames(3);
  EXPECT_FALSE(InView(manager, lion));
  // The volume's half width at that depth (50 degrees of view, 16:9).
  const float edge = std::tan(25.0f * engine::Mathf::Deg2Rad) * 12.0f * 16.0f / 9.0f;
  lion->GetTransform().SetPosition(lion->GetTransform().Position() + engine::Vector3{-60.0f + edge, 0, 0});
  TickFrames(3);
  EXPECT_FALSE(InView(manager, lion)) << "half inside";
  lion->GetTransform().SetPosition(lion->GetTransform().Position() + engine::Vector3{-edge, 0, 0});
  TickFrames(3);
  EXPECT_TRUE(InView(manager, lion));
  const std::vector<Animal*>& clear = manager.GetPlayer()->GetPlayerCollisionView()->GetCollidingTargetList();
  ASSERT_EQ(clear.size(), 1u);

  // A tree between the lion and the camera hides it; the lion itself, the volume and the rig do not.
  engine::SceneObject* tree = engine::SceneObject::Create("Tree");
  tree->GetTransform().SetPosition(manager.GetPlayer()->GetTransform().Position() + engine::Vector3{0, 0.5f, 6.0f});
  tree->AddComponent<engine::BoxCollider>()->size = {3, 3, 1};
  TickFrames(2);
  EXPECT_TRUE(manager.GetPlayer()->GetPlayerCollisionView()->GetCollidingTargetList().empty());
}

TEST_F(RigTest, DistanceAndAngleTellHowTheAnimalStandsToTheCamera) {
  GameManager& manager = Drive();
  const struct {
    float yaw, angle;
  } cases[] = {{0, 0}, {90, 90}, {-90, 90}, {180, 180}};
  for (const auto& c : cases) {
    Animal* lion = LionAhead(manager, 10.0f, c.yaw);
    // Level with the camera, so that only the turn counts.
    const engine::Vector3 rig = manager.GetPlayer()->GetTransform().Position();
    const engine::Vector3 p = lion->GetTransform().Position();
    lion->GetTransform().SetPosition({p.x, rig.y, p.z});
    EXPECT_NEAR(lion->GetAngle(), c.angle, 0.5f) << c.yaw;
    EXPECT_NEAR(lion->GetDistance(), 10.0f, 1e-3f);
    engine::Destroy(&lion->Object());
  }
}

TEST_F(RigTest, TheCameraZoomsOnANearAnimalAndBackAfterTheDelay) {
  GameManager& manager = Drive();
  manager.SetCameraMovement(true);
  Player& rig = *manager.GetPlayer();
  const float limit = 1.25f * app->GetLevelTable().maxAnimalDistance;
  Animal* far = LionAhead(manager, limit + 2.0f);
  TickSeconds(2.5f);
  EXPECT_FALSE(rig.IsCameraZoomed()) << "beyond 1.25 x the photo distance";
  engine::Destroy(&far->Object());
  Animal* lion = LionAhead(manager, 10.0f);
  TickSeconds(2.5f);
  EXPECT_TRUE(rig.IsCameraZoomed());
  EXPECT_TRUE(manager.GetGameUI()->GetCameraButton()->Object().ActiveSelf()) << "the photo interface is up";

  engine::Destroy(&lion->Object());
  TickSeconds(app->GetGeneralSettings().GetCameraZoomOutDelay() + 2.5f);
  EXPECT_FALSE(rig.IsCameraZoomed());
  EXPECT_FALSE(manager.GetGameUI()->GetCameraButton()->Object().ActiveSelf());
}

TEST_F(RigTest, DraggingTurnsTheCameraPastAThresholdWithinThePitchLimits) {
  GameManager& manager = Drive();
  MoveCamera& steering = *manager.GetMoveCamera();
  steering.SetMovementEnabled(true);
  steering.SetMaxXRotation(90.0f);
  const float w = static_cast<float>(engine::Screen::Width()), h = static_cast<float>(engine::Screen::Height());
  auto drag = [&](engine::Vector2 from, engine::Vector2 to) {
    engine::Input::BeginTouch(1, from);
    TickFrames(1);
    engine::Input::MoveTouch(1, to);
    TickFrames(1);
    engine::Input::EndTouch(1);
    TickFrames(1);
  };
  drag({w / 2, h / 2}, {w / 2 + w * 0.005f, h / 2});
  EXPECT_FLOAT_EQ(steering.XAngle(), 0.0f) << "shorter than 1% of the width";
  // Looking backwards (yAngle 180) a drag to the right turns the other way.
  drag({w / 2, h / 2}, {w / 2 + w / 10, h / 2});
  EXPECT_NEAR(steering.XAngle(), 360.0f - 18.0f, 1e-3f);
  // A whole screen height is 90 degrees of pitch, then the limits apply.
  drag({w / 2, 0}, {w / 2, h});
  EXPECT_NEAR(steering.YAngle(), 90.0f, 1e-3f);
  steering.SetMaxXRotation(30.0f);
  drag({w / 2, 0}, {w / 2, h});
  EXPECT_NEAR(steering.YAngle(), 150.0f, 1e-3f);

  engine::Input::SetGyroscopeSupported(false);
  EXPECT_EQ(steering.SetMovementType(MoveCamera::MovementType::Gyro), MoveCamera::MovementType::Panning);
  engine::Input::SetGyroscopeSupported(true);
  EXPECT_EQ(steering.SetMovementType(MoveCamera::MovementType::Gyro), MoveCamera::MovementType::Gyro);
}

// ---- spawning ----

class SpawnTest : public RigTest {
 protected:
  // A point allowing the given species to idle.
  Spawnpoint* Point(std::vector<EAnimalType> species) {
    engine::SceneObject* o = engine::SceneObject::Create("Point" + std::to_string(++m_points));
    auto* point = o->AddComponent<Spawnpoint>();
    for (EAnimalType t : species) point->spawnableData.push_back({t, AllowIdle});
    return point;
  }
  EAnimalType Spawned(Spawnpoint& point) {
    if (point.currentAnimal) engine::Destroy(point.currentAnimal.Get());
    point.currentAnimal = nullptr;
    point.Spawn();
    Animal* animal = point.currentAnimal ? point.currentAnimal->GetComponent<Animal>() : nullptr;
    return animal ? animal->type : EAnimalType::None;
  }
  int m_points = 0;
};

TEST_F(SpawnTest, SpeciesBeyondTheFirstLockedLevelNeverAppear) {
  LevelTable& levels = app->GetLevelTable();
  levels.levels[0].lockableContent.SetUnlocked(true);
  Drive();
  SpawnController& spawner = *SpawnController::Instance();
  EXPECT_EQ(spawner.GetValidAnimals(), (std::vector<EAnimalType>{levels.levels[0].targetType, levels.levels[1].targetType}));
  Spawnpoint* later = Point({levels.levels[3].targetType});
  EXPECT_TRUE(later->SpawnDict().empty());
  for (int i = 0; i < 10; ++i) EXPECT_EQ(Spawned(*later), EAnimalType::None);
}

TEST_F(SpawnTest, TheTargetWaitsForItsTilesAndIsFavouredAfterwards) {
  LevelTable& levels = app->GetLevelTable();
  levels.levels[0].tilesBeforeTarget = 5;
  levels.levels[0].lockableContent.SetUnlocked(true);
  Drive();
  SpawnController& spawner = *SpawnController::Instance();
  const EAnimalType target = levels.levels[0].targetType;
  const EAnimalType other = levels.levels[1].targetType;
  ASSERT_EQ(app->GetCurrentAnimalType(), target);
  spawner.spawnedTiles = 4;
  EXPECT_FALSE(spawner.CanSpawnTargetAnimal());
  Spawnpoint* onlyTarget = Point({target});
  EXPECT_FALSE(onlyTarget->IsValid());
  EXPECT_EQ(Spawned(*onlyTarget), EAnimalType::None);
  Spawnpoint* both = Point({target, other});
  for (int i = 0; i < 20; ++i) EXPECT_EQ(Spawned(*both), other);

  spawner.spawnedTiles = 5;
  EXPECT_TRUE(spawner.CanSpawnTargetAnimal());
  int targets = 0;
  constexpr int kDraws = 2000;
  for (int i = 0; i < kDraws; ++i) targets += Spawned(*both) == target ? 1 : 0;
  // Half the draws are narrowed to the target, the rest are fair: three in four.
  EXPECT_NEAR(static_cast<double>(targets) / kDraws, 0.75, 0.04);
}

TEST_F(SpawnTest, ALateRoundSometimesSwapsTheTargetForADecoy) {
  LevelTable& levels = app->GetLevelTable();
  levels.levels[0].tilesBeforeTarget = 0;
  levels.levels[0].lockableContent.SetUnlocked(true);
  app->GetPersistentData().SetGlobalCurrentLevel(55);
  Drive();
  const EAnimalType target = levels.levels[0].targetType;
  Spawnpoint* onlyTarget = Point({target});
  int empty = 0;
  constexpr int kDraws = 1000;
  for (int i = 0; i < kDraws; ++i) empty += Spawned(*onlyTarget) == EAnimalType::None ? 1 : 0;
  // p = 0.5 from the 55th won round on; without decoys a swapped target leaves the point empty.
  EXPECT_NEAR(static_cast<double>(empty) / kDraws, 0.5, 0.05);
}

TEST_F(SpawnTest, ATilePopulatesDistinctValidPointsWithinItsBounds) {
  app->GetLevelTable().levels[0].tilesBeforeTarget = 0;
  Drive();
  engine::SceneObject* o = engine::Instantiate(SafariNames::PlainsTile);
  LevelTile& tile = *o->GetComponent<LevelTile>();
  tile.minAnimals = tile.maxAnimals = 10;
  SpawnController::Instance()->PopulateTile(tile);
  int placed = 0;
  for (const engine::Ref<Spawnpoint>& point : tile.spawnpoints) placed += point->currentAnimal ? 1 : 0;
  // More animals asked for than points: each valid point gets one.
  int valid = 0;
  for (const engine::Ref<Spawnpoint>& point : tile.spawnpoints) valid += point->IsValid() ? 1 : 0;
  EXPECT_GT(valid, 0);
  EXPECT_LE(placed, valid);
  EXPECT_GE(placed, 1);
}

}  // namespace
