// The navigator carrying out the store's events on the virtual clock: the curtain, the transition scene,
// bundles kept or dropped between moves, app services and their return scene, orientation.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "appbase/dialogs/VTSceneTransitionHandler.h"
#include "engine/device/screen/Screen.h"
#include "engine/io/AssetBundle.h"
#include "shell/navigation/AppNavigator.h"
#include "engine/io/Settings.h"
#include "engine/ui/Text.h"
#include "appbase/dialogs/MessageBox.h"
#include "appbase/localization/VTLanguageManager.h"
#include "tests/shell/navigation/NavigationFixture.h"

namespace vta::test {
namespace {

// Adds a real navigator and curtain to the store fixture. A test dispatches an action, the store
// turns it into an event, and the navigator carries it out while the virtual clock is ticked. In
// most tests the end of a move therefore comes from the navigator and not from Finish.
class NavigatorTest : public NavigationFixture {
 protected:
  void SetUp() override {
    NavigationFixture::SetUp();
    // Both paths end in a slash because MakeBundle puts the bundle name directly behind them.
    bundles = DataDir() + "/bundles/";
    manager->ContentStaticPath = bundles;
    manager->ContentSavePath = DataDir() + "/downloads/";
    auto* object = Eng().SceneLoader().GetActiveScene()->CreateObject("Navigator");
    navigator = object->AddComponent<AppNavigator>();
    // One frame lets the navigator start before its instance is checked and before the first
    // action is sent.
    TickFrames(1);
    ASSERT_EQ(AppNavigator::Instance(), navigator);
    curtain = VTSceneTransitionHandler::Instance();
    ASSERT_NE(curtain, nullptr);
  }

  // Writes a bundle as a folder with a manifest naming one scene, under whatever folder the member
  // bundles holds at that moment. The stream is a temporary, so the file is flushed and closed
  // when the statement ends. With an empty scene name the list still has one entry, an empty
  // string.
  void MakeBundle(const std::string& name, const std::string& scene) {
    std::filesystem::create_directories(bundles + name);
    std::ofstream(bundles + name + "/manifest.json")
        << R"({"name": ")" << name << R"(", "assets": [], "scenes": [")" << scene << R"("]})";
  }
  // Counts over the whole test unless the recorder is cleared in between, so an expected number
  // includes earlier moves.
  size_t Finished() const { return recorder.Of<VTFinishedOpeningScene>().size(); }

  std::string bundles;
  AppNavigator* navigator = nullptr;
  VTSceneTransitionHandler* curtain = nullptr;
};

// The checks follow the move in time. At 0.9 s the curtain is closing over the old scene, at 1.1 s
// the transition scene is active, and at 2.1 s the target is loaded and everything is released.
// The old scene has to stay until the curtain covers it, or the player would see the change.
TEST_F(NavigatorTest, OpeningAContentRunsCurtainTransitionSceneAndLoadInThatOrder) {
  bool finished = false;
  auto open = Open(story);
  open->OnFinish = [&] { finished = true; };
  Dispatch(open);
  EXPECT_TRUE(navigator->PerformingSceneTransition());
  EXPECT_TRUE(curtain->IsShowing());
  TickSeconds(0.9f);
  EXPECT_EQ(ActiveScene(), "BootstrapScene");
  TickSeconds(0.2f);
  EXPECT_EQ(ActiveScene(), "VTTransitionScene");
  TickSeconds(1.0f);
  EXPECT_EQ(ActiveScene(), "StoryScene");
  EXPECT_TRUE(finished);
  EXPECT_EQ(Finished(), 1u);
  EXPECT_FALSE(store->IsTransitioning);
  EXPECT_FALSE(navigator->PerformingSceneTransition());
  EXPECT_EQ(navigator->LoadedContent(), story);
  // The curtain has been told to go, which is the default for a content that does not ask to keep
  // it.
  EXPECT_TRUE(curtain->ShouldHide());
  // The navigator and the managers outlive the scenes.
  EXPECT_EQ(AppNavigator::Instance(), navigator);
  EXPECT_EQ(ContentManager::Instance(), manager);
}

// The move ends as usual, but the navigator leaves the curtain up. Such a content has to hide it
// itself once it is ready, or the player keeps looking at the curtain.
TEST_F(NavigatorTest, CurtainStaysForAContentThatHidesItItself) {
  story->LoadingPersistsOnStart = true;
  Dispatch(Open(story));
  TickSeconds(2.5f);
  EXPECT_EQ(ActiveScene(), "StoryScene");
  EXPECT_TRUE(curtain->IsShowing());
  EXPECT_FALSE(curtain->ShouldHide());
}

TEST_F(NavigatorTest, HiddenTransitionGoesStraightToTheTransitionScene) {
  auto open = Open(story);
  open->HideTransisitionAnimation = true;
  Dispatch(open);
  // No time has passed since the dispatch: without a curtain to wait for, the scene changes within
  // the call. That is also why 1.2 s are enough below.
  EXPECT_EQ(ActiveScene(), "VTTransitionScene");
  EXPECT_FALSE(curtain->IsShowing());
  TickSeconds(1.2f);
  EXPECT_EQ(ActiveScene(), "StoryScene");
  EXPECT_EQ(Finished(), 1u);
}

// Nothing needs loading, so the whole move, with callback and end action, runs inside the
// dispatch. The store has to be released here as well, since no later scene change would do it.
TEST_F(NavigatorTest, TheActiveSceneItselfFinishesAtOnceWithoutCurtain) {
  bool finished = false;
  Dispatch(std::make_shared<VTOpenContentScene>("BootstrapScene", [&] { finished = true; }, false));
  EXPECT_TRUE(finished);
  EXPECT_EQ(Finished(), 1u);
  EXPECT_FALSE(store->IsTransitioning);
  EXPECT_FALSE(curtain->IsShowing());
  EXPECT_FALSE(navigator->PerformingSceneTransition());
}

TEST_F(NavigatorTest, ContentFromABundleKeepsItsBundleForItsOwnScenesAndDropsItForAnother) {
  MakeBundle("planet_bundle", "PlanetScene");
  // A resources bundle carries no scene. It is loaded along with the scene bundle and kept on the
  // content, not in the navigator's slot.
  MakeBundle("planet_res", "");
  planet->BundleName = "planet_bundle";
  planet->ResourcesBundleName = "planet_res";
  // Makes the navigator look in ContentStaticPath, the folder MakeBundle writes to here.
  planet->InStreamingAssets = true;
  Dispatch(Open(planet));
  TickSeconds(2.5f);
  EXPECT_EQ(ActiveScene(), "PlanetScene");
  // One end from the bundle loader, one from the navigator.
  EXPECT_EQ(Finished(), 2u);
  // The test keeps its own reference, so it can still ask the bundle whether it was unloaded after
  // the navigator has dropped it.
  auto bundle = navigator->CurrentBundle();
  ASSERT_NE(bundle, nullptr);
  ASSERT_NE(planet->ResourceBundle, nullptr);
  EXPECT_EQ(engine::Screen::RequestedOrientation(), engine::ScreenOrientation::LandscapeRight);

  // Another scene of the same content reuses the bundle already in the slot.
  Dispatch(std::make_shared<VTOpenContentScene>("PlanetMap", nullptr, false));
  TickSeconds(2.5f);
  EXPECT_EQ(ActiveScene(), "PlanetMap");
  EXPECT_EQ(navigator->CurrentBundle(), bundle);
  EXPECT_FALSE(bundle->IsUnloaded());

  Dispatch(Open(story));
  TickSeconds(2.5f);
  EXPECT_EQ(ActiveScene(), "StoryScene");
  EXPECT_EQ(navigator->CurrentBundle(), nullptr);
  // An empty slot alone would not prove this: the bundle has to be unloaded too, or its contents
  // would stay in memory.
  EXPECT_TRUE(bundle->IsUnloaded());
}

TEST_F(NavigatorTest, DownloadedBundleIsReadFromTheDownloadFolder) {
  // MakeBundle now writes to the download folder. The bundle exists nowhere else, so the scene can
  // open only if the navigator looks there.
  bundles = manager->ContentSavePath;
  MakeBundle("planet_dl", "PlanetScene");
  planet->BundleName = "planet_dl";
  planet->InStreamingAssets = false;
  Dispatch(Open(planet));
  TickSeconds(2.5f);
  EXPECT_EQ(ActiveScene(), "PlanetScene");
  ASSERT_NE(navigator->CurrentBundle(), nullptr);
}

TEST_F(NavigatorTest, AMoveThatCannotOpenItsSceneGoesBackAndSaysSo) {
  auto failedMessage = [] {
    return MessageBox::HasInstance() && MessageBox::Instance()->Active &&
           MessageBox::Instance()->m_TextMessage->text ==
               VTLanguageManager::Instance()->GetTextValue(AppNavigator::OpenFailedMessage);
  };
  engine::Settings::Set("device.language", "en");
  VTLanguageManager::Instance();
  Dispatch(Open(story));
  TickSeconds(2.5f);
  ASSERT_EQ(ActiveScene(), "StoryScene");

  // Another content whose bundle is missing: back to the content it came from, through the store.
  planet->BundleName = "missing_bundle";
  planet->InStreamingAssets = true;
  bool finished = false;
  auto open = Open(planet);
  open->OnFinish = [&] { finished = true; };
  Dispatch(open);
  // This first wait covers the failed move, whose callback is called even though its scene did not
  // open. The second wait below covers the move back to story.
  TickSeconds(2.5f);
  EXPECT_TRUE(finished);
  EXPECT_TRUE(failedMessage());
  EXPECT_GE(CountLogged(engine::LogLevel::Error, "missing_bundle"), 1);
  TickSeconds(2.5f);
  EXPECT_EQ(ActiveScene(), "StoryScene");
  EXPECT_EQ(store->ActiveContent, story);
  EXPECT_EQ(navigator->LoadedContent(), story);
  EXPECT_FALSE(store->IsTransitioning);
  EXPECT_FALSE(navigator->PerformingSceneTransition());
  // Closes the message, so the one checked after the next failure has to be a new one.
  MessageBox::Instance()->Apply();
  TickSeconds(0.5f);

  // A scene of the same content that is not there: back to the scene the move started from.
  Dispatch(std::make_shared<VTOpenContentScene>("NoSuchScene", nullptr, false));
  TickSeconds(2.5f);
  EXPECT_EQ(ActiveScene(), "StoryScene");
  EXPECT_EQ(store->ActiveContent, story);
  EXPECT_TRUE(failedMessage());
  EXPECT_FALSE(navigator->PerformingSceneTransition());

  // The next move still works.
  Dispatch(std::make_shared<VTOpenPlayRoom>());
  TickSeconds(2.5f);
  EXPECT_EQ(ActiveScene(), "PlayRoomScene");
}

TEST_F(NavigatorTest, AMoveAskedForWhileAnotherRunsIsDropped) {
  Dispatch(Open(story));
  // The store is free again before the navigator is; the navigator does not carry the next move out.
  Finish();
  Dispatch(Open(planet));
  EXPECT_EQ(store->ActiveContent, planet);
  TickSeconds(4.0f);
  EXPECT_EQ(ActiveScene(), "StoryScene");
  EXPECT_EQ(navigator->LoadedContent(), story);
}

// A module's scene asked for through the host while a move runs: its first scene asking for its next one
// (its start-up) follows once the move into it has ended; a module asking while the child leaves it (the
// move back to the room under way, its scene still running under the curtain) is dropped.
TEST_F(NavigatorTest, AModulesSceneAskedForDuringAMoveFollowsOnlyWhenItIsTheContentBeingOpened) {
  Eng().Scenes().Register("SafariMenu", [](engine::Scene&) {});
  int called = 0;
  bool startUp = true;
  // This runs while the scene is being loaded, when the move into it has not ended yet, so the
  // request arrives in the middle of that move. The flag limits it to the opening part of each
  // round.
  Eng().Scenes().Register("SafariScene", [this, &called, &startUp](engine::Scene&) {
    if (startUp) manager->OpenScene("SafariMenu", [&called] { ++called; }, true);
  });
  // The second round repeats everything with the entry scene in a bundle. It starts from the play
  // room, where the first round ended.
  for (const bool bundled : {false, true}) {
    SCOPED_TRACE(bundled ? "a downloaded module" : "a module of the app");
    if (bundled) {
      MakeBundle("safari_bundle", "SafariScene");
      safari->BundleName = "safari_bundle";
      safari->InStreamingAssets = true;
    }
    called = 0;
    startUp = true;
    Dispatch(Open(safari));
    // Long enough for two moves in a row, the one into the entry scene and the one that was kept
    // for its end.
    TickSeconds(6.0f);
    EXPECT_EQ(ActiveScene(), "SafariMenu");
    EXPECT_EQ(called, 1);
    EXPECT_EQ(navigator->LoadedContent(), safari);

    // Close: the move back to the room starts, and the module asks for a scene under the curtain.
    startUp = false;
    Dispatch(std::make_shared<VTOpenPreviousContent>());
    // At 0.3 s the curtain is up but the transition scene has not been loaded, so the module's own
    // scene is still running when it asks.
    TickSeconds(0.3f);
    ASSERT_TRUE(curtain->IsShowing());
    manager->OpenScene("SafariMenu", [&called] { ++called; }, true);
    TickSeconds(8.0f);
    EXPECT_EQ(ActiveScene(), "PlayRoomScene");
    EXPECT_EQ(store->ActiveContent, playRoom);
    EXPECT_EQ(navigator->LoadedContent(), playRoom);
    EXPECT_FALSE(store->IsTransitioning);
    EXPECT_FALSE(navigator->PerformingSceneTransition());
    // Still 1 from the start-up: a dropped request does not have its callback called, neither at
    // once nor later.
    EXPECT_EQ(called, 1);
  }
}

// A service has its own road through the navigator: curtain, service scene, and back to the
// remembered scene. It also has its own bundle slot, apart from the one for contents.
TEST_F(NavigatorTest, CameraServiceReturnsToTheSceneItOpenedFromWithTheContentsOrientation) {
  Dispatch(Open(story));
  TickSeconds(2.5f);
  ASSERT_EQ(ActiveScene(), "StoryScene");
  MakeBundle("cam_bundle", "CamServiceScene");
  camera->BundleName = "cam_bundle";
  camera->ScreenOrientation = engine::ScreenOrientation::Portrait;
  recorder.Clear();

  Dispatch(std::make_shared<VTOpenAppService>(camera));
  TickSeconds(0.9f);
  EXPECT_EQ(ActiveScene(), "StoryScene");  // no transition scene on the service road
  TickSeconds(1.5f);
  EXPECT_EQ(ActiveScene(), "CamServiceScene");
  EXPECT_EQ(navigator->ServiceReturnScene(), "StoryScene");
  EXPECT_EQ(engine::Screen::RequestedOrientation(), engine::ScreenOrientation::Portrait);
  // Portrait also changes which ways the device may turn, so the landscape story below needs its
  // own orientation set again on return.
  EXPECT_TRUE(engine::Screen::AutorotateToPortrait());
  EXPECT_FALSE(engine::Screen::AutorotateToLandscapeLeft());
  auto serviceBundle = navigator->CurrentServiceBundle();
  ASSERT_NE(serviceBundle, nullptr);
  // The service is announced after the end of the move.
  ASSERT_EQ(recorder.Of<VTServiceOpenened>().size(), 1u);
  // The last two actions are checked by position. Whoever reacts to the opened service finds the
  // store already free and can ask for the next move.
  EXPECT_TRUE(Flux::Is<VTServiceOpenened>(recorder.actions.back()));
  EXPECT_TRUE(Flux::Is<VTFinishedOpeningScene>(recorder.actions[recorder.actions.size() - 2]));
  EXPECT_FALSE(store->IsTransitioning);

  Dispatch(std::make_shared<VTCloseAppService>());
  TickSeconds(2.5f);
  EXPECT_EQ(ActiveScene(), "StoryScene");
  // This is story's own orientation. Without it the content would come back turned the way the
  // camera left it.
  EXPECT_EQ(engine::Screen::RequestedOrientation(), engine::ScreenOrientation::LandscapeLeft);
  EXPECT_EQ(navigator->CurrentServiceBundle(), nullptr);
  EXPECT_TRUE(serviceBundle->IsUnloaded());
  EXPECT_FALSE(store->IsTransitioning);
}

// Nothing was opened before, so the step back falls through to the play room. The navigator loads
// it like any other content.
TEST_F(NavigatorTest, PlayRoomOpensAtItsEntryScene) {
  Dispatch(std::make_shared<VTOpenPreviousContent>());
  TickSeconds(2.5f);
  EXPECT_EQ(ActiveScene(), "PlayRoomScene");
  EXPECT_EQ(navigator->LoadedContent(), playRoom);
  EXPECT_FALSE(store->IsTransitioning);
}

TEST_F(NavigatorTest, ASecondNavigatorDestroysItself) {
  auto* second = Eng().SceneLoader().GetActiveScene()->CreateObject("Navigator 2");
  second->AddComponent<AppNavigator>();
  // Taken while the object still exists. The reference turns false once the object is destroyed,
  // where a plain pointer would be left dangling.
  engine::Ref<engine::SceneObject> secondRef(second);
  TickFrames(2);
  EXPECT_FALSE(secondRef);
  EXPECT_EQ(AppNavigator::Instance(), navigator);
  Dispatch(Open(story));
  TickSeconds(2.5f);
  EXPECT_EQ(ActiveScene(), "StoryScene");
  // One end means one navigator acted. If the second one were still listening, the same event
  // would be carried out twice.
  EXPECT_EQ(Finished(), 1u);
}

// The store still accepts the move, but nobody carries it out: the scene stays and no end is
// dispatched. The frame after Destroy is needed for the removal to take effect.
TEST_F(NavigatorTest, ADestroyedNavigatorIsNoLongerCalled) {
  engine::Destroy(&navigator->Object());
  TickFrames(1);
  EXPECT_EQ(AppNavigator::Instance(), nullptr);
  Dispatch(Open(story));
  TickSeconds(2.5f);
  EXPECT_EQ(ActiveScene(), "BootstrapScene");
  EXPECT_EQ(Finished(), 0u);
}

struct OrientationCase {
  engine::ScreenOrientation orientation;
  bool landscape;
};

// The exact orientation is requested, but turning is allowed for the whole pair. LandscapeLeft,
// for example, permits both landscapes and neither portrait, so the player can turn the device
// around without the picture standing on its side.
TEST_F(NavigatorTest, LandscapeAllowsBothLandscapesAndOtherwiseBothPortraits) {
  for (const OrientationCase& c : {OrientationCase{engine::ScreenOrientation::LandscapeLeft, true},
                                   OrientationCase{engine::ScreenOrientation::LandscapeRight, true},
                                   OrientationCase{engine::ScreenOrientation::Portrait, false},
                                   OrientationCase{engine::ScreenOrientation::PortraitUpsideDown, false}}) {
    AppNavigator::SetScreenOrientation(c.orientation);
    EXPECT_EQ(engine::Screen::RequestedOrientation(), c.orientation);
    EXPECT_EQ(engine::Screen::AutorotateToLandscapeLeft(), c.landscape);
    EXPECT_EQ(engine::Screen::AutorotateToLandscapeRight(), c.landscape);
    EXPECT_EQ(engine::Screen::AutorotateToPortrait(), !c.landscape);
    EXPECT_EQ(engine::Screen::AutorotateToPortraitUpsideDown(), !c.landscape);
  }
}

// A direct call throws to its caller. Inside a move the same exception is logged once and the move
// goes on, because a wrong orientation must not leave the player behind the curtain with a busy
// store.
TEST_F(NavigatorTest, AutomaticRotationIsRefusedWithoutStoppingTheMove) {
  try {
    AppNavigator::SetScreenOrientation(engine::ScreenOrientation::AutoRotation);
    FAIL() << "no throw";
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "Scene Orientation: Tried to set the scene orientation to auto rotation.");
  }
  story->ScreenOrientation = engine::ScreenOrientation::AutoRotation;
  Dispatch(Open(story));
  TickSeconds(2.5f);
  EXPECT_EQ(ActiveScene(), "StoryScene");
  EXPECT_FALSE(store->IsTransitioning);
  EXPECT_EQ(CountLogged(engine::LogLevel::Exception, "auto rotation"), 1);
}

}  // namespace
}  // namespace vta::test

namespace vta::test {
namespace {

// The content's orientation is set in the transition scene and the target scene loads only 0.5 s later.
TEST_F(NavigatorTest, TheTargetSceneWaitsHalfASecondAfterTheOrientationIsSet) {
  // Starts from the other orientation, so the landscape seen later can only come from this move.
  engine::Screen::SetOrientation(engine::ScreenOrientation::Portrait);
  Dispatch(Open(planet));  // landscape-right
  // By 1.55 s the screen has turned, and at 1.95 s the target is still not loaded. At 2.25 s it
  // is, so the load falls between those two checks. A change to the curtain's timing would move
  // all three.
  TickSeconds(1.55f);
  EXPECT_EQ(ActiveScene(), "VTTransitionScene");
  EXPECT_EQ(engine::Screen::Orientation(), engine::ScreenOrientation::LandscapeRight);
  TickSeconds(0.4f);
  EXPECT_EQ(ActiveScene(), "VTTransitionScene");
  TickSeconds(0.3f);
  EXPECT_EQ(ActiveScene(), "PlanetScene");
}

}  // namespace
}  // namespace vta::test
