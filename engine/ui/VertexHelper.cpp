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

void Build(const Graphic& graphic, VertexHelper& vh) {
  vh.Clear();
  if (const RectTransform* rect = graphic.GetRectTransform()) {
    const Rect r = rect->GetRect();
    const Color c = graphic.DrawColor();
    vh.AddVert({r.xMin(), r.yMin(), 0}, c, {0, 0});
    vh.AddVert({r.xMin(), r.yMax(), 0}, c, {0, 1});
    vh.AddVert({r.xMax(), r.yMax(), 0}, c, {1, 1});
    vh.AddVert({r.xMax(), r.yMin(), 0}, c, {1, 0});
    vh.AddTriangle(0, 1, 2);
    vh.AddTriangle(2, 3, 0);
  }
  for (auto& component : graphic.Object().Components()) {
    if (!component->IsAlive() || !component->Enabled()) continue;
    if (auto* modifier = dynamic_cast<IMeshModifier*>(component.get())) modifier->ModifyMesh(vh);
  }
}

}  // namespace GraphicMesh
}  // namespace engine
