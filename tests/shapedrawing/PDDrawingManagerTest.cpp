// The shape-drawing engine on the shipped scene: finger strokes become lines with a growing collider, then
// falling 2D bodies with mass and centre of mass; taps are discarded; strokes are refused on marked areas
// and over the UI; cut mode stops the collider at an obstacle; and the helper components.

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "engine/core/Scene.h"
#include "engine/media/drawing/LineRenderer.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Joint2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/controls/DefaultControls.h"
#include "shapedrawing/engine/PDDrawingComponents.h"
#include "tests/shapedrawing/PhysicsDrawingsFixture.h"

namespace vta::test {
namespace {

using namespace VTPhysicsDrawings;

// Finished drawings are numbered from 0, so Drawing(0) is the first one, while CloneNumber() is
// the number the next one will get and stands at 1 after it.
class PDDrawingManagerTest : public PhysicsDrawingsFixture {
 protected:
  void SetUp() override {
    PhysicsDrawingsFixture::SetUp();
    Open();
    FinishIntro();
    // The strokes themselves: no drawing is recognised and replaced by a shape here.
    store->_ShapeEvaluator = nullptr;
  }
  // The box gets a collider but no body, so it stays where it is. The size is the full extent:
  // centre (0, 2) with size (0.5, 3) covers x from −0.25 to 0.25 and y from 0.5 to 3.5.
  engine::SceneObject* Obstacle(engine::Vector2 centre, engine::Vector2 size) {
    engine::SceneObject* o = engine::SceneObject::Create("Obstacle");
    o->GetTransform().SetPosition({centre.x, centre.y, 0});
    o->AddComponent<engine::BoxCollider2D>()->SetSize(size);
    return o;
  }
};

TEST_F(PDDrawingManagerTest, StrokeBecomesAFallingBodyWithMassAndCentreOfMass) {
  const std::vector<engine::Vector2> stroke{{-2, 2}, {2, 2}};
  // The last argument keeps the finger down, so the state in the middle of a stroke can be checked
  // before ReleaseMouse ends it.
  Stroke(stroke, 0.05f, false);
  engine::SceneObject* drawing = Drawing(0);
  ASSERT_TRUE(drawing);
  EXPECT_TRUE(PDFreezeMoving::Freeze()) << "a stroke in progress";
  // While drawing, the outline's end points sit straight above and below the last point.
  const auto& outline = Manager().Outline();
  // The outline runs around the stroke as one open list, so its front is the lower end at the
  // finger and its back the upper end, 0.2 apart.
  ASSERT_GE(outline.size(), 4u);
  const engine::Vector2 last = Manager().NewVertices.back();
  EXPECT_NEAR(outline.back().x, last.x, 1e-4f);
  EXPECT_NEAR(outline.back().y, last.y + 0.1f, 1e-4f);
  EXPECT_NEAR(outline.front().x, last.x, 1e-4f);
  EXPECT_NEAR(outline.front().y, last.y - 0.1f, 1e-4f);

  ReleaseMouse();
  EXPECT_FALSE(PDFreezeMoving::Freeze());
  EXPECT_EQ(Manager().CloneNumber(), 1);
  EXPECT_EQ(log.EventCount<PDShapeCreated>(), 1);
  EXPECT_EQ(drawing->Layer(), engine::LayerMask::NameToLayer("Layer12"));
  auto* body = drawing->GetComponent<engine::Rigidbody2D>();
  ASSERT_TRUE(body);
  EXPECT_EQ(body->BodyType(), engine::RigidbodyType2D::Dynamic);
  EXPECT_FALSE(drawing->GetComponent<engine::EdgeCollider2D>()) << "the polygon band is kept";
  auto* polygon = drawing->GetComponent<engine::PolygonCollider2D>();
  ASSERT_TRUE(polygon);
  // The last sample gets no collider points. With n = 5 samples, 4 of them count, which gives 8
  // polygon points, two for each sample, 4 line positions and a mass of 5.
  const int n = static_cast<int>(Manager().NewVertices.size());
  EXPECT_EQ(static_cast<int>(polygon->Points().size()), 2 * (n - 1));
  // The line is cut to the collider points; mass 1 + (n − 1); the centre of mass halfway along.
  EXPECT_EQ(drawing->GetComponent<engine::LineRenderer>()->PositionCount(), n - 1);
  EXPECT_NEAR(body->Mass(), static_cast<float>(n), 1e-3f);
  EXPECT_NEAR(body->CenterOfMass().x, 0.0f, 0.1f);
  EXPECT_NEAR(body->CenterOfMass().y, 2.0f, 0.05f);
  EXPECT_TRUE(drawing->GetComponent<PDFreezeMoving>());

  const float before = body->Position().y;
  // With a gravity of 9.81 a free fall of half a second covers about 1.2 units, so the 0.5 asked
  // for below leaves a wide margin.
  TickSeconds(0.5f);
  EXPECT_LT(body->Position().y, before - 0.5f) << "the drawing falls";
}

TEST_F(PDDrawingManagerTest, TapsAndZeroWidthStrokesAreDiscardedButStillReported) {
  PressAt({0, 0});
  ReleaseMouse();
  EXPECT_EQ(Manager().CloneNumber(), 0) << "the drawing number falls back";
  EXPECT_EQ(log.EventCount<PDShapeCreated>(), 1);
  // The discarded shape is gone from the store's count after the next frame, so the check has to
  // wait for one.
  TickFrames(1);
  EXPECT_EQ(store->CurrentActiveShapes(), 0);

  // The stroke is long enough to be a drawing, so its zero width is the one reason left to discard
  // it.
  Manager().WidthStart = Manager().WidthEnd = 0;
  Stroke({{-2, 1}, {2, 1}});
  TickFrames(1);
  EXPECT_EQ(Manager().CloneNumber(), 0);
  EXPECT_EQ(store->CurrentActiveShapes(), 0);
  EXPECT_EQ(log.EventCount<PDShapeCreated>(), 2);
}

TEST_F(PDDrawingManagerTest, StrokesAreRefusedOnMarkedAreasAndOverTheUi) {
  Obstacle({0, 0}, {2, 2})->AddComponent<PDPreventDraw>();
  // The marked area reaches from −1 to 1, and the stroke leaves it on the way to 3. Where the
  // press lands decides for the whole stroke, so moving out does not start a drawing.
  Stroke({{0, 0}, {3, 0}}, 0.05f, false);
  EXPECT_FALSE(Drawing(0));
  EXPECT_TRUE(PDFreezeMoving::Freeze()) << "a refused press still freezes until the release";
  ReleaseMouse();
  EXPECT_FALSE(PDFreezeMoving::Freeze());
  EXPECT_EQ(log.EventCount<PDShapeCreated>(), 0);

  // A UI panel in the lower left: a press there makes nothing.
  engine::Canvas* canvas = engine::DefaultControls::CreateCanvas("Blocker", 20);
  // The panel is centred on the world point (−7, −3.5) where the next stroke is pressed, which
  // puts 100 canvas units to one world unit.
  engine::DefaultControls::CreateImage("Panel", &canvas->GetTransform(), {400, 300}, {-700, -350});
  Stroke({{-7, -3.5f}, {-5, -3.5f}});
  EXPECT_EQ(Manager().CloneNumber(), 0);
  EXPECT_EQ(log.EventCount<PDShapeCreated>(), 0);

  // The next press elsewhere draws again.
  Stroke({{-2, 2}, {2, 2}});
  EXPECT_TRUE(Drawing(0));
  EXPECT_EQ(log.EventCount<PDShapeCreated>(), 1);

  // A stroke that began on the sheet and is released over the panel still ends and falls.
  Stroke({{-2, 0}, {-4, -1}, {-7, -3.5f}});
  // The refused strokes used up no numbers, so this is drawing 1, right after the one made above.
  engine::SceneObject* released = Drawing(1);
  ASSERT_TRUE(released);
  EXPECT_FALSE(PDFreezeMoving::Freeze());
  EXPECT_EQ(log.EventCount<PDShapeCreated>(), 2);
  auto* body = released->GetComponent<engine::Rigidbody2D>();
  ASSERT_TRUE(body);
  const float before = body->Position().y;
  TickSeconds(0.5f);
  EXPECT_LT(body->Position().y, before - 0.5f) << "the drawing falls";
}

TEST_F(PDDrawingManagerTest, CutModeStopsTheColliderAtAnObstacleWhileTheLineGoesOn) {
  Manager().OverlapHandling = PDOverlapHandlingChoices::CutAfterCollision;
  Obstacle({0, 2}, {0.5f, 3});
  Stroke({{-3, 2}, {3, 2}}, 0.05f, false);
  engine::SceneObject* drawing = Drawing(0);
  ASSERT_TRUE(drawing);
  auto* line = drawing->GetComponent<engine::LineRenderer>();
  EXPECT_GT(line->GetPosition(line->PositionCount() - 1).x, 2.5f) << "the visible line follows the finger";
  // The left side of the obstacle is at −0.25. The last collider point may lie a little before it,
  // hence the range from −0.6 to 0, while the visible line has already gone past 2.5.
  const float lastCollider = Manager().NewVertices.back().x;
  EXPECT_LT(lastCollider, 0.0f) << "the collider stops at the obstacle";
  EXPECT_GT(lastCollider, -0.6f) << "at the obstacle, not before";
  // The reference tells whether the line still exists after the release, so the plain pointer is
  // used again only once that is certain.
  engine::Ref<engine::LineRenderer> kept(line);
  ReleaseMouse();
  ASSERT_TRUE(kept);
  EXPECT_LT(line->GetPosition(line->PositionCount() - 1).x, 0.0f) << "cut back on release";
}

TEST_F(PDDrawingManagerTest, FollowTheEdgeSlidesAlongObstaclesInsteadOfCrossingThem) {
  // No overlap mode is set here, so the one the scene comes with applies. The loop checks each
  // collider point against the inside of the box, which spans x from −0.25 to 0.25 and y from 0.5
  // to 3.5.
  Obstacle({0, 2}, {0.5f, 3});
  Stroke({{-3, 2}, {3, 2}}, 0.05f, false);
  ASSERT_TRUE(Drawing(0));
  for (const engine::Vector2& p : Manager().NewVertices)
    EXPECT_FALSE(std::fabs(p.x) < 0.25f && p.y > 0.5f && p.y < 3.5f) << "(" << p.x << ", " << p.y << ") lies in the obstacle";
  ReleaseMouse();
}

TEST_F(PDDrawingManagerTest, DisablingUiSuspendsTheManagerWhileThePointerIsOverIt) {
  engine::Canvas* canvas = engine::DefaultControls::CreateCanvas("Palette", 20);
  engine::Image* panel = engine::DefaultControls::CreateImage("Panel", &canvas->GetTransform(), {400, 300}, {-700, -350});
  panel->Object().AddComponent<PDDrawingManagerDisabler>();
  TickFrames(1);
  // Moving the pointer without a press is enough to suspend the manager, so a press on the palette
  // would find it already inactive.
  engine::Input::SetMousePosition(Screen({-7, -3.5f}));
  TickFrames(2);
  EXPECT_FALSE(Manager().Object().ActiveSelf());
  engine::Input::SetMousePosition(Screen({3, 3}));
  TickFrames(2);
  EXPECT_TRUE(Manager().Object().ActiveSelf());
  // While a stroke is in progress the element does nothing.
  PressAt({3, 3});
  engine::Input::SetMousePosition(Screen({-7, -3.5f}));
  TickFrames(2);
  EXPECT_TRUE(Manager().Object().ActiveSelf());
  ReleaseMouse();
}

TEST_F(PDDrawingManagerTest, ResetRemovesTheDrawingsAndTheNumberingGoesOn) {
  Stroke({{-3, 3}, {-1, 3}});
  Stroke({{1, 3}, {3, 3}});
  TickFrames(1);
  EXPECT_EQ(store->CurrentActiveShapes(), 2);
  Dispatch<PDReset>();
  TickFrames(1);
  EXPECT_EQ(store->CurrentActiveShapes(), 0);
  Stroke({{-1, 3}, {1, 3}});
  // The reset removes drawings 0 and 1 but leaves the counter at 2, so the next drawing takes that
  // number and cannot be mistaken for a removed one.
  EXPECT_TRUE(Drawing(2));
  EXPECT_EQ(Manager().CloneNumber(), 3);
}

TEST_F(PDDrawingManagerTest, FreezeWhileDrawingHoldsFinishedDrawingsUntilTheRelease) {
  Manager().FreezeWhileDrawing = true;
  Stroke({{-3, 3}, {-1, 3}});
  auto* first = Drawing(0)->GetComponent<engine::Rigidbody2D>();
  // The press alone starts the second stroke, and the first drawing is held from that moment.
  // After the release it takes up to one frame until it is dynamic again.
  PressAt({1, 3});
  EXPECT_EQ(first->BodyType(), engine::RigidbodyType2D::Static);
  ReleaseMouse();
  TickFrames(1);
  EXPECT_EQ(first->BodyType(), engine::RigidbodyType2D::Dynamic);
}

TEST_F(PDDrawingManagerTest, EdgeColliderModeKeepsTheOpenPolyline) {
  Manager().ColliderType = PDColliderTypeChoices::EdgeCollider;
  Stroke({{-2, 2}, {2, 2}});
  engine::SceneObject* drawing = Drawing(0);
  ASSERT_TRUE(drawing);
  EXPECT_FALSE(drawing->GetComponent<engine::PolygonCollider2D>());
  auto* edge = drawing->GetComponent<engine::EdgeCollider2D>();
  ASSERT_TRUE(edge);
  // An open line needs one point for each sample that counts, n − 1 in all, where the polygon band
  // needs two.
  EXPECT_EQ(edge->Points().size(), Manager().NewVertices.size() - 1) << "as the last sample set them";
}

TEST_F(PDDrawingManagerTest, LimitedLifeDrawingsGoAfterTheirTime) {
  Manager().IsPermanent = false;
  Manager().LifeTime = 1.0f;
  Stroke({{-2, 2}, {2, 2}});
  engine::SceneObject* drawing = Drawing(0);
  ASSERT_TRUE(drawing);
  // The reference turns false when the object is destroyed, whereas the plain pointer could not be
  // tested. The checks fall at 0.5 and 1.2 seconds, on either side of the lifetime of 1.
  engine::Ref<engine::SceneObject> ref(drawing);
  TickSeconds(0.5f);
  EXPECT_TRUE(ref);
  TickSeconds(0.7f);
  EXPECT_FALSE(ref);
}

TEST_F(PDDrawingManagerTest, PerSceneSettingsWinOneStepLater) {
  auto* settings = engine::SceneObject::Create("Settings")->AddComponent<PDCustomDrawingManagerSettings>();
  settings->StartWidth = 0.5f;
  settings->EndWidth = 0.3f;
  settings->OverlapHanding = PDOverlapHandlingChoices::None;
  // The values are taken over a step after the settings object starts, so one frame could be too
  // few.
  TickFrames(2);
  EXPECT_FLOAT_EQ(Manager().WidthStart, 0.5f);
  EXPECT_FLOAT_EQ(Manager().WidthEnd, 0.3f);
  EXPECT_EQ(Manager().OverlapHandling, PDOverlapHandlingChoices::None);
}

TEST_F(PDDrawingManagerTest, TiltSteersGravityOnlyWhileTheGyroscopeIsOn) {
  engine::Physics2D::SetGravity({0, -9.81f});
  // The tilt is set while the gyroscope is still off, so the zero checked below shows that the
  // reading is ignored and not that it is missing.
  engine::Input::SetGyroGravity({0.5f, -0.5f, 0});
  TickFrames(2);
  EXPECT_FLOAT_EQ(engine::Physics2D::Gravity().x, 0.0f);
  engine::Input::SetGyroEnabled(true);
  TickFrames(2);
  // Each part of the tilt is multiplied by 9.8, so 0.5 becomes 4.9 and −0.5 becomes −4.9.
  EXPECT_NEAR(engine::Physics2D::Gravity().x, 4.9f, 1e-4f);
  EXPECT_NEAR(engine::Physics2D::Gravity().y, -4.9f, 1e-4f);
}

TEST_F(PDDrawingManagerTest, DraggableObjectsFollowTheFingerOnlyWithATargetJoint) {
  engine::SceneObject* loose = engine::SceneObject::Create("Loose");
  EXPECT_THROW(
      {
        auto* d = loose->AddComponent<PDDraggableObject>();
        d->Start();
      },
      std::logic_error);

  engine::SceneObject* shape = engine::SceneObject::Create("Shape");
  shape->GetTransform().SetPosition({4, 0, 0});
  // Without gravity the shape stays at (4, 0), where the press has to hit its collider.
  shape->AddComponent<engine::Rigidbody2D>()->SetGravityScale(0);
  shape->AddComponent<engine::BoxCollider2D>()->SetSize({1, 1});
  auto* joint = shape->AddComponent<engine::TargetJoint2D>();
  joint->autoConfigureTarget = false;
  // The joint starts disabled, so finding it enabled after the press shows that the drag switched
  // it on; the release switches it off again.
  joint->SetEnabled(false);
  auto* drag = shape->AddComponent<PDDraggableObject>();
  TickFrames(1);
  PressAt({4, 0});
  EXPECT_TRUE(drag->Triggered());
  EXPECT_TRUE(joint->Enabled());
  // Twenty steps of 0.1 take the finger from 4 to 6, with a frame after each one so that the
  // target can follow.
  for (int i = 1; i <= 20; ++i) {
    engine::Input::SetMousePosition(Screen({4.0f + 0.1f * static_cast<float>(i), 0}));
    TickFrames(1);
  }
  EXPECT_NEAR(joint->Target().x, 6.0f, 0.01f);
  ReleaseMouse();
  EXPECT_FALSE(drag->Triggered());
  EXPECT_FALSE(joint->Enabled());
}

}  // namespace
}  // namespace vta::test
