// Photography paint in its scene with a scripted camera: the live picture and its mirroring, the photo taken
// after the snapshot delay, painting over it, the three files of a drawing (the picture mirrored as the
// name says, the bare photo not), reopening, going back to the camera, swapping cameras, and the close
// rules.

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "engine/device/capture/DeviceCamera.h"
#include "engine/device/screen/Screen.h"
#include "engine/io/Files.h"
#include "engine/io/Settings.h"
#include "engine/media/drawing/Camera.h"
#include "engine/media/drawing/Mesh.h"
#include "engine/media/images/RenderTexture.h"
#include "engine/media/images/Texture2D.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "painting/PaintingScenes.h"
#include "painting/engine/DrawingPathList.h"
#include "painting/photopaint/PPPaintingRenderer.h"
#include "painting/photopaint/PPScreen.h"
#include "tests/painting/PaintTestSupport.h"
#include "tests/support/UiDriver.h"

namespace vta::test {
namespace {

using namespace VTPhotographyPaint;

// The photo is 16:9 like the saved 640 x 360 picture, so its colour areas keep their proportions
// there.
constexpr int kPhotoW = 64, kPhotoH = 36;

// The left half red, the right half green; the top rows blue, so both mirrorings show.
engine::ImageCodec::Image Photo() {
  engine::ImageCodec::Image image;
  image.width = kPhotoW;
  image.height = kPhotoH;
  image.rgba.resize(static_cast<size_t>(kPhotoW * kPhotoH * 4));
  for (int y = 0; y < kPhotoH; ++y)
    for (int x = 0; x < kPhotoW; ++x) {
      // Image rows run from the top down, four bytes to a pixel, whereas row 0 of a Texture2D is
      // the bottom one. The blue band therefore shows up at the high y values of a decoded
      // picture.
      uint8_t* p = &image.rgba[static_cast<size_t>((y * kPhotoW + x) * 4)];
      const bool top = y < 6;  // the first rows are the top of the picture
      p[0] = !top && x < kPhotoW / 2 ? 255 : 0;
      p[1] = !top && x >= kPhotoW / 2 ? 255 : 0;
      p[2] = top ? 255 : 0;
      p[3] = 255;
    }
  return image;
}

enum class Hue { Red, Green, Blue, Other };
// The limits are wide because the saved pictures are JPEGs, whose colours shift a little. A mixed
// colour, such as one on the edge between two areas, falls to Other and so matches none of the
// expected hues.
Hue HueOf(engine::Color32 c) {
  if (c.r > 180 && c.g < 80 && c.b < 80) return Hue::Red;
  if (c.g > 180 && c.r < 80 && c.b < 80) return Hue::Green;
  if (c.b > 180 && c.r < 80 && c.g < 80) return Hue::Blue;
  return Hue::Other;
}

TEST(FlipTextureTest, EachFlagMirrorsOneAxisAndBothTurnThePictureRound) {
  // Pixels 1 2 / 3 4 as red values, bottom row first: (0,0)=1, (1,0)=2, (0,1)=3, (1,1)=4.
  engine::Texture2D input(2, 2);
  // The index i runs along x first, so the expected lists below read (0,0), (1,0), (0,1), (1,1).
  for (int i = 0; i < 4; ++i) input.SetPixel32(i % 2, i / 2, engine::Color32(static_cast<uint8_t>(i + 1), 0, 0, 255));
  struct Case {
    bool vertical, horizontal;
    int expected[4];
  };
  // A horizontal flip swaps the pixels within each row, a vertical one swaps the rows, and both
  // together reverse the whole list. The vertical flag comes first in the call.
  for (const Case& c : {Case{false, false, {1, 2, 3, 4}}, Case{false, true, {2, 1, 4, 3}}, Case{true, false, {3, 4, 1, 2}},
                        Case{true, true, {4, 3, 2, 1}}}) {
    auto out = PPPaintingRenderer::FlipTexture(input, c.vertical, c.horizontal);
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(out->GetPixel32(i % 2, i / 2).r, c.expected[i]) << c.vertical << c.horizontal << " at " << i;
  }
}

TEST(FillWindowTest, KeepsOneSideWholeAndCutsTheOtherEvenly) {
  struct Case {
    int width, height;
    float aspect;
    engine::Rect window;
  };
  // 640 x 480 is too tall for 16:9: 640 / (16/9) = 360 rows are kept and the other 120 split into
  // 60 below and 60 above. 1920 x 1080 is too wide for 4:3: 1440 columns are kept, with 240 cut on
  // each side. An aspect of 0 keeps the whole picture.
  for (const Case& c : {Case{640, 480, 16.0f / 9, {0, 60, 640, 360}}, Case{1920, 1080, 4.0f / 3, {240, 0, 1440, 1080}},
                        Case{320, 180, 16.0f / 9, {0, 0, 320, 180}}, Case{5, 5, 0, {0, 0, 5, 5}}}) {
    const engine::Rect w = PPPaintingRenderer::FillWindow(c.width, c.height, c.aspect);
    EXPECT_TRUE(w == c.window) << c.width << "x" << c.height << " at " << c.aspect << ": " << w.x << "," << w.y << " " << w.width << "x" << w.height;
  }
  // The copy is that part of the picture, its rows in place.
  auto input = std::make_shared<engine::Texture2D>(4, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) input->SetPixel32(x, y, engine::Color32(static_cast<uint8_t>(x), static_cast<uint8_t>(y), 0, 255));
  // Aspect 2 keeps 4 x 2 pixels from row 1 on, so row 0 of the copy is row 1 of the input and row
  // 1 is row 2. Each pixel holds its own x in red and y in green, which shows where it came from.
  auto part = PPPaintingRenderer::Cropped(input, 2.0f);
  ASSERT_EQ(part->Width(), 4);
  ASSERT_EQ(part->Height(), 2);
  EXPECT_EQ(part->GetPixel32(3, 0).r, 3);
  EXPECT_EQ(part->GetPixel32(3, 0).g, 1);
  EXPECT_EQ(part->GetPixel32(0, 1).g, 2);
  // The pointers are compared: when nothing has to be cut, the input itself comes back and not a
  // copy.
  EXPECT_EQ(PPPaintingRenderer::Cropped(input, 1.0f), input);
}

class PhotographyPaintTest : public RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    if (IsSkipped()) return;
    // The tests give their touches in pixels of this resolution, and the 1.92 x 1.08 screen scale
    // they expect has its proportions.
    engine::Screen::SetResolution(1920, 1080);
    // Selects the camera that is fed by PushTestFrame.
    engine::Settings::Set("camera.source", "test");
    m_host.savePath = DataDir() + "/ContentManager/DrawingsPhoto/";
    m_host.Install();
    VTPaintEngine::RegisterPaintingScenes(Eng().Scenes(), Eng().Templates());
  }
  // Takes the camera names as a comma-separated list and the name of the one that faces the front.
  // The tests call it before the scene opens.
  void Devices(const std::string& names, const std::string& front) {
    engine::Settings::Set("camera.devices", names);
    engine::Settings::Set("camera.front", front);
  }
  // The payload is set before the scene loads, and the default one replaces whatever an earlier
  // Open left. Two seconds take the scene past its intro; a test that needs the intro still
  // running loads the scene itself.
  void Open(std::any payload = {}) {
    m_host.payload = std::move(payload);
    Eng().SceneLoader().LoadScene(VTPaintEngine::PhotographyPaintSceneName);
    TickSeconds(2);
  }
  // Shows the test picture and takes the photo.
  void TakePhoto() {
    // The frame is pushed and shown first so that the snapshot has a picture to take. The wait of
    // 1.3 seconds then outlasts the snapshot delay; the camera feed must be showing when this is
    // called.
    engine::DeviceCamera::PushTestFrame(Photo());
    TickFrames(2);
    Tap(Bar("LeftGroup/ScreenshotButtonHolder/ScreenshotButton"));
    TickSeconds(1.3f);
  }
  std::string Bar(const std::string& rest) { return "PhotographyPaintCanvas/" + rest; }
  // The part before the first slash is looked up in the scene and the rest below that object. A
  // missing root or child gives null, so callers that use the result directly rely on the path
  // being there.
  engine::SceneObject* At(const std::string& path) {
    const size_t slash = path.find('/');
    engine::SceneObject* root = engine::Find(path.substr(0, slash));
    if (!root || slash == std::string::npos) return root;
    engine::Transform* t = root->GetTransform().Find(path.substr(slash + 1));
    return t ? &t->Object() : nullptr;
  }
  // Needs an open scene, since the instance is used without a null check.
  PPStore& Store() { return *PPStore::Instance(); }
  PPPhotographyRenderer& View() { return *At("PhotographyPaintCanvas")->GetComponent<PPPhotographyRenderer>(); }
  engine::Vector3 ScreenScale() { return engine::Find("CameraScreen")->GetTransform().LocalScale(); }
  // Reads the list from the latest close, so a test that closes twice clears the record in
  // between. An empty result can mean that no close arrived, that its data did not parse, or that
  // the list was empty.
  std::vector<std::string> Close() {
    Tap(Bar("CloseButton"));
    if (m_host.closed.empty()) return {};
    auto list = VTPaintEngine::DrawingPathList::FromGameData(m_host.closed.back());
    return list ? list->Drawings : std::vector<std::string>{};
  }
  // Gives null when the file is missing or does not decode. The texture starts at 1 x 1 and takes
  // the size of the picture it loads.
  std::shared_ptr<engine::Texture2D> Decode(const std::string& path) {
    auto bytes = engine::Files::ReadBytes(path);
    auto texture = std::make_shared<engine::Texture2D>(1, 1);
    if (!bytes || !texture->LoadImage(*bytes)) return nullptr;
    return texture;
  }
  // Hues at the four quarters of a picture's lower part and of its top band: left, right, top-left.
  struct Look {
    Hue left, right, top;
  };
  // The points keep clear of the colour edges: in a 640 x 360 picture they are (80,120), (560,120)
  // and (80,350), and the blue band covers the top 60 rows. In the bare 64 x 36 photo the last one
  // falls on row 35, the topmost.
  Look LookAt(const engine::Texture2D& t) {
    const int w = t.Width(), h = t.Height();
    return {HueOf(t.GetPixel32(w / 8, h / 3)), HueOf(t.GetPixel32(w * 7 / 8, h / 3)),
            HueOf(t.GetPixel32(w / 8, h - 1 - h / 40))};
  }
  // What the scene's camera shows now, at the saved picture's size.
  std::shared_ptr<engine::Texture2D> Shown() {
    auto* camera = engine::Find("Main Camera")->GetComponent<engine::Camera>();
    auto target = std::make_shared<engine::RenderTexture>(640, 360, 24);
    camera->targetTexture = target;
    // Renders once into a texture of its own, then detaches it so that later frames go to the
    // screen again.
    camera->Render();
    camera->targetTexture = nullptr;
    auto shown = std::make_shared<engine::Texture2D>(640, 360, engine::TextureFormat::RGBA32, false);
    // ReadPixels reads from the active render texture, so this must be set before it and released
    // after it.
    engine::RenderTexture::SetActive(target.get());
    shown->ReadPixels(engine::Rect(0, 0, 640, 360), 0, 0);
    shown->Apply();
    engine::RenderTexture::SetActive(nullptr);
    return shown;
  }
  // The picture on the screen and the saved one agree point for point (a grid over the whole picture,
  // the child's stroke included), so the strokes land on the photo where they were painted.
  void ExpectShownAsSaved(const engine::Texture2D& shown, const engine::Texture2D& saved) {
    int differing = 0;
    for (int y = 8; y < 360; y += 16)
      for (int x = 8; x < 640; x += 16) {
        // A point counts as differing when a single channel is more than 60 off, which leaves room
        // for JPEG loss. The grid has 40 columns and 22 rows, hence the 880 points; both pictures
        // must be 640 x 360.
        const engine::Color32 a = shown.GetPixel32(x, y), b = saved.GetPixel32(x, y);
        if (std::abs(a.r - b.r) > 60 || std::abs(a.g - b.g) > 60 || std::abs(a.b - b.b) > 60) ++differing;
      }
    EXPECT_LE(differing, 10) << "of 880 points";  // a few on the edges of the photo's bands and the stroke
  }
  RecordingHost m_host;
};

TEST_F(PhotographyPaintTest, AFrontCameraPhotoIsSavedMirroredWithItsFlagInTheName) {
  Devices("Selfie", "Selfie");
  Open();
  EXPECT_EQ(Store().CurrentUIState, PPUIState::CameraFeed);
  EXPECT_FALSE(Store().CanUndoStep() || Store().CanRedoStep() || Store().CanPlay());
  TakePhoto();
  // The negative x scale mirrors the live picture, as expected for a front camera; the size is the
  // same as for a back camera.
  EXPECT_EQ(ScreenScale(), engine::Vector3(-1.92f, 1.08f, 1));
  ASSERT_EQ(Store().CurrentUIState, PPUIState::Main);
  const std::string name = Store().CurrentDrawingName;
  EXPECT_EQ(name.rfind("PP_", 0), 0u);
  EXPECT_NE(name.find("_HFLIP"), std::string::npos);
  EXPECT_EQ(name.find("VFLIP"), std::string::npos);
  // No stroke has been painted on the photo yet, which the index shows as -1; after one stroke is
  // loaded again further down it is 0.
  EXPECT_EQ(Store().CurrentStartingStepIdx(), -1);
  Drag({900, 400}, {1000, 420}, 3);
  EXPECT_TRUE(Store().CanUndoStep());
  // Taken before the close, while the scene still shows the photo with the stroke on it.
  const auto shown = Shown();

  const auto list = Close();
  ASSERT_EQ(list.size(), 1u);
  const std::string picture = list[0];
  EXPECT_EQ(engine::Files::FileName(picture), name + ".jpg");
  auto saved = Decode(picture);
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->Width(), 640);
  EXPECT_EQ(saved->Height(), 360);
  // The photo is red on the left, so green on the left proves the mirroring. The band stays at the
  // top because only the horizontal flag is set.
  const Look mirrored = LookAt(*saved);
  EXPECT_EQ(mirrored.left, Hue::Green);
  EXPECT_EQ(mirrored.right, Hue::Red);
  EXPECT_EQ(mirrored.top, Hue::Blue);
  ExpectShownAsSaved(*shown, *saved);
  // The bare photo lies beside the picture under the same name with another extension. It keeps
  // its captured size and sides, so the mirroring can be applied afresh from the flag in the name.
  auto photo = Decode(VTPaintEngine::ReplaceJpg(picture, "data"));
  ASSERT_TRUE(photo);
  EXPECT_EQ(photo->Width(), kPhotoW);
  const Look bare = LookAt(*photo);
  EXPECT_EQ(bare.left, Hue::Red);
  EXPECT_EQ(bare.right, Hue::Green);
  EXPECT_TRUE(engine::Files::Exists(VTPaintEngine::ReplaceJpg(picture, "json")));
  EXPECT_EQ(m_host.Count("Saved Drawing"), 1);
  EXPECT_EQ(m_host.Count("Started Drawing"), 1);

  // Reopened, it takes its flag back from its name, shows the photo as it was shown live, and saves it
  // mirrored again.
  m_host.gameData = m_host.closed.back();
  m_host.closed.clear();
  Open(std::string(picture));
  EXPECT_TRUE(Store().CameraHFlip);
  EXPECT_FALSE(Store().CameraVFlip);
  EXPECT_EQ(Store().CurrentUIState, PPUIState::Main);
  EXPECT_EQ(ScreenScale(), engine::Vector3(-1.92f, 1.08f, 1));
  EXPECT_EQ(Store().CurrentStartingStepIdx(), 0);
  const auto reopenedShown = Shown();
  // The drawing is saved under its old name and appears in the list once, not as a second entry.
  EXPECT_EQ(Close(), std::vector<std::string>{picture});
  ExpectShownAsSaved(*reopenedShown, *Decode(picture));
  const Look again = LookAt(*Decode(picture));
  // Mirroring a picture that was already mirrored would bring red back to the left.
  EXPECT_EQ(again.left, Hue::Green);
  EXPECT_EQ(again.right, Hue::Red);
}

TEST_F(PhotographyPaintTest, ABackCameraPhotoIsSavedAsCaptured) {
  // The first camera in the list is the one in use after opening, and here it is not the front
  // one.
  Devices("Back, Selfie", "Selfie");
  Open();
  TakePhoto();
  EXPECT_EQ(ScreenScale(), engine::Vector3(1.92f, 1.08f, 1));
  // Neither flag may be in the name, so the search leaves out the letter before FLIP.
  EXPECT_EQ(Store().CurrentDrawingName.find("FLIP"), std::string::npos);
  Drag({300, 700}, {500, 600}, 3);
  const auto shown = Shown();
  const auto list = Close();
  ASSERT_EQ(list.size(), 1u);
  ExpectShownAsSaved(*shown, *Decode(list[0]));
  const Look look = LookAt(*Decode(list[0]));
  EXPECT_EQ(look.left, Hue::Red);
  EXPECT_EQ(look.right, Hue::Green);
  EXPECT_EQ(look.top, Hue::Blue);
}

TEST_F(PhotographyPaintTest, TouchesOnTheLivePictureDrawNothingAndBackToTheCameraEmptiesTheCanvas) {
  Devices("Back", "");
  Open();
  // The same painter is checked again after the reset, to see that its own texture was emptied.
  auto* painter = View()._PaintingRenderer.Get();
  ASSERT_NE(painter, nullptr);
  Drag({900, 400}, {1000, 420}, 3);
  // No recorder exists until a photo is taken, so this touch had nowhere to leave a step.
  EXPECT_EQ(Store().PaintRecorder(), nullptr);
  TakePhoto();
  Drag({900, 400}, {1000, 420}, 3);
  const std::string first = Store().CurrentDrawingName;
  EXPECT_GT(Store().PaintRecorder()->Steps().size(), 0u);

  Tap(Bar("LeftGroup/ResetButtonHolder/ResetButton"));
  EXPECT_EQ(Store().CurrentUIState, PPUIState::CameraFeed);
  for (auto p : painter->m_RenderTexture->Pixels()) ASSERT_EQ(p.a, 0);
  // A touch on the live picture once more; the zero step count after the second photo shows that
  // it left nothing behind.
  Drag({900, 400}, {1000, 420}, 3);
  EXPECT_TRUE(At(Bar("LeftGroup/ScreenshotButtonHolder"))->ActiveSelf());
  EXPECT_FALSE(At(Bar("LeftGroup/ResetButtonHolder"))->ActiveSelf());

  TickSeconds(1.1f);  // a new name
  TakePhoto();
  EXPECT_NE(Store().CurrentDrawingName, first);
  EXPECT_EQ(Store().CurrentStartingStepIdx(), -1);
  EXPECT_EQ(Store().PaintRecorder()->Steps().size(), 0u);
  // The dropped drawing was never written.
  EXPECT_TRUE(engine::Files::List(m_host.savePath + "1").empty());
}

TEST_F(PhotographyPaintTest, TheTopBarHidesTheSnapshotAtOnceAndLocksItsToolsDuringAReplay) {
  Devices("Back, Selfie", "Selfie");
  Open();
  engine::DeviceCamera::PushTestFrame(Photo());
  TickFrames(2);
  // The steps of TakePhoto are written out here because the buttons have to be checked between the
  // tap and the end of the snapshot delay.
  Tap(Bar("LeftGroup/ScreenshotButtonHolder/ScreenshotButton"));
  // While the photo is being taken no button but close is shown.
  for (const char* holder : {"LeftGroup/ScreenshotButtonHolder", "LeftGroup/SwapCameraButtonHolder",
                             "LeftGroup/ResetButtonHolder", "MiddleGroup/PencilButtonHolder"})
    EXPECT_FALSE(At(Bar(holder))->ActiveSelf()) << holder;
  TickSeconds(1.3f);
  EXPECT_TRUE(At(Bar("MiddleGroup/PencilButtonHolder"))->ActiveSelf());
  EXPECT_TRUE(At(Bar("LeftGroup/ColorPickerButtonHolder"))->ActiveSelf());
  EXPECT_FALSE(At(Bar("LeftGroup/ScreenshotButtonHolder"))->ActiveSelf());

  Drag({900, 400}, {1000, 420}, 3);
  auto* animator = engine::Find("Main Camera")->GetComponent<engine::Animator>();
  Tap(Bar("RightGroup/PlayButtonHolder/PlayButton"));
  // The replay sets both the store's flag and the camera animator's Play value, and both must drop
  // when it ends. Meanwhile the tools stay visible but cannot be pressed, while the close button
  // still works.
  EXPECT_TRUE(Store().IsReplaying);
  EXPECT_TRUE(animator->GetBool("Play"));
  for (const char* button : {"RightGroup/PlayButtonHolder/PlayButton", "RightGroup/PrevButtonHolder/PrevButton",
                             "LeftGroup/ResetButtonHolder/ResetButton", "MiddleGroup/RubberButtonHolder/RubberButton"})
    EXPECT_FALSE(At(Bar(button))->GetComponent<engine::Button>()->Interactable()) << button;
  EXPECT_TRUE(At(Bar("CloseButton"))->GetComponent<engine::Button>()->Interactable());
  // Long enough for the single stroke to be replayed to its end.
  TickSeconds(3);
  EXPECT_FALSE(Store().IsReplaying);
  EXPECT_FALSE(animator->GetBool("Play"));
  EXPECT_TRUE(At(Bar("RightGroup/PrevButtonHolder/PrevButton"))->GetComponent<engine::Button>()->Interactable());
}

TEST_F(PhotographyPaintTest, TheSwapAlternatesBetweenTheFirstTwoCameras) {
  struct Case {
    std::string devices;
    bool swapShown;
    std::vector<int> after;  // the camera in use after each swap
  };
  // With one camera a swap leaves device 0 in use. With three the index goes 1, 0, 1, so the third
  // camera is not reached.
  for (const Case& c : {Case{"Back", false, {0, 0}}, Case{"Back, Selfie, Third", true, {1, 0, 1}}}) {
    Devices(c.devices, "Selfie");
    Open();
    EXPECT_EQ(At(Bar("LeftGroup/SwapCameraButtonHolder"))->ActiveSelf(), c.swapShown) << c.devices;
    for (int expected : c.after) {
      // The action is dispatched directly because the button is hidden when there is only one
      // camera.
      PPDispatcher::Instance().Dispatch(std::make_shared<PPSwapCamera>());
      EXPECT_EQ(View()._CurrentDevice, expected) << c.devices;
    }
  }
}

TEST_F(PhotographyPaintTest, ClosingBeforeThePhotoWritesNothingAndHandsBackTheListAsItCame) {
  Devices("Back", "");
  m_host.gameData = "{\"Drawings\":[\"x.jpg\"]}";
  Eng().SceneLoader().LoadScene(VTPaintEngine::PhotographyPaintSceneName);
  TickFrames(3);  // the intro still plays
  Tap(Bar("CloseButton"));
  ASSERT_EQ(m_host.closed.size(), 1u);
  // The string must come back unchanged, not merely as an equal list.
  EXPECT_EQ(m_host.closed[0], m_host.gameData);

  m_host.closed.clear();
  // The second round closes from the live camera instead of the intro, with the same game data
  // still set in the host.
  Open();  // the live camera
  EXPECT_EQ(Close(), std::vector<std::string>{"x.jpg"});
  EXPECT_TRUE(engine::Files::List(m_host.savePath + "1").empty());
}

TEST_F(PhotographyPaintTest, WithoutACameraThereIsNoPhotoButtonAndNothingIsSaved) {
  // Replaces the test camera chosen in SetUp; this has to happen before the scene opens.
  engine::Settings::Set("camera.source", "");
  m_host.gameData = "{\"Drawings\":[\"x.jpg\"]}";
  Open();
  EXPECT_EQ(Store().CurrentUIState, PPUIState::CameraFeed);
  EXPECT_FALSE(At(Bar("LeftGroup/ScreenshotButtonHolder"))->ActiveSelf());
  // Even an asked photo (the action itself) takes none.
  PPDispatcher::Instance().Dispatch(std::make_shared<PPCameraIconClicked>());
  TickSeconds(1.5f);
  EXPECT_EQ(Store().CurrentUIState, PPUIState::CameraFeed);
  // The text is looked up before the close; half a second after it, its alpha must still be 0.
  auto* saved = At("PhotographyPaintCanvas/SavedMessage")->GetComponent<engine::Text>();
  EXPECT_EQ(Close(), std::vector<std::string>{"x.jpg"});
  TickSeconds(0.5f);
  EXPECT_EQ(saved->color.a, 0) << "no \"SAVED\" for a picture that was not saved";
  EXPECT_EQ(m_host.Count("Saved Drawing"), 0);
}

TEST_F(PhotographyPaintTest, AReopenedDrawingWithoutItsPhotoGoesBackToTheCamera) {
  Devices("Back", "");
  Open();
  TakePhoto();
  Drag({900, 400}, {1000, 420}, 3);
  const auto list = Close();
  ASSERT_EQ(list.size(), 1u);
  // Removes only the bare photo, so the picture and its recording are still there when the drawing
  // is opened again.
  engine::Files::Delete(VTPaintEngine::ReplaceJpg(list[0], "data"));
  // Drops the earlier messages so that the count below covers just the reopening.
  ClearLogged();
  Open(std::string(list[0]));
  EXPECT_EQ(Store().CurrentUIState, PPUIState::CameraFeed);
  EXPECT_GE(CountLogged(engine::LogLevel::Warning, "is missing"), 1);
  TakePhoto();
  EXPECT_EQ(Store().CurrentUIState, PPUIState::Main);
  // The new photo starts a drawing under a new name, so the picture that was opened is not
  // overwritten.
  EXPECT_NE(Store().CurrentDrawingName + ".jpg", engine::Files::FileName(list[0]));
}

}  // namespace
}  // namespace vta::test
