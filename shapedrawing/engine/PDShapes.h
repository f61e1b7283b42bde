#pragma once
// The shapes that recognition hands back. Each knows its name, builds the triangle mesh that replaces the
// hand-drawn line, adds a matching 2D collider to a scene object, and reports its area (which sizes
// explosions) and its centroid (the drag anchor). A plain PDShape is the answer for a drawing that was not
// recognised; a custom shape is named but has no mesh and no collider.
//
// Lengths are world units, rotations degrees about the depth axis; meshes have depth 0.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace engine {
class Mesh;
class SceneObject;
}  // namespace engine

namespace VTPhysicsDrawings {

class PDShape {
 public:
  virtual ~PDShape() = default;

  bool IsRecognized() const { return RecognizedShape; }
  float ShapeRotation() const { return Rotation; }

  virtual std::string ToString() const { return "Unknown"; }
  // Null when the shape has no mesh.
  virtual std::shared_ptr<engine::Mesh> ToMesh() const { return nullptr; }
  virtual void AddCollider(engine::SceneObject& /*object*/) const {}
  virtual float Area() const { return 0.0f; }
  virtual engine::Vector2 Centroid() const { return {0, 0}; }

  // Area of the polygon through the points, taken cyclically; depth is ignored.
  static float Shoelace(const std::vector<engine::Vector3>& points);

 protected:
  bool RecognizedShape = false;
  float Rotation = 0.0f;
};

// A regular polygon around the origin: a centre vertex and `sides` corners.
class PDGeometryShape : public PDShape {
 public:
  // sides + 1 vertices: the centre, then corner i at angle (2π / sides)·i + angle.
  static std::vector<engine::Vector3> Vertices(int sides, float radius, float angle);
  // `sides` triangles fanned around the centre.
  static std::vector<int> Triangles(int sides);

  std::shared_ptr<engine::Mesh> ToMesh() const override { return Mesh; }
  void AddCollider(engine::SceneObject& object) const override;
  float Area() const override;

 protected:
  // Odd polygons have a corner straight up, even ones a corner to the right.
  PDGeometryShape(int sides, float radius);
  // The subclass builds the mesh.
  PDGeometryShape();
  // The collider's outline: the corners without the centre.
  virtual std::vector<engine::Vector3> Outline() const;

  std::shared_ptr<engine::Mesh> Mesh;
};

class PDCircle : public PDGeometryShape {
 public:
  PDCircle(float radius, int sides);
  std::string ToString() const override { return "Circle"; }
};

class PDPentagon : public PDGeometryShape {
 public:
  PDPentagon(float radius, float rotation);
  std::string ToString() const override { return "Pentagon"; }
};

class PDHexagon : public PDGeometryShape {
 public:
  PDHexagon(float radius, float rotation);
  std::string ToString() const override { return "Hexagon"; }
};

// Five points straight up: inner corners 1..5, outer corners 6..10.
class PDStar : public PDGeometryShape {
 public:
  PDStar(float innerRadius, float outerRadius, float rotation);
  std::string ToString() const override { return "Star"; }

 protected:
  std::vector<engine::Vector3> Outline() const override;
};

// Three points in world units, not centred on the origin.
class PDTriangle : public PDShape {
 public:
  // Throws std::invalid_argument "The number of points must be equal to three." for another count.
  explicit PDTriangle(const std::vector<engine::Vector3>& points);
  std::string ToString() const override { return "Triangle"; }
  std::shared_ptr<engine::Mesh> ToMesh() const override;
  void AddCollider(engine::SceneObject& object) const override;
  float Area() const override;
  engine::Vector2 Centroid() const override;

 private:
  std::array<engine::Vector3, 3> _points;
};

class PDRectangle : public PDShape {
 public:
  PDRectangle(float width, float height, float rotation);
  std::string ToString() const override { return "Rectangle"; }
  std::shared_ptr<engine::Mesh> ToMesh() const override;
  void AddCollider(engine::SceneObject& object) const override;
  float Area() const override { return _width * _height; }

 private:
  float _width;
  float _height;
};

class PDSquare : public PDShape {
 public:
  PDSquare(float side, float rotation);
  std::string ToString() const override { return "Square"; }
  std::shared_ptr<engine::Mesh> ToMesh() const override;
  void AddCollider(engine::SceneObject& object) const override;
  float Area() const override { return _side * _side; }

 private:
  float _side;
};

class PDCustomShape : public PDShape {
 public:
  explicit PDCustomShape(std::string description);
  std::string ToString() const override { return _description; }

 private:
  std::string _description;
};

}  // namespace VTPhysicsDrawings
