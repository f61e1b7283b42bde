// What the camera service does with a scanned code, row by row of its decision order, with the wall clock
// moved to either side of the 24-hour boundary: the opening module's own codes, content codes, the daily
// code and surprise codes (validated, asked for by a guest, replayed offline, or refused).

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "camservice/QRConstants.h"
#include "appbase/model/ContentState.h"
#include "appbase/model/SPUpdateSurprise.h"
#include "engine/device/capture/DeviceCamera.h"
#include "framework/App/AnalyticsActions.h"
#include "framework/App/VTActions.h"
#include "services/accounts/SvUser.h"
#include "services/accounts/User.h"
#include "tests/camservice/CamServiceFixture.h"
#include "tests/camservice/CodeFrames.h"

namespace vta::test {
namespace {

constexpr const char* kScanned = "QR Code Scan Completed ML";
constexpr const char* kScannedDaily = "QR Code Scan Completed - Internal Generated";
constexpr const char* kNetwork = "ERROR_MESSAGE_NETWORK_NOT_AVAILABLE";

class ScannedCodeTest : public CamServiceFixture {
 protected:
  // The host must have an open scanner, since the result of CurrentQRModule() is dereferenced
  // unchecked; call OpenScanner() first.
  QRBaseModule& Scanner() { return *host->CurrentQRModule(); }
  // Hands the code straight to the host, with no camera or worker involved. Both logs are emptied
  // first, so counts after a scan leave out what the test itself dispatched to prepare it, such as
  // an earlier VTRegisterQRCode.
  void Scan(const std::string& code) {
    recorder.actions.clear();
    Server().ClearLog();
    host->OnCodeScanned(code);
  }
  // Lets a validation finish: the request answered and handled.
  void Settle() { RunFor(0.5f); }
  // One "action code" string for each recorded scan, in order. Comparing the whole list therefore
  // also catches a scan that is reported twice.
  std::vector<std::string> Scans() const {
    std::vector<std::string> scans;
    for (const auto& a : recorder.Of<TrackQRScan>()) scans.push_back(a->Action + " " + a->Code);
    return scans;
  }
  // The query of the latest request to the path. No value means nothing was sent there, which is
  // different from a request with an empty query.
  std::optional<std::string> Query(const std::string& path) {
    auto sent = Server().RequestsTo(path);
    if (sent.empty()) return std::nullopt;
    return sent.back().query;
  }
};

// Times are hours on the test clock. The earlier use is dispatched at hour 0, so only the presence
// of registeredAt is read, and its value has to stay 0.0 for a row to mean what it says.
struct OwnCodeCase {
  const char* name;
  bool alwaysSend;
  std::optional<double> registeredAt;  // hours; none: never used
  double scanAt;
  const char* code;
  bool handedBack;
  bool registered;
  bool usedMessage;
};

TEST_F(ScannedCodeTest, CodesOfTheOpeningModuleGoBackToItOrAreRefused) {
  // The boundary belongs to the new day: 23.98 hours is 72 seconds short of 24 and the code is
  // still refused, while at exactly 24.0 it is accepted and registered again.
  const OwnCodeCase cases[] = {
      {"Unused", false, std::nullopt, 0, kModuleCode, true, true, false},
      {"UsedWithinADay", false, 0.0, 23.98, kModuleCode, false, false, true},
      {"UsedExactlyADayAgo", false, 0.0, 24.0, kModuleCode, true, true, false},
      {"OtherCaseOfTheCode", false, std::nullopt, 0, "mod-1", true, true, false},
      {"AlwaysSentNeverRegistered", true, 0.0, 1.0, kModuleCode, true, false, false},
      {"NotTheModulesCode", false, std::nullopt, 0, kSurpriseCode, false, false, false},
  };
  for (const OwnCodeCase& c : cases) {
    SCOPED_TRACE(c.name);
    ClockAt(0);
    handedBack.clear();
    OverTheCodeModule(c.alwaysSend);
    // Has to come before Scan(), which empties the recorder; otherwise this registration would be
    // counted as one made by the scan.
    if (c.registeredAt) Dispatch(std::make_shared<VTRegisterQRCode>(c.code));
    OpenScanner();
    ClockAt(c.scanAt);
    Scan(c.code);
    EXPECT_EQ(Message(), c.usedMessage ? QRConstants::QRUsed : "");
    EXPECT_EQ(Count<VTRegisterQRCode>(), c.registered ? 1u : 0u);
    // Closing is set during the scan itself, while the code is handed back only later, between 1.4
    // and 1.6 of run time.
    EXPECT_EQ(host->Closing, c.handedBack);
    RunFor(1.4f);
    EXPECT_TRUE(handedBack.empty());
    RunFor(0.2f);
    EXPECT_EQ(handedBack, c.handedBack ? std::vector<std::string>{c.code} : std::vector<std::string>{});
    EXPECT_EQ(Scans(), c.handedBack ? std::vector<std::string>{std::string(kScanned) + " " + c.code}
                                    : std::vector<std::string>{});
    // Holds for the surprise code too: while the code module is waiting for its own code, a
    // foreign one is ignored and not validated.
    EXPECT_TRUE(Server().RequestsTo("v3/").empty());
    if (!c.handedBack) {
      // Only the "used" message holds the scanner, until it is confirmed. A code that is not the
      // module's leaves scanning running, so there is nothing to confirm.
      if (c.usedMessage) {
        EXPECT_TRUE(Scanner().PauseScan);
        ConfirmMessage();
      }
      EXPECT_FALSE(Scanner().PauseScan);
    }
    host->Close();
    Frames(1);
  }
}

TEST_F(ScannedCodeTest, ContentCodesOpenTheirModuleOrCountAsSurpriseCodes) {
  OpenScanner();
  Scan(kContentCode);
  EXPECT_TRUE(host->Closing);
  RunFor(1.4f);
  // The host is already closing, but the content opens after the same delay as a code that is
  // handed back: not yet at 1.4, done by 1.6.
  EXPECT_EQ(Count<VTOpenQRContent>(), 0u);
  RunFor(0.2f);
  ASSERT_EQ(Count<VTOpenQRContent>(), 1u);
  EXPECT_EQ(recorder.Of<VTOpenQRContent>()[0]->QRCode, kContentCode);
  EXPECT_EQ(Scans(), std::vector<std::string>{std::string(kScanned) + " " + kContentCode});
  EXPECT_TRUE(Server().RequestsTo("v3/").empty());
  host->Close();
  Frames(1);

  // Premise of the second half: a code whose content is unavailable must not open anything and
  // goes to the server like a surprise code.
  ASSERT_EQ(manager->GetState(ContentType::DrawingsFree), ContentState::Unavailable);
  AppNavigationStore::Instance().ActiveContent = nullptr;  // the book the first code opened
  OpenScanner();
  Scan(kUnavailableCode);
  // The result is not looked at; if no request is sent in time, the missing query fails the
  // assertion below.
  RunUntil([&] { return !Server().RequestsTo("v3/validateqr").empty(); }, 30);
  auto query = Query("v3/validateqr");
  ASSERT_TRUE(query);
  EXPECT_NE(query->find(std::string("qr_code=") + kUnavailableCode), std::string::npos);
  EXPECT_EQ(Count<VTOpenQRContent>(), 0u);
}

// As with the module's own codes, lastDailyAt only tells whether a daily surprise was registered
// at the start of the row.
struct DailyCase {
  const char* name;
  std::optional<double> lastDailyAt;
  double scanAt;
  const char* code;
  bool asksServer;
};

TEST_F(ScannedCodeTest, TheDailyCodeAsksForANewSurpriseOncePerDay) {
  const DailyCase cases[] = {
      {"NeverBefore", std::nullopt, 0, "dailyqrcode", true},
      {"UpperCase", std::nullopt, 0, "DAILYQRCODE", true},
      {"OneMinuteShortOfADay", 0.0, 23.98, "dailyqrcode", false},
      {"ExactlyADayLater", 0.0, 24.0, "dailyqrcode", true},
  };
  // Each row 100 hours after the one before, so that an earlier row's daily surprise is long past.
  double base = 0;
  // For example, the third row starts at hour 200, registers its daily surprise there and scans at
  // 223.98; the fourth starts at 300, well over a day after that.
  for (const DailyCase& c : cases) {
    SCOPED_TRACE(c.name);
    ClockAt(base);
    if (c.lastDailyAt) Dispatch(std::make_shared<VTRegisterDaily>(kSurprise));
    OpenScanner();
    ClockAt(base + c.scanAt);
    base += 100;
    Scan(c.code);
    // Only a row that asks the server is given time to run. Without a request the download must
    // already have been dispatched when Scan() returns.
    if (c.asksServer) RunUntil([&] { return Count<SPDownloadRequest>() > 0; }, 30);
    // The code is reported in lower case even when it was scanned as DAILYQRCODE, and under the
    // daily action name.
    EXPECT_EQ(Scans(), std::vector<std::string>{std::string(kScannedDaily) + " dailyqrcode"});
    ASSERT_EQ(Count<SPDownloadRequest>(), 1u);
    EXPECT_EQ(recorder.Of<SPDownloadRequest>()[0]->SurpriseID, kSurprise);
    EXPECT_TRUE(Locked());
    auto query = Query("v3/validateqr");
    EXPECT_EQ(query.has_value(), c.asksServer);
    if (c.asksServer) {
      EXPECT_NE(query->find("qr_code=dailyqrcode"), std::string::npos);
      ASSERT_EQ(Count<VTRegisterDaily>(), 1u);
      EXPECT_EQ(Child::Current()->LastDailySurpriseID(), kSurprise);
      ASSERT_EQ(Count<SPUpdateSurprise>(), 1u);
      EXPECT_EQ(recorder.Of<SPUpdateSurprise>()[0]->InvalidQRCode, "dailyqrcode");
    } else {
      // The last daily surprise again, shown from the device.
      EXPECT_EQ(Count<VTRegisterDaily>(), 0u);
      EXPECT_EQ(host->CurrentScanState->SurpriseID, kSurprise);
      EXPECT_EQ(host->CurrentScanState->Timestamp, 77);
    }
    // The lock taken by the scan is still on, as nothing in this test finishes the download, so it
    // is released by hand before the next row.
    ScreenlockHelper::Instance()->Hide();
    host->Close();
    Frames(1);
  }
}

TEST_F(ScannedCodeTest, AnOwnedDailySurpriseIsReplayedOfflineAndCountsAsTheDailyOne) {
  // The store knows surprise 5 by the daily code from an earlier answer that did not unlock it.
  auto earlier = std::make_shared<SvSurpriseState>();
  earlier->SurpriseID = kSurprise;
  earlier->State = -1;
  earlier->GameType = 1;
  earlier->Timestamp = 77;
  store->OnDispatch(std::make_shared<SPUpdateSurprise>(earlier, QRConstants::QRDailyName));
  Own(kSurprise);
  // The failed answer forces the host to fall back on what the store and the child already have.
  answer = Reply{503, "", {}};
  OpenScanner();
  Scan(QRConstants::QRDailyName);
  ASSERT_TRUE(RunUntil([&] { return Count<SPGameRequestLoad>() > 0; }, 30));
  // An owned surprise goes straight to loading its game, without a download request.
  EXPECT_EQ(Count<SPDownloadRequest>(), 0u);
  ASSERT_EQ(Count<VTRegisterDaily>(), 1u);
  EXPECT_EQ(Child::Current()->LastDailySurpriseID(), kSurprise);
  // The daily code is remembered through the daily surprise, not in the list of used codes.
  EXPECT_EQ(Count<VTRegisterQRCode>(), 0u);
  EXPECT_EQ(Scans(), std::vector<std::string>{std::string(kScannedDaily) + " dailyqrcode"});
  EXPECT_EQ(host->CurrentScanState->Timestamp, 77);
}

// Unlike in the tables above, the value of usedHoursBefore counts: the code is registered at the
// start of the row and scanned that many hours later, or after one hour if it was never used.
struct SurpriseCase {
  const char* name;
  bool guest;
  std::optional<double> usedHoursBefore;  // when the code was registered, before the scan
  bool owned;
  int status;
  const char* request;  // the path asked
  bool registered;
  bool download;        // SPDownloadRequest, else SPGameRequestLoad (replay) or neither (message)
  bool replay;
  bool message;
};

TEST_F(ScannedCodeTest, SurpriseCodesAreValidatedAskedForReplayedOrRefused) {
  // A 200 answer unlocks the surprise for the child, so the row that needs it not owned comes first.
  const SurpriseCase cases[] = {
      {"OfflineNotOwned", true, std::nullopt, false, 503, "v3/validateqr", false, false, false, true},
      {"GuestFirstScan", true, std::nullopt, false, 200, "v3/validateqr", true, true, false, false},
      {"GuestSecondScanAsksForTheSurprise", true, 23.98, false, 200, "v3/unlocksurprise", false, true, false, false},
      {"GuestScanADayLaterValidatesAgain", true, 24.0, false, 200, "v3/validateqr", true, true, false, false},
      {"GuestSecondScanOffline", true, 1.0, false, 503, "v3/unlocksurprise", false, true, false, false},
      {"ParentAlwaysValidates", false, 1.0, false, 200, "v3/validateqr", false, true, false, false},
      {"OfflineOwnedIsReplayed", true, std::nullopt, true, 503, "v3/validateqr", true, false, true, false},
      {"OfflineParentOwnedIsReplayed", false, std::nullopt, true, 503, "v3/validateqr", false, false, true, false},
  };
  // Each row 100 hours after the one before, so that codes registered by earlier rows are long past.
  double base = 0;
  for (const SurpriseCase& c : cases) {
    SCOPED_TRACE(c.name);
    ClockAt(base);
    // The current user decides the path: a guest's code is registered and a second scan within a
    // day asks for the surprise itself, while a parent's code is validated each time and not
    // registered.
    if (c.guest) {
      User::SetCurrent(User::CreateGuest());
    } else {
      SvUser parent;
      parent.UserID = 7;
      parent.LoginInfo = "parent@example.org";
      parent.Country = "12";
      User::SetCurrent(User::CreateUser(&parent));
    }
    if (c.usedHoursBefore) Dispatch(std::make_shared<VTRegisterQRCode>(kSurpriseCode));
    if (c.owned) Own(kSurprise);
    // Timestamp 900 marks a state taken from this answer; 77 is expected where the answer failed
    // and a state known earlier is used.
    answer = Reply{c.status, c.status == 200 ? R"({"Timestamp":900,"SurpriseID":5,"State":1,"GameType":1})" : "", {}};
    OpenScanner();
    // The third row, for instance, registers at hour 200 and scans at 223.98, within the day; the
    // fourth registers at 300 and scans at 324, which counts as a new day.
    ClockAt(base + c.usedHoursBefore.value_or(1.0));
    base += 100;
    Scan(kSurpriseCode);
    EXPECT_TRUE(Locked());
    RunUntil([&] { return !Server().Requests().empty(); }, 30);
    Settle();

    auto sent = Server().RequestsTo("v3/");
    // Exactly one request: a failed answer is not followed by a second try or by the other path.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_NE(sent[0].path.find(c.request), std::string::npos) << sent[0].path;
    EXPECT_EQ(Count<VTRegisterQRCode>(), c.registered ? 1u : 0u);
    EXPECT_EQ(Count<SPDownloadRequest>(), c.download ? 1u : 0u);
    EXPECT_EQ(Count<SPGameRequestLoad>(), c.replay ? 1u : 0u);
    if (c.download || c.replay) {
      ASSERT_NE(host->CurrentScanState, nullptr);
      EXPECT_EQ(host->CurrentScanState->SurpriseID, kSurprise);
      EXPECT_EQ(host->CurrentScanState->Timestamp, c.status == 200 ? 900 : 77);
    }
    EXPECT_EQ(Message(), c.message ? kNetwork : "");
    if (c.message) {
      // A scan that ends in the network message is still reported as completed.
      EXPECT_EQ(Scans(), std::vector<std::string>{std::string(kScanned) + " " + kSurpriseCode});
      // Confirming has to undo both holds, the screen lock and the scanner's pause, or the child
      // could not scan again.
      ConfirmMessage();
      EXPECT_FALSE(Locked());
      EXPECT_FALSE(Scanner().PauseScan);
    }
    ScreenlockHelper::Instance()->Hide();
    host->Close();
    Frames(1);
    Server().ClearLog();
  }
}

TEST_F(ScannedCodeTest, ACodeFromTheCameraReachesTheServerOnlyAsAnEncodedParameter) {
  OpenScanner();
  ASSERT_NE(host->CamTexture, nullptr);
  // A code that would break out of its query value if it were pasted into the address as it is.
  const std::string code = "../x&y=1 #z";
  engine::DeviceCamera::PushTestFrame(CodeFrame(ZXing::BarcodeFormat::QRCode, std::string(kMaker) + code));
  // Frame by frame, each time giving the decoding worker time to finish the frame it has (the bound only
  // catches a hung worker).
  for (int i = 0; i < 300 && Server().RequestsTo("v3/validateqr").empty(); ++i) {
    Frames(1);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // The pause is also a way out of this wait: after a hit the scanner stays paused and would
    // take no further frame.
    while (Scanner().CamReady && !Scanner().PauseScan && !Scanner().ProcessNewFrame &&
           std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_FALSE(Server().RequestsTo("v3/validateqr").empty());
  auto query = Query("v3/validateqr");
  // The slash, ampersand, equals sign, space and hash are percent-encoded and the dots stay. The
  // closing "&" shows that the value ends there and the next parameter follows.
  EXPECT_NE(query->find("qr_code=..%2Fx%26y%3D1%20%23z&"), std::string::npos) << *query;
  EXPECT_TRUE(Scanner().PauseScan);
}

}  // namespace
}  // namespace vta::test
