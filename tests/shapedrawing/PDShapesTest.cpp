// The recognised shapes: names, meshes, colliders, areas and centroids.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>

#include "engine/core/SceneObject.h"
#include "engine/media/drawing/Mesh.h"
#include "engine/physics2d/Collider2D.h"
#include "shapedrawing/engine/PDShapes.h"
#include "tests/support/EngineFixture.h"

namespace vta::test {
namespace {

using namespace VTPhysicsDrawings;
using engine::Vector3;

// Builds shapes directly from radii, sides and angles and compares what they report with values
// worked out by hand. Most tests run without the engine fixture; the collider test uses it because
// AddCollider puts a component on a scene object. The polygon and star meshes keep their centre as
// vertex 0, while the collider outlines leave it out, so an index into one is not an index into
// the other.
constexpr float kPi = 3.14159265f;

TEST(PDShapesTest, NamesAndRecognition) {
  struct Case {
    std::shared_ptr<PDShape> shape;
    std::string name;
    bool recognised;
    float rotation;
  };
  // The second argument differs in meaning: for the circle it is the number of corners, so 20
  // leaves the rotation at 0, while for the pentagon 12 is the rotation that comes back. A custom
  // shape counts as recognised under the name it was given.
  const Case cases[] = {
      {std::make_shared<PDShape>(), "Unknown", false, 0},
      {std::make_shared<PDCircle>(1.0f, 20), "Circle", true, 0},
      {std::make_shared<PDPentagon>(1.0f, 12), "Pentagon", true, 12},
      {std::make_shared<PDHexagon>(1.0f, 30), "Hexagon", true, 30},
      {std::make_shared<PDStar>(0.5f, 1.0f, 7), "Star", true, 7},
      {std::make_shared<PDTriangle>(std::vector<Vector3>{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}), "Triangle", true, 0},
      {std::make_shared<PDSquare>(2.0f, 45), "Square", true, 45},
      {std::make_shared<PDRectangle>(2.0f, 1.0f, 10), "Rectangle", true, 10},
      {std::make_shared<PDCustomShape>("Heart"), "Heart", true, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.shape->ToString(), c.name);
    EXPECT_EQ(c.shape->IsRecognized(), c.recognised);
    EXPECT_FLOAT_EQ(c.shape->ShapeRotation(), c.rotation);
  }
}

TEST(PDShapesTest, AreasAndCentroids) {
  const float r = 2.0f;
  struct Case {
    std::shared_ptr<PDShape> shape;
    float area;
    engine::Vector2 centroid;
  };
  // The triangle has legs 3 and 4, so its area is 6, and its centroid is the mean of the corners:
  // (1 + 4 + 1) / 3 = 2 and (1 + 1 + 5) / 3 = 7/3. The circle is measured as its 24-gon, about
  // 12.42, not as the 12.57 of a true circle.
  const Case cases[] = {
      {std::make_shared<PDShape>(), 0, {0, 0}},
      {std::make_shared<PDCustomShape>("Cloud"), 0, {0, 0}},
      // A regular n-gon of circumradius r: n/2 · r² · sin(2π/n).
      {std::make_shared<PDCircle>(r, 24), 12 * r * r * std::sin(2 * kPi / 24), {0, 0}},
      {std::make_shared<PDPentagon>(r, 0), 2.5f * r * r * std::sin(2 * kPi / 5), {0, 0}},
      {std::make_shared<PDHexagon>(r, 0), 3 * r * r * std::sin(2 * kPi / 6), {0, 0}},
      {std::make_shared<PDSquare>(3, 0), 9, {0, 0}},
      {std::make_shared<PDRectangle>(4, 1.5f, 0), 6, {0, 0}},
      {std::make_shared<PDTriangle>(std::vector<Vector3>{{1, 1, 0}, {4, 1, 0}, {1, 5, 0}}), 6, {2, 7.0f / 3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shape->ToString());
    EXPECT_NEAR(c.shape->Area(), c.area, 1e-4f);
    EXPECT_NEAR(c.shape->Centroid().x, c.centroid.x, 1e-5f);
    EXPECT_NEAR(c.shape->Centroid().y, c.centroid.y, 1e-5f);
  }
  // A star's area is that of its ten-point outline: ten triangles of sides r_in, r_out at 36°.
  PDStar star(0.5f, 1.0f, 0);
  // One 0.5 is the half of the triangle formula, the other the inner radius: 10 * 0.5 * 0.5 * 1 *
  // sin 36° is about 1.47. The pentagon on the inner corners alone has about 0.59.
  EXPECT_NEAR(star.Area(), 10 * 0.5f * 0.5f * 1.0f * std::sin(kPi / 5), 1e-5f);
  EXPECT_GT(star.Area(), PDPentagon(0.5f, 0).Area());
}

TEST(PDShapesTest, RegularPolygonVerticesAndFan) {
  // Odd: a corner straight up; even: a corner to the right.
  const auto odd = PDCircle(1.0f, 5).ToMesh()->vertices;
  // Five corners and the centre, which comes first.
  ASSERT_EQ(odd.size(), 6u);
  EXPECT_NEAR(odd[1].x, 0, 1e-6f);
  EXPECT_NEAR(odd[1].y, 1, 1e-6f);
  const auto even = PDCircle(1.0f, 8).ToMesh()->vertices;
  EXPECT_NEAR(even[1].x, 1, 1e-6f);
  EXPECT_NEAR(even[1].y, 0, 1e-6f);
  EXPECT_EQ(even[0], (Vector3{0, 0, 0}));
  // Each triangle is corner i + 1, corner i, centre. The last one wraps from corner 4 back to
  // corner 1; without it the fan would have a gap.
  EXPECT_EQ(PDGeometryShape::Triangles(4), (std::vector<int>{2, 1, 0, 3, 2, 0, 4, 3, 0, 1, 4, 0}));

  const auto star = PDStar(0.5f, 1.0f, 0).ToMesh();
  ASSERT_EQ(star->vertices.size(), 11u);
  EXPECT_NEAR(star->vertices[6].y, 1.0f, 1e-6f) << "outer corner 6 points straight up";
  EXPECT_NEAR(star->vertices[1].y, -0.5f, 1e-6f) << "inner corner 1 points straight down";
  // Thirty indices make ten triangles, and the last of them returns to corner 1.
  EXPECT_EQ(star->triangles.size(), 30u);
  EXPECT_EQ(std::vector<int>(star->triangles.end() - 3, star->triangles.end()), (std::vector<int>{8, 5, 1}));
}

TEST(PDShapesTest, TriangleNeedsExactlyThreePoints) {
  for (size_t n : {0u, 2u, 4u}) {
    // All points are the same, so it is the count that is refused, not the geometry.
    std::vector<Vector3> points(n, Vector3{0, 0, 0});
    try {
      PDTriangle t(points);
      // Reached only if the constructor returned. An exception of another type is not caught here
      // and fails the test as well.
      ADD_FAILURE() << n << " points were taken";
    } catch (const std::invalid_argument& e) {
      EXPECT_STREQ(e.what(), "The number of points must be equal to three.");
    }
  }
}

class PDShapeColliderTest : public EngineFixture {};

TEST_F(PDShapeColliderTest, CollidersMatchTheShapes) {
  auto* star = engine::SceneObject::Create("Star");
  PDStar(0.5f, 1.0f, 0).AddCollider(*star);
  auto* outline = star->GetComponent<engine::PolygonCollider2D>();
  ASSERT_TRUE(outline);
  ASSERT_EQ(outline->Points().size(), 10u);
  // Inner corner 1 (straight down) first; outer corner 6 (straight up) sixth; outer corners alternate.
  EXPECT_NEAR(outline->Points()[0].y, -0.5f, 1e-6f);
  EXPECT_NEAR(outline->Points()[5].y, 1.0f, 1e-6f);
  // The outline alternates, starting with an inner corner: even positions lie at radius 0.5, odd
  // ones at 1.0.
  for (size_t i = 0; i < 10; ++i)
    EXPECT_NEAR(outline->Points()[i].Magnitude(), i % 2 ? 1.0f : 0.5f, 1e-5f) << i;

  auto* hexagon = engine::SceneObject::Create("Hexagon");
  PDHexagon(1.0f, 0).AddCollider(*hexagon);
  EXPECT_EQ(hexagon->GetComponent<engine::PolygonCollider2D>()->Points().size(), 6u) << "no centre";

  auto* box = engine::SceneObject::Create("Box");
  PDRectangle(3, 2, 0).AddCollider(*box);
  EXPECT_EQ(box->GetComponent<engine::BoxCollider2D>()->Size(), (engine::Vector2{3, 2}));

  auto* custom = engine::SceneObject::Create("Custom");
  PDCustomShape("Heart").AddCollider(*custom);
  // Asking for the base type covers box and polygon colliders alike, so null means that no
  // collider was added.
  EXPECT_EQ(custom->GetComponent<engine::Collider2D>(), nullptr);
  EXPECT_EQ(PDCustomShape("Heart").ToMesh(), nullptr);
}

}  // namespace
}  // namespace vta::test
