// The QR scanning modules on real frames: codes that zxing-cpp encodes are drawn into camera pictures,
// fed through the device camera (and the AR runtime) stand-ins, decoded by the module's worker thread and
// reported on the main thread with the QR address removed.

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "appbase/GallerySaver.h"
#include "camservice/QRCodec.h"
#include "camservice/QRFallbackModule.h"
#include "camservice/QRModule.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Threads.h"
#include "engine/device/capture/ARSession.h"
#include "engine/device/capture/DeviceCamera.h"
#include "engine/device/system/Permissions.h"
#include "engine/io/Files.h"
#include "engine/io/Settings.h"
#include "engine/media/drawing/Camera.h"
#include "engine/media/images/Texture2D.h"
#include "engine/ui/controls/Button.h"
#include "framework/App/AnalyticsActions.h"
#include "tests/camservice/CodeFrames.h"
#include "tests/support/ActionRecorder.h"
#include "tests/support/EngineFixture.h"

namespace vta::test {
namespace {

using ZXing::BarcodeFormat;

constexpr const char* kMaker = "http://qr.example.test/";
constexpr const char* kBrand = "https://codes.example.test/";

class QRModuleTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    engine::Settings::Set("qr.codeLinkBiz", kMaker);
    engine::Settings::Set("qr.codeLinkPellow", kBrand);
    engine::Settings::Set("camera.source", "test");
    recorder.Attach();
  }
  void TearDown() override {
    recorder.Detach();
    camera.reset();
    engine::ARSession::Reset();
    engine::Permissions::Reset();
    EngineFixture::TearDown();
  }

  // A fallback module watching a playing test camera, enabled as the host enables it.
  QRFallbackModule* MakeFallbackModule() {
    camera = std::make_shared<engine::DeviceCamera>("Camera");
    camera->Play();
    auto* object = engine::SceneObject::Create("QRFallbackModule");
    object->SetActive(false);
    auto* module = object->AddComponent<QRFallbackModule>();
    Watch(module);
    module->SetCamTexture(camera);
    module->Init();
    object->SetActive(true);
    return module;
  }

  void Watch(QRBaseModule* module) {
    scanned = std::make_shared<std::vector<std::string>>();
    auto list = scanned;
    module->OnCodeScanned.Connect([list](const std::string& code) { list->push_back(code); });
  }

  // One frame, then until the worker has taken and finished the frame it was handed (the bound only
  // catches a hung worker: a loaded machine may take seconds per frame).
  void Frame(QRBaseModule& module, float dt = kFrame) {
    TickFrames(1, dt);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (module.CamReady && !module.PauseScan && !module.ProcessNewFrame && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  void Frames(QRBaseModule& module, int n, float dt = kFrame) {
    for (int i = 0; i < n; ++i) Frame(module, dt);
  }

  ActionRecorder recorder;
  std::shared_ptr<engine::DeviceCamera> camera;
  std::shared_ptr<std::vector<std::string>> scanned;
};

struct ScanCase {
  const char* name;
  BarcodeFormat format;
  std::string text;
  bool mirrored;
  std::optional<std::string> expected;
};

TEST_F(QRModuleTest, CameraFramesReachTheHostStrippedOrNotAtAll) {
  const ScanCase cases[] = {
      {"MakerQR", BarcodeFormat::QRCode, std::string(kMaker) + "ABC-123", false, "ABC-123"},
      {"BrandUpperCase", BarcodeFormat::QRCode, "HTTPS://CODES.EXAMPLE.TEST/xy7", false, "xy7"},
      {"MirroredDataMatrix", BarcodeFormat::DataMatrix, std::string(kMaker) + "DM-42", true, "DM-42"},
      {"Code128NeverDecoded", BarcodeFormat::Code128, std::string(kMaker) + "BAR-1", false, std::nullopt},
      {"UnrelatedAddress", BarcodeFormat::QRCode, "https://unrelated.example/zzz", false, std::nullopt},
      // Ours only as a prefix, and stripped once.
      {"AddressInsideAnotherLink", BarcodeFormat::QRCode, "https://other.example/?u=" + std::string(kMaker) + "A1", false, std::nullopt},
      {"AddressTwice", BarcodeFormat::QRCode, std::string(kMaker) + "B2" + kMaker, false, "B2" + std::string(kMaker)},
  };
  for (const ScanCase& c : cases) {
    SCOPED_TRACE(c.name);
    QRFallbackModule* module = MakeFallbackModule();
    engine::DeviceCamera::PushTestFrame(CodeFrame(c.format, c.text, c.mirrored));
    // A found code is reported within a few frames; a picture without one is decoded several times over.
    for (int i = 0; i < (c.expected ? 12 : 4) && scanned->empty(); ++i) Frame(*module);
    if (c.expected) {
      EXPECT_EQ(*scanned, std::vector<std::string>{*c.expected});
    } else {
      EXPECT_TRUE(scanned->empty()) << scanned->front();
    }
    engine::DestroyImmediate(&module->Object());
    TickFrames(1);
  }
}

TEST_F(QRModuleTest, ASecondHitInsideTheWindowIsDroppedAndOneAfterItIsTaken) {
  QRFallbackModule* module = MakeFallbackModule();
  engine::DeviceCamera::PushTestFrame(CodeFrame(BarcodeFormat::QRCode, std::string(kMaker) + "HELD"));
  // A code held in front of the camera: half-second frames over 4.5 s give one hit only.
  Frames(*module, 9, 0.5f);
  EXPECT_EQ(scanned->size(), 1u);
  // Past 5 s since the stored result the next hit is taken (and reported a frame later).
  Frames(*module, 6, 0.5f);
  EXPECT_EQ(*scanned, (std::vector<std::string>{"HELD", "HELD"}));
}

TEST_F(QRModuleTest, PausedModuleReportsNothingAndClosingJoinsTheWorker) {
  QRFallbackModule* module = MakeFallbackModule();
  auto controller = std::make_shared<engine::AnimatorController>("Prompt");
  controller->AddParameter(QRBaseModule::HiddenParameter, engine::AnimatorControllerParameterType::Bool, 0);
  controller->AddState("Shown", 1.0f);
  auto* prompt = module->Object().AddComponent<engine::Animator>(controller);
  module->MessageBoxAnimator = prompt;
  engine::DeviceCamera::PushTestFrame(CodeFrame(BarcodeFormat::Code128, "a picture without a readable code"));
  Frames(*module, 2);
  ASSERT_TRUE(module->WorkerRunning());
  module->SetPause(true);
  EXPECT_TRUE(prompt->GetBool(QRBaseModule::HiddenParameter));
  engine::DeviceCamera::PushTestFrame(CodeFrame(BarcodeFormat::QRCode, std::string(kMaker) + "LATER"));
  Frames(*module, 10);
  EXPECT_TRUE(scanned->empty());
  module->SetPause(false);
  for (int i = 0; i < 10 && scanned->empty(); ++i) Frame(*module);
  EXPECT_EQ(*scanned, std::vector<std::string>{"LATER"});

  module->OnClose();
  EXPECT_FALSE(module->WorkerRunning());
  EXPECT_FALSE(module->CamReady);
}

// A frame handed to the worker is work in transit until the worker is done with it, so a frame loop that
// waits for no work in transit (a road's, on the virtual clock) never runs ahead of the decoder: each wait
// ends with the worker's answer there. The frame handed over while the worker rests after a result is let
// go when scanning pauses or the module closes before it is read.
TEST_F(QRModuleTest, AHandedFrameIsInTransitUntilTheWorkerHasReadIt) {
  const std::pair<const char*, void (*)(QRBaseModule&)> endings[] = {
      {"paused", [](QRBaseModule& module) { module.SetPause(true); }},
      {"closed", [](QRBaseModule& module) { module.OnClose(); }},
  };
  for (const auto& [name, end] : endings) {
    SCOPED_TRACE(name);
    QRFallbackModule* module = MakeFallbackModule();
    engine::DeviceCamera::PushTestFrame(CodeFrame(BarcodeFormat::QRCode, std::string(kMaker) + "WAITED"));
    for (int i = 0; i < 12 && scanned->empty(); ++i) {
      TickFrames(1);
      engine::InTransit::WaitNone();
      if (module->CamReady) {
        ASSERT_TRUE(module->ProcessNewFrame) << "frame " << i << ": the frame handed over is not read yet";
      }
    }
    EXPECT_EQ(*scanned, std::vector<std::string>{"WAITED"});
    // The frame that reported the code handed the next one over; the worker rests before it reads it.
    end(*module);
    auto waited = std::async(std::launch::async, [] { engine::InTransit::WaitNone(); });
    EXPECT_EQ(waited.wait_for(std::chrono::seconds(30)), std::future_status::ready) << "a frame no one reads is in transit";
    engine::DestroyImmediate(&module->Object());  // lets go of whatever it still held
    waited.wait();
    TickFrames(1);
  }
}

TEST_F(QRModuleTest, ARCameraFramesAreScannedAtAThirdOfTheirSize) {
  engine::Settings::Set("ar.availability", "ready");
  ASSERT_TRUE(engine::ARSession::Run());
  auto* cameraObject = engine::SceneObject::Create("ARCamera");
  auto* arCamera = cameraObject->AddComponent<engine::Camera>();
  auto* object = engine::SceneObject::Create("QRModule");
  object->SetActive(false);
  auto* module = object->AddComponent<QRModule>();
  Watch(module);
  module->Init(arCamera);
  object->SetActive(true);
  // A large code, in every picture the camera delivers: the scanner sees it at a third of the resolution.
  const auto picture = CodeFrame(BarcodeFormat::QRCode, std::string(kBrand) + "AR-7", false, 460);
  for (int i = 0; i < 20 && scanned->empty(); ++i) {
    engine::DeviceCamera::PushTestFrame(picture);
    Frame(*module);
  }
  EXPECT_EQ(*scanned, std::vector<std::string>{"AR-7"});
  ASSERT_NE(module->Texture, nullptr);
  EXPECT_EQ(module->Texture->Width(), 640 / 3);
  EXPECT_EQ(module->Texture->Height(), 480 / 3);
  module->Stop();
  EXPECT_FALSE(module->WorkerRunning());
}

TEST_F(QRModuleTest, DailyCodePictureIsSavedToTheAlbumAndDecodesBack) {
  for (bool granted : {true, false}) {
    SCOPED_TRACE(granted ? "granted" : "refused");
    engine::Permissions::Reset();
    engine::Permissions::SetAnswer(engine::Permissions::ExternalStorageWrite, granted);
    const std::string gallery = MakeTempDir("vta-gallery-");
    engine::Settings::Set("device.galleryPath", gallery);
    recorder.actions.clear();
    QRFallbackModule* module = MakeFallbackModule();
    auto* button = engine::SceneObject::Create("GenerateQR")->AddComponent<engine::Button>();
    auto* notice = engine::SceneObject::Create("Saved");
    notice->SetActive(false);
    module->GenerateQRButton = button;
    module->GenerateQRText = notice;
    module->OnGenerateQRCode();
    module->OnGenerateQRCode();  // while the picture is being made: nothing more
    EXPECT_FALSE(button->Interactable());
    TickSeconds(0.5f);
    EXPECT_TRUE(notice->ActiveSelf()) << "the child is told either way";
    EXPECT_TRUE(button->Interactable());

    const std::string album = engine::Files::Combine(gallery, QRBaseModule::GalleryAlbum);
    std::vector<std::string> saved = engine::Files::Exists(album) ? engine::Files::List(album) : std::vector<std::string>{};
    if (granted) {
      ASSERT_EQ(saved.size(), 1u);
      EXPECT_NE(saved[0].find("QRCode "), std::string::npos);
      auto bytes = engine::Files::ReadBytes(engine::Files::Combine(album, engine::Files::FileName(saved[0])));
      ASSERT_TRUE(bytes);
      engine::Texture2D picture;
      ASSERT_TRUE(picture.LoadImage(*bytes));
      EXPECT_EQ(picture.Width(), 256);
      EXPECT_EQ(picture.Height(), 256);
      EXPECT_EQ(QRBarcodeReader().Decode(picture.GetPixels32(), 256, 256), std::string(kMaker) + "dailyqrcode");
    } else {
      EXPECT_TRUE(saved.empty());
    }
    auto events = recorder.Of<TrackAnalyticsEventAction>();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]->Event->Category, "QR Scan");
    EXPECT_EQ(events[0]->Event->Action, "QR Code Internal Generated");
    EXPECT_EQ(events[0]->Event->Label, "dailyqrcode");
    TickSeconds(3.6f);
    EXPECT_FALSE(notice->ActiveSelf());
    engine::DestroyImmediate(&module->Object());
    engine::Files::DeleteTree(gallery);
  }
}

}  // namespace
}  // namespace vta::test
