#pragma once
// The question button at a stop: enabled when the globe camera has arrived, when the vehicle reaches a stop
// and after a restart; pressing it asks the stop's question.

#include <memory>

#include "engine/core/Ref.h"
#include "framework/Flux/FluxBaseRenderer.h"
#include "geoquiz/PlanetStore.h"

namespace engine {
class AudioClip;
class Button;
}  // namespace engine

namespace vta::Planet {

class QuestionButtonRenderer : public Flux::FluxStoreRenderer<PlanetStore> {
 public:
  // Set in the scene.
  engine::Ref<engine::Button> m_Button;
  std::shared_ptr<engine::AudioClip> m_ClickClip;

  void Start() override;
  void Refresh(Flux::EventPtr refreshEvent) override;
  void OnButtonPressed();

 private:
  void EnableAfter(float seconds);
};

}  // namespace vta::Planet
