#include "surpriseland/island/SLTerrainProp.h"

#include "engine/media/Material.h"
#include "engine/media/Mesh.h"

namespace vta {

void SLTerrainProp::SetTransparency(float value) {
  for (auto& composite : m_Composites)
    if (composite)
      if (auto material = composite->GetMaterial()) material->SetFloat(TransparencyProperty, value);
}

}  // namespace vta
