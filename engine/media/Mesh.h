#pragma once
// Meshes: triangle lists in the object's local space, shared as assets through std::shared_ptr, with the
// components that give an object its mesh (MeshFilter) and draw it (MeshRenderer). Mesh colliders and
// navigation-mesh building read the same data.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Math.h"
#include "engine/media/Renderer.h"

namespace engine {

class Mesh {
 public:
  std::string name;
  std::vector<Vector3> vertices;
  std::vector<Vector3> normals;   // empty, or one per vertex
  std::vector<Vector2> uv;        // empty, or one per vertex
  std::vector<Vector2> uv2;       // a second set (masks, lightmaps): empty, or one per vertex
  std::vector<Color> colors;      // empty, or one per vertex
  std::vector<int> triangles;     // three vertex indices a triangle, clockwise seen from the front

  // The local bounds of the vertices (zero size at the origin for an empty mesh).
  Bounds GetBounds() const;
  // One normal per vertex: the normalised sum of the normals of the triangles that use it.
  void RecalculateNormals();
  // False when a triangle index is out of range or the triangle list is not a multiple of three.
  bool IsValid() const;

  // An axis-aligned box of the given size centred on the origin (24 vertices: flat faces).
  static std::shared_ptr<Mesh> Cube(Vector3 size = Vector3::One());
  // A flat rectangle in the x-z plane facing up, centred on the origin.
  static std::shared_ptr<Mesh> Plane(float width, float depth);
  // A rectangle in the x-y plane facing the viewer (-z), centred on the origin.
  static std::shared_ptr<Mesh> Quad(float width, float height);
  // A sphere of rings x segments quads facing out, centred on the origin; the poles lie on y and the
  // seam (u = 0) on +z. With even counts the equator and the meridians through +x and +z are vertex
  // rings, so the bounds are exactly the radius on every axis. u runs with the meridians toward -x.
  static std::shared_ptr<Mesh> Sphere(float radius, int segments = 48, int rings = 24);
};

class MeshFilter : public Component {
 public:
  std::shared_ptr<Mesh> sharedMesh;
};

class MeshRenderer : public Renderer {
 public:
  // The world bounds of the object's mesh (the box around its transformed local bounds).
  Bounds GetBounds() const override;
};

// The world-space box around a local box carried through a transform (its eight corners).
Bounds TransformBounds(const Transform& transform, const Bounds& local);

}  // namespace engine
