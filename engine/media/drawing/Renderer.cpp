/*
 * Manages a renderer's materials and decides which renderers the cameras can see. The ownership
 * flag tells whether the first material slot holds a private copy; the setters clear it and
 * GetMaterial sets it. UpdateVisibility tests world bounds against each camera's view volume and
 * passes the result to SetVisibleToCameras, which notifies handlers only on a change.
 */
#include "engine/media/drawing/Renderer.h"

#include <array>

#include "engine/media/drawing/Camera.h"
#include "engine/media/drawing/GeometryUtility.h"

namespace engine {

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
  if (m_materials.empty())
    m_materials.push_back(std::move(material));
  else
    m_materials.front() = std::move(material);
  // The new material counts as shared, so the next GetMaterial copies it before handing it out.
  m_ownsInstance = false;
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
  m_materials = std::move(materials);
  m_ownsInstance = false;
}

std::shared_ptr<Material> Renderer::GetMaterial() {
  if (m_materials.empty() || !m_materials.front()) return nullptr;
  if (!m_ownsInstance) {
    // The copy replaces the shared material in the slot, so SharedMaterial returns the copy from
    // here on. Other slots stay shared.
    m_materials.front() = Material::Instantiate(*m_materials.front());
    m_ownsInstance = true;
  }
  return m_materials.front();
}

Bounds Renderer::GetBounds() const { return Bounds(GetTransform().Position(), Vector3::Zero()); }

void Renderer::SetVisibleToCameras(bool visible) {
  if (visible == m_visibleToCameras) return;
  // Stored before the callbacks, so a handler that asks sees the new value.
  m_visibleToCameras = visible;
  // Handlers are collected first and checked again before each call, since a callback may destroy
  // or add components while the list is being worked through.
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
  // Kept from frame to frame with their capacity (drawing happens on the main thread only).
  static std::vector<std::pair<const Camera*, std::array<Plane, 6>>> views;
  // These lists are static, so a visibility handler must not start another pass: it would refill
  // them in the middle of the loop below.
  static std::vector<Camera*> cameras;
  static std::vector<Renderer*> renderers;
  views.clear();
  Camera::AllCameras(cameras);
  for (const Camera* camera : cameras) views.emplace_back(camera, GeometryUtility::CalculateFrustumPlanes(*camera));
  FindObjectsOfType(renderers);
  for (Renderer* renderer : renderers) {
    const Bounds b = renderer->GetBounds();
    // Stays false when no camera accepts the renderer, so without cameras all of them become
    // unseen.
    bool seen = false;
    for (const auto& [camera, planes] : views) {
      // Each layer is one bit of the mask: layer 3 is tested with the value 8. This cheap check
      // spares the plane test.
      if ((camera->cullingMask & (1 << renderer->Object().Layer())) == 0) continue;
      if (GeometryUtility::TestPlanesAABB(planes, b)) {
        seen = true;
        break;
      }
    }
    renderer->SetVisibleToCameras(seen);
  }
}

}  // namespace engine
