// The shape-drawing roads from the main menu, by input only: physics drawings (a circle, a triangle and a
// square drawn by finger show while they are drawn, are recognised and fall, and the frame shows each
// shape where its body lies; a stroke lifted over a button falls too), in English and Hebrew, and animated
// drawings (a figure drawn step by step, each stroke seen where it was drawn, comes alive and the sheet
// moves on), each left by its close button.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/media/drawing/Camera.h"
#include "engine/media/drawing/Material.h"
#include "engine/media/drawing/Mesh.h"
#include "engine/media/images/Texture2D.h"
#include "engine/physics2d/Collider2D.h"
#include "shapedrawing/animated/ADSheets.h"
#include "tests/roads/drawing/DrawingRoad.h"
#include "tests/support/road/FrameChecks.h"

namespace vta::test {
namespace {

using engine::Vector2;

class ShapeDrawingRoads : public DrawingRoad {
 protected:
  // Where the main camera shows a point of the canvas plane.
  static Vector2 Screen(Vector2 world) {
    const engine::Vector3 p = engine::Camera::Main()->WorldToScreenPoint({world.x, world.y, 0});
    return Vector2{p.x, p.y};
  }
  // A finger put down and led through world points of the canvas plane, a frame for every tenth of a world
  // unit so the activity's pointer keeps up with the finger; still held.
  static Result Draw(Road& road, const std::vector<Vector2>& points) {
    if (Result r = road.PressAt(Screen(points.front())); !r) return r;
    for (size_t i = 1; i < points.size(); ++i) {
      const int frames = std::max(1, static_cast<int>(std::ceil(Vector2::Distance(points[i - 1], points[i]) / 0.1f)));
      if (Result r = road.Move(Screen(points[i]), frames); !r) return r;
    }
    road.Frames(3);
    return ::testing::AssertionSuccess();
  }
  // The same stroke, lifted.
  static Result Stroke(Road& road, const std::vector<Vector2>& points) {
    if (Result r = Draw(road, points); !r) return r;
    return road.Release();
  }
  // The outline of a regular polygon (closed: the first corner again at the end).
  static std::vector<Vector2> Polygon(int corners, float radius, Vector2 centre, float startDegrees) {
    std::vector<Vector2> points;
    for (int i = 0; i <= corners; ++i) {
      const float a = (startDegrees + 360.0f * static_cast<float>(i) / static_cast<float>(corners)) * 3.1415927f / 180.0f;
      points.push_back({centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)});
    }
    return points;
  }
  // The height of the newest drawing: its recognised shape's collider when it has one, else its line's.
  static std::optional<float> NewestDrawingHeight() {
    engine::SceneObject* holder = engine::Find("ShapesHolder");
    if (!holder || holder->GetTransform().ChildCount() == 0) return std::nullopt;
    engine::Transform& newest = *holder->GetTransform().GetChild(holder->GetTransform().ChildCount() - 1);
    engine::Transform* shape = newest.Find("Shape");
    auto* collider = (shape ? shape->Object() : newest.Object()).GetComponent<engine::Collider2D>();
    if (!collider) return std::nullopt;
    return collider->GetBounds().center.y;
  }
  // The recognised shape of the newest drawing, by its path.
  static std::string NewestShapePath() {
    engine::SceneObject* holder = engine::Find("ShapesHolder");
    if (!holder || holder->GetTransform().ChildCount() == 0) return {};
    engine::Transform& newest = *holder->GetTransform().GetChild(holder->GetTransform().ChildCount() - 1);
    return "ShapesHolder/" + newest.Object().Name() + "/Shape";
  }
  // The frame shows the newest drawing's shape in its colour where its body lies.
  static Result ShapeShown(Road& road) {
    const std::string path = NewestShapePath();
    engine::SceneObject* shape = path.empty() ? nullptr : engine::Find(path);
    auto* renderer = shape ? shape->GetComponent<engine::MeshRenderer>() : nullptr;
    if (!renderer || !renderer->SharedMaterial()) return ::testing::AssertionFailure() << "no recognised shape";
    const frame::Region body = frame::Of(path);
    if (body.width < 40 || body.height < 40)
      return ::testing::AssertionFailure() << "the shape is not in view (" << body.width << " x " << body.height << ")";
    const auto picture = road.Picture();
    if (!picture) return ::testing::AssertionFailure() << "no frame";
    const engine::Color32 colour = renderer->SharedMaterial()->GetColor("_Color");
    return frame::DrawnHere(road, *picture, frame::Around({body.x + body.width * 0.5f, body.y + body.height * 0.5f}, 12),
                            colour, 0.9, "the shape where its body lies");
  }
  // The newest drawing moves down in the next 0.4 s.
  static Result Falls(Road& road) {
    const std::optional<float> before = NewestDrawingHeight();
    if (!before) return ::testing::AssertionFailure() << "no drawing with a body";
    road.Seconds(0.4f);
    const std::optional<float> after = NewestDrawingHeight();
    if (!after || *after > *before - 0.3f)
      return ::testing::AssertionFailure() << "stayed at " << *before << " (now " << after.value_or(NAN) << ")";
    return ::testing::AssertionSuccess();
  }
};

constexpr const char* kPhysicsCanvas = "PhysicsDrawingsCanvas/";

class PhysicsDrawingsRoad : public InLanguages<ShapeDrawingRoads> {};

TEST_P(PhysicsDrawingsRoad, DrawnShapesShowWhileDrawnAreRecognisedFallAndShowWhereTheyLie) {
  Road& road = Start(InLanguage());
  ASSERT_TRUE(OpenStation(road, "PhysicsDraw", "DrawingsPhysicsScene"));
  road.Seconds(1.5f);  // the intro ends before strokes are taken
  EXPECT_SCREEN_OK(road);
  struct Case {
    const char* name;
    std::vector<Vector2> stroke;
  };
  // Far apart, so no two of them touch (drawings of one colour burst when they do).
  const Case cases[] = {
      {"Square", Polygon(4, 2.4f, {5, 1}, 45)},
      {"Triangle", Polygon(3, 2.2f, {0, 1}, 90)},
      {"Circle", Polygon(32, 2.0f, {-5, 1}, 0)},
  };
  const engine::Color32 ink(0, 0, 0, 255);  // the line's colour while it is drawn
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(Draw(road, c.stroke));
    // The line under the finger, along the whole stroke: at the middle of every side drawn so far.
    const auto drawing = road.Picture();
    ASSERT_TRUE(drawing);
    const size_t step = std::max<size_t>(1, (c.stroke.size() - 1) / 4);
    for (size_t i = 0; i + 1 < c.stroke.size(); i += step)
      EXPECT_TRUE(frame::DrawnHere(road, *drawing, frame::Around(Screen((c.stroke[i] + c.stroke[i + 1]) * 0.5f), 3), ink,
                                   0.8, "the stroke while it is drawn"))
          << "side " << i;
    ASSERT_TRUE(road.Release());
    road.Frames(1);
    EXPECT_EQ(road.ShownText(std::string(kPhysicsCanvas) + "ShapeLabel"), c.name);
    EXPECT_TRUE(Falls(road));
    EXPECT_TRUE(ShapeShown(road));
  }
  ASSERT_TRUE(road.UntilActive(std::string(kPhysicsCanvas) + "ResetButton", 2));
  road.Seconds(1);
  EXPECT_SCREEN_OK(road);

  // A line drawn up onto the reset button and lifted there is ended and falls; the button is not pressed.
  const auto reset = road.Centre(std::string(kPhysicsCanvas) + "ResetButton");
  ASSERT_TRUE(reset);
  const engine::Vector3 over = engine::Camera::Main()->ScreenToWorldPoint({reset->x, reset->y, 10});
  ASSERT_TRUE(Stroke(road, {{-3, 3.5f}, {over.x, over.y}}));
  road.Frames(1);
  EXPECT_TRUE(Falls(road));
  EXPECT_TRUE(road.IsActive(std::string(kPhysicsCanvas) + "ResetButton")) << "the drawings are all still there";

  ASSERT_TRUE(road.Tap(std::string(kPhysicsCanvas) + "CloseButton"));
  ASSERT_TRUE(road.UntilScene("PlayRoomScene", 20));
}

VTA_ROAD_LANGUAGES(PhysicsDrawingsRoad, "en", "he");

constexpr const char* kAnimatedCanvas = "AnimatedDrawingsCanvas/";

TEST_F(ShapeDrawingRoads, AnimatedDrawingsAFigureDrawnStepByStepComesAliveAndTheSheetMovesOn) {
  Road& road = Start();
  ASSERT_TRUE(OpenStation(road, "AnimatedDraw", "DrawingsAnimatedScene"));
  road.Seconds(2);  // the finished picture shows and shrinks away
  EXPECT_SCREEN_OK(road);
  auto* holder = engine::FindObjectOfType<VTAnimatedDrawings::ADSheetHolder>();
  ASSERT_TRUE(holder);
  auto* sheet = dynamic_cast<VTAnimatedDrawings::ADDrawStepByStep*>(holder->CurrentSheet());
  ASSERT_TRUE(sheet);
  ASSERT_EQ(sheet->Name, "Fish");
  engine::Transform& paper = engine::Find("AnimatedDrawingsCanvas")->GetTransform().Find("PaperSheet")->GetTransform();
  const engine::Vector3 home = paper.LocalPosition();

  // One stroke for each of the fish's three steps, guided by the step pictures: each is seen in black
  // where the finger went.
  for (float y : {2.0f, 0.0f, -2.0f}) {
    SCOPED_TRACE(y);
    const auto before = road.Picture();
    ASSERT_TRUE(before);
    ASSERT_TRUE(Stroke(road, {{-2, y}, {2, y}}));
    road.Frames(2);
    const auto after = road.Picture();
    ASSERT_TRUE(after);
    const frame::Region line = frame::Around(ScreenOf({0.7f, y}), 2);
    EXPECT_TRUE(frame::ChangedHere(road, *before, *after, line, 0.6, "the stroke"));
    EXPECT_TRUE(frame::DrawnHere(road, *after, line, {0, 0, 0, 255}, 0.6, "the stroke in black", 120));
  }
  ASSERT_TRUE(road.Until("the fish is drawn", [&] { return sheet->IsDone; }, 2));
  engine::SceneObject* figure = sheet->Result();
  ASSERT_TRUE(figure);
  for (const char* part : {"Body", "Tail", "Eye"})
    EXPECT_TRUE(figure->GetTransform().Find(std::string(part) + "/" + part)) << part << ": the stroke drawn for it";
  engine::Transform* tail = figure->GetTransform().Find("Tail/Tail");
  ASSERT_TRUE(tail);
  const engine::Vector3 before = tail->Position();
  {
    // The fish lives: the frame shows its strokes move.
    const frame::Region fish = frame::Of(figure->GetTransform().Path());
    const auto now = road.Picture();
    road.Seconds(0.3f);
    const auto later = road.Picture();
    ASSERT_TRUE(now && later);
    EXPECT_TRUE(frame::ChangedHere(road, *now, *later, fish, 0.03, "the fish moving"));
  }
  EXPECT_GT(engine::Vector3::Distance(before, tail->Position()), 0.05f) << "the figure moves";
  road.Seconds(0.9f);
  EXPECT_LT(paper.LocalPosition().y, home.y - 900) << "the sheet went down";
  EXPECT_SCREEN_OK(road);

  // The next page's arrow brings a new sheet in.
  ASSERT_TRUE(road.Tap(std::string(kAnimatedCanvas) + "NextButton"));
  road.Seconds(1.2f);
  EXPECT_EQ(holder->CurrentSheetIndex(), 1);
  EXPECT_NEAR(paper.LocalPosition().y, home.y, 1) << "the new sheet is up";
  EXPECT_SCREEN_OK(road);

  ASSERT_TRUE(road.Tap(std::string(kAnimatedCanvas) + "CloseButton"));
  ASSERT_TRUE(road.UntilScene("PlayRoomScene", 20));
}

}  // namespace
}  // namespace vta::test
