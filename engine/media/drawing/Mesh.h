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
#include "engine/media/drawing/Renderer.h"

namespace engine {

// A named set of per-vertex offsets of a mesh (a mouth opened, an eye shut): at weight 100 each vertex
// (and normal) moves by its delta; the renderer that draws the mesh holds the weights.
struct BlendShape {
  std::string name;
  std::vector<Vector3> deltaVertices;  // one per vertex of the mesh
  std::vector<Vector3> deltaNormals;   // empty, or one per vertex
};

class Mesh;

// A piece of a combined mesh: a mesh turned by `rotation`, then moved by `offset`, drawn in `color`.
struct MeshPart {
  std::shared_ptr<const Mesh> mesh;
  Vector3 offset;
  Color color = Color::White();
  Quaternion rotation = Quaternion::Identity();
};

class Mesh {
 public:
  std::string name;
  std::vector<Vector3> vertices;
  std::vector<Vector3> normals;   // empty, or one per vertex
  std::vector<Vector2> uv;        // empty, or one per vertex
  std::vector<Vector2> uv2;       // a second set (masks, lightmaps): empty, or one per vertex
  std::vector<Color> colors;      // empty, or one per vertex
  std::vector<int> triangles;     // three vertex indices a triangle, clockwise seen from the front
  std::vector<BlendShape> blendShapes;
  // The triangles enclose a solid, each edge shared by two of them, all clockwise seen from outside: seen
  // from outside, a triangle turned away from the eye always lies behind one turned toward it, so the
  // renderer may skip those (an opaque mesh's back). Set by the shapes made below; code that opens a mesh
  // up (or turns some of its triangles round) clears it.
  bool closed = false;

  int BlendShapeCount() const { return static_cast<int>(blendShapes.size()); }
  // The index of the blend shape of that name, or -1.
  int GetBlendShapeIndex(const std::string& shapeName) const;
  // Adds a blend shape; false (nothing added) when its deltas do not match the vertices.
  bool AddBlendShape(std::string shapeName, std::vector<Vector3> deltaVertices, std::vector<Vector3> deltaNormals = {});
  // The vertices and normals with every blend shape added at its weight / 100 (weights past the shapes
  // are ignored; normals are renormalised). The mesh itself is left as it is.
  void BlendInto(const std::vector<float>& weights, std::vector<Vector3>& outVertices, std::vector<Vector3>& outNormals) const;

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
  // One mesh of several pieces, each placed and coloured by its part (vertex colours): a model of a few
  // primitives drawn by one renderer. Invalid or empty parts are left out. Closed when every part is.
  static std::shared_ptr<Mesh> Combine(const std::vector<MeshPart>& parts);
};

class MeshFilter : public Component {
 public:
  std::shared_ptr<Mesh> sharedMesh;
};

class MeshRenderer : public Renderer {
 public:
  // Blend-shape weights (0 to 100 by convention) of the object's mesh, blended before the mesh is drawn.
  void SetBlendShapeWeight(int index, float weight);
  float GetBlendShapeWeight(int index) const;
  const std::vector<float>& BlendShapeWeights() const { return m_blendShapeWeights; }
  // Whether a weight is set away from 0, so the mesh is drawn blended.
  bool HasBlendShapeWeights() const;

  // The world bounds of the object's mesh (the box around its transformed local bounds).
  Bounds GetBounds() const override;

 private:
  std::vector<float> m_blendShapeWeights;
};

// The world-space box around a local box carried through a transform (its eight corners).
Bounds TransformBounds(const Transform& transform, const Bounds& local);

}  // namespace engine
