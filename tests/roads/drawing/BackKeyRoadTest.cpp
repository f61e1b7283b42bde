// The way out of the drawing activities and the globe quiz: the back key (Escape) does what the close
// button does and brings the play room back, and the quiz's exit button closes the quiz.

#include <gtest/gtest.h>

#include <string>

#include "tests/roads/drawing/DrawingRoad.h"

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

}  // namespace
}  // namespace vta::test
