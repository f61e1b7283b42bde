/*
 * Writes one value to the material of each listed renderer, skipping empty entries and renderers
 * without a material.
 */
#include "surpriseland/island/SLTerrainProp.h"

#include "engine/media/drawing/Material.h"
#include "engine/media/drawing/Mesh.h"

namespace vta {

void SLTerrainProp::SetTransparency(float value) {
  for (auto& composite : m_Composites)
    if (composite)
      if (auto material = composite->GetMaterial()) material->SetFloat(TransparencyProperty, value);
}

}  // namespace vta
