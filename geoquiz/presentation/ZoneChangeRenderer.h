#pragma once
// The banner that names the continent the tour has just entered.

#include <memory>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "framework/Flux/FluxBaseRenderer.h"
#include "geoquiz/PlanetStore.h"

namespace engine {
class AudioClip;
class SceneObject;
class Text;
}  // namespace engine

namespace vta::Planet {

class ZoneChangeRenderer : public Flux::FluxStoreRenderer<PlanetStore> {
 public:
  static constexpr float SHOW_TIME = 3.5f;
  // The localization key of a continent's name.
  static const char* ContinentKey(Continents continent);

  // Set in the scene.
  engine::Ref<engine::SceneObject> m_Container;
  engine::Ref<engine::Text> m_ZoneText;
  engine::Ref<engine::Text> m_ZoneTextShadow;
  std::shared_ptr<engine::AudioClip> m_NewZoneClip;

  void Refresh(Flux::EventPtr refreshEvent) override;
  engine::Routine ShowZoneChange();
  bool Showing() const { return m_Showing; }

 private:
  bool m_Showing = false;
};

}  // namespace vta::Planet
