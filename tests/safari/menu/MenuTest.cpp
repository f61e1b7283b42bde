// The safari's menu and encyclopedia through the module's flow: the play choices and the camera
// permission, the intro and the exit confirmation, and the species and facts the encyclopedia shows.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/device/input/Input.h"
#include "engine/math/Random.h"
#include "engine/ui/Image.h"
#include "engine/ui/controls/Button.h"
#include "framework/VTExternal/VTExternalInterface.h"
#include "safari/app/ApplicationController.h"
#include "safari/gallery/Gallery.h"
#include "safari/menu/Menus.h"
#include "safari/scenes/SafariScenes.h"
#include "studiokit/l10n/Localizers.h"
#include "tests/safari/support/SafariTestHost.h"
#include "tests/support/EngineFixture.h"

namespace {

using namespace Tessant::PellowMiniSafari;

// Drives the real menu through the module's flow, from the entry scene to the main menu, and from
// there into the QR gate, the gallery or the exit. SetUp waits for the main menu and keeps its
// view and the application controller for the tests. Host callbacks stand in for the app around
// the module: they answer the camera request, count the closings and record analytics as action
// and label. Tests call the view's methods or its buttons, then either check at once or let frames
// pass until the flow reaches a named state.
class MenuTest : public vta::test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    engine::Random::InitState(8);
    // Installed first, so that the callbacks assigned below replace whatever it sets for the same
    // hooks.
    vta::test::InstallSafariTestHost();
    auto& host = VTExternal::VTExternalInterface::Instance();
    host.TrackAnalyticsEvent = [this](const std::string&, const std::string& action, const std::string& label,
                                      std::optional<int>) { events.push_back(action + "|" + label); };
    // Answers inside the call, with no frame in between, and reads the flag each time. A test can
    // therefore refuse once and grant the next request.
    host.RequestPermission = [this](VTExternal::RequestPermissionType, VTExternal::Callback yes, VTExternal::Callback no) {
      if (grantCamera) yes();
      else no();
    };
    host.CloseExternalApp = [this](const std::string&) { ++closed; };
    RegisterSafariScenes(Eng().Scenes(), Eng().Templates());
    Eng().SceneLoader().LoadScene(SafariNames::EntryScene);
    TickFrames(2);
    // The view can be fetched only once the flow stands in the main menu; before that the current
    // view may be another one and the cast would give null.
    ASSERT_TRUE(ReachState("MainMenu", 3));
    menu = dynamic_cast<MenuUI*>(Tessant::StudioKit::ViewHost::Active()->CurrentView());
    ASSERT_NE(menu, nullptr);
    app = ApplicationController::Instance();
  }
  void TearDown() override {
    VTExternal::VTExternalInterface::Instance().Clear();
    EngineFixture::TearDown();
  }
  std::string FlowState() { return vta::test::SafariFlowState(); }
  // The tick is handed over as a lambda because TickFrames belongs to the fixture, while the
  // shared helper does the waiting.
  bool ReachState(const std::string& state, float seconds) {
    return vta::test::ReachSafariState(state, seconds, kFrame, [this] { TickFrames(1); });
  }

  MenuUI* menu = nullptr;
  ApplicationController* app = nullptr;
  bool grantCamera = true;
  int closed = 0;
  std::vector<std::string> events;
};

TEST_F(MenuTest, ARWaitsForTheCameraPermissionAndThreeDPlaysAtOnce) {
  // A refusal must leave the flow in the main menu and explain itself in a popup, and closing that
  // popup must allow another try.
  grantCamera = false;
  menu->SelectPlayAr();
  TickFrames(2);
  EXPECT_TRUE(menu->GetCameraPermissionPopup()->IsVisible());
  EXPECT_EQ(FlowState(), "MainMenu");
  menu->GetCameraPermissionPopup()->confirmButton->onClick.Invoke();
  EXPECT_FALSE(menu->GetCameraPermissionPopup()->IsVisible());

  grantCamera = true;
  // Drops what the refused attempt recorded, so that the exact comparison below covers the second
  // attempt alone.
  events.clear();
  menu->SelectPlayAr();
  // Read without a tick in between: the rendering mode is already set when SelectPlayAr returns,
  // before the flow moves on.
  EXPECT_EQ(app->GetRenderingMode(), RenderingMode::AR);
  EXPECT_EQ(events, (std::vector<std::string>{"PlayButtonPressed|AR"}));
  // The first time, AR leads through the QR gate.
  EXPECT_TRUE(ReachState("IntroQR", 2));
}

TEST_F(MenuTest, ATapEndsTheIntroOnceAndCancellingTheExitShowsThePanelAgain) {
  EXPECT_FALSE(menu->GetIntroSeen());
  EXPECT_FALSE(menu->GetMainPopup()->IsVisible());
  // Press and release each get a frame of their own, so that the menu sees the button go down and
  // then up.
  engine::Input::PressMouseButton(0);
  TickFrames(1);
  engine::Input::ReleaseMouseButton(0);
  TickFrames(1);
  EXPECT_TRUE(menu->GetIntroSeen());
  EXPECT_TRUE(menu->GetMainPopup()->IsVisible());

  std::vector<bool> shown;
  // The signal gives true when a popup opens and false when it closes, so opening and cancelling
  // the exit yields true, false. The list is compared before the second SelectExit, which would
  // add to it.
  menu->onPopupShown.Connect([&](bool open) { shown.push_back(open); });
  menu->SelectExit();
  EXPECT_FALSE(menu->GetMainPopup()->IsVisible());
  menu->GetConfirmPopup()->closeButton->onClick.Invoke();
  EXPECT_TRUE(menu->GetMainPopup()->IsVisible());
  EXPECT_EQ(shown, (std::vector<bool>{true, false}));
  TickSeconds(6.0f);  // the intro timeline ends later and changes nothing
  EXPECT_TRUE(menu->GetMainPopup()->IsVisible());

  menu->SelectExit();
  menu->GetConfirmPopup()->confirmButton->onClick.Invoke();
  // The count covers the whole test, so 1 also proves that the cancelled exit did not close the
  // module.
  EXPECT_EQ(closed, 1);
}

TEST_F(MenuTest, TheEncyclopediaShowsPhotographedSpeciesAndHeardFacts) {
  LevelTable& levels = app->GetLevelTable();
  AnimalTable& animals = app->GetAnimalTable();
  AnimalData& first = *animals.GetAnimalData(levels.levels[0].targetType);
  // Photographing a species and hearing a fact are separate flags. The first species gets the
  // species flag and fact 1 only, which leaves its fact 0 locked for the popup check further down.
  first.unlockableContent.SetUnlocked(true);
  first.unlockableContent.eduContents[1].unlocked = true;
  // The second species is not photographed, yet one of its facts was heard.
  AnimalData& second = *animals.GetAnimalData(levels.levels[1].targetType);
  second.unlockableContent.eduContents[0].unlocked = true;
  app->Save();

  events.clear();
  menu->SelectGallery();
  ASSERT_TRUE(ReachState("Gallery", 1));
  EXPECT_EQ(events, (std::vector<std::string>{"EncyclopediaSeen|"}));
  GalleryBoard& board = *menu->GetGalleryUI()->GetGalleryBoard();
  TickSeconds(2.0f);
  EXPECT_EQ(board.animalDataList.size(), levels.levels.size());
  // The picture's colour carries the state: a red channel of 1 shows the photo as it is, and 0
  // blackens it to a silhouette.
  EXPECT_EQ(board.animalImage->color.r, 1.0f);
  EXPECT_EQ(board.animalName->DisplayedText(), "lion");
  std::vector<AnimalGalleryFact*> lines = board.FactLines();
  ASSERT_EQ(lines.size(), first.unlockableContent.eduContents.size());
  EXPECT_TRUE(lines[0]->lockImage->Object().ActiveSelf());
  EXPECT_FALSE(lines[1]->lockImage->Object().ActiveSelf());
  EXPECT_EQ(lines[1]->text->DisplayedText(), "A lion's roar can be heard 8 km away.");

  // A species of 3 facts, then one of 3, then one of 2: the lines are reused and trimmed.
  board.Next();
  TickFrames(2);
  EXPECT_EQ(board.animalImage->color.r, 0.0f) << "a silhouette";
  EXPECT_EQ(board.animalName->DisplayedText(), "");
  lines = board.FactLines();
  // The fact stays readable although its species is hidden, because the lock follows the fact's
  // own flag.
  EXPECT_FALSE(lines[0]->lockImage->Object().ActiveSelf());
  board.Next();
  TickFrames(2);
  EXPECT_EQ(board.FactLines().size(), animals.GetAnimalData(levels.levels[2].targetType)->unlockableContent.eduContents.size());
  // The board stands at index 2 here, so three steps back go to 1, to 0 and then around to the
  // last species.
  board.Back();
  board.Back();
  board.Back();
  EXPECT_EQ(board.current, static_cast<int>(levels.levels.size()) - 1) << "Back wraps to the last";

  // A locked fact tapped twice shows the popup once; it closes by itself 1.5 s later.
  Tessant::StudioKit::Safari::Popup& locked = *menu->GetGalleryUI()->GetLockedFactPopup();
  // Returns to the first species, whose fact 0 is still locked. The lines are then fetched anew,
  // since the board reuses and trims them from one species to the next.
  board.ShowAnimal(&first, false);
  TickFrames(2);
  board.FactLines()[0]->btn->onClick.Invoke();
  EXPECT_TRUE(locked.IsVisible());
  TickSeconds(1.0f);
  board.FactLines()[0]->btn->onClick.Invoke();
  // The second tap comes at 1.0 s and the check at 1.6 s. Had that tap restarted the 1.5 s, the
  // popup would stay until 2.5 s and the check would fail.
  TickSeconds(0.6f);
  EXPECT_FALSE(locked.IsVisible());

  menu->GetGalleryUI()->OnExitClicked();
  EXPECT_TRUE(ReachState("MainMenu", 1));
}

TEST_F(MenuTest, ComingBackToTheMenuKeepsWhatWasWon) {
  app->GetPersistentData().SetCurrentLevel(2);
  app->Save();
  // Won since the last save: the menu must not read the older file over it.
  app->GetPersistentData().SetCurrentLevel(3);
  app->GetLevelTable().levels[0].lockableContent.SetUnlocked(true);
  menu->SelectGallery();
  ASSERT_TRUE(ReachState("Gallery", 1));
  menu->GetGalleryUI()->OnExitClicked();
  ASSERT_TRUE(ReachState("MainMenu", 1));
  EXPECT_EQ(app->GetPersistentData().GetCurrentLevel(), 3);
  EXPECT_TRUE(app->GetLevelTable().levels[0].lockableContent.Unlocked());
}

}  // namespace
