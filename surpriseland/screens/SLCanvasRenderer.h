#pragma once
// SurpriseLand's overlay: the map, QR and parental buttons, the star counter, the welcome panel after an
// unlock, the surprise panel and the first-run tips over the QR and map buttons. It follows SurpriseLand's
// store (state, panel, purchase), the user store (stars) and the surprise store (downloads and loads).

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "framework/Flux/FluxBaseRenderer.h"
#include "surpriseland/SurpriseLandState.h"

namespace engine {
class Button;
class Canvas;
class Text;
}  // namespace engine

namespace vta {

class SLStarView;
class SLSurprisePanel;

class SLCanvasRenderer : public Flux::FluxBaseRenderer {
 public:
  // After an unlock: the welcome voice starts this late, the panel closes this late.
  static constexpr float WelcomeVoiceDelay = 3.0f;
  static constexpr float WelcomeDuration = 6.0f;

  // Set in the scene.
  engine::Ref<engine::SceneObject> m_IslandUI;
  engine::Ref<engine::SceneObject> m_BlockerUI;
  engine::Ref<engine::Button> m_OpenMapButton;
  engine::Ref<engine::Button> m_ParentalDashboard;
  engine::Ref<engine::Button> m_QRButton;
  engine::Ref<SLStarView> m_StarView;
  engine::Ref<engine::SceneObject> m_UnlockWelcomePanel;
  engine::Ref<engine::Text> m_UnlockWelcomeText;
  engine::Ref<SLSurprisePanel> m_SurprisePanel;

  void OnMainMenuClicked();
  void OnQRClick();
  void Refresh(Flux::EventPtr event) override;

  void Start() override;
  void OnDestroy() override;

  SurpriseLandState CurrentState() const { return m_CurrentState; }

 private:
  engine::Routine Welcome();

  bool m_Registered = false;
  SurpriseLandState m_CurrentState = SurpriseLandState::Setup;
  engine::Ref<engine::Canvas> m_MainCanvas;
  engine::TaskHandle m_Onboarding;
};

}  // namespace vta
