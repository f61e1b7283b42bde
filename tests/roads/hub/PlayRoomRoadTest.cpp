// The play room as a child reaches it from the main menu: the room is seen, its objects come into focus by
// the arrow keys and by swipes, the one in focus opens its activity and the way back leads to the room; the
// bubbles rise and pop; the television plays a clip of the shipped channel offline and pays its star, and
// back closes the clip before the channel.

#include <cstdlib>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/media/drawing/Camera.h"
#include "engine/media/drawing/Mesh.h"
#include "engine/media/images/Texture2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Slider.h"
#include "framework/Theme/Theme.h"
#include "playroom/BubbleControl.h"
#include "services/accounts/Child.h"
#include "tests/roads/hub/HubPaths.h"
#include "tests/support/road/FrameChecks.h"
#include "tests/support/road/FrameChecks.h"
#include "tests/support/road/Road.h"

namespace {

using vta::test::Road;
using vta::test::RoadOptions;
using namespace vta::test::hub;


class PlayRoomRoad : public vta::test::RoadTest {
 protected:
  // From the menu into the room, the curtain lifted.
  static void EnterRoom(Road& road) {
    ASSERT_TRUE(road.Tap(kWarningButton, 20));
    ASSERT_TRUE(road.Tap(kMenuPlayRoom, 60));
    ASSERT_TRUE(road.UntilScene("PlayRoomScene", 10));
    ASSERT_TRUE(road.UntilGone(kCurtain, 10));
    ASSERT_TRUE(road.UntilActive(kRoomHome, 5));
  }
  // From the room to the video channel's grid: the magic easel, the free easel, the photo corner, the two
  // shape-drawing easels, then the television in focus and tapped.
  static void OpenTheTelevision(Road& road) {
    for (int i = 0; i < 5; ++i) {
      ASSERT_TRUE(road.Key("RightArrow"));
      ASSERT_TRUE(CameraAtRest(road));
    }
    OpenInFocus(road);
    ASSERT_TRUE(road.UntilScene("VideoScene", 15));
    ASSERT_TRUE(road.UntilActive("VideoCanvas/MainMenu/Categories/Space", 10));
    ASSERT_TRUE(road.UntilGone(kCurtain, 10));
  }
  // Runs frames until the room's camera has stood still for ten frames (it turns to the object in focus).
  static Road::Result CameraAtRest(Road& road) {
    engine::Vector3 last;
    engine::Quaternion lastTurn;
    int still = -1;
    return road.Until("the camera comes to rest", [&] {
      const engine::Camera* camera = engine::Camera::Main();
      if (!camera) return (still = -1), false;
      const engine::Vector3 at = camera->GetTransform().Position();
      const engine::Quaternion turn = camera->GetTransform().Rotation();
      const bool same = still >= 0 && (at - last).Magnitude() < 1e-4f && engine::Quaternion::Angle(turn, lastTurn) < 0.01f;
      still = same ? still + 1 : 0;
      last = at, lastTurn = turn;
      return still >= 10;
    }, 5);
  }
  // The room is drawn under its buttons: the object in focus on entering (the magic easel) stands there in
  // its own colours, not a black or empty sheet.
  static ::testing::AssertionResult RoomSeen(Road& road) {
    if (auto rest = CameraAtRest(road); !rest) return rest;
    const std::shared_ptr<engine::Texture2D> frame = road.Picture();
    if (!frame) return ::testing::AssertionFailure() << "no picture";
    return vta::test::frame::NotFlat(road, *frame, vta::test::frame::Of("MagicDraw"), "the room object in focus", 0.6);
  }
  // Taps the object in focus once the camera has come to rest on it.
  static void OpenInFocus(Road& road) {
    ASSERT_TRUE(CameraAtRest(road));
    ASSERT_TRUE(road.TapAt(engine::Vector2{960, 540}));
  }
};

// The room is seen in both languages, and the bubbles rise and pop.
TEST_F(PlayRoomRoad, TheRoomIsSeenAndItsBubblesPop) {
  for (const char* language : {"en", "he"}) {
    SCOPED_TRACE(language);
    Road& road = language == std::string("en") ? Start(InLanguage(language)) : Restart(InLanguage(language));
    if (language == std::string("en")) {
      EnterRoom(road);
    } else {
      ASSERT_TRUE(road.Tap(kMenuPlayRoom, 20));
      ASSERT_TRUE(road.UntilScene("PlayRoomScene", 10));
      ASSERT_TRUE(road.UntilGone(kCurtain, 10));
    }
    EXPECT_SCREEN_OK(road);
    EXPECT_TRUE(RoomSeen(road));
  }
  // A bubble rises; a tap pops it, and it goes back to the bin.
  Road& road = Current();
  ASSERT_TRUE(road.UntilActive("PlayRoomCanvas/Bubbles/Bubble", 5));
  road.Seconds(2);
  // The bubble tapped goes: back in the bin, or already off on a new flight from the bottom.
  const engine::SceneObject* bubble = engine::Find("PlayRoomCanvas/Bubbles/Bubble");
  ASSERT_NE(bubble, nullptr);
  const float before = bubble->GetComponent<vta::BubbleControl>()->Position().y;
  ASSERT_TRUE(road.Tap("PlayRoomCanvas/Bubbles/Bubble"));
  road.Frames(2);
  const vta::BubbleControl* popped = bubble->GetComponent<vta::BubbleControl>();
  EXPECT_TRUE(!bubble->ActiveInHierarchy() || popped->Position().y < before) << before << " " << popped->Position().y;
}

// Each of the room's eleven objects in turn is named in words on the card under it, and stands whole on
// the floor: across the bottom of its body the frame shows the object, not the floor behind it drawn over it.
TEST_F(PlayRoomRoad, EachObjectInFocusIsNamedAndStandsWholeOnTheFloor) {
  struct Stop {
    const char* object;
    const char* caption;
  };
  const Stop stops[] = {
      {"MagicDraw", "Magic paintings"}, {"FreeDraw", "Free painting"},          {"CameraDraw", "Paint a photo"},
      {"PhysicsDraw", "Shapes that fall"}, {"AnimatedDraw", "Drawings come alive"}, {"Videos", "Videos"},
      {"Surpriseland", "Surprise islands"}, {"Planet", "Globe quiz"},            {"BrandedContent1", "Stories and games"},
      {"BrandedContent2", "Stories and games"}, {"BrandedContent3", "Stories and games"},  // the studio shelves
  };
  const std::string caption = "PlayRoomCanvas/Buttons/Caption/Text";
  Road& road = Start(InLanguage("en"));
  EnterRoom(road);
  for (size_t i = 0; i < std::size(stops); ++i) {
    const Stop& stop = stops[i];
    SCOPED_TRACE(stop.object);
    if (i > 0) {
      ASSERT_TRUE(road.Key("RightArrow"));
    }
    ASSERT_TRUE(CameraAtRest(road));
    EXPECT_EQ(road.ShownText(caption), stop.caption);
    const engine::SceneObject* object = engine::Find(stop.object);
    ASSERT_NE(object, nullptr);
    const engine::Bounds body = object->GetComponent<engine::MeshRenderer>()->GetBounds();
    const engine::Camera* camera = engine::Camera::Main();
    const std::shared_ptr<engine::Texture2D> frame = road.Picture();
    ASSERT_TRUE(camera && frame);
    // The floor as drawn just in front of the object, and five points across the bottom of its body.
    const engine::Vector3 towardsCamera = (camera->GetTransform().Position() - body.center).Normalized();
    const engine::Vector3 floorPoint = engine::Vector3(body.center.x, 0, body.center.z) +
                                       engine::Vector3(towardsCamera.x, 0, towardsCamera.z) * (body.extents.z + 0.8f);
    auto pixel = [&](engine::Vector3 world) {
      const engine::Vector3 at = camera->WorldToScreenPoint(world);
      return frame->GetPixel32(static_cast<int>(at.x), static_cast<int>(at.y));
    };
    const engine::Color32 floor = pixel(floorPoint);
    int object_shown = 0;
    for (int k = -2; k <= 2; ++k) {
      const engine::Vector3 point = body.center + engine::Vector3(0, -body.extents.y * 0.75f, 0) +
                                    camera->GetTransform().Right() * (body.extents.x * 0.3f * static_cast<float>(k));
      const engine::Color32 seen = pixel(point);
      if (std::abs(seen.r - floor.r) + std::abs(seen.g - floor.g) + std::abs(seen.b - floor.b) > 40) ++object_shown;
    }
    EXPECT_GE(object_shown, 4) << "the floor hides the bottom of " << stop.object << "\n" << road.KeepEvidence(stop.object);
    // An easel's sheet shows the picture of what it is for.
    for (const char* easel : {"MagicDraw", "FreeDraw", "PhysicsDraw", "AnimatedDraw"}) {
      if (std::string(stop.object) == easel) {
        EXPECT_TRUE(vta::test::frame::PictureShown(road, *frame, std::string(easel) + "/Picture", "the easel's picture"));
      }
    }
  }
  EXPECT_SCREEN_OK(road);
  // In Hebrew the card names the object in Hebrew.
  Road& again = Restart(InLanguage("he"));
  ASSERT_TRUE(again.Tap(kMenuPlayRoom, 20));
  ASSERT_TRUE(again.UntilScene("PlayRoomScene", 10));
  ASSERT_TRUE(again.UntilGone(kCurtain, 10));
  again.Seconds(1.5f);
  EXPECT_EQ(again.ShownText(caption), "ציורי קסם");
  EXPECT_SCREEN_OK(again);
}

// The home button opens the menu over the room, and the room stays seen behind it: the floor either side of
// the menu's figure is the floor as it was, not a sheet laid over the room; the tip's hand that comes
// pointing at the islands button stands on the screen.
TEST_F(PlayRoomRoad, TheMenuOpensOverTheRoomSeenBehindIt) {
  Road& road = Start(InLanguage("en"));
  EnterRoom(road);
  road.Seconds(1.5f);
  const engine::Vector2 sides[] = {{480, 420}, {1440, 420}};
  std::shared_ptr<engine::Texture2D> frame = road.Picture();
  ASSERT_TRUE(frame);
  engine::Color32 room[2];
  for (int i = 0; i < 2; ++i) room[i] = frame->GetPixel32(static_cast<int>(sides[i].x), static_cast<int>(sides[i].y));
  ASSERT_TRUE(road.Tap(kRoomHome));
  ASSERT_TRUE(road.UntilActive(std::string("Templates/VTMainMenu/Canvas/ParentalButton"), 5));
  road.Seconds(1);
  frame = road.Picture();
  ASSERT_TRUE(frame);
  for (int i = 0; i < 2; ++i) {
    const engine::Color32 seen = frame->GetPixel32(static_cast<int>(sides[i].x), static_cast<int>(sides[i].y));
    EXPECT_LT(std::abs(seen.r - room[i].r) + std::abs(seen.g - room[i].g) + std::abs(seen.b - room[i].b), 60)
        << "at " << sides[i].x << "," << sides[i].y << "\n" << road.KeepEvidence("menu-over-room");
  }
  EXPECT_SCREEN_OK(road);
  // The first visit's tip points at the islands button at the menu's foot, on the screen.
  ASSERT_TRUE(road.UntilActive("PlayRoomCanvas/Tooltips/TooltipHand", 5));
  EXPECT_SCREEN_OK(road);
}

// Every object of the room, brought into focus by the arrow keys or a swipe, opens its activity, which is
// seen (the screen check, and a frame that is not one flat colour: an activity that opens black fails);
// the way back (the back key where the activity has it, its close button, or its quit question) returns to
// the room, which keeps the object last opened in focus.
// In Hebrew too: every activity's words and right-to-left layout pass the screen check.
class PlayRoomInLanguages : public vta::test::InLanguages<PlayRoomRoad> {};

TEST_P(PlayRoomInLanguages, ObjectsInFocusOpenTheirActivitiesWhichAreSeenAndTheWayBackLeadsToTheRoom) {
  // How the child leaves an activity: each step the back key ("") or a tap on a path.
  struct Stop {
    int rightKeys;       // presses of the right arrow to the object; -1: a swipe to the next one
    const char* scene;   // what opens
    const char* ready;   // there once the activity is shown and takes input ("": the curtain and any loading
                         // screen gone)
    bool sheet;          // it opens on a blank sheet
    std::vector<const char*> back;
    // Where the activity's own picture shows (not its panels): the middle of the screen unless said.
    vta::test::frame::Region seen = vta::test::frame::Around({960, 540}, 250);
  };
  // The drawing sheet's warm white.
  constexpr engine::Color32 kPaper{250, 245, 232, 255};
  const char* loading = "StoryPlayerScene/NonCustomizableStoryRoot/StoryOverlayCanvas/Loading/LoadingContainer";
  const Stop stops[] = {
      {0, "DrawingsMagicScene", "MagicPaintingsCanvas/CloseButton", false, {"MagicPaintingsCanvas/CloseButton"}},  // the first
      {-1, "DrawingsFreeScene", "FreePaintCanvas/CloseButton", true, {"FreePaintCanvas/CloseButton"}},
      // The photo corner, on a device without a camera: its no-camera screen.
      {1, "DrawingsPhotoScene", "PhotographyPaintCanvas/CloseButton", false, {"PhotographyPaintCanvas/CloseButton"}},
      {1, "DrawingsPhysicsScene", "PhysicsDrawingsCanvas/CloseButton", false, {"PhysicsDrawingsCanvas/CloseButton"}},
      {1, "DrawingsAnimatedScene", "AnimatedDrawingsCanvas/CloseButton", true, {"AnimatedDrawingsCanvas/CloseButton"}},
      {1, "VideoScene", "VideoCanvas/MainMenu/Categories", false, {""}},  // the television
      // The islands open on the map, the menu over them: its play-room button leads back.
      {1, "SurpriselandScene", "", false, {kMenuPlayRoom}},
      // The globe, below the welcome panel.
      {1, "PlanetScene", "PlanetCanvas/WelcomePanel/Root/Next", false, {"PlanetCanvas/Exit"},
       vta::test::frame::Around({960, 360}, 120)},
      {1, "StoryPlayerScene", "", false, {""}},  // the story shelf
      {1, "GnomblesHome", "Home/VolumeHint/VolumePopup/Card/Confirm", false,  // the music shelf
       {"Home/VolumeHint/VolumePopup/Card/Confirm", "Home/Close", "Home/QuitPopup/Card/Confirm"}},
      {1, "PellowMiniSafariMenu", "MenuUI/ExitButton", false, {"MenuUI/ExitButton", "MenuUI/QuitPopup/Confirm"}},  // the safari
  };
  Road& road = Start(InLanguage());
  EnterRoom(road);
  for (const Stop& stop : stops) {
    SCOPED_TRACE(stop.scene);
    if (stop.rightKeys < 0) {
      // The finger moves left: the next object comes into view.
      ASSERT_TRUE(road.Drag(engine::Vector2{1200, 300}, engine::Vector2{800, 300}, 6));
    }
    for (int i = 0; i < stop.rightKeys; ++i) {
      ASSERT_TRUE(road.Key("RightArrow"));
      ASSERT_TRUE(CameraAtRest(road));
    }
    OpenInFocus(road);
    ASSERT_TRUE(road.UntilScene(stop.scene, 20));
    ASSERT_TRUE(road.UntilGone(kCurtain, 10));
    ASSERT_TRUE(stop.ready[0] ? road.UntilActive(stop.ready, 20) : road.UntilGone(loading, 20));
    road.Seconds(1.5f);
    EXPECT_SCREEN_OK(road);
    const std::shared_ptr<engine::Texture2D> frame = road.Picture();
    ASSERT_TRUE(frame);
    // The activity's own picture is drawn: its page, globe or game (not one flat colour, as where its
    // world is not drawn), or the blank sheet of a drawing activity.
    if (stop.sheet)
      EXPECT_TRUE(vta::test::frame::DrawnHere(road, *frame, stop.seen, kPaper, 0.9, std::string(stop.scene) + ": the sheet"));
    else
      EXPECT_TRUE(vta::test::frame::NotFlat(road, *frame, stop.seen, stop.scene));
    if (std::string(stop.scene) == "VideoScene") {
      // The shipped channel's categories are named in the child's language.
      const std::string space = GetParam() == "he" ? "חלל" : "Space";
      EXPECT_EQ(road.ShownText("VideoCanvas/MainMenu/Categories/" + space + "/Title"), space);
      // Every category's tile is seen whole, none under the channel's close or back button, which show too.
      const engine::SceneObject* row = engine::Find("VideoCanvas/MainMenu/Categories");
      ASSERT_TRUE(row);
      for (const char* corner : {"VideoCanvas/ExitButton", "VideoCanvas/MainMenu/BackButton"}) {
        const vta::test::frame::Region button = vta::test::frame::Of(corner);
        EXPECT_TRUE(vta::test::frame::DrawnHere(road, *frame, vta::test::frame::Of(corner, 30),
                                                vta::theme::Fill(vta::theme::ButtonStyle::Close), 0.5, corner));
        for (const engine::Transform* category : row->GetTransform().Children()) {
          const std::string tile = category->Path() + "/Button";
          const vta::test::frame::Region seen = vta::test::frame::Of(tile);
          EXPECT_TRUE(seen.x + seen.width <= button.x || button.x + button.width <= seen.x ||
                      seen.y + seen.height <= button.y || button.y + button.height <= seen.y)
              << tile << " lies under " << corner;
          EXPECT_TRUE(vta::test::frame::DrawnHere(road, *frame, vta::test::frame::Of(tile, 20),
                                                  vta::theme::Fill(vta::theme::ButtonStyle::Accent), 0.4, tile));
        }
      }
    }
    for (const char* step : stop.back) {
      ASSERT_TRUE(step[0] ? road.Tap(step) : road.Key("Escape")) << (step[0] ? step : "the back key");
    }
    ASSERT_TRUE(road.UntilScene("PlayRoomScene", 20));
    ASSERT_TRUE(road.UntilGone(kCurtain, 10));
  }
}

VTA_ROAD_LANGUAGES(PlayRoomInLanguages, "en", "he");

// The seconds the clip's time line shows as played ("00:12 / 00:20": 12).
int ShownSeconds(Road& road) {
  const std::string shown = road.ShownText("VideoCanvas/VideoPlayerUI/Timeline/TimeCard/CurrentTime");
  if (shown.size() < 5 || shown[2] != ':') return -1;
  return std::atoi(shown.substr(0, 2).c_str()) * 60 + std::atoi(shown.substr(3, 2).c_str());
}

// The television offline: the shipped channel shows its six categories, a clip of one, under its title,
// plays (its bar slid while it plays and while it is paused) to its end and pays its star once: watched
// again as the channel loops, it pays nothing; back leads to the room.
TEST_F(PlayRoomRoad, TheTelevisionPlaysAShippedClipOfflineAndPaysItsStarOnce) {
  Road& road = Start(InLanguage("en"));
  EnterRoom(road);
  OpenTheTelevision(road);
  EXPECT_SCREEN_OK(road);
  const int starsBefore = vta::Child::Current()->Stars();
  ASSERT_TRUE(road.Tap("VideoCanvas/MainMenu/Categories/Space/Button"));
  {
    // The channel's clip says which clip it is.
    ASSERT_TRUE(road.UntilActive("VideoCanvas/MainMenu/Channels/ChannelCell/Content/VideoCell/Title", 5));
    road.Seconds(0.5f);
    const engine::SceneObject* title = engine::Find("VideoCanvas/MainMenu/Channels/ChannelCell/Content/VideoCell/Title");
    EXPECT_EQ(title->GetComponent<engine::Text>()->text, "Starry swirl");
    EXPECT_SCREEN_OK(road);
  }
  ASSERT_TRUE(road.Tap("VideoCanvas/MainMenu/Channels/ChannelCell/Content/VideoCell/Play", 5));
  ASSERT_TRUE(road.UntilActive("VideoCanvas/VideoPlayerUI", 5));
  {
    // Before the clip's first picture the screen is dark, not a white sheet.
    const std::shared_ptr<engine::Texture2D> first = road.Picture();
    ASSERT_TRUE(first);
    const engine::Color32 middle = first->GetPixel32(960, 540);
    EXPECT_LT(middle.r + middle.g + middle.b, 600) << road.KeepEvidence("white-before-the-clip");
  }
  // From the frame the time line appears it shows the clip's length.
  ASSERT_TRUE(road.UntilActive("VideoCanvas/VideoPlayerUI/Timeline", 5));
  EXPECT_EQ(road.ShownText("VideoCanvas/VideoPlayerUI/Timeline/TimeCard/CurrentTime"), "00:00 / 00:20");
  const engine::Image* playIcon = nullptr;
  if (const engine::SceneObject* icon = engine::Find("VideoCanvas/VideoPlayerUI/Controls/Play/Face/Icon"))
    playIcon = icon->GetComponent<engine::Image>();
  ASSERT_NE(playIcon, nullptr);
  {
    // The clip fills the screen: towards each corner the frame shows the clip's own picture there. The
    // time counts on, and while the clip plays its button offers to pause it.
    const std::string time = "VideoCanvas/VideoPlayerUI/Timeline/TimeCard/CurrentTime";
    EXPECT_TRUE(road.Until("the time counts on", [&] { return road.ShownText(time) == "00:01 / 00:20"; }, 3));
    EXPECT_EQ(playIcon->sprite, vta::theme::Icon("pause"));
    const engine::SceneObject* screen = engine::Find("VideoCanvas/VideoPlayerUI/VideoScreen");
    ASSERT_NE(screen, nullptr);
    const auto clip = std::dynamic_pointer_cast<engine::Texture2D>(screen->GetComponent<engine::RawImage>()->texture);
    const std::shared_ptr<engine::Texture2D> frame = road.Picture();
    ASSERT_TRUE(clip && frame);
    for (const engine::Vector2 at : {engine::Vector2{240, 270}, engine::Vector2{1680, 270}, engine::Vector2{240, 810}}) {
      const engine::Color32 seen = frame->GetPixel32(static_cast<int>(at.x), static_cast<int>(at.y));
      const engine::Color32 shown = clip->GetPixel32(static_cast<int>(at.x / 1920 * clip->Width()), static_cast<int>(at.y / 1080 * clip->Height()));
      EXPECT_LT(std::abs(seen.r - shown.r) + std::abs(seen.g - shown.g) + std::abs(seen.b - shown.b), 60)
          << "at " << at.x << "," << at.y << "\n" << road.KeepEvidence("clip-not-filling");
    }
  }
  {
    // The time line: a finger laid on it and moved along holds the clip, and lifted there plays on from
    // that point.
    EXPECT_SCREEN_OK(road);
    engine::SceneObject* timeline = engine::Find("VideoCanvas/VideoPlayerUI/Timeline");
    ASSERT_NE(timeline, nullptr);
    auto* slider = timeline->GetComponent<engine::Slider>();
    ASSERT_NE(slider, nullptr);
    const engine::Rect bar = engine::RectTransformUtility::ScreenRectOf(*timeline);
    const float y = bar.y + bar.height / 2;
    ASSERT_TRUE(road.PressAt({bar.x + bar.width * 0.1f, y}));
    ASSERT_TRUE(road.Move({bar.x + bar.width * 0.6f, y}, 6));
    road.Frames(4);
    EXPECT_NEAR(slider->Value(), 0.6f, 0.1f) << "the bar follows the finger";
    ASSERT_TRUE(road.Release());
    road.Frames(3);
    EXPECT_GT(slider->Value(), 0.5f) << "the clip plays on from where the finger was lifted\n"
                                     << road.KeepEvidence("scrub-not-kept");
    EXPECT_NEAR(ShownSeconds(road), 12, 1);
    EXPECT_EQ(playIcon->sprite, vta::theme::Icon("pause"));
    const int lifted = ShownSeconds(road);
    EXPECT_TRUE(road.Until("the time counts on", [&] { return ShownSeconds(road) == lifted + 1; }, 3));
  }
  {
    // A tap on the button pauses the clip, which then offers to play; the bar slid back while paused
    // leaves it paused, offering to play, until a second tap plays on.
    const std::string time = "VideoCanvas/VideoPlayerUI/Timeline/TimeCard/CurrentTime";
    ASSERT_TRUE(road.Tap("VideoCanvas/VideoPlayerUI/Controls/Play"));
    road.Frames(2);
    EXPECT_EQ(playIcon->sprite, vta::theme::Icon("play")) << road.KeepEvidence("paused-shows-pause");
    const std::string paused = road.ShownText(time);
    road.Seconds(0.5f);
    EXPECT_EQ(road.ShownText(time), paused);
    const engine::Rect bar = engine::RectTransformUtility::ScreenRectOf(*engine::Find("VideoCanvas/VideoPlayerUI/Timeline"));
    const float y = bar.y + bar.height / 2;
    ASSERT_TRUE(road.PressAt({bar.x + bar.width * 0.6f, y}));
    ASSERT_TRUE(road.Move({bar.x + bar.width * 0.25f, y}, 6));
    ASSERT_TRUE(road.Release());
    road.Frames(3);
    EXPECT_EQ(playIcon->sprite, vta::theme::Icon("play")) << road.KeepEvidence("slid-while-paused-shows-pause");
    const std::string slid = road.ShownText(time);
    EXPECT_NEAR(ShownSeconds(road), 5, 1) << slid;
    road.Seconds(0.5f);
    EXPECT_EQ(road.ShownText(time), slid) << "the clip stays paused";
    EXPECT_SCREEN_OK(road);
    ASSERT_TRUE(road.Tap("VideoCanvas/VideoPlayerUI/Controls/Play"));
    road.Frames(2);
    EXPECT_EQ(playIcon->sprite, vta::theme::Icon("pause"));
  }
  // The clip to its end and round again (the playlist loops; seconds skipped by the bar are not watched),
  // the reward step: one star. Round once more: the clip has paid, and pays nothing.
  ASSERT_TRUE(road.Until("the star is paid", [&] { return vta::Child::Current()->Stars() == starsBefore + 1; }, 45));
  {
    const auto* slider = engine::Find("VideoCanvas/VideoPlayerUI/Timeline")->GetComponent<engine::Slider>();
    ASSERT_TRUE(road.Until("the clip nears its end", [&] { return slider->Value() > 0.9f; }, 25));
    ASSERT_TRUE(road.Until("the clip starts again", [&] { return slider->Value() < 0.2f; }, 10));
    road.Seconds(1.5f);  // past the reward step
    EXPECT_EQ(vta::Child::Current()->Stars(), starsBefore + 1) << "a clip watched again pays no star";
  }
  ASSERT_TRUE(road.UntilActive("VideoCanvas/MainMenu/Categories/Space", 10));
  ASSERT_TRUE(road.Key("Escape"));
  ASSERT_TRUE(road.UntilGone("VideoCanvas/VideoPlayerUI", 5));
  ASSERT_TRUE(road.Key("Escape"));
  ASSERT_TRUE(road.UntilScene("PlayRoomScene", 15));
}

// A clip playing has its own way back to the grid, apart from the channel's exit: its button and the back
// key close the clip and leave the child in the channel; the next back leaves the channel for the room.
TEST_F(PlayRoomRoad, TheBackKeyClosesTheClipBeforeTheChannel) {
  Road& road = Start(InLanguage("en"));
  EnterRoom(road);
  OpenTheTelevision(road);
  for (const bool byKey : {false, true}) {
    SCOPED_TRACE(byKey ? "the back key" : "the clip's button");
    ASSERT_TRUE(road.Tap("VideoCanvas/MainMenu/Categories/Space/Button"));
    ASSERT_TRUE(road.Tap("VideoCanvas/MainMenu/Channels/ChannelCell/Content/VideoCell/Play", 5));
    ASSERT_TRUE(road.UntilActive("VideoCanvas/VideoPlayerUI/Controls/CloseVideo", 5));
    road.Seconds(0.3f);
    ASSERT_TRUE(byKey ? road.Key("Escape") : road.Tap("VideoCanvas/VideoPlayerUI/Controls/CloseVideo"));
    ASSERT_TRUE(road.UntilGone("VideoCanvas/VideoPlayerUI", 5));
    // The grid is back on the frame the clip goes, not a dark screen with only the channel's X.
    ASSERT_TRUE(road.IsActive("VideoCanvas/MainMenu/Categories/Space")) << road.KeepEvidence("no-grid-after-the-clip");
    const std::shared_ptr<engine::Texture2D> frame = road.Picture();
    ASSERT_TRUE(frame);
    EXPECT_TRUE(vta::test::frame::NotFlat(road, *frame, vta::test::frame::Of("VideoCanvas/MainMenu/Categories/Space"),
                                          "the grid's category after the clip", 0.8));
    EXPECT_EQ(road.ActiveSceneName(), "VideoScene");
  }
  ASSERT_TRUE(road.Key("Escape"));
  ASSERT_TRUE(road.UntilScene("PlayRoomScene", 15));
}

}  // namespace
