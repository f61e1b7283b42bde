#pragma once
// An invisible touch catcher: a mesh modifier that empties its graphic's vertices, so the graphic draws
// nothing but still receives touches.

#include "engine/core/SceneObject.h"
#include "engine/ui/VertexHelper.h"

namespace vta {

class UIElementNoRender : public engine::Component, public engine::IMeshModifier {
 public:
  void ModifyMesh(engine::VertexHelper& vh) override { vh.Clear(); }
  bool AddMeshKey(engine::MeshKey&) const override { return true; }
};

}  // namespace vta
