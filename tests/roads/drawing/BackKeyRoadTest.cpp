// The way out of the drawing activities and the globe quiz: the back key (Escape) does what the close
// button does and brings the play room back, and the quiz's exit button closes the quiz. A panel open over
// an activity (the pencil box, the magic paintings' 3D mode, the quiz's info panel) is closed by the back
// key first, as its own close button does, and the next press leaves the activity.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "painting/magicpaintings/MPStore.h"

#include "tests/roads/drawing/DrawingRoad.h"
#include "tests/support/road/RoadSteps.h"

namespace vta::test {
namespace {

class BackKeyRoad : public DrawingRoad {};

struct Activity {
  const char* station;
  const char* scene;
  const char* closeButton;  // shown once the activity takes input
};

constexpr const char* kCurtain = "Templates/Transition Handler/DefaultTransition";

const Activity kActivities[] = {
    {"FreeDraw", "DrawingsFreeScene", "FreePaintCanvas/CloseButton"},
    {"CameraDraw", "DrawingsPhotoScene", "PhotographyPaintCanvas/CloseButton"},
    {"MagicDraw", "DrawingsMagicScene", "MagicPaintingsCanvas/CloseButton"},
    {"PhysicsDraw", "DrawingsPhysicsScene", "PhysicsDrawingsCanvas/CloseButton"},
    {"AnimatedDraw", "DrawingsAnimatedScene", "AnimatedDrawingsCanvas/CloseButton"},
    {"Planet", "PlanetScene", "PlanetCanvas/Exit"},
};

TEST_F(BackKeyRoad, TheBackKeyLeavesEachActivityForTheRoom) {
  Road& road = Start(Granted());
  bool first = true;
  for (const Activity& a : kActivities) {
    SCOPED_TRACE(a.scene);
    ASSERT_TRUE(OpenStation(road, a.station, a.scene, first));
    first = false;
    ASSERT_TRUE(road.UntilActive(a.closeButton, 15));
    ASSERT_TRUE(road.UntilGone(kCurtain, 15));  // the back key, like a tap, waits for the curtain to lift
    ASSERT_TRUE(road.Key("Escape"));
    ASSERT_TRUE(road.UntilScene("PlayRoomScene", 20));
  }
}

TEST_F(BackKeyRoad, TheGlobeQuizExitButtonClosesTheQuiz) {
  Road& road = Start();
  ASSERT_TRUE(OpenStation(road, "Planet", "PlanetScene"));
  ASSERT_TRUE(road.UntilActive("PlanetCanvas/WelcomePanel/Root/Next", 10));
  ASSERT_TRUE(road.Tap("PlanetCanvas/Exit"));
  ASSERT_TRUE(road.UntilScene("PlayRoomScene", 20));
}

struct InnerPanel {
  const char* name;
  const char* station;
  const char* scene;
  const char* closeButton;  // the activity's own
  std::function<::testing::AssertionResult(Road&)> open;  // until the panel's close button is there
  std::function<bool(Road&)> closed;
};

const InnerPanel kInnerPanels[] = {
    {"the pencil box", "FreeDraw", "DrawingsFreeScene", "FreePaintCanvas/CloseButton",
     [](Road& road) {
       if (auto tapped = road.Tap("FreePaintCanvas/LeftGroup/ColorPickerButton", 15); !tapped) return tapped;
       if (auto shown = road.UntilActive("FreePaintCanvas/PencilBox/CloseButton", 3); !shown) return shown;
       road.Seconds(0.5f);
       return road.CheckScreen();  // the pencils and the box's buttons each take a finger
     },
     [](Road& road) { return !road.IsActive("FreePaintCanvas/PencilBox"); }},
    {"the 3D mode", "MagicDraw", "DrawingsMagicScene", "MagicPaintingsCanvas/CloseButton",
     [](Road& road) {
       // The play button takes no press on a fresh page; the tap only waits for the bar and the curtain.
       if (auto tapped = road.Tap("MagicPaintingsCanvas/TopSection/RightGroup/PlayButton", 15); !tapped) return tapped;
       road.Seconds(0.5f);
       if (auto tapped = road.Tap("MagicPaintingsCanvas/TopSection/RightGroup/3DButton"); !tapped) return tapped;
       return road.UntilActive("MagicPaintingsCanvas/Model3DButtons/BackHolder/Content/BackButton", 8);
     },
     [](Road&) {
       return VTMagicPaintings::MPStore::InstanceExists() &&
              VTMagicPaintings::MPStore::Instance()->CurrentUIState == VTMagicPaintings::MPUIState::Main;
     }},
    {"the quiz's info panel", "Planet", "PlanetScene", "PlanetCanvas/Exit",
     [](Road& road) {
       if (auto shown = steps::OpenTheQuizInfo(road); !shown) return shown;
       road.Seconds(0.5f);
       return road.CheckScreen();  // the question waits behind the panel's scrim
     },
     [](Road& road) { return !road.IsActive("PlanetCanvas/Info/InfoPanel/Window"); }},
};

TEST_F(BackKeyRoad, TheBackKeyClosesAPanelBeforeItsActivity) {
  Road& road = Start(Granted());
  bool first = true;
  for (const InnerPanel& p : kInnerPanels) {
    SCOPED_TRACE(p.name);
    ASSERT_TRUE(OpenStation(road, p.station, p.scene, first));
    first = false;
    ASSERT_TRUE(road.UntilGone(kCurtain, 15));
    ASSERT_TRUE(p.open(road));
    road.Seconds(0.5f);
    ASSERT_TRUE(road.Key("Escape"));
    ASSERT_TRUE(road.Until("the panel closes", [&] { return p.closed(road); }, 5));
    EXPECT_EQ(road.ActiveSceneName(), p.scene) << "the activity stays";
    ASSERT_TRUE(road.UntilActive(p.closeButton, 6));
    ASSERT_TRUE(road.Key("Escape"));
    ASSERT_TRUE(road.UntilScene("PlayRoomScene", 20));
  }
}

}  // namespace
}  // namespace vta::test
