#pragma once
// The base of components that draw something: shared materials, the renderer's own material instance
// (copied from the shared one on first use), a property block, sorting and world bounds.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/math/Bounds.h"
#include "engine/media/drawing/Material.h"

namespace engine {

// Components told when their object's renderer starts or stops being seen by any camera.
class IVisibilityHandler {
 public:
  virtual ~IVisibilityHandler() = default;
  virtual void OnBecameVisible() = 0;
  virtual void OnBecameInvisible() = 0;
};

class Renderer : public Component {
 public:
  std::shared_ptr<Material> SharedMaterial() const { return m_materials.empty() ? nullptr : m_materials.front(); }
  void SetSharedMaterial(std::shared_ptr<Material> material);
  const std::vector<std::shared_ptr<Material>>& SharedMaterials() const { return m_materials; }
  void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
  // This renderer's own copy of its first material, made the first time it is asked for; later changes
  // to it touch no other renderer. Null when the renderer has no material.
  std::shared_ptr<Material> GetMaterial();
  void SetMaterial(std::shared_ptr<Material> material) { SetSharedMaterial(std::move(material)); }

  void SetPropertyBlock(const MaterialPropertyBlock& block) { m_block = block; }
  void GetPropertyBlock(MaterialPropertyBlock& block) const { block = m_block; }
  const MaterialPropertyBlock& PropertyBlock() const { return m_block; }

  int sortingOrder = 0;
  std::string sortingLayerName = "Default";
  bool receiveShadows = true;

  // World-space bounds of what is drawn (the object's position with zero size unless overridden).
  virtual Bounds GetBounds() const;
  bool IsVisible() const { return IsActiveAndEnabled(); }

  // Whether some camera sees the renderer, as the last visibility pass found. Renderers start out seen.
  bool VisibleToCameras() const { return m_visibleToCameras; }
  // Records what the visibility pass found; on a change the object's IVisibilityHandler components hear
  // OnBecameVisible / OnBecameInvisible.
  void SetVisibleToCameras(bool visible);
  // A visibility pass: every enabled renderer in the loaded scenes is seen when its world bounds lie at
  // least partly inside the view volume of an enabled camera whose culling mask holds its layer. The render
  // step calls it; tests may call it or set the result directly.
  static void UpdateVisibility();

 private:
  std::vector<std::shared_ptr<Material>> m_materials;
  bool m_ownsInstance = false;
  bool m_visibleToCameras = true;
  MaterialPropertyBlock m_block;
};

}  // namespace engine
