#pragma once
// The info button and its scrolling text about the question being asked.

#include "engine/core/Ref.h"
#include "framework/Flux/FluxBaseRenderer.h"
#include "geoquiz/PlanetStore.h"

namespace engine {
class Animator;
class Button;
class ScrollRect;
class Text;
}  // namespace engine

namespace vta::Planet {

class AdditionalInfoRenderer : public Flux::FluxStoreRenderer<PlanetStore> {
 public:
  // Set in the scene.
  engine::Ref<engine::Animator> m_InfoButtonAnimator;
  engine::Ref<engine::Animator> m_InfoPanelAnimator;
  engine::Ref<engine::Button> m_InfoButton;
  engine::Ref<engine::Button> m_CloseButton;
  engine::Ref<engine::Text> m_InfoText;
  engine::Ref<engine::ScrollRect> m_ScrollView;

  void Start() override;
  void Refresh(Flux::EventPtr refreshEvent) override;
  // Opens the info panel; its text scrolls back to the top 0.35 s later.
  void OnInfoButtonPressed();
  // Closes the info panel.
  void OnCloseButtonPressed();
};

}  // namespace vta::Planet
