// The screens outside the game: the splash and the reset, the home with its volume hint, welcome stars,
// daily-scan gate and hidden developer panel, the map of the characters, and the unlock celebration.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <utility>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "framework/VTExternal/VTExternalInterface.h"
#include "musicgame/app/ApplicationController.h"
#include "musicgame/app/StarEconomy.h"
#include "musicgame/reskin/GnomblesInstrument.h"
#include "musicgame/reskin/Reskinnable.h"
#include "musicgame/reskin/UnlockableGnomble.h"
#include "musicgame/screens/View_Home.h"
#include "musicgame/ui/StarPanel.h"
#include "studiokit/fade/Faders.h"
#include "studiokit/ui/Popup.h"
#include "studiokit/app/HostHooks.h"
#include "tests/support/games/MusicGameFixture.h"

namespace {

using namespace Tessant::Gnombles;
using Tessant::StudioKit::Music::UIPopup;
using engine::AnimatorConditionMode;
using engine::AnimatorControllerParameterType;

// Plays the home, map, unlock, splash and reset screens in small scenes that the fixture builds
// from bare objects. A test enters a scene with one screen state, calls the view's handlers as a
// child's taps would, and reads where the screen went from the name of the state the flow rests
// in. Enter has to come first, because it makes the flow that State reads and loads the scene
// whose view View returns. The app outlives each Enter, so unlocks, stars and settings carry over
// between two visits of one test.
UIPopup* MakePopup(const std::string& name) {
  // The popup gets a parent of its own because confirming switches the parent off too: the
  // first-home test reads the holder's ActiveSelf after the confirm.
  engine::SceneObject* holder = engine::SceneObject::Create(name + "Holder");
  auto* popup = engine::SceneObject::Create(name, &holder->GetTransform())->AddComponent<UIPopup>();
  // Hidden from the start, so a popup found visible later was shown by the screen under test.
  popup->Hide();
  return popup;
}

// Registers the three scenes and answers the camera question. Scenes are registered before the
// module starts; a test then picks one by name through Enter.
class HomeMapUnlockTest : public vta::test::MusicGameFixture {
 protected:
  void SetUp() override {
    MusicGameFixture::SetUp();
    auto& host = VTExternal::VTExternalInterface::Instance();
    // The answer comes inside the request itself, so a test can check the outcome right after the
    // tap. cameraGranted is read at each request, which lets a test change it between two taps.
    host.RequestPermission = [this](VTExternal::RequestPermissionType, VTExternal::Callback granted,
                                    VTExternal::Callback refused) {
      // Counted before the answer, so refused requests count as well.
      ++cameraAsked;
      (cameraGranted ? granted : refused)();
    };
    // The star panel below names this template. It adds nothing to the object, as the tests read
    // the number of stars and not their look.
    Eng().Templates().Register("Gnombles/Star", [](engine::SceneObject&) {});
    Eng().Scenes().Register("Home", [](engine::Scene&) {
      auto* view = engine::SceneObject::Create("View")->AddComponent<View_Home>();
      view->popupPanel = engine::SceneObject::Create("Dim")->AddComponent<Tessant::StudioKit::Music::UIObject>();
      view->volumePopup = MakePopup("Volume");
      view->quitPopup = MakePopup("Quit");
      view->scanErrorPopup = MakePopup("ScanError");
      view->cameraErrorPopup = MakePopup("CameraError");
      view->highlightPlayImage = engine::SceneObject::Create("Highlight")->AddComponent<engine::Image>();
      view->scanLock = engine::SceneObject::Create("ScanLock")->AddComponent<engine::Image>();
      // Off at first, so that finding it active shows that the home has locked the scan.
      view->scanLock->Object().SetActive(false);
      view->devToolsPanel = engine::SceneObject::Create("DevTools");
      view->devToolsPanel->SetActive(false);
      auto* stars = engine::SceneObject::Create("StarPanel")->AddComponent<StarPanel>();
      stars->starTemplate = "Gnombles/Star";
      view->starPanel = stars;
    });
    Eng().Scenes().Register("Map", [](engine::Scene&) {
      auto* view = engine::SceneObject::Create("View")->AddComponent<View_Map>();
      view->popupPanel = engine::SceneObject::Create("Dim")->AddComponent<Tessant::StudioKit::Music::UIObject>();
      view->cameraErrorPopup = MakePopup("CameraError");
    });
    Eng().Scenes().Register("Unlock", [](engine::Scene&) {
      auto* view = engine::SceneObject::Create("View")->AddComponent<View_Unlock>();
      view->skipButton = engine::SceneObject::Create("Skip")->AddComponent<engine::Button>();
      view->footerPopup = engine::SceneObject::Create("Footer");
      view->playInstrumentText = engine::SceneObject::Create("PlayText")->AddComponent<engine::Text>();
      view->gnombleBanner = engine::SceneObject::Create("Banner");
      view->gnombleText = engine::SceneObject::Create("Name")->AddComponent<engine::Text>();
      view->unlockWithScanRoot = engine::SceneObject::Create("ScanRoot");
      view->unlockWithStarsRoot = engine::SceneObject::Create("StarsRoot");
      // Both roots start off, and the screen turns on the one that fits app->UnlockWithStars():
      // with false, the scan root comes on and the stars root stays off.
      view->unlockWithScanRoot->SetActive(false);
      view->unlockWithStarsRoot->SetActive(false);
      // The keytar's instrument on its stand, and its figure.
      engine::SceneObject* stand = engine::SceneObject::Create("Stand");
      // The instrument hangs under the stand, which starts inactive; the skip button has to bring
      // it up before the instrument can be tapped.
      stand->SetActive(false);
      auto bounce = std::make_shared<engine::AnimatorController>();
      // The trigger can be set but has no transition, so the stand's animator simply stays in
      // Idle.
      bounce->AddParameter("Bounce", AnimatorControllerParameterType::Trigger);
      bounce->AddState("Idle");
      stand->AddComponent<engine::Animator>(bounce);
      engine::SceneObject* keytar = engine::SceneObject::Create("Keytar", &stand->GetTransform());
      keytar->AddComponent<engine::AudioSource>();
      auto* instrument = keytar->AddComponent<GnomblesInstrument>();
      instrument->type = InstrumentType::Keytar;
      instrument->isUnlockScene = true;
      auto* instruments = engine::SceneObject::Create("Instruments")->AddComponent<ReskinnableUnlockableInstrument>();
      // One entry is enough here and in the figures below, since both unlock tests make the Keytar
      // the current instrument.
      instruments->instruments.emplace_back(instrument);
      view->unlockedInstrument = instruments;
      auto* figure = engine::SceneObject::Create("Figure")->AddComponent<UnlockableGnomble>();
      figure->instrument = InstrumentType::Keytar;
      figure->Object().SetActive(false);
      auto* figures = engine::SceneObject::Create("Figures")->AddComponent<ReskinnableUnlockableGnomble>();
      figures->gnombles.emplace_back(figure);
      view->unlockedGnomble = figures;
      view->saveErrorPopup = MakePopup("SaveError");
    });
    StartModule();
    // Shorter than the half second the tests wait after a tap, so a fade-out and the trigger
    // behind it fit into that wait.
    blackFader->m_FadeTime = 0.2f;
  }

  // The screen's state on the controller's object; every trigger leads to a state named after it.
  engine::Animator* Enter(const std::string& scene, std::shared_ptr<engine::StateMachineBehaviour> screen) {
    // The earlier flow goes before the next scene loads, so that two screens don't run on the
    // controller's object at once.
    if (flow) engine::Destroy(flow);
    Eng().SceneLoader().LoadScene(scene);
    // Lets the scene come up before the flow is added: the screen's state works with
    // app->CurrentView() when it is entered.
    TickFrames(2);
    auto c = std::make_shared<engine::AnimatorController>();
    // The reference is used while more states are added below, so it relies on AddState leaving
    // earlier states where they are.
    auto& state = c->AddState("Screen");
    for (const char* trigger : {"Forward", "Home", "Map", "Album", "Scan", "Unlock", "Reset"}) {
      c->AddParameter(trigger, AnimatorControllerParameterType::Trigger);
      c->AddState(trigger);
      // The target states have no way out, so the flow rests in the first one reached. SelectPlay
      // on the home, for example, ends in "Map" and stays there.
      state.AddTransition(trigger).When(AnimatorConditionMode::If, trigger);
    }
    // The screen is shared with the caller, who may keep it and enter it again with what it has
    // counted so far, as the developer panel test does.
    state.behaviours.push_back(std::move(screen));
    flow = AddFlow(c);
    // Enough for a screen that leaves at once to have left: the splash and the reset are already
    // in "Home" when Enter returns.
    TickFrames(2);
    return flow;
  }
  // Valid after the first Enter; before it flow is null.
  std::string State() { return flow->GetCurrentAnimatorStateInfo(0).name; }
  template <class V>
  V* View() {
    // Null when the current view is of another type. The view belongs to the loaded scene, so
    // fetch it again after each Enter.
    return dynamic_cast<V*>(app->CurrentView());
  }

  engine::Animator* flow = nullptr;
  int cameraAsked = 0;
  bool cameraGranted = true;
};

// The hint holds back the buttons; confirming it brings the stars and marks the app as opened, and
// a second visit in the same run shows neither.
TEST_F(HomeMapUnlockTest, TheFirstHomeShowsTheHintThenTheWelcomeStarsOnce) {
  auto home = std::make_shared<State_Home>();
  Enter("Home", home);
  View_Home* view = View<View_Home>();
  EXPECT_TRUE(view->volumePopup->IsVisible());
  view->SelectPlay();  // nothing answers before the hint is confirmed
  TickSeconds(0.5f);
  EXPECT_EQ(State(), "Screen");

  // A mark set before the confirm: confirming must leave the song locks alone while the tour is
  // still open.
  app->GetSongsList(InstrumentType::Keytar)->at(1).lockContent.SetUnlocked(true);
  view->volumePopup->OnConfirmButtonPressed();
  EXPECT_FALSE(view->volumePopup->GetTransform().Parent()->Object().ActiveSelf());
  // Compared with the game parameter rather than a number, so the test follows a change of the
  // cost.
  EXPECT_EQ(view->starPanel->StarsToAdd(), app->GetGameParameters().firstGnombleCost);
  EXPECT_TRUE(app->GetPersistentData().AlreadyOpen());
  EXPECT_TRUE(view->highlightPlayImage->Object().ActiveSelf());  // the tour is not over
  EXPECT_TRUE(app->GetSongsList(InstrumentType::Keytar)->at(1).lockContent.Unlocked());  // the tour keeps it

  view->SelectPlay();
  TickSeconds(0.5f);
  EXPECT_EQ(State(), "Map");

  // Again in this run: neither the hint nor the stars.
  Enter("Home", std::make_shared<State_Home>());
  // The second Enter built a new view, so the old pointer must not be used any more.
  view = View<View_Home>();
  EXPECT_FALSE(view->volumePopup->IsVisible());
  EXPECT_EQ(view->starPanel->StarsToAdd(), 0);
}

TEST_F(HomeMapUnlockTest, TenTapsOverTwoVisitsAndTheParentGateOpenTheDeveloperPanel) {
  // The app's parent gate, as the app installs it: the test passes it when it is shown.
  std::function<void()> shownGate;
  // ParentGate is global and the replacement writes to a local of this test, so the app's own gate
  // is put back at the end.
  const auto appGate = std::exchange(Tessant::StudioKit::ParentGate,
                                     [&](std::function<void()> onPassed) { shownGate = std::move(onPassed); });
  // Without this the hint would be up, and the home does not answer its buttons until the hint is
  // confirmed.
  app->SetVolumePopupSeen(true);
  auto home = std::make_shared<State_Home>();
  Enter("Home", home);
  for (int i = 0; i < 6; ++i) View<View_Home>()->SelectDevTools();
  // The same state object enters again, because the taps are counted in it and not in the view: 6
  // from the first visit and 3 from this one make 9, one short of the gate.
  Enter("Home", home);
  for (int i = 0; i < 3; ++i) View<View_Home>()->SelectDevTools();
  EXPECT_FALSE(View<View_Home>()->devToolsPanel->ActiveSelf());
  // The tenth tap shows the gate; the panel waits for the function that the gate was handed.
  View<View_Home>()->SelectDevTools();
  EXPECT_FALSE(View<View_Home>()->devToolsPanel->ActiveSelf()) << "the parent gate comes first";
  ASSERT_TRUE(shownGate);
  shownGate();
  EXPECT_TRUE(View<View_Home>()->devToolsPanel->ActiveSelf());
  // Opening the panel starts the count again from zero.
  EXPECT_EQ(home->Taps(), 0);
  View<View_Home>()->SelectUnlock();
  EXPECT_FALSE(View<View_Home>()->devToolsPanel->ActiveSelf());
  // The last Ukulele song stands for the rest, as nothing else in this test unlocks it.
  EXPECT_TRUE(app->GetSongsList(InstrumentType::Ukulele)->back().lockContent.Unlocked());
  View<View_Home>()->SelectReset();
  // A single frame is enough here: the reset does not wait for a fade as the other exits do.
  TickFrames(1);
  EXPECT_EQ(State(), "Reset");
  Tessant::StudioKit::ParentGate = appGate;
}

TEST_F(HomeMapUnlockTest, TheDailyScanAsksForTheCameraAndKeepsItsLimit) {
  app->SetVolumePopupSeen(true);
  PersistentData& data = app->GetPersistentData();
  // Set before Enter, because the home decides on its lock as it comes up: the full count, with
  // the last scan dated today, means no scan is left.
  data.dailyScans = app->GetGameParameters().maxDailyScan;
  data.lastScan = StarEconomy::LocalNowTicks();
  Enter("Home", std::make_shared<State_Home>());
  View_Home* view = View<View_Home>();
  EXPECT_TRUE(view->scanLock->Object().ActiveSelf());
  // The lock image lets touches through to what lies under it, so a tap can still reach the scan
  // and be told why it is closed.
  EXPECT_FALSE(view->scanLock->raycastTarget);

  cameraGranted = false;
  view->SelectScan();
  // The scan limit is used up as well, yet the child hears about the camera: permission is asked
  // first and the limit is checked once it is granted.
  EXPECT_TRUE(view->cameraErrorPopup->IsVisible());
  cameraGranted = true;
  view->SelectScan();
  EXPECT_TRUE(view->scanErrorPopup->IsVisible());  // today's scans are used
  TickSeconds(0.5f);
  EXPECT_EQ(State(), "Screen");

  // The stored day is over: the count starts again and the scan opens.
  data.lastScan -= 2 * StarEconomy::TicksPerDay;
  view->SelectScan();
  // The press itself clears the count of the past day and does not add the new scan.
  EXPECT_EQ(data.dailyScans, 0);
  TickSeconds(0.5f);
  EXPECT_EQ(State(), "Scan");
  // One refused and two granted requests; the one stopped by the limit counts too.
  EXPECT_EQ(cameraAsked, 3);
}

TEST_F(HomeMapUnlockTest, TheMapOpensUnlockedCharactersAndScansLockedOnes) {
  app->SetCurrentInstrument(InstrumentType::Keytar);
  // Unlocks the character of the current instrument, so the instrument has to be set first.
  app->UnlockGnomble();
  Enter("Map", std::make_shared<State_Map>());
  // Entering the map clears the choice; tapping an unlocked character sets it again.
  EXPECT_EQ(app->CurrentInstrument(), InstrumentType::None);

  cameraGranted = false;
  View<View_Map>()->SelectLumiva();  // locked: the camera is asked, and refused
  EXPECT_EQ(cameraAsked, 1);
  EXPECT_TRUE(View<View_Map>()->cameraErrorPopup->IsVisible());
  TickSeconds(0.5f);
  EXPECT_EQ(State(), "Screen");

  View<View_Map>()->SelectParsko();
  TickSeconds(0.5f);
  EXPECT_EQ(State(), "Forward");
  EXPECT_EQ(app->CurrentInstrument(), InstrumentType::Keytar);

  // The flow rests in "Forward", which has no way out, so the next tap needs a new one.
  Enter("Map", std::make_shared<State_Map>());
  View<View_Map>()->SelectStar();
  TickSeconds(0.5f);
  EXPECT_EQ(State(), "Unlock");
  // SelectStar leaves this set for the unlock screen, which picks its root by it.
  EXPECT_TRUE(app->UnlockWithStars());
}

TEST_F(HomeMapUnlockTest, TheUnlockCompletesOnTheFifthTapOfTheInstrument) {
  app->SetCurrentInstrument(InstrumentType::Keytar);
  app->SetUnlockWithStars(false);
  Enter("Unlock", std::make_shared<State_Unlock>());
  View_Unlock* view = View<View_Unlock>();
  EXPECT_TRUE(view->unlockWithScanRoot->ActiveSelf());
  EXPECT_FALSE(view->unlockWithStarsRoot->ActiveSelf());
  // The first song opens as the screen is entered, while the character itself stays locked until
  // the fifth tap.
  EXPECT_TRUE(app->GetCurrentSongsList()->front().lockContent.Unlocked());
  TickSeconds(0.5f);  // the screen is visible: the scanned character shows
  EXPECT_TRUE(view->unlockedGnomble->Current()->Object().ActiveSelf());

  view->skipButton->onClick.Invoke();
  EXPECT_TRUE(view->footerPopup->ActiveSelf());
  EXPECT_FALSE(view->unlockedGnomble->Current()->Object().ActiveSelf());
  GnomblesInstrument* instrument = view->unlockedInstrument->Current();
  EXPECT_TRUE(instrument->GetTransform().Parent()->Object().ActiveSelf());
  TickFrames(1);
  for (int tap = 1; tap <= 4; ++tap) instrument->Touch();
  // Waits out a fade's length, so that an exit begun too early would show up as a changed state.
  TickSeconds(0.5f);
  EXPECT_FALSE(app->IsInstrumentUnlocked(InstrumentType::Keytar));
  EXPECT_EQ(State(), "Screen");
  instrument->Touch();
  // The unlock is done within the touch; only the way out needs the time that follows.
  EXPECT_TRUE(app->IsInstrumentUnlocked(InstrumentType::Keytar));
  TickSeconds(0.5f);
  EXPECT_EQ(State(), "Forward");
}

// A character that cannot be saved (the save file could not be read this run) is not shown as unlocked: it
// stays locked, the child is told, and confirming leads back to the map rather than to its songs.
TEST_F(HomeMapUnlockTest, AnUnlockTheSaveCannotKeepLeavesTheCharacterLockedAndSaysSo) {
  // Done before the screen is entered, so that the unlock at the fifth tap already meets a save it
  // cannot keep.
  const std::string save = MakeSaveUnreadable();
  app->SetCurrentInstrument(InstrumentType::Keytar);
  app->SetUnlockWithStars(false);
  Enter("Unlock", std::make_shared<State_Unlock>());
  View_Unlock* view = View<View_Unlock>();
  view->skipButton->onClick.Invoke();
  TickFrames(1);
  GnomblesInstrument* instrument = view->unlockedInstrument->Current();
  for (int tap = 1; tap <= 5; ++tap) instrument->Touch();
  // Long enough for the usual exit to "Forward", which must not happen here.
  TickSeconds(0.5f);
  EXPECT_FALSE(app->IsInstrumentUnlocked(InstrumentType::Keytar));
  EXPECT_TRUE(view->saveErrorPopup->IsVisible()) << "the child is told";
  EXPECT_EQ(State(), "Screen") << "no songs of a locked character";
  view->saveErrorPopup->OnConfirmButtonPressed();
  TickSeconds(0.5f);
  EXPECT_EQ(State(), "Map");
  EXPECT_FALSE(app->IsInstrumentUnlocked(InstrumentType::Keytar));
  EXPECT_TRUE(std::filesystem::is_directory(save + "/unreadable")) << "what could not be read is left alone";
}

TEST_F(HomeMapUnlockTest, TheSplashGoesHomeAndTheResetDeletesTheSaves) {
  Enter("Map", std::make_shared<State_Splash>());
  EXPECT_EQ(State(), "Home");
  // Set so that the deletion shows: after the reset the flag has to be false again.
  app->GetPersistentData().SetAlreadyOpen(true);
  Enter("Map", std::make_shared<State_Reset>());
  EXPECT_EQ(State(), "Home");
  EXPECT_FALSE(app->GetPersistentData().AlreadyOpen());
}

}  // namespace
