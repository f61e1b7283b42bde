#pragma once
// A billboard on an island: shows the island's promotion picture, or hides when there is none.

#include "appbase/model/IslandType.h"
#include "engine/core/Ref.h"
#include "framework/Flux/FluxBaseRenderer.h"

namespace engine {
class MeshRenderer;
class SceneObject;
}  // namespace engine

namespace vta {

class SLBillboardRenderer : public Flux::FluxBaseRenderer {
 public:
  static constexpr const char* TextureProperty = "_MainTexture";

  engine::Ref<engine::SceneObject> m_Root;
  engine::Ref<engine::MeshRenderer> m_BilboardRenderer;
  vta::IslandType m_IslandType = vta::IslandType::Home;

  void UpdateBillboard();
  void Refresh(Flux::EventPtr event) override;

  void Start() override;
  void OnDestroy() override;

 private:
  bool m_Registered = false;
};

}  // namespace vta
