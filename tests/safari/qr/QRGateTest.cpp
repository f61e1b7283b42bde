// The QR gate of the AR mode through the module's flow, with a real QR code in front of the test camera.

#include <gtest/gtest.h>

#include "engine/core/Ref.h"

// Runs the scan that guards the AR mode, from a drawn QR code to the paid stars and the drive.
// QRPicture turns a text into a camera image, ShowCode feeds it to the test camera frame by frame,
// and the host callbacks keep a wallet and a list of payments. EnterTheScanner has to come first,
// and the tutorial must be closed before a code can count. The macro switches the ZXing interface
// to UTF-8 std::string and must stand before its headers, since it affects only what is included
// after it.
#define ZX_USE_UTF8 1
#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/device/capture/DeviceCamera.h"
#include "engine/io/Settings.h"
#include "engine/math/Random.h"
#include "engine/media/images/Texture2D.h"
#include "engine/ui/controls/Button.h"
#include "framework/VTExternal/VTExternalInterface.h"
#include "safari/app/ApplicationController.h"
#include "safari/menu/Menus.h"
#include "safari/qr/QRGate.h"
#include "safari/scenes/SafariScenes.h"
#include "tests/safari/support/SafariTestHost.h"
#include "tests/support/EngineFixture.h"

namespace {

using namespace Tessant::PellowMiniSafari;
namespace fs = std::filesystem;

// A camera picture of `text` as a QR code, black on white with a margin.
engine::ImageCodec::Image QRPicture(const std::string& text) {
  ZXing::MultiFormatWriter writer(ZXing::BarcodeFormat::QRCode);
  writer.setMargin(4);
  // The matrix is asked for in the picture's own size, so one matrix cell is one pixel and the
  // loop below needs no scaling.
  const ZXing::BitMatrix matrix = writer.encode(text, 320, 320);
  engine::ImageCodec::Image image;
  image.width = 320;
  image.height = 320;
  image.rgba.resize(320 * 320 * 4);
  for (int y = 0; y < 320; ++y)
    for (int x = 0; x < 320; ++x) {
      // A set cell is a dark one, so it becomes 0 and the rest 255.
      const uint8_t v = matrix.get(x, y) ? 0 : 255;
      // Rows follow each other with four bytes a pixel: x = 1, y = 1 starts at byte (320 + 1) * 4
      // = 1284.
      uint8_t* p = &image.rgba[static_cast<size_t>((y * 320 + x) * 4)];
      p[0] = p[1] = p[2] = v;
      p[3] = 255;
    }
  return image;
}

class QRGateTest : public vta::test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    engine::Random::InitState(6);
    // Chosen before a scene is loaded, so that the scanner opens the test camera, which gets its
    // pictures from PushTestFrame.
    engine::Settings::Set("camera.source", "test");
    vta::test::InstallSafariTestHost();
    auto& host = VTExternal::VTExternalInterface::Instance();
    host.TrackAnalyticsEvent = [this](const std::string&, const std::string& action, const std::string& label,
                                      std::optional<int> value) {
      // The value is added only when there is one, so an event without it ends after the label.
      events.push_back(action + "|" + label + (value ? "|" + std::to_string(*value) : std::string()));
    };
    host.GetStars = [this] { return wallet; };
    // Pays into the same wallet that GetStars reads, so a balance asked for after a payment
    // includes it. The amount and reason are kept as one text, such as 3 QRCodeRecognized.
    host.AddStars = [this](int amount, const std::string& reason) {
      wallet += amount;
      paid.push_back(std::to_string(amount) + " " + reason);
    };
    RegisterSafariScenes(Eng().Scenes(), Eng().Templates());
    Eng().SceneLoader().LoadScene(SafariNames::EntryScene);
    TickFrames(2);
    ASSERT_TRUE(ReachState("MainMenu", 3));
    app = ApplicationController::Instance();
  }
  void TearDown() override {
    VTExternal::VTExternalInterface::Instance().Clear();
    EngineFixture::TearDown();
  }
  std::string FlowState() { return vta::test::SafariFlowState(); }
  bool ReachState(const std::string& state, float seconds) {
    return vta::test::ReachSafariState(state, seconds, kFrame, [this] { TickFrames(1); });
  }
  QRCodeUI& EnterTheScanner() {
    dynamic_cast<MenuUI*>(Tessant::StudioKit::ViewHost::Active()->CurrentView())->SelectPlayAr();
    // EXPECT is used because ASSERT returns without a value and so compiles only in functions
    // returning void.
    EXPECT_TRUE(ReachState("QRCodeScan", 4));
    return *dynamic_cast<QRCodeUI*>(Tessant::StudioKit::ViewHost::Active()->CurrentView());
  }
  // Shows the picture to the camera, frame after frame, until the flow leaves the scanner (bounded).
  void ShowCode(const std::string& text, int frames) {
    const engine::ImageCodec::Image picture = QRPicture(text);
    // The state is checked before each picture, so nothing more is pushed once the code has been
    // accepted. The frame count is an upper limit that keeps a failed detection from looping
    // forever.
    for (int i = 0; i < frames && FlowState() == "QRCodeScan"; ++i) {
      engine::DeviceCamera::PushTestFrame(picture);
      TickFrames(1);
    }
  }

  ApplicationController* app = nullptr;
  int wallet = 10;
  std::vector<std::string> paid, events;
};

TEST_F(QRGateTest, TheTargetCodePaysItsStarsOnceAndOpensTheDriveInAR) {
  QRCodeUI& ui = EnterTheScanner();
  // The first visit shows the tutorial, which holds the detection until it is closed.
  EXPECT_TRUE(ui.GetTutorialPopup()->IsVisible());
  EXPECT_TRUE(app->GetPersistentData().IsArTutorialSeen());
  // The right code is shown for 30 frames behind the open tutorial and must have no effect; the
  // same code counts once the tutorial is closed.
  ShowCode(app->GetGeneralSettings().GetQRCodeTarget(), 30);
  EXPECT_EQ(FlowState(), "QRCodeScan");
  events.clear();
  ui.GetTutorialPopup()->closeButton->onClick.Invoke();
  ShowCode(app->GetGeneralSettings().GetQRCodeTarget(), 600);
  ASSERT_EQ(FlowState(), "EndQR");
  EXPECT_FALSE(app->GetPersistentData().GetShowQRCode());
  // The whole list is compared, so a second payment for the same scan would fail here.
  EXPECT_EQ(paid, (std::vector<std::string>{"3 QRCodeRecognized"}));
  EXPECT_EQ(app->GetPersistentData().GetTotalScans(), 1);
  EXPECT_EQ(events, (std::vector<std::string>{"QRCodeRecognized|First Scan"}));
  EXPECT_TRUE(fs::exists(app->SaveFilePath()));
  // The panel counts from 10 up to 13, then the drive starts in AR.
  // The panel goes with its scene once the drive starts: it is read only while it lives.
  engine::Ref<StarPointsPanel> stars(ui.GetStarPointsPanel());
  ASSERT_TRUE(stars);
  EXPECT_EQ(stars->DisplayedStars(), 10);
  // The highest value is kept along the way because the panel may be gone by the time the loop
  // ends. From the 10 stars in the wallet, a payment of 3 gives 13.
  int highest = stars->DisplayedStars();
  for (int i = 0; i < 150 && FlowState() == "EndQR"; ++i) {
    TickFrames(1);
    // The Ref gives null once the panel has been destroyed with its scene, where a plain pointer
    // would dangle.
    if (StarPointsPanel* panel = stars.Get()) highest = std::max(highest, panel->DisplayedStars());
  }
  EXPECT_EQ(highest, 13);
  EXPECT_NE(FlowState(), "EndQR");
  EXPECT_EQ(app->GetRenderingMode(), RenderingMode::AR);
}

TEST_F(QRGateTest, OtherTextsAreIgnored) {
  QRCodeUI& ui = EnterTheScanner();
  ui.GetTutorialPopup()->closeButton->onClick.Invoke();
  TickFrames(2);
  // A bare word, a link ending in that word in lower case, and the word in capitals on another
  // host. Each gets 120 frames, and the text is printed on failure to tell which one got through.
  for (const std::string& other : {std::string("VTSAFARI"), std::string("http://qr.corvanta.biz/vtsafari"),
                                   std::string("https://example.org/VTSAFARI")}) {
    ShowCode(other, 120);
    EXPECT_EQ(FlowState(), "QRCodeScan") << other;
  }
  EXPECT_TRUE(app->GetPersistentData().GetShowQRCode());
}

TEST_F(QRGateTest, LeavingTheScannerPaysNothingAndKeepsTheGate) {
  QRCodeUI& ui = EnterTheScanner();
  ui.GetTutorialPopup()->closeButton->onClick.Invoke();
  ui.OnExitClicked();
  EXPECT_TRUE(ReachState("MainMenu", 3));
  EXPECT_TRUE(paid.empty());
  // The gate goes away only with a recognised code, so after leaving early the next AR choice
  // still meets it.
  EXPECT_TRUE(app->GetPersistentData().GetShowQRCode());
  EXPECT_EQ(app->GetPersistentData().GetTotalScans(), 0);
}

}  // namespace
