// Finished drawings on the shipped scene: photographed by the print camera through the real renderer,
// recognised and replaced by clean falling shapes, or kept as coloured lines; and same-coloured drawings
// bursting when they touch.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Scene.h"
#include "engine/media/drawing/Camera.h"
#include "engine/media/drawing/LineRenderer.h"
#include "engine/media/drawing/Mesh.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Effector2D.h"
#include "engine/physics2d/Joint2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/render/RenderDevice.h"
#include "engine/ui/Text.h"
#include "shapedrawing/engine/PDDrawingComponents.h"
#include "shapedrawing/recognition/PDCollisions.h"
#include "shapedrawing/recognition/PDDrawnClassification.h"
#include "tests/shapedrawing/PhysicsDrawingsFixture.h"

namespace vta::test {
namespace {

using namespace VTPhysicsDrawings;

// Drives the shipped scene with scripted mouse strokes and checks which objects, colours, sounds
// and reports come out of them. Draw makes a stroke, sets the drawing's colour while the stroke is
// still open, then releases the mouse, so everything after the release works with the colour the
// test chose. The results are read from the components of the drawing object, from the event log
// and from the analytics list. The last test needs no scene and checks the explosion arithmetic
// alone.
std::vector<engine::Vector2> Polygon(int corners, float radius, engine::Vector2 centre, float startDegrees) {
  std::vector<engine::Vector2> points;
  // Running to i == corners repeats the first corner, so the stroke closes on itself: a square
  // gives five points, the fifth equal to the first up to rounding.
  for (int i = 0; i <= corners; ++i) {
    const float a = (startDegrees + 360.0f * static_cast<float>(i) / static_cast<float>(corners)) * 3.1415927f / 180.0f;
    points.push_back({centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)});
  }
  return points;
}

class PDRecognitionTest : public PhysicsDrawingsFixture {
 protected:
  void SetUp() override {
    PhysicsDrawingsFixture::SetUp();
    // The order matters: Open creates the store through which the manager is reached, and the
    // manager takes strokes only once the intro is over.
    Open();
    FinishIntro();
  }
  // Draws the stroke and forces the drawing's colour before it is classified.
  engine::SceneObject* Draw(const std::vector<engine::Vector2>& points, engine::Color color) {
    Stroke(points, 0.05f, false);
    // The counter already stands one past the stroke just begun, so the newest drawing carries the
    // number below it. Drawing returns null if no such object exists, and callers must check for
    // that before they use the result.
    engine::SceneObject* drawing = Drawing(Manager().CloneNumber() - 1);
    // With a single entry in the list, any pick from it can only give this colour.
    if (drawing) drawing->GetComponent<PDDrawnClassification>()->Colors = {color};
    ReleaseMouse();
    TickFrames(1);
    return drawing;
  }
  bool Rendering() const { return engine::RenderDevice::Available(); }
};

TEST_F(PDRecognitionTest, DrawnCircleTriangleAndSquareBecomeFallingShapes) {
  // The shape is recognised from a photograph, so without a renderer there is nothing to classify
  // and the test is skipped instead of failing.
  if (!Rendering()) GTEST_SKIP() << "no renderer: " << engine::RenderDevice::Get().Description();
  struct Case {
    const char* name;
    std::vector<engine::Vector2> stroke;
    engine::Color color;  // each its own, so no two of them burst
  };
  // The strokes stay clear of each other: the circle spans x from -7 to -3, the triangle about
  // -1.9 to 1.9 and the square about 3.3 to 6.7. Starting the square at 45 degrees makes its sides
  // run level and upright.
  const std::vector<Case> cases{
      {"Circle", Polygon(48, 2.0f, {-5, 1}, 0), {1, 0, 0, 1}},
      {"Triangle", Polygon(3, 2.2f, {0, 1}, 90), {0, 1, 0, 1}},
      {"Square", Polygon(4, 2.4f, {5, 1}, 45), {0, 0, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared for each case because the check below expects exactly one report. The event log
    // keeps growing, so it is compared with a count taken before the stroke.
    analytics.clear();
    const int transformations = log.EventCount<PDPlayAudioShot>();
    engine::SceneObject* drawing = Draw(c.stroke, c.color);
    ASSERT_TRUE(drawing);
    auto* classification = drawing->GetComponent<PDDrawnClassification>();
    ASSERT_TRUE(classification->Classified());
    ASSERT_TRUE(classification->Shape());
    EXPECT_EQ(classification->Shape()->ToString(), c.name);
    EXPECT_EQ(analytics, std::vector<std::string>{std::string("Physics Drawings/Drawn Shape/") + c.name});
    EXPECT_EQ(engine::Find("PhysicsDrawingsCanvas/ShapeLabel")->GetComponent<engine::Text>()->text, c.name);
    EXPECT_GT(log.EventCount<PDPlayAudioShot>(), transformations);

    // The line and its band gave way to the shape, with its mesh, colour, collider and drag joint.
    engine::Transform* shape = drawing->GetTransform().Find("Shape");
    ASSERT_TRUE(shape);
    EXPECT_TRUE(shape->Object().GetComponent<engine::MeshFilter>()->sharedMesh);
    EXPECT_TRUE(shape->Object().GetComponent<engine::MeshRenderer>()->SharedMaterial()->color() == c.color);
    EXPECT_TRUE(shape->Object().GetComponent<engine::Collider2D>());
    EXPECT_EQ(shape->Object().Layer(), engine::LayerMask::NameToLayer("Layer12"));
    EXPECT_FALSE(drawing->GetComponent<engine::LineRenderer>());
    EXPECT_FALSE(drawing->GetComponent<engine::PolygonCollider2D>());
    EXPECT_FALSE(drawing->GetComponent<engine::TargetJoint2D>()->Enabled());
    EXPECT_TRUE(drawing->GetComponent<PDDraggableObject>());
    EXPECT_NEAR(drawing->GetComponent<PDShapeCollisionDetector>()->Size, classification->Shape()->Area(), 1e-4f);

    // The shape sits where the stroke was drawn, and falls.
    const engine::Bounds bounds = shape->Object().GetComponent<engine::Collider2D>()->GetBounds();
    // Halfway between the first point and the one in the middle of the list. For the circle that
    // is -3 - (-3 + 7) / 2 = -5, its true centre. A triangle has no opposite corner: its points 0
    // and about 1.9 give 0.95, which the tolerance of 1.0 still covers.
    const float strokeX = c.stroke.front().x - (c.stroke.front().x - c.stroke[c.stroke.size() / 2].x) / 2;
    EXPECT_NEAR(bounds.center.x, strokeX, 1.0f);
    const float before = bounds.center.y;
    TickSeconds(0.4f);
    EXPECT_LT(shape->Object().GetComponent<engine::Collider2D>()->GetBounds().center.y, before - 0.3f);
  }
}

TEST_F(PDRecognitionTest, ShortAndUnrecognisedLinesKeepTheirLineInTheirColour) {
  // Five positions or fewer: never photographed.
  engine::SceneObject* tiny = Draw({{-6, 3}, {-5.6f, 3}}, {0, 0, 1, 1});
  ASSERT_TRUE(tiny);
  auto* line = tiny->GetComponent<engine::LineRenderer>();
  ASSERT_TRUE(line);
  EXPECT_LE(line->PositionCount(), 5);
  // Classified() only says that the process has ended. Here it is true while Shape() is null, so
  // code that uses the shape must test both.
  EXPECT_TRUE(tiny->GetComponent<PDDrawnClassification>()->Classified());
  EXPECT_FALSE(tiny->GetComponent<PDDrawnClassification>()->Shape());
  EXPECT_TRUE(line->startColor == engine::Color(0, 0, 1, 1));
  EXPECT_TRUE(line->endColor == engine::Color(0, 0, 1, 1));

  // A hook is no shape of the list: the line stays, coloured; nothing is reported.
  engine::SceneObject* hook = Draw({{-2, 3}, {2, 3}, {2, 0}, {0, 0}, {0, 1.5f}}, {0, 1, 0, 1});
  ASSERT_TRUE(hook);
  auto* hookLine = hook->GetComponent<engine::LineRenderer>();
  ASSERT_TRUE(hookLine);
  EXPECT_TRUE(hookLine->startColor == engine::Color(0, 1, 0, 1));
  EXPECT_FALSE(hook->GetTransform().Find("Shape"));
  // The list was not cleared between the strokes, so this covers the tiny line as well as the
  // hook.
  EXPECT_TRUE(analytics.empty());
  EXPECT_EQ(log.EventCount<PDStopAudioShot>(), 2) << "the drawing sound stops as each classification begins";
}

TEST_F(PDRecognitionTest, SameColouredDrawingsBurstWhenTheyTouch) {
  engine::SceneObject* lower = Draw({{-3, -4}, {3, -4}}, {1, 0, 1, 1});
  TickSeconds(1.0f);  // it lies on the floor
  // The Ref turns false once the object is destroyed, which a raw pointer cannot show.
  engine::Ref<engine::SceneObject> a(lower);
  // Drawn 1.5 units above the first line and within its width, so it has to land on it.
  engine::SceneObject* upper = Draw({{-2, -2.5f}, {2, -2.5f}}, {1, 0, 1, 1});
  engine::Ref<engine::SceneObject> b(upper);
  // Both must still exist here, or the checks after the loop would pass without any burst having
  // been seen.
  ASSERT_TRUE(a && b);
  const int explosionsBefore = log.EventCount<PDPlayAudioShot>();
  for (int i = 0; i < 60 && (a || b); ++i) TickFrames(1);
  EXPECT_FALSE(a);
  EXPECT_FALSE(b);
  EXPECT_GT(log.EventCount<PDPlayAudioShot>(), explosionsBefore);
  EXPECT_EQ(store->CurrentActiveShapes(), 0);

  // The burst hangs under the camera; the explosion object is gone after a tenth of a second.
  bool burst = false;
  // rfind with position 0 can only match at the start of the name, so this tests for a prefix.
  for (engine::Transform* child : engine::Camera::Main()->GetTransform().Children())
    burst = burst || child->Object().Name().rfind("Burst", 0) == 0;
  EXPECT_TRUE(burst);
  TickSeconds(0.2f);
  EXPECT_FALSE(engine::FindObjectOfType<PDExplosion>());
}

TEST_F(PDRecognitionTest, DifferentColoursNeverBurst) {
  engine::Ref<engine::SceneObject> a(Draw({{-3, -4}, {3, -4}}, {1, 0, 0, 1}));
  TickSeconds(1.0f);
  engine::Ref<engine::SceneObject> b(Draw({{-2, -2.5f}, {2, -2.5f}}, {0, 1, 0, 1}));
  // Nothing is expected to happen, so there is no event to wait for: the time is fixed and leaves
  // the second line room to come down on the first.
  TickSeconds(1.5f);
  EXPECT_TRUE(a);
  EXPECT_TRUE(b);
  EXPECT_EQ(store->CurrentActiveShapes(), 2);
}

TEST(PDExplosionRules, ScaleThresholdsAreStrictAndThePushPointsAgainstGravity) {
  // A value exactly on a threshold keeps the lower scale: 10 gives 1 and 10.5 gives 2, and the
  // same holds at 20 and 30.
  const std::vector<std::pair<float, float>> scales{{2, 1}, {10, 1}, {10.5f, 2}, {20, 2}, {20.5f, 3}, {30, 3}, {31, 4}};
  for (auto [e, scale] : scales) EXPECT_EQ(PDShapeCollisionDetector::ParticleScale(e), scale) << e;
  // Only the direction counts, not the length: 9.8 straight up gives 90 degrees from the x axis.
  // The exact opposite of the axis comes out as +180, not -180.
  EXPECT_NEAR(PDExplosion::AngleSigned({0, 9.8f, 0}, {1, 0, 0}), 90.0f, 1e-4f);
  EXPECT_NEAR(PDExplosion::AngleSigned({-1, 0, 0}, {1, 0, 0}), 180.0f, 1e-4f);
  EXPECT_NEAR(PDExplosion::AngleSigned({0, -1, 0}, {1, 0, 0}), -90.0f, 1e-4f);
}

}  // namespace
}  // namespace vta::test
