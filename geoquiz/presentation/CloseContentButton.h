#pragma once
// The quiz's exit button: the first click closes the quiz without game data.

#include "engine/core/SceneObject.h"
#include "engine/ui/events/EventHandlers.h"

namespace vta::Planet {

class CloseContentButton : public engine::Component, public engine::IPointerClickHandler {
 public:
  void Start() override { m_WasBackButtonPressed = false; }
  void OnPointerClick(engine::PointerEventData& eventData) override;

 private:
  bool m_WasBackButtonPressed = false;
};
}  // namespace vta::Planet
