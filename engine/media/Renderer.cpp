#include "engine/media/Renderer.h"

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

std::shared_ptr<Material> Renderer::GetMaterial() {
  if (m_materials.empty() || !m_materials.front()) return nullptr;
  if (!m_ownsInstance) {
    m_materials.front() = Material::Instantiate(*m_materials.front());
    m_ownsInstance = true;
  }
  return m_materials.front();
}

Bounds Renderer::GetBounds() const { return Bounds(GetTransform().Position(), Vector3::Zero()); }

}  // namespace engine
