// Device cameras fed from image files, a video file and the test feed.

#include <gtest/gtest.h>

#include <opencv2/core.hpp>
#include <opencv2/videoio.hpp>

#include "engine/device/capture/DeviceCamera.h"
#include "engine/io/Files.h"
#include "engine/io/Settings.h"
#include "engine/media/images/Texture2D.h"
#include "tests/support/EngineFixture.h"

namespace {

using namespace engine;

// Checks which picture a DeviceCamera shows, and when, for each kind of source named in the
// settings: a folder of images, a video file, the test feed, and sources that cannot be opened.
// The settings are written first, then a camera is made and played, and TickFrames moves the clock
// that decides when the next picture is due. Source pictures are laid out top row first but
// GetPixels32 gives the bottom row first, so comparisons of corners go through TopLeft.
const Color32 kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kWhite{255, 255, 255, 255};

// A 3 x 2 picture (top row first) with a colour in each corner: red top-left, green top-right, blue
// bottom-left, white bottom-right; the middle column is grey.
ImageCodec::Image Corners() {
  ImageCodec::Image image;
  image.width = 3;
  image.height = 2;
  const Color32 grey{128, 128, 128, 255};
  const Color32 pixels[6] = {kRed, grey, kGreen, kBlue, grey, kWhite};
  // Four bytes a pixel in reading order, so the pixel at column x, row y starts at byte (y * 3 +
  // x) * 4.
  for (const Color32& c : pixels) image.rgba.insert(image.rgba.end(), {c.r, c.g, c.b, c.a});
  return image;
}

// Alpha is left out of the comparison.
bool Same(Color32 a, Color32 b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

class DeviceCameraTest : public vta::test::EngineFixture {
 protected:
  // The delivered picture's top-left pixel (pixels come bottom row first).
  static Color32 TopLeft(const DeviceCamera& camera) {
    auto pixels = camera.GetPixels32();
    // The top row is the last one stored: in a 3 x 2 picture it starts at index (2 - 1) * 3 = 3.
    return pixels[static_cast<size_t>(camera.Height() - 1) * camera.Width()];
  }
  std::string WritePictures() {
    const std::string folder = DataDir() + "/pictures";
    Files::CreateDirectories(folder);
    ImageCodec::Image first = Corners();
    ImageCodec::Image second = Corners();
    std::fill(second.rgba.begin(), second.rgba.end(), 0);  // all black (alpha too)
    Files::WriteBytes(folder + "/a.png", ImageCodec::EncodePng(first));
    Files::WriteBytes(folder + "/b.png", ImageCodec::EncodePng(second));
    // Has to be passed over when the folder is played; otherwise the turn after b.png would not be
    // a.png again.
    Files::WriteText(folder + "/notes.txt", "not a picture");
    return folder;
  }
};

TEST_F(DeviceCameraTest, PicturesComeTurnedAndMirroredAsTheMountingAsks) {
  Settings::Set("camera.source", WritePictures());
  struct Case {
    int rotation;
    bool mirrored;
    int width;
    Color32 topLeft;
  };
  // The turn is counter-clockwise and comes before the mirroring, which swaps top and bottom. At
  // 90 the green top-right corner moves to the top left and red to the bottom left; mirrored, red
  // comes up to the top. Mirroring first would put white there.
  const Case cases[] = {
      {0, false, 3, kRed},   {0, true, 3, kBlue},   {90, false, 2, kGreen},  {90, true, 2, kRed},
      {180, false, 3, kWhite}, {180, true, 3, kGreen}, {270, false, 2, kBlue}, {270, true, 2, kWhite},
  };
  for (const Case& c : cases) {
    Settings::Set("camera.rotation", std::to_string(c.rotation));
    Settings::Set("camera.mirrored", c.mirrored ? "true" : "false");
    // Made anew for each case, after the settings are written, so no mounting carries over from
    // the case before.
    DeviceCamera camera("Camera");
    camera.Play();
    ASSERT_TRUE(camera.IsPlaying());
    EXPECT_EQ(camera.VideoRotationAngle(), c.rotation);
    EXPECT_EQ(camera.VideoVerticallyMirrored(), c.mirrored);
    EXPECT_EQ(camera.Width(), c.width) << c.rotation;
    // The sides are 3 and 2 in either order, so the height is 5 minus the width.
    EXPECT_EQ(camera.Height(), 5 - c.width) << c.rotation;
    EXPECT_TRUE(Same(TopLeft(camera), c.topLeft)) << c.rotation << (c.mirrored ? " mirrored" : "");
  }
}

TEST_F(DeviceCameraTest, AFolderPlaysItsPicturesInTurnAtTheFrameRate) {
  Settings::Set("camera.source", WritePictures());
  Settings::Set("camera.fps", "10");
  // The space after the comma must not become part of the second name, which is compared exactly
  // below.
  Settings::Set("camera.devices", "Back, Selfie");
  Settings::Set("camera.front", "Selfie");
  const auto devices = DeviceCamera::Devices();
  ASSERT_EQ(devices.size(), 2u);
  EXPECT_EQ(devices[0].name, "Back");
  EXPECT_FALSE(devices[0].isFrontFacing);
  EXPECT_EQ(devices[1].name, "Selfie");
  EXPECT_TRUE(devices[1].isFrontFacing);

  DeviceCamera camera("Selfie");
  camera.Play();
  // The first picture is there straight after Play, before any tick.
  EXPECT_TRUE(Same(TopLeft(camera), kRed));
  // At 10 fps a picture lasts 0.1 s: 0.05 is too early for the next, and 0.05 + 0.06 = 0.11 is
  // past it.
  TickFrames(1, 0.05f);
  EXPECT_FALSE(camera.DidUpdateThisFrame());
  TickFrames(1, 0.06f);
  EXPECT_TRUE(camera.DidUpdateThisFrame());
  EXPECT_TRUE(Same(TopLeft(camera), Color32(0, 0, 0, 0)));
  TickFrames(1, 0.1f);
  EXPECT_TRUE(Same(TopLeft(camera), kRed));  // round again
  camera.Stop();
  // Had the camera gone on, three turns from red would end on black, so red shows that Stop froze
  // the picture.
  TickFrames(3, 0.1f);
  EXPECT_FALSE(camera.DidUpdateThisFrame());
  EXPECT_TRUE(Same(TopLeft(camera), kRed));
}

TEST_F(DeviceCameraTest, AVideoFileFeedsTheCameraFrameByFrameAndLoops) {
  const std::string path = DataDir() + "/feed.avi";
  {
    // The writer lives in a block of its own so that its destructor finishes the file before the
    // camera opens it.
    cv::VideoWriter writer(path, cv::CAP_OPENCV_MJPEG, cv::VideoWriter::fourcc('M', 'J', 'P', 'G'), 10.0,
                           cv::Size(32, 16));
    ASSERT_TRUE(writer.isOpened());
    // Red takes the values 60, 140 and 220; the checks below allow 8 either way because Motion
    // JPEG loses some precision.
    for (int i = 0; i < 3; ++i) writer.write(cv::Mat(16, 32, CV_8UC3, cv::Scalar(0, 0, 60 + i * 80)));  // BGR
  }
  Settings::Set("camera.source", path);
  DeviceCamera camera("Camera");
  camera.Play();
  ASSERT_TRUE(camera.LastError().empty()) << camera.LastError();
  std::vector<int> reds;
  for (int i = 0; i < 4; ++i) {
    // Read before the tick, so the first value is the frame shown on Play. Each frame is one solid
    // colour, so the choice of pixel does not matter.
    reds.push_back(camera.GetPixels32()[16 * 8 + 8].r);
    TickFrames(1, 0.1f);
  }
  ASSERT_EQ(reds.size(), 4u);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(reds[i], 60 + i * 80, 8) << "frame " << i;
  EXPECT_NEAR(reds[3], 60, 8);  // round again
  EXPECT_EQ(camera.Width(), 32);
}

TEST_F(DeviceCameraTest, TheTestFeedShowsWhatIsPushedAndNothingBefore) {
  Settings::Set("camera.source", "test");
  DeviceCamera camera("Camera");
  camera.Play();
  TickFrames(2);
  EXPECT_EQ(camera.Width(), 16);  // no picture yet, as a starting device reports
  EXPECT_TRUE(camera.GetPixels32().empty());
  // The call names no camera; the picture reaches the playing one on the next tick.
  DeviceCamera::PushTestFrame(Corners());
  TickFrames(1);
  EXPECT_TRUE(camera.DidUpdateThisFrame());
  EXPECT_EQ(camera.Width(), 3);
  EXPECT_TRUE(Same(TopLeft(camera), kRed));
  TickFrames(1);
  EXPECT_FALSE(camera.DidUpdateThisFrame());
}

TEST_F(DeviceCameraTest, NoSourceMeansNoCamerasAndABadSourceNoPictures) {
  EXPECT_TRUE(DeviceCamera::Devices().empty());
  const std::string cases[] = {DataDir() + "/missing.avi", DataDir() + "/empty-folder", "/dev/video99"};
  Files::CreateDirectories(DataDir() + "/empty-folder");
  for (const std::string& source : cases) {
    Settings::Set("camera.source", source);
    // A source that cannot be opened still lists its camera; the failure appears only after Play,
    // through LastError.
    ASSERT_EQ(DeviceCamera::Devices().size(), 1u);
    DeviceCamera camera("Camera");
    camera.Play();
    TickFrames(2);
    EXPECT_FALSE(camera.LastError().empty()) << source;
    EXPECT_EQ(camera.Width(), 16) << source;
    EXPECT_TRUE(camera.GetPixels32().empty()) << source;
  }
  Settings::Set("camera.source", "test");
  // A camera can be made under an unknown name; the mistake is reported by Play and does not
  // throw.
  DeviceCamera unknown("Other");
  unknown.Play();
  EXPECT_EQ(unknown.LastError(), "No camera named Other");
}

}  // namespace
