// A whole drive round, headless, through the module's own flow: the module starts from the host, the
// drive scene loads, the intro drive and first-time tutorial run, the objective card opens the round, and
// the child's photos are judged, captured and saved.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "devtools/VTInterfaceTester.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/device/system/Application.h"
#include "engine/math/Random.h"
#include "engine/media/images/Texture2D.h"
#include "engine/ui/controls/Button.h"
#include "framework/VTExternal/VTExternalInterface.h"
#include "safari/animals/Animals.h"
#include "safari/app/ApplicationController.h"
#include "safari/cards/AnimalCards.h"
#include "safari/drive/GameManager.h"
#include "safari/drive/PhotoPhase.h"
#include "safari/drive/Track.h"
#include "safari/menu/Menus.h"
#include "safari/scenes/SafariScenes.h"
#include "studiokit/l10n/Localizers.h"
#include "tests/safari/support/SafariTestHost.h"
#include "tests/support/EngineFixture.h"

namespace {

using namespace Tessant::PellowMiniSafari;
namespace fs = std::filesystem;

class RoundTest : public vta::test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    engine::Random::InitState(3);
    vta::test::InstallSafariTestHost();
    auto& host = VTExternal::VTExternalInterface::Instance();
    host.TrackAnalyticsEvent = [this](const std::string&, const std::string& action, const std::string& label,
                                      std::optional<int>) { events.push_back(action + "|" + label); };
    host.SaveImageToGallery = [this](const std::string& path) { gallery.push_back(path); };
    RegisterSafariScenes(Eng().Scenes(), Eng().Templates());
  }
  void TearDown() override {
    VTExternal::VTExternalInterface::Instance().Clear();
    EngineFixture::TearDown();
  }

  std::string FlowState() { return vta::test::SafariFlowState(); }
  bool ReachState(const std::string& state, float seconds) {
    return vta::test::ReachSafariState(state, seconds, kFrame, [this] { TickFrames(1); });
  }
  // The module starts and the child plays through the intro to the photo phase.
  // The module starts on its menu.
  MenuUI& StartAtTheMenu() {
    Eng().SceneLoader().LoadScene(SafariNames::EntryScene);
    TickFrames(2);
    EXPECT_TRUE(ReachState("MainMenu", 3));
    // The QR gate was passed before, so AR opens the drive directly.
    ApplicationController::Instance()->GetPersistentData().SetShowQRCode(false);
    return *dynamic_cast<MenuUI*>(Tessant::StudioKit::ViewHost::Active()->CurrentView());
  }
  GameManager& PlayToThePhotoPhase() {
    // AR: the camera permission is granted and the drive opens in AR.
    StartAtTheMenu().SelectPlayAr();
    EXPECT_TRUE(ReachState("IntroPopup", 3));
    GameManager& manager = *GameManager::Instance();
    GameUI& ui = *manager.GetGameUI();
    EXPECT_TRUE(ui.GetIntroPopup()->IsVisible());
    ui.GetIntroPopup()->OnConfirmButtonPressed();
    // The intro cinematic plays, then the intro drive starts.
    EXPECT_TRUE(ReachState("GameIntro", 1));
    EXPECT_TRUE(ui.GetSkipButton()->Object().ActiveSelf());
    EXPECT_TRUE(ReachState("Tutorial", 3));
    EXPECT_FALSE(ApplicationController::Instance()->GetPersistentData().GetShowGameCinematic());
    // The intro drive runs until the rig reaches z 15; then the first-time tutorial stops the jeep.
    for (int i = 0; i < 1500 && !ui.GetTutorialPopup()->IsVisible(); ++i) TickFrames(1);
    EXPECT_TRUE(ui.GetTutorialPopup()->IsVisible());
    EXPECT_GE(manager.GetPlayer()->GetTransform().Position().z, 15.0f);
    EXPECT_FALSE(manager.GetSplineController()->m_splineFollower->follow);
    ui.GetTutorialPopup()->OnCloseButtonPressed();
    EXPECT_TRUE(ApplicationController::Instance()->GetPersistentData().IsGameTutorialSeen());
    EXPECT_TRUE(fs::exists(ApplicationController::Instance()->SaveFilePath())) << "the confirmed tutorial is saved";
    EXPECT_TRUE(ReachState("AnimalCard", 1));
    // The objective card shows the round's target and closes itself after 4 s.
    AnimalCardListUI& cards = *ui.GetAnimalCardListUI();
    EXPECT_EQ(cards.CurrAnimalPopup()->NPCType(), manager.GetLevelParameters().npcTarget);
    EXPECT_TRUE(manager.IsGamePaused());
    EXPECT_TRUE(ReachState("SnapPhase", 5));
    EXPECT_FALSE(manager.IsGamePaused());
    return manager;
  }
  // A target animal facing the camera `ahead` units in front of it.
  Animal* TargetAhead(GameManager& manager, float ahead) {
    const EAnimalType target = manager.GetLevelParameters().npcTarget;
    engine::SceneObject* o = engine::Instantiate(std::string(SafariNames::AnimalTemplatePrefix) + ToString(target));
    const engine::Vector3 rig = manager.GetPlayer()->GetTransform().Position();
    o->GetTransform().SetPosition({rig.x, rig.y - 0.6f, rig.z + ahead});
    o->GetTransform().SetRotation(engine::Quaternion::Euler(0, 180.0f, 0));
    return o->GetComponent<Animal>();
  }
  // The animals the track placed leave, so that a photo shows only what a test puts in front of it.
  void ClearTrackAnimals() {
    for (Animal* animal : engine::FindObjectsOfType<Animal>()) engine::Destroy(&animal->Object());
    TickFrames(2);
  }
  void PressCamera(GameManager& manager) {
    manager.GetGameUI()->GetCameraUI()->cameraButton->onClick.Invoke();
  }

  std::vector<std::string> events;
  std::vector<std::string> gallery;
};

TEST_F(RoundTest, AWonRoundIsJudgedCapturedSavedAndRecorded) {
  GameManager& manager = PlayToThePhotoPhase();
  ApplicationController& app = *ApplicationController::Instance();
  // Freeze the drive so the animal stays in view, and keep the track's own animals out.
  manager.SetPauseEnabled(true);
  Animal* target = TargetAhead(manager, 8.0f);
  TickFrames(3);
  manager.SetPauseEnabled(false);
  events.clear();
  PressCamera(manager);
  TickFrames(1);
  (void)target;
  EXPECT_EQ(manager.GetStatus(), GameManager::GameStatus::Won);
  TickSeconds(2.0f);
  EXPECT_NE(std::find(events.begin(), events.end(), "PhotoTaken|Good"), events.end());
  CameraUI& camera = *manager.GetGameUI()->GetCameraUI();
  ASSERT_TRUE(camera.Photo());
  EXPECT_GT(camera.Photo()->Width(), 0);
  TickSeconds(2.5f);
  EXPECT_EQ(app.GetPersistentData().GetCurrentLevel(), 1);
  EXPECT_TRUE(app.GetLevelTable().levels[0].lockableContent.Unlocked());
  EXPECT_GT(app.GetPersistentData().GetSplineTravelled(), 0.0);
  Tessant::StudioKit::Safari::Popup& save = *manager.GetGameUI()->GetSavePhotoPopup();
  EXPECT_TRUE(save.IsVisible());
  save.OnConfirmButtonPressed();
  TickFrames(1);
  ASSERT_EQ(gallery.size(), 1u);
  EXPECT_TRUE(fs::exists(gallery[0]));
  EXPECT_NE(gallery[0].find("/ContentManager/1/Screens/1_"), std::string::npos);
  EXPECT_NE(std::find(events.begin(), events.end(), "PhotoSaved|"), events.end());
  // 1.5 s later the round leaves for the photographed species' fact.
  EXPECT_TRUE(ReachState("EduContent", 3));
  EXPECT_TRUE(app.GetAnimalTable().GetAnimalData(EAnimalType::Lion)->unlockableContent.eduContents[0].unlocked);
}

TEST_F(RoundTest, APhotoWithoutTheTargetIsTurnedDownAndTheDriveGoesOn) {
  GameManager& manager = PlayToThePhotoPhase();
  ClearTrackAnimals();
  events.clear();
  PressCamera(manager);
  TickFrames(1);
  EXPECT_TRUE(manager.IsGamePaused());
  EXPECT_NE(manager.GetStatus(), GameManager::GameStatus::Won);
  TickSeconds(1.5f);
  EXPECT_NE(std::find(events.begin(), events.end(), "PhotoTaken|Bad"), events.end());
  TickSeconds(2.5f);
  EXPECT_FALSE(manager.IsGamePaused()) << "the drive resumes after the feedback";
  EXPECT_EQ(FlowState(), "SnapPhase");
  EXPECT_EQ(ApplicationController::Instance()->GetPersistentData().GetCurrentLevel(), 0);
  EXPECT_EQ(manager.GetGameUI()->GetCameraUI()->reason->DisplayedText(), "There is no animal in your photo.");
}

TEST_F(RoundTest, TheReasonNamesTheFirstTargetWithinTheLimitsOrWhatWasWrong) {
  GameManager& manager = PlayToThePhotoPhase();
  ApplicationController& app = *ApplicationController::Instance();
  auto& state = *app.Animator()->Controller()->Layers()[0].stateMachine.FindState("SnapPhase")->behaviours[0];
  auto& snap = dynamic_cast<FSMGame_SnapPhase&>(state);
  const float D = app.GetLevelTable().maxAnimalDistance, A = app.GetLevelTable().maxAnimalAngle;
  struct Placed {
    bool target;
    float ahead, yaw, side;
  };
  // Animals level with the camera: `ahead` is the distance, `yaw` the angle.
  const struct {
    std::vector<Placed> animals;
    std::string reason;
  } cases[] = {
      {{}, "There is no animal in your photo."},
      {{{true, D + 3, 0, 0}}, "The lion is too far away."},
      {{{true, D + 3, A + 10, 0}}, "The lion is looking away."},
      {{{false, 8, 0, 0}}, "That is the rhino, not the animal we are looking for."},
      {{{false, 8, 0, -3}, {true, D + 3, 0, 3}}, "The lion is too far away."},
      {{{true, D + 3, 0, 3}, {false, 8, 0, -3}}, "The lion is too far away."},
      {{{true, D + 3, 0, -3}, {true, D, A, 3}}, "Great photo!"},
  };
  ASSERT_EQ(manager.GetLevelParameters().npcTarget, EAnimalType::Lion);
  for (const auto& c : cases) {
    manager.SetPauseEnabled(true);
    ClearTrackAnimals();
    std::vector<engine::SceneObject*> placed;
    const engine::Vector3 rig = manager.GetPlayer()->GetTransform().Position();
    for (const Placed& p : c.animals) {
      const std::string species = p.target ? "Lion" : "Rhino";
      engine::SceneObject* o = engine::Instantiate(std::string(SafariNames::AnimalTemplatePrefix) + species);
      o->GetTransform().SetPosition({rig.x + p.side, rig.y, rig.z + std::sqrt(p.ahead * p.ahead - p.side * p.side)});
      // Facing the camera, then turned by the yaw.
      const engine::Vector3 toRig = rig - o->GetTransform().Position();
      o->GetTransform().SetRotation(engine::Quaternion::LookRotation({toRig.x, 0, toRig.z}) *
                                    engine::Quaternion::Euler(0, p.yaw, 0));
      placed.push_back(o);
      TickFrames(2);
    }
    TickFrames(2);
    manager.SetPauseEnabled(false);
    PressCamera(manager);
    EXPECT_EQ(snap.LastReason(), c.reason) << c.animals.size() << " animals";
    for (engine::SceneObject* o : placed) engine::Destroy(o);
    if (manager.GetStatus() == GameManager::GameStatus::Won) break;
    TickSeconds(2.5f);
  }
}

// The tutorial says how this device looks round: turning it where it steers by its gyroscope, dragging
// the picture where it does not (as here, without one).
TEST_F(RoundTest, TheTutorialTellsTheWayThisDeviceLooksRound) {
  StartAtTheMenu().SelectPlay3d();
  ASSERT_TRUE(ReachState("IntroPopup", 3));
  GameUI& ui = *GameManager::Instance()->GetGameUI();
  auto* message = ui.tutorialMessage.Get();
  ASSERT_NE(message, nullptr);
  EXPECT_EQ(message->DisplayedText(), "Drag the picture to look around. When the animal is in the frame, tap the camera button.");
  ui.SetARTutorialType(MoveCamera::MovementType::Gyro);
  EXPECT_EQ(message->DisplayedText(), "Turn the device to look around. When the animal is in the frame, tap the camera button.");
  ui.SetARTutorialType(MoveCamera::MovementType::Panning);
  EXPECT_EQ(message->localizationKey, GameUI::TutorialDragKey);
}

TEST_F(RoundTest, ALaterDriveSkipsTheSeenIntroAndTutorialAndTheObjectiveCardRuleThePause) {
  // A drive resumed past the intro point, with the cinematic and the tutorial seen before.
  MenuUI& menu = StartAtTheMenu();
  ApplicationController& app = *ApplicationController::Instance();
  PersistentData& saved = app.GetPersistentData();
  saved.SetShowGameCinematic(false);
  saved.SetGameTutorialSeen();
  saved.SetLevelConfiguration({SafariNames::StartTile, SafariNames::PlainsTile, SafariNames::WaterholeTile});
  saved.SetSplineTravelled(0.8);
  events.clear();
  menu.SelectPlayAr();
  ASSERT_TRUE(ReachState("AnimalCard", 3));
  EXPECT_NE(std::find(events.begin(), events.end(), "ModeStart|AR"), events.end());
  GameManager& manager = *GameManager::Instance();
  GameUI& ui = *manager.GetGameUI();
  EXPECT_FALSE(ui.GetIntroPopup()->IsVisible());
  EXPECT_FALSE(ui.GetTutorialPopup()->IsVisible());
  EXPECT_TRUE(manager.GetCameraMovement()) << "camera movement is on at once once the cinematic was seen";

  // Help pauses the drive; closing the tutorial resumes it and the card stays.
  EXPECT_TRUE(manager.IsGamePaused());
  ui.onInfoButtonPressed();
  EXPECT_TRUE(ui.GetTutorialPopup()->IsVisible());
  ui.GetTutorialPopup()->OnCloseButtonPressed();
  TickFrames(1);
  EXPECT_FALSE(manager.IsGamePaused());
  EXPECT_EQ(FlowState(), "AnimalCard");

  // Closing the objective card leaves at once.
  AnimalCardListUI& cards = *ui.GetAnimalCardListUI();
  cards.OnCardTapped(app.GetAnimalTable().GetAnimalData(manager.GetLevelParameters().npcTarget));
  EXPECT_FALSE(cards.CurrAnimalPopup()->IsVisible());
  EXPECT_TRUE(ReachState("SnapPhase", 0.2f));
  EXPECT_FALSE(manager.IsGamePaused());
}

}  // namespace
