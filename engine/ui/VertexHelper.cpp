/*
 * Builds a UI graphic's mesh and the key that identifies it. Build and Key walk the same live,
 * enabled components in the same order, so the key covers the modifiers that shape the mesh; a
 * change to the filter in one must be made in the other.
 */
#include "engine/ui/VertexHelper.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

bool VertexHelper::AddTriangle(int a, int b, int c) {
  const int n = CurrentVertCount();
  if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) return false;
  m_indices.insert(m_indices.end(), {a, b, c});
  return true;
}

namespace GraphicMesh {

void AddQuad(VertexHelper& vh, const Rect& r, const Rect& uv, Color color) {
  const int first = vh.CurrentVertCount();
  vh.AddVert({r.xMin(), r.yMin(), 0}, color, {uv.xMin(), uv.yMin()});
  vh.AddVert({r.xMin(), r.yMax(), 0}, color, {uv.xMin(), uv.yMax()});
  vh.AddVert({r.xMax(), r.yMax(), 0}, color, {uv.xMax(), uv.yMax()});
  vh.AddVert({r.xMax(), r.yMin(), 0}, color, {uv.xMax(), uv.yMin()});
  // With four vertices already present, first is 4 and the triangles are 4-5-6 and 6-7-4, sharing
  // one diagonal.
  vh.AddTriangle(first, first + 1, first + 2);
  vh.AddTriangle(first + 2, first + 3, first);
}

void Build(const Graphic& graphic, VertexHelper& vh) {
  vh.Clear();
  graphic.PopulateMesh(vh);
  for (auto& component : graphic.Object().Components()) {
    if (!component->IsAlive() || !component->Enabled()) continue;
    if (auto* modifier = dynamic_cast<IMeshModifier*>(component.get())) modifier->ModifyMesh(vh);
  }
}

bool Key(const Graphic& graphic, MeshKey& key) {
  if (!graphic.AddMeshKey(key)) return false;
  for (auto& component : graphic.Object().Components()) {
    if (!component->IsAlive() || !component->Enabled()) continue;
    if (auto* modifier = dynamic_cast<const IMeshModifier*>(component.get())) {
      // The modifier's address goes in ahead of its data, so equal data from two modifiers is
      // still told apart.
      key.Put(static_cast<const void*>(modifier));
      if (!modifier->AddMeshKey(key)) return false;
    }
  }
  return true;
}

}  // namespace GraphicMesh
}  // namespace engine
