// The drawing and quiz roads from the main menu, by input only: free paint (a stroke, undo, redo, save,
// reopened from the room's drawings), photo paint (with a camera on a picture folder, and without one),
// magic paintings (brush and bucket, the saved page, the 3D mode with its talking animal) and the globe
// quiz (a whole trip, and a restart with the question button pressed during the circuit).

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/media/drawing/Camera.h"
#include "painting/magicpaintings/MPStore.h"
#include "painting/magicpaintings/model3d/MPMagicDrawingModeRenderer.h"
#include "painting/magicpaintings/model3d/MPModel3DRenderer.h"
#include "painting/magicpaintings/talking/MPTalkingModel.h"
#include "engine/io/Files.h"
#include "engine/media/images/Texture2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "devtools/qa/ScreenCheck.h"
#include "framework/Theme/Theme.h"
#include "geoquiz/PlanetStore.h"
#include "geoquiz/globe/CameraController.h"
#include "geoquiz/panels/AnswerRenderer.h"
#include "geoquiz/panels/QuestionRenderer.h"
#include "geoquiz/presentation/PlanetMascotRenderer.h"
#include "geoquiz/globe/VehicleController.h"
#include "appbase/localization/VTLanguageManager.h"
#include "tests/roads/drawing/DrawingRoad.h"
#include "tests/support/road/FrameChecks.h"
#include "tests/support/road/RoadSteps.h"

namespace vta::test {
namespace {

class DrawingRoads : public DrawingRoad {};

constexpr const char* kFreeBar = "FreePaintCanvas/";

// The brush's starting blue as the sheet shows it (the stamp's soft edge blends it with the paper).
constexpr engine::Color32 kBrushBlue{0, 0, 255, 255};
constexpr int kBlueTolerance = 120;

// The free drawing on the room's wall shows the child's blue stroke on its white sheet.
::testing::AssertionResult TheDrawingHangsOnTheWall(Road& road) {
  const frame::Region wall = frame::Of("FreeDrawing", 2);
  const auto seen = road.Picture();
  if (!seen) return ::testing::AssertionFailure() << "no picture";
  if (auto sheet = frame::DrawnHere(road, *seen, wall, {255, 255, 255, 255}, 0.3, "the drawing's sheet on the wall", 90); !sheet)
    return sheet;
  return frame::DrawnHere(road, *seen, wall, kBrushBlue, 0.01, "the drawing's stroke on the wall", kBlueTolerance);
}

// Pixels of the picture in the brush's starting blue.
int BluePixels(const engine::Texture2D& t) {
  int n = 0;
  for (const engine::Color32& c : t.GetPixels32()) n += c.b > c.r + 80 && c.b > c.g + 80;
  return n;
}

TEST_F(DrawingRoads, FreePaintAStrokeUndoneRedoneSavedAndReopenedIsTheSamePicture) {
  Road& road = Start();
  ASSERT_TRUE(OpenStation(road, "FreeDraw", "DrawingsFreeScene"));
  // The intro ends with the bar; a tap on the pencil waits for the curtain to lift.
  ASSERT_TRUE(road.UntilActive(std::string(kFreeBar) + "MiddleGroup", 10));
  ASSERT_TRUE(road.Tap(std::string(kFreeBar) + "MiddleGroup/PencilButton"));
  road.Seconds(0.5f);
  EXPECT_SCREEN_OK(road);
  // The stroke is seen where the finger went, in the brush's blue; undo takes it off the sheet, redo
  // brings it back.
  const engine::Vector2 from{-0.5f, -0.1f}, to{0.4f, 0.2f};
  const frame::Region along = frame::Around(ScreenOf((from + to) * 0.5f), 4);
  const auto blank = road.Picture();
  ASSERT_TRUE(blank);
  ASSERT_TRUE(StrokeWorld(road, from, to));
  road.Frames(2);
  const auto stroked = road.Picture();
  ASSERT_TRUE(stroked);
  EXPECT_TRUE(frame::DrawnHere(road, *stroked, along, kBrushBlue, 0.8, "the stroke", kBlueTolerance));
  ASSERT_TRUE(road.Tap(std::string(kFreeBar) + "RightGroup/PrevButton"));
  road.Frames(2);
  const auto undone = road.Picture();
  ASSERT_TRUE(undone);
  EXPECT_TRUE(frame::NotDrawnHere(road, *undone, along, kBrushBlue, 0.05, "the stroke after undo", kBlueTolerance));
  EXPECT_TRUE(frame::UnchangedHere(road, *blank, *undone, along, 0.05, "the sheet after undo"));
  ASSERT_TRUE(road.Tap(std::string(kFreeBar) + "RightGroup/NextButton"));
  road.Frames(2);
  const auto redone = road.Picture();
  ASSERT_TRUE(redone);
  EXPECT_TRUE(frame::DrawnHere(road, *redone, along, kBrushBlue, 0.8, "the stroke after redo", kBlueTolerance));
  const auto first = CloseAndTakeTheSaved(road, std::string(kFreeBar) + "CloseButton", "DrawingsFree");
  ASSERT_TRUE(first);
  const auto saved = SavedPictures(road, "DrawingsFree");
  EXPECT_EQ(first->Width(), 640);
  EXPECT_GT(BluePixels(*first), 500) << "the stroke, back after undo and redo";

  // The drawing hangs on the room's wall, seen with its stroke; out of the app and in again it still
  // hangs there, and a tap on it opens it again, replayed as it was painted.
  ASSERT_TRUE(steps::UntilTheRoom(road));
  ASSERT_TRUE(road.UntilActive("FreeDrawing", 10));
  ASSERT_TRUE(FocusStation(road, "MagicDraw"));
  EXPECT_TRUE(TheDrawingHangsOnTheWall(road));
  EXPECT_SCREEN_OK(road) << "the drawing hangs whole in the room's view";
  Road& again = Restart();
  ASSERT_TRUE(again.Tap(steps::kMenu + "PlayRoomButton", 60));
  ASSERT_TRUE(steps::UntilTheRoom(again));
  ASSERT_TRUE(again.UntilActive("FreeDrawing", 10));
  ASSERT_TRUE(FocusStation(again, "MagicDraw"));
  EXPECT_TRUE(TheDrawingHangsOnTheWall(again));
  ASSERT_TRUE(TapObject(again, "FreeDrawing"));
  ASSERT_TRUE(again.UntilScene("DrawingsFreeScene", 20));
  ASSERT_TRUE(again.UntilActive(std::string(kFreeBar) + "MiddleGroup", 10));
  ASSERT_TRUE(again.Tap(std::string(kFreeBar) + "MiddleGroup/PencilButton"));
  again.Seconds(1);
  {
    const auto reopened = again.Picture();
    ASSERT_TRUE(reopened);
    EXPECT_TRUE(frame::DrawnHere(again, *reopened, along, kBrushBlue, 0.8, "the stroke reopened", kBlueTolerance));
  }
  ASSERT_TRUE(again.Tap(std::string(kFreeBar) + "CloseButton"));
  ASSERT_TRUE(again.UntilScene("PlayRoomScene", 20));
  const auto kept = SavedPictures(again, "DrawingsFree");
  ASSERT_EQ(kept.size(), 1u) << "the same drawing, saved again under its name";
  EXPECT_EQ(kept[0], saved[0]);
  const auto second = Decode(kept[0]);
  ASSERT_TRUE(second);
  EXPECT_LT(MeanDifference(*first, *second), 2.0f);
}

// ---- photo paint ----

constexpr const char* kPhotoBar = "PhotographyPaintCanvas/";

// The photo on the screen and in the saved picture is the camera's picture at its own aspect ratio (the
// 4:3 card fills the 16:9 screen, cut above and below, never stretched): the card's sun round in the
// middle, its red half on the left and its green half on the right, and the stroke where it was painted.
class PhotoPaintRoad : public DrawingRoad, public ::testing::WithParamInterface<const char*> {};

TEST_P(PhotoPaintRoad, ShowsAndSavesThePhotoAtItsAspectRatio) {
  using frame::TestCard;
  const std::string pictures = frame::TestCard::Folder(Folders().data);
  RoadOptions options = Granted();
  options.language = GetParam();
  options.cameraSource = pictures;
  Road& road = Start(options);
  ASSERT_TRUE(PaintAStrokeOnAPhoto(road));
  EXPECT_SCREEN_OK(road);
  const auto shown = road.Picture();
  ASSERT_TRUE(shown);
  // The card is 320 x 240; on the 1920 x 1080 screen its width fills the screen (6 screen pixels a
  // card pixel), and in the 640 x 360 picture twice over.
  const engine::Color32 brush(0, 0, 255, 255);
  struct Seen {
    const engine::Texture2D& picture;
    float scale;
    const char* what;
  };
  const auto picture = CloseAndTakeTheSaved(road, std::string(kPhotoBar) + "CloseButton", "DrawingsPhoto");
  ASSERT_TRUE(picture);
  for (const Seen& seen : {Seen{*shown, 6, "on the screen"}, Seen{*picture, 2, "in the saved picture"}}) {
    SCOPED_TRACE(seen.what);
    const engine::Vector2 middle{seen.picture.Width() / 2.0f, seen.picture.Height() / 2.0f};
    const int half = static_cast<int>(10 * seen.scale);
    EXPECT_TRUE(frame::DrawnRound(road, seen.picture, middle, TestCard::SunRadius(240) * seen.scale, TestCard::Sun, "the card's sun"));
    EXPECT_TRUE(frame::DrawnHere(road, seen.picture, frame::Around(middle + engine::Vector2{-110 * seen.scale, 0}, half),
                                 TestCard::Left, 0.9, "the card's left half"));
    EXPECT_TRUE(frame::DrawnHere(road, seen.picture, frame::Around(middle + engine::Vector2{110 * seen.scale, 0}, half),
                                 TestCard::Right, 0.9, "the card's right half"));
    // The stroke across the lower part (0.3 of the screen quad's half height of 0.54 below the middle),
    // from about a fifth of the width to three quarters.
    EXPECT_TRUE(frame::DrawnHere(road, seen.picture, frame::Around({middle.x, middle.y * (1 - 0.3f / 0.54f)}, static_cast<int>(3 * seen.scale)),
                                 brush, 0.5, "the stroke"));
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, PhotoPaintRoad, ::testing::Values("en", "he"),
                         [](const auto& info) { return std::string(info.param); });

// Back while painting on a photo leaves as the close button does, at once and without a question, and
// the painting is not lost: it is saved as the close saves it, the stroke in it.
TEST_F(DrawingRoads, PhotoPaintLeftByTheBackKeyKeepsThePainting) {
  RoadOptions options = Granted();
  options.cameraSource = frame::TestCard::Folder(Folders().data);
  Road& road = Start(options);
  ASSERT_TRUE(PaintAStrokeOnAPhoto(road));
  ASSERT_TRUE(road.Key("Escape"));
  ASSERT_TRUE(road.UntilScene("PlayRoomScene", 20));
  const auto saved = SavedPictures(road, "DrawingsPhoto");
  ASSERT_EQ(saved.size(), 1u) << "the painting is saved";
  const auto picture = Decode(saved[0]);
  ASSERT_TRUE(picture) << saved[0];
  const engine::Vector2 middle{picture->Width() / 2.0f, picture->Height() / 2.0f};
  EXPECT_TRUE(frame::DrawnHere(road, *picture, frame::Around({middle.x, middle.y * (1 - 0.3f / 0.54f)}, 6),
                               engine::Color32(0, 0, 255, 255), 0.5, "the stroke in the saved painting"));
}

// A device without a camera: photo paint opens on its no-camera screen whether or not the camera
// permission was ever granted (there is no camera to allow), and offers no photo.
TEST_F(DrawingRoads, PhotoPaintWithoutACameraOffersNoPhoto) {
  for (const bool granted : {true, false}) {
    SCOPED_TRACE(granted ? "the permission granted" : "the permission never granted");
    RoadFolders folders = RoadFolders::Fresh();
    Road& road = StartOn(folders, granted ? Granted() : RoadOptions{});
    ASSERT_TRUE(OpenStation(road, "CameraDraw", "DrawingsPhotoScene"));
    road.Seconds(3);
    EXPECT_TRUE(road.IsActive(std::string(kPhotoBar) + "NoCameraNotice"));
    EXPECT_FALSE(road.IsActive(std::string(kPhotoBar) + "LeftGroup/ScreenshotButtonHolder"));
    EXPECT_FALSE(road.IsActive("Templates/MessageBox/Root/Content/Text")) << road.ShownText("Templates/MessageBox/Root/Content/Text");
    EXPECT_SCREEN_OK(road);
    ASSERT_TRUE(road.Tap(std::string(kPhotoBar) + "CloseButton"));
    ASSERT_TRUE(road.UntilScene("PlayRoomScene", 20));
    EXPECT_TRUE(SavedPictures(road, "DrawingsPhoto").empty());
    folders.Remove();
  }
}

// A camera the child's device has but may not use: the room stays and says the camera is not allowed.
// The message says why in the child's language: in English, and in Hebrew and Arabic, whose dialogs read
// from right to left (and Arabic's letters joined).
class PhotoPaintRefused : public InLanguages<DrawingRoad> {};

TEST_P(PhotoPaintRefused, PhotoPaintWithTheCameraRefusedStaysInTheRoomAndSaysWhy) {
  RoadOptions options = InLanguage();
  options.cameraSource = frame::TestCard::Folder(Folders().data);
  Road& road = Start(options);
  ASSERT_TRUE(steps::OpenFromThePlayRoom(road, "CameraDraw", "PlayRoomScene", true));
  ASSERT_TRUE(TapObject(road, "CameraDraw"));
  // The box's dimmed panel is there only while a message is shown.
  ASSERT_TRUE(road.UntilActive("Templates/MessageBox/BlockPanel", 5));
  road.Seconds(0.6f);
  const std::string shown = road.ShownText("Templates/MessageBox/Root/Content/Text");
  EXPECT_EQ(shown, VTLanguageManager::Instance()->GetTextValue("NO_CAMERA_AUTHORIZED"));
  EXPECT_EQ(shown == "The camera is not allowed. Please allow camera access in the settings.", Language() == "en")
      << shown;
  EXPECT_SCREEN_OK(road);
  ASSERT_TRUE(road.Tap("Templates/MessageBox/Root/Content/OkButton"));
  road.Seconds(2);
  EXPECT_EQ(road.ActiveSceneName(), "PlayRoomScene");
}

VTA_ROAD_LANGUAGES(PhotoPaintRefused, "en", "he", "ar");

// ---- magic paintings ----

constexpr const char* kMagicBar = "MagicPaintingsCanvas/TopSection/";

// The words on a painting bar or message, in order; each must be in the child's language (no Latin
// letters in Hebrew), signs and "3D" aside.
::testing::AssertionResult SpeaksHebrew(const std::string& path) {
  const engine::SceneObject* root = engine::Find(path);
  if (!root) return ::testing::AssertionFailure() << "no " << path;
  for (const engine::Text* text : root->GetComponentsInChildren<engine::Text>()) {
    if (text->text == "3D") continue;
    for (char c : text->text)
      if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
        return ::testing::AssertionFailure() << text->GetTransform().Path() << " reads \"" << text->text << "\"";
  }
  return ::testing::AssertionSuccess();
}

// In Hebrew the bars of magic paintings and free paint, and free paint's saved message, read in Hebrew
// (play is its icon).
TEST_F(DrawingRoads, InHebrewThePaintingBarsAndTheSavedMessageReadInHebrew) {
  RoadOptions options;
  options.language = "he";
  Road& road = Start(options);
  ASSERT_TRUE(OpenStation(road, "MagicDraw", "DrawingsMagicScene"));
  ASSERT_TRUE(road.UntilActive(std::string(kMagicBar) + "RightGroup/PlayButton", 15));
  EXPECT_TRUE(SpeaksHebrew("MagicPaintingsCanvas/TopSection"));
  ASSERT_TRUE(road.Tap("MagicPaintingsCanvas/CloseButton"));
  ASSERT_TRUE(OpenStation(road, "FreeDraw", "DrawingsFreeScene", false));
  ASSERT_TRUE(road.UntilActive(std::string(kFreeBar) + "MiddleGroup", 10));
  for (const char* group : {"LeftGroup", "MiddleGroup", "RightGroup", "SavedMessage"})
    EXPECT_TRUE(SpeaksHebrew(std::string(kFreeBar) + group));
  road.Seconds(1);
  EXPECT_SCREEN_OK(road);
}

TEST_F(DrawingRoads, MagicPaintingsColouredPageIsSavedAndItsAnimalTalksBack) {
  const std::string wav = SpeechWav(Folders().data + "/..", 300, 1.2f);
  RoadOptions options = Granted();
  options.microphoneFile = wav;
  Road& road = Start(options);
  ASSERT_TRUE(OpenStation(road, "MagicDraw", "DrawingsMagicScene"));
  // The play button takes no press on a fresh page; the tap only waits for the bar and the curtain.
  ASSERT_TRUE(road.Tap(std::string(kMagicBar) + "RightGroup/PlayButton", 15));
  road.Seconds(1);
  EXPECT_SCREEN_OK(road);
  // A brush stroke on the paper round the sun, seen in the brush's blue where the finger went; then the
  // bucket (which starts the page over) fills it.
  ASSERT_TRUE(StrokeWorld(road, {-0.85f, -0.4f}, {-0.6f, -0.42f}));
  road.Frames(2);
  {
    const auto stroked = road.Picture();
    ASSERT_TRUE(stroked);
    EXPECT_TRUE(frame::DrawnHere(road, *stroked, frame::Around(ScreenOf({-0.72f, -0.41f}), 3), kBrushBlue, 0.8,
                                 "the brush stroke", kBlueTolerance));
  }
  ASSERT_TRUE(road.Tap(std::string(kMagicBar) + "RightGroup/BucketButton"));
  road.Seconds(0.5f);
  const auto paper = engine::Camera::Main()->WorldToScreenPoint({-0.8f, -0.4f, 0});
  ASSERT_TRUE(road.TapAt({paper.x, paper.y}));
  road.Frames(2);
  const auto page = CloseAndTakeTheSaved(road, "MagicPaintingsCanvas/CloseButton", "DrawingsMagic");
  ASSERT_TRUE(page);
  const engine::Color32 corner = page->GetPixel32(40, 40), middle = page->GetPixel32(320, 180);
  EXPECT_FALSE(corner.r > 230 && corner.g > 230 && corner.b > 230) << "the filled paper";
  EXPECT_TRUE(middle.r > 230 && middle.g > 230 && middle.b > 230) << "the sun's middle";

  // The 3D mode on the page coloured anew (the activity opens on a fresh page): the chick, dressed in
  // it, turned, zoomed, tapped and talking back.
  ASSERT_TRUE(OpenStation(road, "MagicDraw", "DrawingsMagicScene", false));
  ASSERT_TRUE(road.Tap(std::string(kMagicBar) + "RightGroup/PlayButton", 15));
  road.Seconds(0.5f);
  ASSERT_TRUE(road.Tap(std::string(kMagicBar) + "RightGroup/BucketButton"));
  road.Seconds(0.5f);
  ASSERT_TRUE(road.TapAt({paper.x, paper.y}));
  road.Frames(2);
  ASSERT_TRUE(road.Tap(std::string(kMagicBar) + "RightGroup/3DButton"));
  ASSERT_TRUE(road.UntilActive("Model3D/AnimalPivot/Chick", 5));
  auto* mode = engine::FindObjectOfType<VTMagicPaintings::MPMagicDrawingModeRenderer>();
  ASSERT_TRUE(mode);
  auto* view = engine::Find("Model3D")->GetTransform().Find("AnimalCamera")->Object().GetComponent<engine::Camera>();
  engine::Transform& chick = mode->ModelRenderer()->GetTransform();
  const auto onView = [&](engine::Vector3 world) {
    const engine::Vector3 p = view->WorldToScreenPoint(world);
    return engine::Vector2{p.x, p.y};
  };
  const engine::Vector2 body = onView(chick.Position() + engine::Vector3(0, 0.45f, 0));
  road.Seconds(0.5f);
  EXPECT_SCREEN_OK(road);
  {
    // The chick wears the child's page: its paper, filled in the bucket's blue, round the sun's outline.
    const auto shown = road.Picture();
    ASSERT_TRUE(shown);
    EXPECT_TRUE(frame::DrawnInHue(road, *shown, frame::Of("Model3D/AnimalPivot/Chick", 0, view), kBrushBlue, 0.2,
                                  "the chick in the child's page"));
  }
  const engine::Quaternion facing = chick.LocalRotation();
  ASSERT_TRUE(road.Drag(body, body + engine::Vector2(300, 0), 8));
  EXPECT_GT(engine::Quaternion::Angle(facing, chick.LocalRotation()), 30.0f) << "turned by the drag";
  const float fov = view->fieldOfView;
  ASSERT_TRUE(road.Pinch({960, 540}, 200, 600, 8));
  EXPECT_LT(view->fieldOfView, fov) << "zoomed in by the pinch";
  // The talking mode listens; the child's words come back higher.
  auto* talking = mode->TalkingModel();
  ASSERT_TRUE(talking);
  ASSERT_TRUE(road.Until("the chick speaks", [&] {
    return talking->CurrentState() == VTMagicPaintings::MPTalkingModel::TalkingState::Talking && talking->SpeechSource &&
           talking->SpeechSource->IsPlaying();
  }, 20));
  const auto clip = talking->SpeechSource->clip;
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->name, "PROCESSED_CLIP");
  const auto voice = clip->Data();
  EXPECT_GT(Frequency(std::vector<float>(voice.begin(), voice.end()), clip->Frequency()), 300 * 1.3f) << "pitched up";
  // While it waits for the child the chick plays an animation of its own now and then (a run takes it
  // off the screen and back); the screen is judged, and the chick tapped, once it stands still again.
  const auto standsStill = [&] { return !mode->ModelRenderer()->IsPerformingAnimation(); };
  ASSERT_TRUE(road.Until("the chick stands still", standsStill, 5));
  EXPECT_SCREEN_OK(road);
  ASSERT_TRUE(road.Until("the chick is done", [&] { return !talking->SpeechSource->IsPlaying(); }, 10));
  // A tap on the chick plays one of its animations.
  ASSERT_TRUE(road.Until("the chick stands still", standsStill, 5));
  ASSERT_TRUE(road.TapAt(onView(chick.Position() + engine::Vector3(0, 0.45f, 0))));
  road.Frames(2);
  EXPECT_TRUE(mode->ModelRenderer()->IsPerformingAnimation()) << "the tap";
  // Back to the page.
  ASSERT_TRUE(road.Tap("MagicPaintingsCanvas/Model3DButtons/BackHolder/Content/BackButton"));
  ASSERT_TRUE(road.Until("the page is back", [] {
    return VTMagicPaintings::MPStore::InstanceExists() &&
           VTMagicPaintings::MPStore::Instance()->CurrentUIState == VTMagicPaintings::MPUIState::Main;
  }, 5));
  ASSERT_TRUE(road.UntilActive(std::string(kMagicBar).substr(0, std::string(kMagicBar).size() - 1), 6));
  road.Seconds(4.5f);
  EXPECT_FALSE(road.IsActive("Model3D"));
  EXPECT_SCREEN_OK(road);
}

// ---- the globe quiz ----

// The quiz in English, and in Hebrew (right to left) and Arabic (joined letters): its panels, questions and
// answers in the child's language pass the screen check.
class GlobeQuizRoad : public InLanguages<DrawingRoad> {
 protected:
  static Planet::PlanetStore* Store() {
    return Planet::PlanetStore::InstanceExists() ? Planet::PlanetStore::Instance() : nullptr;
  }

  // A button a child reads at a glance: the theme's icon seen on it, no word on it smaller than the
  // theme's button text.
  static ::testing::AssertionResult ShowsTheIcon(const std::string& path, std::string_view icon) {
    const engine::SceneObject* button = engine::Find(path);
    if (!button) return ::testing::AssertionFailure() << "no " << path;
    for (const engine::Text* text : button->GetComponentsInChildren<engine::Text>())
      if (!text->text.empty() && text->fontSize < theme::type::Button)
        return ::testing::AssertionFailure() << path << " reads \"" << text->text << "\" at " << text->fontSize;
    for (const engine::Image* image : button->GetComponentsInChildren<engine::Image>())
      if (image->sprite == theme::Icon(icon) && qa::IsSeen(image->Object())) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << path << " shows no " << icon << " icon";
  }
};

TEST_P(GlobeQuizRoad, AWholeTripToTheFinishAndARestartWithTheQuestionButtonPressedDuringTheCircuit) {
  Road& road = Start(InLanguage());
  ASSERT_TRUE(OpenStation(road, "Planet", "PlanetScene"));
  ASSERT_TRUE(road.UntilActive("PlanetCanvas/WelcomePanel/Root/Next", 10));
  ASSERT_TRUE(road.UntilGone("Templates/Transition Handler/DefaultTransition", 10));  // the curtain lifted
  road.Seconds(0.5f);
  EXPECT_SCREEN_OK(road);
  {
    // The welcome words stand on something they can be read on: inside their box, clear of the glyphs
    // (its left edge), the frame keeps 3:1 against the words' colour.
    const engine::SceneObject* message = engine::Find("PlanetCanvas/WelcomePanel/Root/Message1");
    ASSERT_NE(message, nullptr);
    const engine::Rect box = engine::RectTransformUtility::ScreenRectOf(*message);
    const std::shared_ptr<engine::Texture2D> frame = road.Picture();
    ASSERT_TRUE(frame);
    const engine::Color32 beside =
        frame->GetPixel32(static_cast<int>(box.xMin() + 12), static_cast<int>(box.y + box.height / 2));
    const engine::Color behind{beside.r / 255.0f, beside.g / 255.0f, beside.b / 255.0f, 1};
    EXPECT_GE(theme::Contrast(message->GetComponent<engine::Text>()->color, behind), 3.0f)
        << road.KeepEvidence("welcome-unreadable");
  }
  for (int page = 0; page < 3; ++page) ASSERT_TRUE(road.Tap("PlanetCanvas/WelcomePanel/Root/Next"));
  ASSERT_TRUE(steps::UntilQuestionButton(road, 60));
  EXPECT_SCREEN_OK(road);
  EXPECT_TRUE(ShowsTheIcon("PlanetCanvas/QuestionButton", "question"));
  EXPECT_TRUE(ShowsTheIcon("PlanetCanvas/Info/InfoButton", "info"));
  const int stops = static_cast<int>(Store()->PlanetSaveData.PlanetRoute.size());
  auto* vehicle = engine::FindObjectOfType<Planet::VehicleController>();
  ASSERT_TRUE(vehicle);
  for (int stop = 0; stop < stops; ++stop) {
    SCOPED_TRACE(stop);
    if (stop > 0) {
      ASSERT_TRUE(steps::UntilQuestionButton(road, 120));
    }
    if (stop == 0) {
      // The question and its answers, in the child's language and script.
      int right = -1;
      ASSERT_TRUE(steps::AskAQuestion(road, right));
      EXPECT_SCREEN_OK(road);
      ASSERT_TRUE(road.Tap("PlanetCanvas/QuestionPanel/Content/Answer" + std::to_string(right)));
    } else {
      ASSERT_TRUE(steps::AnswerAQuestion(road));
    }
    ASSERT_TRUE(road.Until("the vehicle sets off", [&] { return vehicle->Travelling(); }, 15));
    if (stop == 0) {
      road.Seconds(1);
      EXPECT_SCREEN_OK(road);
    }
    ASSERT_TRUE(road.Until("the vehicle arrives", [&] { return !vehicle->Travelling(); }, 120));
  }
  ASSERT_TRUE(road.UntilActive("PlanetCanvas/FinishPanel/Content/Restart", 10));
  road.Seconds(0.5f);
  EXPECT_SCREEN_OK(road);

  // Restart: the circuit flies again; the question button pressed during it changes nothing.
  ASSERT_TRUE(road.Tap("PlanetCanvas/FinishPanel/Content/Restart"));
  auto* camera = engine::FindObjectOfType<Planet::CameraController>();
  ASSERT_TRUE(road.Until("the circuit flies", [&] { return camera->CutsceneMode(); }, 5));
  road.Seconds(1);
  ASSERT_TRUE(road.Tap("PlanetCanvas/QuestionButton"));
  EXPECT_NE(Store()->CurrentUiState(), Planet::PlanetUIState::Question);
  ASSERT_TRUE(steps::UntilQuestionButton(road, 60));
  EXPECT_FALSE(camera->CutsceneMode());
  ASSERT_TRUE(steps::AnswerAQuestion(road));
  ASSERT_TRUE(road.Until("the vehicle sets off", [&] { return vehicle->Travelling(); }, 15));
  road.Seconds(1);
  EXPECT_LT((camera->GetTransform().Position() - vehicle->GetTransform().Position()).Magnitude(), 0.01f)
      << "the camera rides with the vehicle";
}

VTA_ROAD_LANGUAGES(GlobeQuizRoad, "en", "he", "ar");

// The globe quiz as it is seen, in English and Hebrew: the bar shows how much of the tour is travelled,
// an authored question shows its picture, a wrong answer and a right one each show their sign with the
// answer still readable, the mascot squints at the wrong one and leaps at the right one, and the success
// sign follows.
class GlobeQuizLooksRoad : public GlobeQuizRoad {
 protected:
  static constexpr const char* kBar = "PlanetCanvas/Progress";
  static constexpr const char* kAnswers = "PlanetCanvas/QuestionPanel/Content/Answer";
  // The frame shows the bar travelled up to `share` of its width in the sun's colour, and not beyond.
  static ::testing::AssertionResult BarFilled(Road& road, double share) {
    const auto picture = road.Picture();
    if (!picture) return ::testing::AssertionFailure() << "no frame";
    const frame::Region bar = frame::Of(kBar);
    const int split = bar.x + static_cast<int>(std::lround(bar.width * share));
    const engine::Color32 sun = theme::palette::Sun;
    const frame::Region done{bar.x + 22, bar.y + 12, split - bar.x - 30, bar.height - 24};
    const frame::Region rest{split + 8, bar.y + 12, bar.x + bar.width - split - 30, bar.height - 24};
    if (share > 0)
      if (auto r = frame::DrawnHere(road, *picture, done, sun, 0.95, "the stretch travelled"); !r) return r;
    if (share < 1) return frame::NotDrawnHere(road, *picture, rest, sun, 0.02, "the stretch still to go");
    return ::testing::AssertionSuccess();
  }
  // The answer button shows `fill` with its sign, and its white answer reads at 4.5:1 on it.
  static ::testing::AssertionResult SignShown(Road& road, const engine::Texture2D& picture, int answer, const char* sign,
                                              engine::Color32 fill) {
    const std::string button = kAnswers + std::to_string(answer);
    if (auto r = frame::DrawnHere(road, picture, frame::Of(button + "/" + sign, 14), fill, 0.5, std::string(sign) + " sign"); !r)
      return r;
    if (auto r = frame::DrawnHere(road, picture, frame::Of(button, 16), fill, 0.5, "the button's fill"); !r) return r;
    const engine::Color32 seen = frame::MostOf(picture, frame::Of(button, 16));
    const float contrast = theme::Contrast(theme::palette::OnFill, engine::Color(seen.r / 255.0f, seen.g / 255.0f, seen.b / 255.0f, 1));
    if (contrast < 4.5f) return ::testing::AssertionFailure() << "the answer reads at " << contrast << ":1 on its button";
    return ::testing::AssertionSuccess();
  }
  // The strip above the mascot's head, where it rises to.
  static frame::Region AboveTheMascot() {
    const frame::Region m = frame::Of("PlanetCanvas/Mascot");
    return {m.x + 50, m.y + m.height + 4, m.width - 100, 50};
  }
};

TEST_P(GlobeQuizLooksRoad, TheBarFillsWithTheTourAndEachAnswerShowsItsSign) {
  Road& road = Start(InLanguage());
  ASSERT_TRUE(OpenStation(road, "Planet", "PlanetScene"));
  ASSERT_TRUE(road.UntilActive("PlanetCanvas/WelcomePanel/Root/Next", 10));
  for (int page = 0; page < 3; ++page) ASSERT_TRUE(road.Tap("PlanetCanvas/WelcomePanel/Root/Next"));
  ASSERT_TRUE(steps::UntilQuestionButton(road, 60));
  EXPECT_TRUE(BarFilled(road, 0)) << "at the start nothing is travelled";

  int right = -1;
  ASSERT_TRUE(steps::AskAQuestion(road, right));
  auto* panel = engine::FindObjectOfType<Planet::QuestionRenderer>();
  int wrong = -1;
  for (size_t i = 0; i < panel->m_Answers.size(); ++i)
    if (static_cast<int>(i) != right && panel->m_Answers[i]->Pressable()) wrong = static_cast<int>(i);
  ASSERT_GE(wrong, 0) << "a wrong answer to choose";
  // The first question is an authored one: its shipped picture stands in the panel's frame, found offline.
  ASSERT_TRUE(panel->Data() && panel->Data()->Remote) << "the first question is an authored one";
  {
    const std::string& url = panel->Data()->Question.Image;
    ASSERT_EQ(url.rfind("file://", 0), 0u) << url;
    const auto file = engine::Files::ReadBytes(url.substr(std::string("file://").size()));
    ASSERT_TRUE(file) << url;
    engine::Texture2D shipped(1, 1);
    ASSERT_TRUE(shipped.LoadImage(*file)) << url;
    const auto asked = road.Picture();
    ASSERT_TRUE(asked);
    EXPECT_TRUE(frame::PictureShown(road, *asked, "PlanetCanvas/QuestionPanel/Content/PictureContainer/Picture",
                                    shipped, "the question's picture (" + panel->Data()->Question.Id + ")"));
  }
  // The mascot, done talking and not in one of its moves of its own, stands still.
  auto* mascotRenderer = engine::FindObjectOfType<Planet::PlanetMascotRenderer>();
  ASSERT_TRUE(mascotRenderer);
  ASSERT_TRUE(road.Until("the mascot stands still", [&] {
    return mascotRenderer->CurrentState() == Planet::PlanetMascotState::Idle &&
           mascotRenderer->m_MascotAnimator->GetCurrentAnimatorStateInfo(0).IsName("Mascot_idle");
  }, 6));
  const frame::Region above = AboveTheMascot();
  const frame::Region head = frame::Of("PlanetCanvas/Mascot");
  const frame::Region crown{head.x + 60, head.y + head.height - 40, head.width - 120, 30};
  const auto before = road.Picture();
  engine::Transform& mascot = engine::Find("PlanetCanvas/Mascot")->GetTransform();
  ASSERT_TRUE(road.Tap(kAnswers + std::to_string(wrong)));
  ASSERT_TRUE(road.Until("the mascot squints", [&] { return mascot.LocalScale().y < 0.9f; }, 2));
  const auto squint = road.Picture();
  ASSERT_TRUE(squint);
  EXPECT_TRUE(frame::ChangedHere(road, *before, *squint, crown, 0.2, "the mascot's squint"));
  road.Seconds(0.4f);
  const auto afterWrong = road.Picture();
  ASSERT_TRUE(before && afterWrong);
  EXPECT_TRUE(SignShown(road, *afterWrong, wrong, "Wrong", theme::palette::Coral));
  EXPECT_TRUE(frame::UnchangedHere(road, *before, *afterWrong, above, 0.02, "the mascot stays down"));
  EXPECT_SCREEN_OK(road);

  const float home = mascot.LocalPosition().y;
  ASSERT_TRUE(road.Tap(kAnswers + std::to_string(right)));
  ASSERT_TRUE(road.Until("the mascot is up", [&] { return mascot.LocalPosition().y > home + 70; }, 2));
  const auto leap = road.Picture();
  ASSERT_TRUE(leap);
  EXPECT_TRUE(frame::ChangedHere(road, *before, *leap, above, 0.3, "the mascot leaps"));
  road.Seconds(0.5f);
  const auto afterRight = road.Picture();
  ASSERT_TRUE(afterRight);
  EXPECT_TRUE(SignShown(road, *afterRight, right, "Right", theme::palette::Leaf));
  EXPECT_TRUE(frame::NotDrawnHere(road, *afterRight, frame::Of(kAnswers + std::to_string(wrong)), theme::palette::Coral, 0.02,
                                  "the wrong answer gone"));
  EXPECT_SCREEN_OK(road);
  ASSERT_TRUE(road.UntilActive("PlanetCanvas/QuestionPanel/Content/Success", 4));
  road.Seconds(0.2f);
  const auto success = road.Picture();
  ASSERT_TRUE(success);
  EXPECT_TRUE(frame::DrawnHere(road, *success, frame::Of("PlanetCanvas/QuestionPanel/Content/Success/Disc", 60),
                               theme::palette::Leaf, 0.5, "the success sign"));

  // To the next stop: one segment of the tour travelled.
  auto* vehicle = engine::FindObjectOfType<Planet::VehicleController>();
  ASSERT_TRUE(road.Until("the vehicle sets off", [&] { return vehicle->Travelling(); }, 15));
  ASSERT_TRUE(road.Until("the vehicle arrives", [&] { return !vehicle->Travelling(); }, 120));
  ASSERT_TRUE(steps::UntilQuestionButton(road, 10));
  const int stops = static_cast<int>(Store()->PlanetSaveData.PlanetRoute.size());
  EXPECT_TRUE(BarFilled(road, 1.0 / (stops + 1))) << "one of " << stops + 1;
  EXPECT_SCREEN_OK(road);
}

VTA_ROAD_LANGUAGES(GlobeQuizLooksRoad, "en", "he");

}  // namespace
}  // namespace vta::test
