// The islands and the avatar as a child meets them from the main menu: each island opens with the child's
// avatar on it; the avatar walks to a tap and by the joystick; a star walked to is paid once and stays
// claimed after the child leaves by the menu and comes back, and after the app is opened again; another
// avatar chosen in the gallery is the figure seen in the menu, the play room and the islands, and stays
// chosen when the app is opened again.

#include <cstdlib>
#include <memory>
#include <string>

#include "appbase/localization/VTLanguageManager.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "engine/media/drawing/Camera.h"
#include "engine/media/drawing/Mesh.h"
#include "engine/media/images/Texture2D.h"
#include "services/accounts/Child.h"
#include "tests/roads/hub/HubPaths.h"
#include "tests/support/road/FrameChecks.h"
#include "tests/support/road/Road.h"
#include "tests/support/road/RoadSteps.h"

namespace {

using vta::test::Road;
using vta::test::RoadOptions;
using namespace vta::test::hub;

constexpr const char* kIslandsWindow = "Templates/VTMainMenu/Canvas/Islands/Card/Phone/";
constexpr const char* kMapButton = "SurpriseLandCanvas/IslandUI/MapButton";
constexpr const char* kJoystick = "SurpriseLandCanvas/IslandUI/Joystick";
constexpr const char* kStar = "GridManager/Normal";
constexpr const char* kMenuAvatarFigure = "Templates/VTMainMenu/Canvas/Avatar";

class IslandsRoad : public vta::test::RoadTest {
 protected:
  // From the menu (shown) to an island, the curtain lifted and the avatar standing on it.
  static void OpenIsland(Road& road, const std::string& island) {
    ASSERT_TRUE(road.Tap(kMenuIslands));
    ASSERT_TRUE(road.Tap(kIslandsWindow + island + "Button"));
    ASSERT_TRUE(road.UntilScene("SurpriselandScene", 15));
    ASSERT_TRUE(road.UntilActive(island, 15));
    ASSERT_TRUE(road.UntilGone(kCurtain, 10));
    ASSERT_TRUE(road.UntilActive(kMapButton, 5));
  }
  static const engine::SceneObject* Avatar(const std::string& kind) { return engine::Find("Avatar_" + kind); }

  static int Stars() { return vta::Child::Current()->Stars(); }

  // Whether the child sees the avatar: a figure at least a tenth of the screen tall, drawn over the ground
  // it stands on (the middle of its body is not the ground's colour beside it).
  static ::testing::AssertionResult AvatarSeen(Road& road, const std::string& kind) {
    const engine::SceneObject* model = Avatar(kind);
    const engine::Transform* figureRoot = model ? model->GetTransform().Find("Figure") : nullptr;
    const engine::SceneObject* avatar = figureRoot ? &figureRoot->Object() : nullptr;
    const engine::Camera* camera = engine::Camera::Main();
    if (!avatar || !camera) return ::testing::AssertionFailure() << "no avatar " << kind << " or no camera";
    bool any = false;
    engine::Bounds figure;
    for (const engine::MeshRenderer* part : avatar->GetComponentsInChildren<engine::MeshRenderer>()) {
      const engine::Bounds b = part->GetBounds();
      if (!any) figure = b;
      figure.Encapsulate(b.Min());
      figure.Encapsulate(b.Max());
      any = true;
    }
    if (!any) return ::testing::AssertionFailure() << "the avatar has no figure";
    const float tall = camera->WorldToScreenPoint(figure.Max()).y - camera->WorldToScreenPoint(figure.Min()).y;
    const std::shared_ptr<engine::Texture2D> frame = road.Picture();
    if (!frame) return ::testing::AssertionFailure() << "no picture";
    auto pixel = [&](engine::Vector3 world) {
      const engine::Vector3 at = camera->WorldToScreenPoint(world);
      return frame->GetPixel32(static_cast<int>(at.x), static_cast<int>(at.y));
    };
    const engine::Color32 body = pixel(figure.center);
    const engine::Color32 ground = pixel(engine::Vector3(figure.center.x, figure.Min().y, figure.center.z) +
                                         camera->GetTransform().Right() * 1.5f);
    const int difference = std::abs(body.r - ground.r) + std::abs(body.g - ground.g) + std::abs(body.b - ground.b);
    if (tall < 108 || difference < 40)
      return ::testing::AssertionFailure() << "the avatar is " << tall << " px tall, its body differs from the ground by "
                                           << difference << "\n" << road.KeepEvidence("avatar-unseen");
    // The body in the frame wears this avatar's suit.
    return vta::test::frame::DrawnInHue(road, *frame, vta::test::frame::Of(avatar->GetTransform().Path() + "/Body", 4),
                                        vta::test::steps::AvatarSuit(kind), 0.4, kind + "'s suit on the island");
  }
};

TEST_F(IslandsRoad, EachIslandOpensAndTheBackKeyBringsTheMenu) {
  for (const char* language : {"en", "he"}) {
    SCOPED_TRACE(language);
    Road& road = language == std::string("en") ? Start(InLanguage(language)) : Restart(InLanguage(language));
    if (language == std::string("en")) {
      ASSERT_TRUE(road.Tap(kWarningButton, 20));
    }
    ASSERT_TRUE(road.UntilActive(kMenuIslands, 60));
    for (const char* island : {"Nature", "Creative", "City", "Fantasy"}) {
      SCOPED_TRACE(island);
      OpenIsland(road, island);
      EXPECT_TRUE(AvatarSeen(road, "Scuba"));
      EXPECT_SCREEN_OK(road);
      ASSERT_TRUE(road.Key("Escape"));  // the map: the menu over the islands
      ASSERT_TRUE(road.UntilActive(kMenuIslands, 5));
      if (island == std::string("Nature")) {
        // The first-run guides of the map, past their waits: one hand at a time (the screen check), and
        // none asks the child, on the islands already, to visit them.
        road.Seconds(3.5f);
        EXPECT_SCREEN_OK(road);
        const std::string visit = vta::VTLanguageManager::Instance()->GetTextValue("SUP_ONBOARDING_1");
        for (const engine::Text* text : engine::FindObjectsOfType<engine::Text>())
          EXPECT_NE(text->text, visit) << text->GetTransform().Path();
      }
    }
  }
}

TEST_F(IslandsRoad, TheAvatarWalksAndAStarIsPaidOnceAndStaysClaimed) {
  Road& road = Start(InLanguage("en"));
  ASSERT_TRUE(road.Tap(kWarningButton, 20));
  ASSERT_TRUE(road.UntilActive(kMenuIslands, 60));
  OpenIsland(road, "Nature");
  const engine::SceneObject* avatar = Avatar("Scuba");
  ASSERT_NE(avatar, nullptr);

  // The joystick walks the avatar.
  const engine::Vector3 start = avatar->GetTransform().Position();
  ASSERT_TRUE(road.Press(kJoystick));
  ASSERT_TRUE(road.Move(*road.Centre(kJoystick) + engine::Vector2{0, 120}, 4));
  road.Seconds(1);
  ASSERT_TRUE(road.Release());
  EXPECT_GT((avatar->GetTransform().Position() - start).Magnitude(), 0.2f);

  // A tap on the star walks the avatar to it; the star pays.
  const int before = Stars();
  // The star stands behind a rock: the child walks round the rock by a tap beside it, then to the star by
  // a tap on the ground at its foot (the star itself takes no taps).
  ASSERT_TRUE(road.UntilActive(kStar, 5));
  const engine::Vector3 star = engine::Find(kStar)->GetTransform().Position();
  auto walkTo = [&](engine::Vector3 ground) {
    const engine::Vector3 p = engine::Camera::Main()->WorldToScreenPoint(ground);
    ASSERT_TRUE(Current().TapAt({p.x, p.y}));
    Current().Seconds(4);
  };
  walkTo(star + engine::Vector3{1.5f, -0.5f, -1.5f});
  walkTo(star + engine::Vector3{0.2f, -0.5f, 0.1f});
  ASSERT_TRUE(road.Until("the star is paid", [&] { return Stars() > before; }, 20));
  const int paid = Stars();

  // Away by the menu to the play room, and back to the island: the star is not there to be paid again.
  ASSERT_TRUE(road.Tap(kMapButton));
  ASSERT_TRUE(road.Tap(kMenuPlayRoom));
  ASSERT_TRUE(road.UntilScene("PlayRoomScene", 15));
  ASSERT_TRUE(road.UntilGone(kCurtain, 10));
  ASSERT_TRUE(road.Tap(kRoomHome));
  OpenIsland(road, "Nature");
  road.Seconds(2);
  walkTo(star + engine::Vector3{1.5f, -0.5f, -1.5f});
  walkTo(star + engine::Vector3{0.2f, -0.5f, 0.1f});
  road.Seconds(2);
  EXPECT_EQ(Stars(), paid);

  // Out of the app and in again: the star stays claimed, and the stars paid stay the child's.
  Road& again = Restart();
  ASSERT_TRUE(again.UntilActive(kMenuIslands, 20));
  OpenIsland(again, "Nature");
  EXPECT_EQ(Stars(), paid);
  EXPECT_FALSE(again.IsActive(kStar)) << "the claimed star is there again";
  again.Seconds(2);
  walkTo(star + engine::Vector3{1.5f, -0.5f, -1.5f});
  walkTo(star + engine::Vector3{0.2f, -0.5f, 0.1f});
  again.Seconds(2);
  EXPECT_EQ(Stars(), paid);
}

TEST_F(IslandsRoad, AnotherAvatarIsTheFigureOfTheMenuTheRoomAndTheIslandsAndStaysChosen) {
  Road& road = Start(InLanguage("en"));
  ASSERT_TRUE(road.Tap(kWarningButton, 20));
  ASSERT_TRUE(road.Tap(kMenuAvatar, 60));
  ASSERT_TRUE(road.UntilScene("AvatarGalleryScene", 15));
  ASSERT_TRUE(road.UntilGone(kCurtain, 10));
  ASSERT_TRUE(road.Tap("AvatarGallery/Scroll/Content/Pilot/Button"));
  road.Seconds(1);
  EXPECT_SCREEN_OK(road);
  ASSERT_TRUE(road.Key("Escape"));
  ASSERT_TRUE(road.UntilScene("PlayRoomScene", 15));
  ASSERT_TRUE(road.UntilGone(kCurtain, 10));
  EXPECT_TRUE(vta::test::steps::AvatarFigureShown(road, "PlayRoomCanvas/Buttons/AvatarContainer", "Pilot"));
  ASSERT_TRUE(road.Tap(kRoomHome));
  ASSERT_TRUE(road.UntilActive(kMenuAvatarFigure, 5));
  road.Seconds(1);
  EXPECT_TRUE(vta::test::steps::AvatarFigureShown(road, kMenuAvatarFigure, "Pilot"));
  OpenIsland(road, "Nature");
  EXPECT_TRUE(AvatarSeen(road, "Pilot"));

  // Out of the app and in again: the menu and the islands still show the pilot.
  Road& again = Restart();
  ASSERT_TRUE(again.UntilActive(kMenuIslands, 20));
  again.Seconds(2);
  EXPECT_TRUE(vta::test::steps::AvatarFigureShown(again, kMenuAvatarFigure, "Pilot"));
  OpenIsland(again, "Nature");
  EXPECT_TRUE(AvatarSeen(again, "Pilot"));
}

}  // namespace
