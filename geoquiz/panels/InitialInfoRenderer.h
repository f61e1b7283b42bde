#pragma once
// The welcome panel of a first visit: three pages of introduction, then a new tour. The touch area starts
// the tour from any page.

#include <array>

#include "engine/core/Ref.h"
#include "framework/Flux/FluxBaseRenderer.h"
#include "geoquiz/PlanetStore.h"

namespace engine {
class Animator;
class Button;
class SceneObject;
class Text;
}  // namespace engine

namespace vta {
class MasterEffectsController;
}

namespace vta::Planet {

class InitialInfoRenderer : public Flux::FluxStoreRenderer<PlanetStore> {
 public:
  static constexpr int MIN_STATE = 0;
  static constexpr int MAX_STATE = 3;
  static constexpr const char* Messages[3] = {"PLANET_WELCOME_MSG_1", "PLANET_WELCOME_MSG_2", "PLANET_WELCOME_MSG_3"};

  // Set in the scene.
  engine::Ref<engine::SceneObject> m_Root;
  engine::Ref<MasterEffectsController> m_Effects;
  engine::Ref<engine::Animator> m_Animator;
  engine::Ref<engine::Button> m_PreviousButton;
  engine::Ref<engine::Button> m_NextButton;
  engine::Ref<engine::Button> m_TouchButton;
  std::array<engine::Ref<engine::Text>, 3> m_Texts;
  std::array<engine::Ref<engine::Text>, 3> m_TextShadows;

  void Start() override;
  void Refresh(Flux::EventPtr refreshEvent) override;
  void GoToNext();
  void GoToPrevious();
  void TriggerStartNewGame();

  int Page() const { return m_ButtonState; }

 private:
  void SetState(float page);
  int m_ButtonState = 0;
};

}  // namespace vta::Planet
