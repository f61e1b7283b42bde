// The QR scanner as a child uses it from the main menu: the parents' warning, then the camera, a code held
// to it, and the way out by its close button and by the back key.

#include <cstdlib>
#include <memory>
#include <string>

#include "appbase/localization/VTLanguageManager.h"
#include "camservice/QRCodec.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/io/Files.h"
#include "engine/media/images/Texture2D.h"
#include "tests/support/EngineFixture.h"
#include "tests/roads/hub/HubPaths.h"
#include "tests/support/road/Road.h"

namespace {

using vta::test::Road;
using vta::test::RoadOptions;
using namespace vta::test::hub;

constexpr const char* kScannerClose = "CloseCanvas/CloseButton";
constexpr const char* kScannerPrompt = "QRFallbackModule/Canvas/MessageBox";
constexpr const char* kScanFrame = "QRFallbackModule/Canvas/ScanFrame";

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
    EXPECT_TRUE(FrameDrawn(road));
  }

  // The prompt asks the child to hold the code inside the frame: the frame is drawn over the camera's
  // picture (each corner of its box stands out from the picture in its middle).
  static ::testing::AssertionResult FrameDrawn(Road& road) {
    const engine::SceneObject* frame = engine::Find(kScanFrame);
    if (!frame) return ::testing::AssertionFailure() << "no scan frame";
    const engine::Rect box = engine::RectTransformUtility::ScreenRectOf(*frame);
    const std::shared_ptr<engine::Texture2D> picture = road.Picture();
    if (!picture) return ::testing::AssertionFailure() << "no picture";
    const engine::Color32 middle = picture->GetPixel32(static_cast<int>(box.Center().x), static_cast<int>(box.Center().y));
    for (const engine::Vector2 corner : {engine::Vector2{box.xMin() + 8, box.yMin() + 8}, engine::Vector2{box.xMax() - 8, box.yMin() + 8},
                                         engine::Vector2{box.xMin() + 8, box.yMax() - 8}, engine::Vector2{box.xMax() - 8, box.yMax() - 8}}) {
      const engine::Color32 seen = picture->GetPixel32(static_cast<int>(corner.x), static_cast<int>(corner.y));
      if (std::abs(seen.r - middle.r) + std::abs(seen.g - middle.g) + std::abs(seen.b - middle.b) < 60)
        return ::testing::AssertionFailure() << "no frame is drawn at " << corner.x << "," << corner.y << "\n"
                                             << road.KeepEvidence("no-scan-frame");
    }
    return ::testing::AssertionSuccess();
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

// The scanner's daily-code button says what became of the code: saved in the gallery when the device lets
// pictures be saved, and when it does not, that the code could not be saved (in the child's language).
TEST_F(ScanRoad, TheDailyCodeButtonSaysWhetherTheCodeWasSaved) {
  const std::string gallery = vta::test::MakeTempDir("vta-scan-gallery-");
  const std::string folder = CameraFolder("");
  struct Case {
    const char* language;
    bool allowed;
    const char* key;
  } cases[] = {{"en", false, "QR_DAILY_NOT_ALLOWED"}, {"he", true, "QR_DAILY_SAVED"}, {"he", false, "QR_DAILY_NOT_ALLOWED"}};
  bool first = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.language) + (c.allowed ? " allowed" : " not allowed"));
    RoadOptions options = WithCamera(c.language, folder);
    options.settings = {{"permissions.granted", std::string("android.permission.CAMERA") +
                                                    (c.allowed ? ",android.permission.WRITE_EXTERNAL_STORAGE" : "")},
                        {"device.galleryPath", gallery}};
    Road& road = first ? Start(options) : Restart(options);
    if (first) {
      OpenScanner(road);
    } else {
      ASSERT_TRUE(road.UntilActive(kMenuScan, 20));
      ScanAgain(road);
    }
    first = false;
    const std::string notice = "QRFallbackModule/Canvas/GeneratedNotice";
    ASSERT_TRUE(road.Tap("QRFallbackModule/Canvas/GenerateQR"));
    ASSERT_TRUE(road.UntilActive(notice, 3));
    EXPECT_EQ(road.ShownText(notice + "/Text"), vta::VTLanguageManager::Instance()->GetTextValue(c.key));
    EXPECT_SCREEN_OK(road);
    ASSERT_TRUE(road.UntilGone(notice, 6)) << "the notice goes by itself";
    ASSERT_TRUE(road.Tap(kScannerClose));
    ASSERT_TRUE(road.UntilScene("PlayRoomScene", 10));
  }
  engine::Files::DeleteTree(gallery);
}

}  // namespace
