/*
 * Builds the geometry of recognised shapes: flat meshes, matching 2D colliders, areas and
 * centroids. Regular polygons and the star create their mesh once in the constructor and derive
 * collider and area from the virtual Outline, while triangles and boxes keep only their measures
 * and build a new mesh on each ToMesh call. Corners run counter-clockwise and triangle indices
 * clockwise, an order that new shapes should keep. Rotation is only stored here and is not applied
 * to vertices or colliders.
 */
#include "shapedrawing/engine/PDShapes.h"

#include <cmath>
#include <stdexcept>

#include "engine/core/SceneObject.h"
#include "engine/media/drawing/Mesh.h"
#include "engine/physics2d/Collider2D.h"

namespace VTPhysicsDrawings {

namespace {

constexpr float kTwoPi = 6.2831855f;
constexpr float kHalfPi = 1.5707964f;

std::shared_ptr<engine::Mesh> MakeMesh(std::vector<engine::Vector3> vertices, std::vector<int> triangles) {
  auto mesh = std::make_shared<engine::Mesh>();
  mesh->vertices = std::move(vertices);
  mesh->triangles = std::move(triangles);
  return mesh;
}

std::vector<engine::Vector2> Flat(const std::vector<engine::Vector3>& points) {
  std::vector<engine::Vector2> out;
  out.reserve(points.size());
  for (const auto& p : points) out.push_back({p.x, p.y});
  return out;
}

// A box of w × h around the origin: two triangles.
std::shared_ptr<engine::Mesh> BoxMesh(float width, float height) {
  const float w = width / 2, h = height / 2;
  // Both triangles share the diagonal from corner 0 (lower left) to corner 2 (upper right).
  return MakeMesh({{-w, -h, 0}, {w, -h, 0}, {w, h, 0}, {-w, h, 0}}, {2, 1, 0, 3, 2, 0});
}

}  // namespace

// Sums the cross products of neighbouring corners. The unit square (0,0), (1,0), (1,1), (0,1)
// gives forward 2 and backward 0, hence area 1. The absolute value makes the winding irrelevant,
// but the points must follow the outline in order. An empty list gives 0.
float PDShape::Shoelace(const std::vector<engine::Vector3>& points) {
  const size_t n = points.size();
  float forward = 0, backward = 0;
  for (size_t i = 0; i < n; ++i) {
    const auto& a = points[i];
    // The modulo pairs the last corner with the first, which closes the polygon.
    const auto& b = points[(i + 1) % n];
    forward += a.x * b.y;
    backward += a.y * b.x;
  }
  return std::fabs(forward - backward) * 0.5f;
}

// ---- regular polygons ----

std::vector<engine::Vector3> PDGeometryShape::Vertices(int sides, float radius, float angle) {
  std::vector<engine::Vector3> out;
  // A negative count would wrap to a huge size in the reserve below; as zero it leaves just the
  // centre vertex.
  if (sides < 0) sides = 0;
  out.reserve(static_cast<size_t>(sides) + 1);
  out.push_back({0, 0, 0});
  for (int i = 0; i < sides; ++i) {
    const float phi = kTwoPi / static_cast<float>(sides) * static_cast<float>(i) + angle;
    out.push_back({radius * std::cos(phi), radius * std::sin(phi), 0});
  }
  return out;
}

std::vector<int> PDGeometryShape::Triangles(int sides) {
  std::vector<int> out;
  if (sides < 1) return out;
  // Index 0 is the centre, so corners count from 1. Four sides give {2,1,0}, {3,2,0}, {4,3,0}, and
  // the line after the loop closes the fan with {1,4,0}.
  for (int i = 2; i <= sides; ++i) out.insert(out.end(), {i, i - 1, 0});
  out.insert(out.end(), {1, sides, 0});
  return out;
}

PDGeometryShape::PDGeometryShape() { RecognizedShape = true; }

PDGeometryShape::PDGeometryShape(int sides, float radius) {
  RecognizedShape = true;
  Mesh = MakeMesh(Vertices(sides, radius, sides % 2 != 0 ? kHalfPi : 0.0f), Triangles(sides));
}

std::vector<engine::Vector3> PDGeometryShape::Outline() const {
  if (!Mesh || Mesh->vertices.empty()) return {};
  // The centre is skipped because collider and area would otherwise treat it as a corner.
  return {Mesh->vertices.begin() + 1, Mesh->vertices.end()};
}

void PDGeometryShape::AddCollider(engine::SceneObject& object) const {
  object.AddComponent<engine::PolygonCollider2D>()->SetPoints(Flat(Outline()));
}

// Outline is virtual, so the star's area includes its tips without an override of its own.
float PDGeometryShape::Area() const { return Shoelace(Outline()); }

PDCircle::PDCircle(float radius, int sides) : PDGeometryShape(sides, radius) { Rotation = 0; }
PDPentagon::PDPentagon(float radius, float rotation) : PDGeometryShape(5, radius) { Rotation = rotation; }
PDHexagon::PDHexagon(float radius, float rotation) : PDGeometryShape(6, radius) { Rotation = rotation; }

PDStar::PDStar(float innerRadius, float outerRadius, float rotation) {
  Rotation = rotation;
  // The inner ring starts straight down and the outer one straight up. With 72 degrees between
  // corners, this puts each tip midway between two inner corners: outer corner 9 at -54 degrees
  // lies between inner corners 1 at -90 and 2 at -18.
  std::vector<engine::Vector3> vertices = Vertices(5, innerRadius, -kHalfPi);
  const std::vector<engine::Vector3> outer = Vertices(5, outerRadius, kHalfPi);
  // Dropping the second ring's centre makes its corners land on indices 6 to 10, which the tip
  // triangles and Outline rely on.
  vertices.insert(vertices.end(), outer.begin() + 1, outer.end());
  std::vector<int> triangles = Triangles(5);
  // One triangle per tip: an outer corner and the two inner corners beside it, around the inner
  // pentagon.
  triangles.insert(triangles.end(), {9, 1, 2, 10, 2, 3, 6, 3, 4, 7, 4, 5, 8, 5, 1});
  Mesh = MakeMesh(std::move(vertices), std::move(triangles));
}

std::vector<engine::Vector3> PDStar::Outline() const {
  // Alternates inner and outer corners in steps of 36 degrees from straight down. Plain index
  // order would trace the inner ring and then the outer one, giving a self-crossing collider and a
  // wrong area.
  static constexpr int kOrder[] = {1, 9, 2, 10, 3, 6, 4, 7, 5, 8};
  std::vector<engine::Vector3> out;
  for (int i : kOrder) out.push_back(Mesh->vertices[static_cast<size_t>(i)]);
  return out;
}

// ---- triangle, rectangle, square ----

PDTriangle::PDTriangle(const std::vector<engine::Vector3>& points) {
  if (points.size() != 3) throw std::invalid_argument("The number of points must be equal to three.");
  RecognizedShape = true;
  Rotation = 0;
  _points = {points[0], points[1], points[2]};
}

std::shared_ptr<engine::Mesh> PDTriangle::ToMesh() const {
  // Reverses the order of the given points, so only points given counter-clockwise yield the
  // clockwise winding of the other meshes.
  return MakeMesh({_points.begin(), _points.end()}, {2, 1, 0});
}

void PDTriangle::AddCollider(engine::SceneObject& object) const {
  object.AddComponent<engine::PolygonCollider2D>()->SetPoints(Flat({_points.begin(), _points.end()}));
}

float PDTriangle::Area() const { return Shoelace({_points.begin(), _points.end()}); }

// The mean of the corners: (0,0), (3,0), (0,3) gives (1,1).
engine::Vector2 PDTriangle::Centroid() const {
  const engine::Vector3 sum = _points[0] + _points[1] + _points[2];
  return {sum.x * 0.33333334f, sum.y * 0.33333334f};
}

PDRectangle::PDRectangle(float width, float height, float rotation) : _width(width), _height(height) {
  RecognizedShape = true;
  Rotation = rotation;
}

std::shared_ptr<engine::Mesh> PDRectangle::ToMesh() const { return BoxMesh(_width, _height); }

void PDRectangle::AddCollider(engine::SceneObject& object) const {
  object.AddComponent<engine::BoxCollider2D>()->SetSize({_width, _height});
}

PDSquare::PDSquare(float side, float rotation) : _side(side) {
  RecognizedShape = true;
  Rotation = rotation;
}

std::shared_ptr<engine::Mesh> PDSquare::ToMesh() const { return BoxMesh(_side, _side); }

void PDSquare::AddCollider(engine::SceneObject& object) const {
  object.AddComponent<engine::BoxCollider2D>()->SetSize({_side, _side});
}

// Counts as recognised although ToMesh stays null, so callers must test the mesh separately from
// IsRecognized.
PDCustomShape::PDCustomShape(std::string description) : _description(std::move(description)) {
  RecognizedShape = true;
}

}  // namespace VTPhysicsDrawings
