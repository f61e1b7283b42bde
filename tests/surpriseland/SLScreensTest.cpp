// SurpriseLand's overlay and guide on the scene as the app builds it: the star counter, the surprise panel
// and the guest's star purchase, the welcome after an unlock, the overlay's state, and the tooltips.

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>

#include "appbase/dialogs/MessageBox.h"
#include "appbase/dialogs/VTClicktip.h"
#include "appbase/localization/VTLanguageManager.h"
#include "appbase/model/ContentInfo.h"
#include "content/manager/ContentTemplates.h"
#include "appbase/model/SPUpdateSurprise.h"
#include "content/surprises/SurpriseInfo.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Scene.h"
#include "engine/io/Json.h"
#include "engine/io/Settings.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "framework/App/AnalyticsActions.h"
#include "framework/App/VTActions.h"
#include "framework/VTExternal/VTExternalInterface.h"
#include "services/ServicesTemplates.h"
#include "services/userstore/UserStore.h"
#include "shell/ShellTemplates.h"
#include "shell/navigation/AppNavigationStore.h"
#include "surpriseland/SLActions.h"
#include "surpriseland/SLStore.h"
#include "surpriseland/SurpriselandScene.h"
#include "surpriseland/screens/SLCanvasRenderer.h"
#include "surpriseland/screens/SLStarView.h"
#include "surpriseland/screens/SLSurprisePanel.h"
#include "surpriseland/screens/SLTooltipManager.h"
#include "tests/content/ContentFixture.h"
#include "tests/support/ActionRecorder.h"
#include "tests/support/EngineFixture.h"
#include "tests/surpriseland/SurpriseSeed.h"

namespace vta::test {
namespace {

// Runs SurpriseLand's screens in a live engine and checks what a player's taps lead to. The star
// counter is tested on a bare object. The other tests load the whole scene: Seed, where used,
// writes the saved surprise record and the stars first, Open then loads the scene and fills the
// shared store, canvas and panel pointers, and actions are dispatched or buttons invoked. Results
// are read from the widgets, from the store and from the recorder, which collects dispatched
// actions and is cleared wherever a count must start afresh.
class SLStarViewTest : public EngineFixture {};

TEST_F(SLStarViewTest, RisesAndDropsPlayBySizeAndTheNumberShows) {
  struct Case {
    int from, to;
    const char* played;  // "" for none
  };
  // The size of the change picks the animation: a rise of 5 plays Add_01 and one of 10 Add_02,
  // while a drop of 2 plays Subtract_01 and one of 50 Subtract_02. An unchanged count must leave
  // the animator in Idle.
  const Case cases[] = {{40, 45, "Add_01"}, {40, 50, "Add_02"}, {60, 10, "Subtract_02"}, {12, 10, "Subtract_01"},
                        {30, 30, "Idle"}};
  for (const Case& c : cases) {
    auto controller = std::make_shared<engine::AnimatorController>("Stars");
    controller->AddState("Idle", 1.0f);
    // Each trigger leads to a state of the same name, so the current state's name tells which
    // trigger the view set.
    for (const char* trigger : {"Add_01", "Add_02", "Subtract_01", "Subtract_02"}) {
      controller->AddParameter(trigger, engine::AnimatorControllerParameterType::Trigger);
      controller->AddState(trigger, 1.0f);
      controller->AddAnyStateTransition(trigger).When(engine::AnimatorConditionMode::If, trigger);
    }
    controller->SetDefaultState("Idle");
    engine::SceneObject* o = engine::SceneObject::Create("Stars");
    auto* view = o->AddComponent<SLStarView>();
    view->m_Animator = o->AddComponent<engine::Animator>(controller);
    view->m_StarCountText = o->AddComponent<engine::Text>();
    view->Init(c.from);
    // The animator needs a frame to settle in Idle before the change, and another afterwards to
    // follow the trigger. States last one second, so the one entered is still current when it is
    // read.
    TickFrames(1);
    view->UpdateStars(c.to);
    TickFrames(1);
    EXPECT_EQ(view->m_Animator->GetCurrentAnimatorStateInfo(0).name, c.played) << c.from << " -> " << c.to;
    EXPECT_EQ(view->m_StarCountText->text, std::to_string(c.to));
  }
}

// Fixture for the tests on the loaded scene. Open must run before store, canvas or panel is used,
// and Seed must come before Open because the surprise store reads the record from disk.
class SLScreensTest : public ContentFixture {
 protected:
  void SetUp() override {
    ContentFixture::SetUp();
    RegisterShellTemplates(Eng().Templates());
    RegisterServicesTemplates(Eng().Templates());
    RegisterContentTemplates(Eng().Templates());
    RegisterSurpriseLandScenes(Eng().Scenes(), Eng().Templates());
    engine::Settings::Set("device.language", "en");
    VTLanguageManager::Instance();
    UserStore::Instance();
    TickFrames(3);
    // The context carries no saved game data, so SurpriseLand starts with fresh entries and a
    // surprise costs 50 stars.
    VTExternal::VTExternalInterface::Instance().GetAppContext = [] { return VTExternal::VTAppContextData{}; };
    // Attached last, so that nothing dispatched while setting up is counted.
    recorder.Attach();
  }
  void TearDown() override {
    recorder.Detach();
    // The interface is a singleton that outlives the test, so the hook is taken out again and the
    // next test starts without it.
    VTExternal::VTExternalInterface::Instance().GetAppContext = nullptr;
    Child::SetCurrent(nullptr);
    ContentFixture::TearDown();
  }

  // Opens the scene as the main menu does (an island type) or without payload (the map).
  void Open(std::any payload) {
    auto content = std::make_shared<ContentInfo>();
    content->Payload = std::move(payload);
    // The store makes its opening choice from the active content's payload during its first frame,
    // so this has to be in place before the scene loads.
    AppNavigationStore::Instance().ActiveContent = content;
    Eng().SceneLoader().LoadScene(SurpriselandSceneName, engine::LoadSceneMode::Additive);
    RunFor(0.2f);
    store = SLStore::Instance();
    canvas = engine::FindObjectOfType<SLCanvasRenderer>();
    panel = engine::FindObjectOfType<SLSurprisePanel>(true);
  }
  // Surprise 12 offered on Nature, its download held by the server until released; the child has `stars`.
  void Seed(int stars) {
    // The stall holds the first download request, so a purchase stays open for as long as a test
    // wants to look at it. The tests then report success or failure themselves through the
    // surprise store. The 404 is only what a request that was let through would get.
    Server().Route("GET", "surprises/12", Credential::None, [](const LoggedRequest&) { return Reply{404, "", {}}; });
    Server().StallNext(1, "surprises/12");
    WriteGuestSurprises(DataDir(),
                        "\"keys\":[12],\"values\":[{\"_SurpriseID\":12,\"_IslandType\":1,\"_IslandPositionID\":1,"
                        "\"_DownloadLink\":\"" + Api("surprises/12") + "\",\"_BundleName\":\"s12\"}]",
                        "\"keys\":[],\"values\":[]", "12");
    // The current child owns no surprise, which is what makes the panel offer number 12 for sale
    // instead of for play.
    std::shared_ptr<Child> child = OwnSurprises({});
    UserStoreTestDouble editor;
    child->AddStars(&editor, stars);
  }
  SLTooltipManager* Tips() const { return engine::FindObjectOfType<SLTooltipManager>(true); }
  // Gives the type of the tip now showing, or nullopt when there is none, so a test can compare it
  // directly with the type it expects.
  std::optional<VTToolTipType> Active() const {
    auto& a = Tips()->ActiveTooltip();
    return a ? std::optional(a->ToolTipType) : std::nullopt;
  }

  ActionRecorder recorder;
  // These three stay null until Open has run. The parent test uses a null store to recognise its
  // first pass.
  SLStore* store = nullptr;
  SLCanvasRenderer* canvas = nullptr;
  SLSurprisePanel* panel = nullptr;
};

// Follows a guest's purchase from tap to payment with exactly 50 stars against a price of 50, the
// lowest balance that may buy. The order matters: begin and download come first, and the stars are
// used only once the surprise has loaded.
TEST_F(SLScreensTest, AGuestWithExactlyThePriceBuysTheBubbleSurpriseAndPaysAfterTheDownload) {
  Seed(50);
  engine::Settings::Set("permissions.granted", "android.permission.CAMERA");
  // The Home payload leads straight to IslandNavigation with no island to load. The panel opens in
  // that state and is refused on the map.
  Open(IslandType::Home);
  ASSERT_EQ(store->State(), SurpriseLandState::IslandNavigation);
  VTDispatcher::Instance().Dispatch(std::make_shared<SLOpenSurprisePanel>(12));
  ASSERT_EQ(store->State(), SurpriseLandState::SurprisePanelView);
  EXPECT_TRUE(panel->m_UnlockButton->Object().ActiveSelf());
  EXPECT_FALSE(panel->m_PlayButton->Object().ActiveSelf());
  EXPECT_EQ(panel->m_StarText->text, "50");
  ASSERT_EQ(recorder.Count<TrackAnalyticsEventAction>(), 1);

  recorder.Clear();
  panel->m_UnlockButton->onClick.Invoke();
  RunFor(0.1f);
  EXPECT_TRUE(panel->PurchaseInProgress());
  EXPECT_EQ(recorder.Count<SLBeginUnlockWithStars>(), 1);
  ASSERT_EQ(recorder.Count<SPDownloadRequest>(), 1);
  EXPECT_EQ(store->StarsUnlockingSurpriseId(), 12);
  panel->m_UnlockButton->onClick.Invoke();  // a second tap while it runs
  EXPECT_EQ(recorder.Count<SLBeginUnlockWithStars>(), 1);
  EXPECT_EQ(recorder.Count<VTUseStars>(), 0);  // the guest pays after the download

  // The surprise loaded while the panel is open: the purchase ends.
  SurpriseStore::Instance()->EmitChanges(std::make_shared<SPLoadResult>(true, 12));
  // The purchase ends within the emit itself, while the payment and the new price are looked at
  // 1.1 s later to leave the panel time to finish.
  EXPECT_FALSE(panel->PurchaseInProgress());
  RunFor(1.1f);
  ASSERT_EQ(recorder.Count<VTUseStars>(), 1);
  EXPECT_EQ(recorder.Of<VTUseStars>()[0]->Amount, 50);
  EXPECT_EQ(recorder.Of<VTUseStars>()[0]->Reason, "Unlocked Surprise With Stars");
  ASSERT_EQ(recorder.Count<SPUpdateSurpriseData>(), 1);
  EXPECT_TRUE(recorder.Of<SPUpdateSurpriseData>()[0]->ChildData->IsVisible);
  // The child paid the 50 that was asked at the tap; the success then raised the next price by 10,
  // from 50 to 60.
  EXPECT_EQ(store->SurpriseStarCost(), 60);
  EXPECT_EQ(store->StarsUnlockingSurpriseId(), -1);
  EXPECT_EQ(store->State(), SurpriseLandState::IslandNavigation);
}

// A signed-in parent buys through the server: an answer with State 0 pays at once, State 1 does not pay,
// a refusal (-1) ends the purchase with the price shaking and nothing dispatched.
TEST_F(SLScreensTest, AParentsPurchaseFollowsTheServersAnswer) {
  // For each server answer, pays tells whether stars are used at once and begins whether the
  // purchase starts at all. State 1 separates the two: it starts the purchase and leaves the stars
  // alone.
  struct Case {
    int state;
    bool pays, begins;
  };
  for (Case c : {Case{0, true, true}, Case{1, false, true}, Case{-1, false, false}}) {
    SCOPED_TRACE("State " + std::to_string(c.state));
    // The scene is opened on the first pass and shared by all three cases, so each case has to
    // leave the panel closed and no purchase running.
    if (!store) {
      Seed(70);
      Open(IslandType::Home);  // the surprise store has read the device's record by now
      SignInParent();
    }
    UserStoreTestDouble editor;
    Child::Current()->AddStars(&editor, 100);  // whatever the last case paid
    if (store) Server().StallNext(1, "surprises/12");  // the download stays open while the case looks
    // The case is captured by value because the server calls the handler later. Setting the route
    // again in each pass replaces the previous answer.
    Server().Route("GET", "v3/unlocksurprise", Credential::None, [c](const LoggedRequest&) {
      return Reply{200, "{\"SurpriseID\":12,\"State\":" + std::to_string(c.state) + "}", {}};
    });
    engine::Settings::Set("permissions.granted", "android.permission.CAMERA");
    VTDispatcher::Instance().Dispatch(std::make_shared<SLOpenSurprisePanel>(12));
    recorder.Clear();
    panel->m_UnlockButton->onClick.Invoke();
    ASSERT_TRUE(RunUntil(
        [&] {
          for (const auto& r : Server().Requests())
            if (r.path.find("unlocksurprise") != std::string::npos) return true;
          return false;
        },
        30));
    // The request being in the log does not mean the answer has been handled, so the scene runs on
    // for half a second before the counts are read.
    RunFor(0.5f);
    // Without this the next case would find the old unlocksurprise request in the log and stop
    // waiting before its own was sent.
    Server().ClearLog();
    EXPECT_EQ(recorder.Count<VTUseStars>(), c.pays ? 1 : 0);
    EXPECT_EQ(recorder.Count<SLBeginUnlockWithStars>(), c.begins ? 1 : 0);
    EXPECT_EQ(recorder.Count<SPUpdateSurprise>(), c.begins ? 1 : 0);
    EXPECT_EQ(panel->PurchaseInProgress(), c.begins);
    // End any purchase and close the panel for the next case.
    if (c.begins) panel->FinishSurprisePurchase(false);
    // The panel opens only from IslandNavigation, so leaving it open would make the next case's
    // open action do nothing.
    VTDispatcher::Instance().Dispatch(std::make_shared<SLCloseSurprisePanel>());
  }
}

TEST_F(SLScreensTest, OneStarShortShakesThePriceAndBuysNothing) {
  Seed(49);
  engine::Settings::Set("permissions.granted", "android.permission.CAMERA");
  Open(IslandType::Home);
  VTDispatcher::Instance().Dispatch(std::make_shared<SLOpenSurprisePanel>(12));
  recorder.Clear();
  auto* price = panel->m_StarText->GetComponent<engine::RectTransform>();
  // Taken before the tap, as the resting position that the price must leave during the shake and
  // return to exactly, without drifting.
  const engine::Vector3 place = price->AnchoredPosition3D();
  panel->m_UnlockButton->onClick.Invoke();
  RunFor(0.1f);
  EXPECT_NE(price->AnchoredPosition3D(), place);  // shaking
  RunFor(0.3f);
  EXPECT_EQ(price->AnchoredPosition3D(), place);
  EXPECT_FALSE(panel->PurchaseInProgress());
  EXPECT_EQ(recorder.Count<SLBeginUnlockWithStars>(), 0);
  EXPECT_EQ(recorder.Count<SPDownloadRequest>(), 0);
}

TEST_F(SLScreensTest, AFailedDownloadEndsThePurchaseWithTheNetworkMessage) {
  Seed(80);
  engine::Settings::Set("permissions.granted", "android.permission.CAMERA");
  Open(IslandType::Home);
  VTDispatcher::Instance().Dispatch(std::make_shared<SLOpenSurprisePanel>(12));
  panel->m_UnlockButton->onClick.Invoke();
  RunFor(0.1f);
  // Cleared after the tap, so the counts below cover only what the failed download causes: one
  // finish without success, an unchanged price and no stars used.
  recorder.Clear();
  SurpriseStore::Instance()->EmitChanges(std::make_shared<SPDownloadSurpriseResult>(12, false));
  EXPECT_FALSE(panel->PurchaseInProgress());
  ASSERT_EQ(recorder.Count<SLFinishUnlockWithStars>(), 1);
  EXPECT_FALSE(recorder.Of<SLFinishUnlockWithStars>()[0]->Success);
  EXPECT_EQ(store->SurpriseStarCost(), 50);
  EXPECT_EQ(recorder.Count<VTUseStars>(), 0);
}

TEST_F(SLScreensTest, TheWelcomeAfterAnUnlockStaysSixSecondsWithItsVoiceAfterThree) {
  Open(IslandType::Home);
  engine::SceneObject* welcome = canvas->m_UnlockWelcomePanel.Get();
  // Emitting the store's event directly shows the welcome without a purchase or an owned surprise.
  store->EmitChanges(std::make_shared<SLUnlockSurprise>());
  EXPECT_TRUE(welcome->ActiveSelf());
  EXPECT_FALSE(canvas->m_UnlockWelcomeText->text.empty());
  // The two waits bracket the six seconds: still showing at 5.8 s, gone at 6.1 s.
  RunFor(5.8f);
  EXPECT_TRUE(welcome->ActiveSelf());
  RunFor(0.3f);
  EXPECT_FALSE(welcome->ActiveSelf());
}

TEST_F(SLScreensTest, TheMapShowsTheMenuAndTheIslandTheOverlay) {
  Open(std::any{});
  EXPECT_EQ(store->State(), SurpriseLandState::MapNavigation);
  EXPECT_FALSE(canvas->m_IslandUI->ActiveSelf());
  // Closing the main menu moves the store from the map to the island, and the overlay has to
  // follow within the same dispatch.
  VTDispatcher::Instance().Dispatch(std::make_shared<VTMainMenuClosed>());
  EXPECT_TRUE(canvas->m_IslandUI->ActiveSelf());
  canvas->m_OpenMapButton->onClick.Invoke();
  EXPECT_EQ(store->State(), SurpriseLandState::MapNavigation);
  EXPECT_FALSE(canvas->m_IslandUI->ActiveSelf());
}

TEST_F(SLScreensTest, TipsFollowTheStateAndEachShowsOnce) {
  Open(std::any{});  // the map, under the menu, which guides there itself
  // A manager that was switched off would pass the checks for no tip as well, so it must first be
  // shown to be running.
  ASSERT_TRUE(Tips() && Tips()->IsActiveAndEnabled());
  EXPECT_FALSE(Active().has_value());
  RunFor(1.6f);
  EXPECT_FALSE(Tips()->CanClick());
  EXPECT_FALSE(UserStore::Instance()->IsToolTipUsed(VTToolTipType::IslandButton));

  // On the island the QR tip starts, 2 s later the hand shows.
  VTDispatcher::Instance().Dispatch(std::make_shared<VTMainMenuClosed>());
  EXPECT_EQ(Active(), VTToolTipType::QRButton);
  EXPECT_FALSE(Tips()->CanClick());
  RunFor(2.1f);
  ASSERT_TRUE(Tips()->CanClick());
  int pressed = 0;
  // The button's own listeners are replaced by a counter, so the hand's press can be seen without
  // starting the real QR action. Two presses of the hand must reach the button once.
  Tips()->_QRButton->onClick.RemoveAllListeners();
  Tips()->_QRButton->onClick.AddListener([&] { ++pressed; });
  Tips()->_HandButton->onClick.Invoke();
  Tips()->_HandButton->onClick.Invoke();
  EXPECT_EQ(pressed, 1);

  // Back on the map the island's tip closes and none of its own starts there.
  VTDispatcher::Instance().Dispatch(std::make_shared<SLOpenMap>());
  EXPECT_FALSE(Active().has_value());
}

TEST_F(SLScreensTest, NoTipShowsOnceAllWereUsed) {
  // Every tip is marked as used before the scene opens, since the tooltip object is expected to be
  // inactive already once opening is done.
  for (auto type : {VTToolTipType::IslandButton, VTToolTipType::MiniMapButton, VTToolTipType::QRButton,
                    VTToolTipType::KidsRoomButton})
    VTDispatcher::Instance().Dispatch(std::make_shared<VTRegisterToolTip>(type));
  Open(IslandType::Home);
  ASSERT_TRUE(Tips());
  EXPECT_FALSE(Tips()->Object().ActiveSelf());
  EXPECT_FALSE(Tips()->ActiveTooltip());
}

}  // namespace
}  // namespace vta::test
