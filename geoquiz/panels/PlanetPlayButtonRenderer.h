#pragma once
// The continue button of a saved tour.

#include <string>

#include "engine/core/Ref.h"
#include "framework/Flux/FluxBaseRenderer.h"
#include "geoquiz/PlanetStore.h"

namespace engine {
class Animator;
class Button;
class SceneObject;
class Text;
}  // namespace engine

namespace vta::Planet {

class PlanetPlayButtonRenderer : public Flux::FluxStoreRenderer<PlanetStore> {
 public:
  static constexpr const char* ContinueKey = "PLANET_BTN_CONTINUE";

  // Set in the scene.
  engine::Ref<engine::SceneObject> m_Root;
  engine::Ref<engine::Button> m_Button;
  engine::Ref<engine::Text> m_Text;
  engine::Ref<engine::Text> m_TextShadow;
  engine::Ref<engine::Animator> m_Animator;

  void Start() override;
  void Refresh(Flux::EventPtr refreshEvent) override;
  // Resumes the saved tour.
  void ProcessButtonClick();

 private:
  void SetRootVisible(bool visible);
  std::string m_LocContinue;
};

}  // namespace vta::Planet
