#pragma once
// The finish panel of a completed tour: start again, or leave the quiz.

#include "engine/core/Ref.h"
#include "framework/Flux/FluxBaseRenderer.h"
#include "geoquiz/PlanetStore.h"

namespace engine {
class Animator;
class Button;
class Text;
}  // namespace engine

namespace vta::Planet {

class FinishRestartRenderer : public Flux::FluxStoreRenderer<PlanetStore> {
 public:
  static constexpr const char* FinishedKey = "PLANET_FINISHED";
  static constexpr const char* RestartKey = "PLANET_RESTART";

  // Set in the scene.
  engine::Ref<engine::Animator> m_Animator;
  engine::Ref<engine::Button> m_RestartButton;
  engine::Ref<engine::Button> m_ExitButton;
  engine::Ref<engine::Text> m_FinishText;
  engine::Ref<engine::Text> m_FinishTextShadow;
  engine::Ref<engine::Text> m_RestartText;
  engine::Ref<engine::Text> m_RestartTextShadow;

  void Start() override;
  void Refresh(Flux::EventPtr refreshEvent) override;
  // Taken once per showing of the panel.
  void OnRestartPressed();
  // Taken once: ends the store and closes the quiz without game data.
  void OnExitPressed();

  bool Shown() const { return m_shown; }

 private:
  bool m_WasRestartButtonPressed = false;
  bool m_WasBackButtonPressed = false;
  bool m_shown = false;
};

}  // namespace vta::Planet
