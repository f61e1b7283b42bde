// The camera preview on a fake camera fed test frames: which camera is used, the upright and unmirrored
// preview, and the pixel buffer.

#include <gtest/gtest.h>

#include "engine/io/Settings.h"
#include "engine/media/images/Texture2D.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "studiokit/camera/DeviceCameraController.h"
#include "tests/support/EngineFixture.h"

namespace {

using Tessant::StudioKit::DeviceCameraController;

// Every byte is 200, so the first pixel reads the same however the frame is turned or flipped.
engine::ImageCodec::Image Frame(int width, int height) {
  engine::ImageCodec::Image image;
  image.width = width;
  image.height = height;
  image.rgba.assign(static_cast<size_t>(width) * height * 4, 200);
  return image;
}

class DeviceCameraControllerTest : public vta::test::EngineFixture {
 protected:
  // Builds the preview under a parent, because the front camera is mirrored through the parent's
  // scale. Init looks for the cameras, so a test must write its camera settings before calling
  // this.
  DeviceCameraController* Make() {
    engine::SceneObject* parent = engine::SceneObject::Create("Frame");
    parent->AddComponent<engine::RectTransform>();
    engine::SceneObject* object = engine::SceneObject::Create("Preview", &parent->GetTransform());
    object->AddComponent<engine::RectTransform>();
    image = object->AddComponent<engine::RawImage>();
    fitter = object->AddComponent<engine::AspectRatioFitter>();
    auto* controller = object->AddComponent<DeviceCameraController>();
    controller->Init();
    return controller;
  }
  // Queues one frame and runs two engine frames, so that the picture can arrive and the controller
  // can take it up.
  void Deliver(int width, int height) {
    engine::DeviceCamera::PushTestFrame(Frame(width, height));
    TickFrames(2);
  }

  engine::RawImage* image = nullptr;
  engine::AspectRatioFitter* fitter = nullptr;
};

TEST_F(DeviceCameraControllerTest, NoCameraLeavesNothingActive) {
  DeviceCameraController* controller = Make();
  EXPECT_EQ(CountLogged(engine::LogLevel::Info, "No devices cameras found"), 1);
  // Starting and switching without a device must change nothing: the getters go on giving null and
  // 0.
  controller->StartCamera();
  controller->SwitchCamera();
  TickFrames(2);
  EXPECT_EQ(controller->GetCameraFrame(), nullptr);
  EXPECT_EQ(controller->GetCameraWidth(), 0);
  EXPECT_EQ(controller->ActiveDevice(), nullptr);
}

TEST_F(DeviceCameraControllerTest, TheBackCameraUprightWithItsBuffer) {
  engine::Settings::Set("camera.source", "test");
  engine::Settings::Set("camera.devices", "Back,Front");
  // Naming the front camera leaves "Back" as the other one, and that is what the controller picks
  // first.
  engine::Settings::Set("camera.front", "Front");
  engine::Settings::Set("camera.rotation", "90");
  engine::Settings::Set("camera.mirrored", "true");
  DeviceCameraController* controller = Make();
  ASSERT_NE(controller->ActiveDevice(), nullptr);
  EXPECT_EQ(controller->ActiveDevice()->name, "Back");
  controller->StartCamera();
  // The camera runs but no picture was pushed. The controller logs that it is waiting and reports
  // no size until a usable frame comes.
  TickFrames(1);
  EXPECT_EQ(CountLogged(engine::LogLevel::Info, "Still waiting another frame for correct info..."), 1);
  EXPECT_EQ(controller->GetCameraWidth(), 0) << "running, but no usable frame yet";
  EXPECT_EQ(controller->GetCameraFrame(), nullptr);

  Deliver(120, 160);  // turned by 90 degrees: 160 x 120
  ASSERT_EQ(controller->GetCameraWidth(), 160);
  EXPECT_EQ(controller->GetCameraHeight(), 120);
  // Euler angles are read back between 0 and 360, so -90 appears as 270.
  EXPECT_NEAR(image->GetTransform().LocalEulerAngles().z, 270.0f, 1e-3f) << "turned by -90 degrees";
  // Starting at y = 1 with a height of -1 reads the texture from the other end, which turns it
  // upside down without touching the pixels.
  EXPECT_EQ(image->uvRect, (engine::Rect{0, 1, 1, -1})) << "the mirrored picture flipped back";
  EXPECT_NEAR(fitter->AspectRatio(), 160.0f / 120.0f, 1e-5f);
  // The back camera is not mirrored left to right, so the parent keeps its scale. The front camera
  // below gets x = -1.
  EXPECT_EQ(image->GetTransform().Parent()->LocalScale(), (engine::Vector3{1, 1, 1}));
  ASSERT_NE(image->texture, nullptr);
  EXPECT_EQ(dynamic_cast<engine::Texture2D*>(image->texture.get())->filterMode, engine::FilterMode::Trilinear);
  const std::vector<engine::Color32>* frame = controller->GetCameraFrame();
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->size(), 160u * 120u);
  EXPECT_EQ((*frame)[0].r, 200);
  EXPECT_EQ(controller->GetCameraFrame(), frame) << "the same buffer every time";
  // A camera that changes its resolution: the buffer follows, the size and the pixels agree.
  Deliver(240, 320);
  ASSERT_EQ(controller->GetCameraWidth(), 320);
  ASSERT_NE(controller->GetCameraFrame(), nullptr);
  // The buffer grows from 19200 to 76800 pixels. A caller must therefore ask again for frame and
  // size after a change of resolution.
  EXPECT_EQ(controller->GetCameraFrame()->size(), 320u * 240u);
  Deliver(120, 160);

  controller->StopCamera();
  // Stopping drops the buffer at once. Starting alone does not bring it back: that takes another
  // delivered frame.
  EXPECT_EQ(controller->GetCameraFrame(), nullptr);
  controller->StartCamera();
  Deliver(120, 160);
  EXPECT_NE(controller->GetCameraFrame(), nullptr) << "made again at the first usable frame";

  // The front camera is mirrored left to right through the parent.
  controller->SwitchCamera();
  // Switching selects the other camera but does not start it, so StartCamera has to follow.
  EXPECT_EQ(controller->ActiveDevice()->name, "Front");
  EXPECT_EQ(controller->GetCameraFrame(), nullptr) << "switching stops the old camera and drops the buffer";
  controller->StartCamera();
  Deliver(120, 160);
  EXPECT_EQ(image->GetTransform().Parent()->LocalScale(), (engine::Vector3{-1, 1, 1}));
}

TEST_F(DeviceCameraControllerTest, OneCameraIsFrontAndBack) {
  engine::Settings::Set("camera.source", "test");
  engine::Settings::Set("camera.devices", "Only");
  DeviceCameraController* controller = Make();
  // With one device and no front camera named, the switch lands on the same camera and does not
  // leave the controller without one.
  controller->SwitchCamera();
  EXPECT_EQ(controller->ActiveDevice()->name, "Only");
  controller->StartCamera();
  // Neither rotation nor mirroring is set in this test, so the size stays 200 x 100, the picture
  // is not turned and the texture rectangle is the plain one.
  Deliver(200, 100);
  EXPECT_EQ(controller->GetCameraWidth(), 200);
  EXPECT_EQ(image->uvRect, (engine::Rect{0, 0, 1, 1}));
  EXPECT_NEAR(image->GetTransform().LocalEulerAngles().z, 0.0f, 1e-3f);
}

}  // namespace
