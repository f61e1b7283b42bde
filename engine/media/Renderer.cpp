/*
 * Keeps a renderer's material list and tells components on the same object when it enters or
 * leaves the view of the cameras. GetMaterial swaps the shared material for a private copy, and
 * setting shared materials ends that ownership. UpdateVisibility tests the renderers it finds
 * against the cameras and hands each result to SetVisibleToCameras, which acts only on a change.
 */
#include "engine/media/Renderer.h"

#include "engine/media/Camera.h"

namespace engine {

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
  if (m_materials.empty())
    m_materials.push_back(std::move(material));
  else
    m_materials.front() = std::move(material);
  m_ownsInstance = false;
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
  m_materials = std::move(materials);
  m_ownsInstance = false;
}

// The first call clones the material in slot 0 and later calls return that clone, so edits through
// it stay with this renderer. The other slots remain shared.
std::shared_ptr<Material> Renderer::GetMaterial() {
  if (m_materials.empty() || !m_materials.front()) return nullptr;
  if (!m_ownsInstance) {
    m_materials.front() = Material::Instantiate(*m_materials.front());
    m_ownsInstance = true;
  }
  return m_materials.front();
}

Bounds Renderer::GetBounds() const { return Bounds(GetTransform().Position(), Vector3::Zero()); }

void Renderer::SetVisibleToCameras(bool visible) {
  if (visible == m_visibleToCameras) return;
  m_visibleToCameras = visible;
  // Handlers are gathered before any is called, so a callback that changes the component list
  // can't disturb the walk over it; each ref is tested again just before its call.
  std::vector<Ref<Component>> handlers;
  for (auto& c : Object().Components())
    if (c->IsAlive() && dynamic_cast<IVisibilityHandler*>(c.get())) handlers.emplace_back(c.get());
  for (auto& ref : handlers) {
    auto* handler = ref ? dynamic_cast<IVisibilityHandler*>(ref.Get()) : nullptr;
    if (!handler) continue;
    if (visible)
      handler->OnBecameVisible();
    else
      handler->OnBecameInvisible();
  }
}

void Renderer::UpdateVisibility() {
  const std::vector<Camera*> cameras = Camera::AllCameras();
  for (Renderer* renderer : FindObjectsOfType<Renderer>()) {
    const Bounds b = renderer->GetBounds();
    const Vector3 lo = b.Min(), hi = b.Max();
    const Vector3 points[] = {b.center,          {lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {lo.x, hi.y, lo.z},
                              {hi.x, hi.y, lo.z}, {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {lo.x, hi.y, hi.z},
                              {hi.x, hi.y, hi.z}};
    bool seen = false;
    for (const Camera* camera : cameras) {
      // One bit per layer: layer 3 is tested against 1 << 3 = 8, and a mask of -1 accepts every
      // layer.
      if ((camera->cullingMask & (1 << renderer->Object().Layer())) == 0) continue;
      for (const Vector3& p : points) {
        const Vector3 v = camera->WorldToViewportPoint(p);
        if (v.z >= camera->nearClipPlane && v.z <= camera->farClipPlane && v.x >= 0 && v.x <= 1 && v.y >= 0 &&
            v.y <= 1) {
          seen = true;
          break;
        }
      }
      if (seen) break;
    }
    renderer->SetVisibleToCameras(seen);
  }
}

}  // namespace engine
