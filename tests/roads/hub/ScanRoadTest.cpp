// The QR scanner as a child uses it from the main menu: the parents' warning, then the camera, a code held
// to it, and the way out by its close button and by the back key.

#include <string>

#include "camservice/QRCodec.h"
#include "engine/io/Files.h"
#include "engine/media/Texture2D.h"
#include "tests/support/EngineFixture.h"
#include "tests/roads/hub/HubPaths.h"
#include "tests/support/road/Road.h"

namespace {

using vta::test::Road;
using vta::test::RoadOptions;
using namespace vta::test::hub;

constexpr const char* kScannerClose = "CloseCanvas/CloseButton";
constexpr const char* kScannerPrompt = "QRFallbackModule/Canvas/MessageBox";

class ScanRoad : public vta::test::RoadTest {
 protected:
  // A camera that sees a picture holding a QR code of `text`, or an empty wall.
  std::string CameraFolder(const std::string& text) {
    m_pictures = vta::test::MakeTempDir("vta-scan-road-");
    engine::Texture2D picture(480, 480);
    if (text.empty()) {
      picture.SetPixels32(std::vector<engine::Color32>(480 * 480, engine::Color32(235, 235, 225, 255)));
    } else {
      picture.SetPixels32(vta::QRBarcodeWriter(480, 480).Write(text));
    }
    engine::Files::WriteBytes(m_pictures + "/frame.png", picture.EncodeToPNG());
    return m_pictures;
  }
  void TearDown() override {
    RoadTest::TearDown();
    if (!m_pictures.empty()) engine::Files::DeleteTree(m_pictures);
  }

  // From the menu to the scanning camera, checking each screen.
  void OpenScanner(Road& road) {
    ASSERT_TRUE(road.Tap(kWarningButton, 20));
    ASSERT_TRUE(road.UntilActive(kMenuScan, 60));
    ScanAgain(road);
  }

  // From the menu to the scanning camera: the curtain lifts on the parents' camera warning, if it shows,
  // and then on the scanner.
  void ScanAgain(Road& road) {
    ASSERT_TRUE(road.Tap(kMenuScan));
    ASSERT_TRUE(road.UntilScene("CamServiceScene", 10));
    ASSERT_TRUE(road.UntilGone(kCurtain, 10));
    if (road.IsActive(kMessageOk)) {
      EXPECT_SCREEN_OK(road);
      ASSERT_TRUE(road.Tap(kMessageOk));
      ASSERT_TRUE(road.UntilGone(kMessageBlock, 5));
    }
    ASSERT_TRUE(road.UntilActive(kScannerPrompt, 10));
    EXPECT_SCREEN_OK(road);
  }

  std::string m_pictures;
};

RoadOptions WithCamera(const std::string& language, const std::string& folder) {
  RoadOptions options;
  options.language = language;
  options.cameraSource = folder;
  options.settings = {{"permissions.granted", "android.permission.CAMERA"}};
  return options;
}

// A content's code held to the camera opens that content.
TEST_F(ScanRoad, AContentsCodeOpensTheContent) {
  for (const char* language : {"en", "he"}) {
    SCOPED_TRACE(language);
    Road& road = language == std::string("en") ? Start(WithCamera(language, CameraFolder("http://qr.corvanta.biz/VTPLANET")))
                                               : Restart(WithCamera(language, m_pictures));
    if (language == std::string("he")) {
      ASSERT_TRUE(road.UntilActive(kMenuScan, 20));
      ScanAgain(road);
    } else {
      OpenScanner(road);
    }
    ASSERT_TRUE(road.UntilScene("PlanetScene", 20));
  }
}

// The scanner lets the child go by its close button and by the back key; opened from the menu, it
// closes into the play room (no content was open), whose own scan button opens it again.
TEST_F(ScanRoad, TheScannerClosesByItsButtonAndByBack) {
  Road& road = Start(WithCamera("en", CameraFolder("")));
  OpenScanner(road);
  ASSERT_TRUE(road.Tap(kScannerClose));
  ASSERT_TRUE(road.UntilScene("PlayRoomScene", 10));
  ASSERT_TRUE(road.UntilGone(kCurtain, 10));

  ASSERT_TRUE(road.Tap(kRoomScan));
  ASSERT_TRUE(road.UntilScene("CamServiceScene", 10));
  ASSERT_TRUE(road.UntilGone(kCurtain, 10));
  ASSERT_TRUE(road.Tap(kMessageOk));
  ASSERT_TRUE(road.UntilGone(kMessageBlock, 5));
  ASSERT_TRUE(road.UntilActive(kScannerPrompt, 10));
  ASSERT_TRUE(road.Key("Escape"));
  ASSERT_TRUE(road.UntilScene("PlayRoomScene", 10));
}

}  // namespace
