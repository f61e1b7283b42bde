// The camera-service host: the start sequence (parent warning, memory rule, AR runtime check and
// installation behind the parent gate with its watchdog), the surprise's AR game from the store's
// download and load results with the country rule, and closing once.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "camservice/QRFallbackModule.h"
#include "engine/anim/Animator.h"
#include "camservice/QRModule.h"
#include "camservice/argames/ARConstants.h"
#include "appbase/model/SPUpdateSurprise.h"
#include "content/surprises/SurpriseLoadResult.h"
#include "engine/device/capture/DeviceCamera.h"
#include "framework/App/VTActions.h"
#include "services/accounts/User.h"
#include "services/parental/ParentGate.h"
#include "tests/camservice/CamServiceFixture.h"

namespace vta::test {
namespace {

// What the parent does at the gate; None means that the start sequence must not bring the gate up.
enum class Gate { None, Pass, Cancel };
enum class Scanner { None, AR, Fallback };

class CameraServiceHostTest : public CamServiceFixture {
 protected:
  // A cast of a null module gives null, so before the host has made a scanner both tests fail and
  // the answer is None.
  Scanner MadeScanner() const {
    if (dynamic_cast<QRModule*>(host->CurrentQRModule())) return Scanner::AR;
    if (dynamic_cast<QRFallbackModule*>(host->CurrentQRModule())) return Scanner::Fallback;
    return Scanner::None;
  }

  // Plays the store's load answer. The store has left the dispatcher, so a request alone brings no
  // result and the host waits until this event is emitted.
  void EmitLoad(int surpriseID, bool success = true) {
    auto event = std::make_shared<SPLoadResult>(success, surpriseID);
    if (success) event->LoadResult = std::make_shared<SurpriseLoadResult>();
    store->EmitChanges(event);
  }
  // Plays the answer that comes before the load: on success the host creates the AR module and
  // asks for the load.
  void EmitDownload(int surpriseID, bool success) {
    store->EmitChanges(std::make_shared<SPDownloadSurpriseResult>(surpriseID, success));
  }
};

struct StartCase {
  const char* name;
  const char* memory;
  const char* availability;
  Gate gate;
  bool installSucceeds;
  // Serves both as the installer's duration and as the time the test waits, so a longer
  // installation also lengthens the case.
  float installSeconds;
  bool loseFocus;
  bool expectAR;
  const char* analytics;  // "" when nothing is reported
};

TEST_F(CameraServiceHostTest, StartSequenceChoosesARorTheFallbackView) {
  // The memory rule is inclusive: 1700 still gets AR, 1699 does not. The two slow installations
  // both outlast the 4 second watchdog, at 8 and 6 seconds, and differ in whether the app lost its
  // focus.
  const StartCase cases[] = {
      {"EnoughMemoryAndReady", "1700", "ready", Gate::None, true, 0, false, true, ""},
      {"OneMegabyteShort", "1699", "ready", Gate::None, true, 0, false, false, ""},
      {"Unsupported", "4096", "unsupported", Gate::None, true, 0, false, false, ""},
      {"InstalledBehindTheGate", "4096", "needsInstall", Gate::Pass, true, 0, false, true, "ARCore/Install/Success"},
      {"InstallationFailed", "4096", "needsInstall", Gate::Pass, false, 0, false, false, "ARCore/Install/Failed"},
      {"GateCancelled", "4096", "needsInstall", Gate::Cancel, true, 0, false, false, ""},
      // The installer never took the app's focus: the watchdog goes on without it after 4 s.
      {"WatchdogGivesUp", "4096", "needsInstall", Gate::Pass, true, 8, false, false, ""},
      // The installation dialogue took the focus: its result is awaited.
      {"FocusTakenWaitsForTheInstaller", "4096", "needsInstall", Gate::Pass, true, 6, true, true,
       "ARCore/Install/Success"},
  };
  for (const StartCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one engine, so the session and the recorded actions of the previous case are
    // cleared before the next one starts.
    engine::ARSession::Reset();
    recorder.actions.clear();
    engine::Settings::Set("device.systemMemory", c.memory);
    engine::Settings::Set("ar.availability", c.availability);
    engine::Settings::Set("ar.installSucceeds", c.installSucceeds ? "true" : "false");
    engine::Settings::Set("ar.installSeconds", std::to_string(c.installSeconds));

    // The warning is left open here, so that the state before the parent's answer can be checked.
    Open(CamServiceMode::QRScan, {}, false);
    // Nothing happens before the parent confirms the warning.
    EXPECT_EQ(Message(), ARConstants::ParentWarning);
    EXPECT_TRUE(host->ARWarningCamera->ActiveSelf());
    EXPECT_EQ(MadeScanner(), Scanner::None);
    // The device camera must not be opened before the parent has agreed.
    EXPECT_EQ(host->CamTexture, nullptr);
    ConfirmMessage();
    EXPECT_FALSE(host->ARWarningCamera->ActiveSelf());

    if (c.gate != Gate::None) {
      // An assertion, because the calls below act on a gate that has to be open.
      ASSERT_TRUE(ParentGate::Active());
      EXPECT_EQ(MadeScanner(), Scanner::None);
      if (c.gate == Gate::Pass) {
        ParentGate::Instance()->Succeed();
      } else {
        ParentGate::Instance()->Cancel();
      }
      // Gives the sequence one frame to react to the parent's answer before the focus goes.
      Frames(1);
      if (c.loseFocus) Eng().SendApplicationFocus(false);
      // One second more than the installation takes. In the watchdog case that is 9 seconds, so
      // the installer has finished at 8 and its late success must not bring AR back.
      RunFor(c.installSeconds + 1.0f);
    }
    EXPECT_EQ(host->IsAR, c.expectAR);
    EXPECT_EQ(MadeScanner(), c.expectAR ? Scanner::AR : Scanner::Fallback);
    // The two scene cameras exclude each other, and the device camera's picture exists only beside
    // the fallback one.
    EXPECT_EQ(host->ARSceneCamera->ActiveSelf(), c.expectAR);
    EXPECT_EQ(host->FallbackSceneCamera->ActiveSelf(), !c.expectAR);
    EXPECT_EQ(host->CamTexture != nullptr, !c.expectAR);
    // A late success after the watchdog is not reported either, so that case expects an empty list
    // although its installer succeeds.
    EXPECT_EQ(Analytics(), std::string(c.analytics).empty() ? std::vector<std::string>{}
                                                          : std::vector<std::string>{c.analytics});
    // One scanner only, even when a late installation ends after the watchdog gave up.
    RunFor(c.installSeconds);
    EXPECT_EQ(engine::FindObjectsOfType<QRBaseModule>().size(), 1u);
    // Closing and one more frame clear the scene, or the next case would count this scanner as
    // well.
    host->Close();
    Frames(1);
  }
}

TEST_F(CameraServiceHostTest, BypassedUnlockSkipsTheWarningAndNeverAsksTheARRuntime) {
  // AR is made available on purpose, so that its absence below can only come from the start
  // parameters.
  engine::Settings::Set("ar.availability", "ready");
  OpenARGame(kSurprise, true, true);
  EXPECT_EQ(Message(), "");
  EXPECT_TRUE(host->BypassUnlockAnimation);
  EXPECT_FALSE(host->IsAR);
  EXPECT_FALSE(engine::ARSession::IsRunning());
  // The fallback game board needs no camera picture.
  EXPECT_EQ(host->CamTexture, nullptr);
  // The unlock request is still sent; only the warning and the animation are skipped.
  RunUntil([&] { return Sent("v3/unlocksurprise") > 0 && Count<SPDownloadRequest>() > 0; }, 30);
  ASSERT_EQ(Count<SPDownloadRequest>(), 1u);
}

TEST_F(CameraServiceHostTest, ARGameDownloadsLoadsAndRunsTheSurpriseThenEndsInSurpriseLand) {
  OpenARGame(kSurprise);
  EXPECT_FALSE(host->IsAR);
  ASSERT_NE(host->CamTexture, nullptr);
  RunUntil([&] { return Count<SPDownloadRequest>() > 0; }, 30);
  // The lock has to last from here until the load result, so that nothing can be pressed in
  // between.
  EXPECT_TRUE(Locked());
  auto asked = Server().RequestsTo("v3/unlocksurprise");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_NE(asked[0].query.find("surpriseId=5"), std::string::npos);
  // The code was not scanned in this session, so the request must say that it does not ask for an
  // unlock.
  EXPECT_NE(asked[0].query.find("unlock=false"), std::string::npos);
  ASSERT_EQ(Count<SPUpdateSurprise>(), 1u);
  // 900 comes from the server's answer; the store's older state had 77.
  EXPECT_EQ(host->CurrentScanState->Timestamp, 900);

  EmitDownload(kSurprise, true);
  ASSERT_NE(ARModule(), nullptr);
  EXPECT_EQ(ARModule()->view, "Fallback");
  EXPECT_TRUE(ARModule()->hadCamera);
  EXPECT_TRUE(ARModule()->initialized);
  // The load is requested only after the download has been answered.
  EXPECT_EQ(recorder.Of<SPGameRequestLoad>().back()->SurpriseID, kSurprise);
  EmitLoad(kSurprise);
  EXPECT_FALSE(Locked());
  EXPECT_EQ(ARModule()->ranWith, kSurprise);
  EXPECT_FALSE(ARModule()->bypassed);

  // Leaves only what the end of the game causes in the record.
  recorder.actions.clear();
  // Ends the game as a real module would, through the callback that the host passed to Run.
  ARModule()->done();
  auto opened = recorder.Of<VTOpenContent>();
  ASSERT_EQ(opened.size(), 1u);
  ASSERT_NE(opened[0]->Content, nullptr);
  EXPECT_EQ(opened[0]->Content->ContentType, ContentType::Surpriseland);
  // The pointer form of the cast gives null for another type instead of throwing, so a wrong
  // payload fails the next assertion.
  auto payload = std::any_cast<std::shared_ptr<SvSurpriseState>>(&opened[0]->Content->Payload);
  ASSERT_NE(payload, nullptr);
  // Compares the pointers: SurpriseLand must receive the host's own state, not an equal copy.
  EXPECT_EQ(*payload, host->CurrentScanState);
}

TEST_F(CameraServiceHostTest, ARGameWithoutTheServerShowsWhatTheDeviceHolds) {
  // Set before the service opens, because the unlock request goes out during its start.
  answer = Reply{503, "", {}};
  OpenARGame(kSurprise);
  RunUntil([&] { return Count<SPDownloadRequest>() > 0; }, 60);
  ASSERT_NE(host->CurrentScanState, nullptr);
  // The stored state has -1, yet the host presents the surprise as unlocked with 1 and keeps the
  // stored timestamp of 77.
  EXPECT_EQ(host->CurrentScanState->State, 1);
  EXPECT_EQ(host->CurrentScanState->SurpriseID, kSurprise);
  EXPECT_EQ(host->CurrentScanState->Timestamp, 77);
  // Without an answer from the server there is nothing new to spread to the stores.
  EXPECT_EQ(Count<SPUpdateSurprise>(), 0u);

  // A failed download: the network message, whose OK only lifts the screen lock.
  EmitDownload(kSurprise, false);
  EXPECT_EQ(Message(), "ERROR_MESSAGE_NETWORK_NOT_AVAILABLE");
  // The lock stays on under the message and is lifted by its OK.
  EXPECT_TRUE(Locked());
  ConfirmMessage();
  EXPECT_FALSE(Locked());
  EXPECT_EQ(ARModule(), nullptr);
}

TEST_F(CameraServiceHostTest, CountryRuleSkipsTheGameExceptForTheListedSurprises) {
  struct CountryCase {
    const char* country;
    int surprise;
    bool game;
  };
  // In the same country 13440 plays and 13441 does not, so the exception hangs on the surprise's
  // id. The last row shows an ordinary surprise playing where the rule does not apply.
  const CountryCase cases[] = {{"mx", 13440, true}, {"mx", 13441, false}, {"526131", kSurprise, false},
                               {"us", kSurprise, true}};
  for (const CountryCase& c : cases) {
    SCOPED_TRACE(std::string(c.country) + " " + std::to_string(c.surprise));
    engine::Settings::Set("device.country", c.country);  // the guest's country is the device's
    recorder.actions.clear();
    OpenARGame(c.surprise);
    // Both answers are emitted at once, without waiting for the host's requests, so the ids need
    // not be in the test catalog.
    EmitDownload(c.surprise, true);
    EmitLoad(c.surprise);
    ASSERT_NE(ARModule(), nullptr);
    // The module is created in either case; 0 is the fake's starting value and means that Run was
    // not called.
    EXPECT_EQ(ARModule()->ranWith, c.game ? c.surprise : 0);
    auto records = recorder.Of<SPUpdateSurpriseData>();
    EXPECT_EQ(recorder.Of<VTOpenContent>().size(), c.game ? 0u : 1u);
    if (!c.game) {
      // A skipped game must still leave the surprise unlocked: one record with level 1, marked as
      // just unlocked, before SurpriseLand opens.
      ASSERT_EQ(records.size(), 1u);
      EXPECT_EQ(records[0]->SurpriseID, c.surprise);
      EXPECT_EQ(records[0]->ChildData->Level, 1);
      EXPECT_TRUE(records[0]->ChildData->JustUnlocked);
    } else {
      EXPECT_TRUE(records.empty());
    }
    host->Close();
    Frames(1);
  }
}

TEST_F(CameraServiceHostTest, AReplayedSurpriseReplacesTheScannerAfterItsValidAnimation) {
  // The child has to own the surprise first, since that is what lets the scan be answered while
  // the server is failing.
  Own(kSurprise);
  answer = Reply{503, "", {}};
  OpenScanner();
  // The reference turns false once the scanner is destroyed, which a plain pointer could not show.
  engine::Ref<QRBaseModule> scanner(host->CurrentQRModule());
  ASSERT_TRUE(scanner);
  host->OnCodeScanned(kSurpriseCode);
  ASSERT_TRUE(RunUntil([&] { return Count<SPGameRequestLoad>() > 0; }, 30));
  // A surprise already owned goes directly to loading.
  EXPECT_EQ(Count<SPDownloadRequest>(), 0u);
  EmitLoad(kSurprise);
  EXPECT_TRUE(scanner->QRAnimator->GetBool(QRBaseModule::ValidParameter));
  // The swap is enclosed between 2.4 and 2.6 seconds after the load result: the scanner is still
  // alone at the first check and replaced at the second.
  RunFor(2.4f);
  EXPECT_TRUE(scanner);
  EXPECT_EQ(ARModule(), nullptr);
  RunFor(0.2f);
  EXPECT_FALSE(scanner);
  ASSERT_NE(ARModule(), nullptr);
  EXPECT_EQ(ARModule()->ranWith, kSurprise);
}

TEST_F(CameraServiceHostTest, ClosingTwiceRunsTheCloseStepsOnce) {
  OpenScanner();
  QRBaseModule* scanner = host->CurrentQRModule();
  ASSERT_NE(scanner, nullptr);
  // Lets the scanner get going, so that there is something for the close to stop.
  RunFor(0.5f);
  host->Close();
  host->Close();
  // The launcher's exit callback must not run twice, even though Close was called twice.
  EXPECT_EQ(exits, 1);
  // Read right after the close with no frame in between: the scanner has to be stopped within
  // Close itself.
  EXPECT_FALSE(scanner->CamReady);
  EXPECT_FALSE(scanner->WorkerRunning());
  EXPECT_FALSE(host->CamTexture->IsPlaying());
}

}  // namespace
}  // namespace vta::test
