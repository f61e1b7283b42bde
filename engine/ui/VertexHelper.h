#pragma once
// The mesh a UI graphic draws: vertices and triangles, built from the graphic's rectangle and then handed
// to the mesh modifiers on the graphic's object, in component order, which may change or empty it.

#include <vector>

#include "engine/math/Math.h"
#include "engine/util/Fingerprint.h"

namespace engine {

class Graphic;

struct UIVertex {
  Vector3 position;
  Color color = Color::White();
  Vector2 uv0;
};

class VertexHelper {
 public:
  void Clear() {
    m_vertices.clear();
    m_indices.clear();
  }
  int CurrentVertCount() const { return static_cast<int>(m_vertices.size()); }
  int CurrentIndexCount() const { return static_cast<int>(m_indices.size()); }
  void AddVert(const UIVertex& v) { m_vertices.push_back(v); }
  void AddVert(Vector3 position, Color color, Vector2 uv0) { m_vertices.push_back({position, color, uv0}); }
  // Indices of vertices already added; out-of-range triangles are refused (false).
  bool AddTriangle(int a, int b, int c);
  const std::vector<UIVertex>& Vertices() const { return m_vertices; }
  const std::vector<int>& Indices() const { return m_indices; }

 private:
  std::vector<UIVertex> m_vertices;
  std::vector<int> m_indices;
};

// A fingerprint of everything a mesh is made from: two meshes with the same key are the same mesh.
struct MeshKey : Fingerprint {};

// A component that changes the mesh of the graphic on its object.
class IMeshModifier {
 public:
  virtual ~IMeshModifier() = default;
  virtual void ModifyMesh(VertexHelper& vh) = 0;
  // Adds what the change depends on to the graphic's mesh key; false (the default) when it cannot be said,
  // and the mesh is then made again every frame.
  virtual bool AddMeshKey(MeshKey& /*key*/) const { return false; }
};

namespace GraphicMesh {
// The graphic's own mesh (Graphic::PopulateMesh, local space), then the object's enabled mesh modifiers.
void Build(const Graphic& graphic, VertexHelper& vh);
// The key of what Build makes (Graphic::AddMeshKey, then each enabled modifier's); false when a part of it
// cannot say what its mesh depends on.
bool Key(const Graphic& graphic, MeshKey& key);
// Appends a rectangle as two triangles with texture coordinates spanning `uv`.
void AddQuad(VertexHelper& vh, const Rect& r, const Rect& uv, Color color);
}  // namespace GraphicMesh

}  // namespace engine
