#pragma once
// Pointer-driven animator flag: pointer down sets the animator bool `_ParamName` true, pointer up false.

#include <string>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/events/EventHandlers.h"

namespace engine {
class Animator;
}

namespace vta {

class UIBoolAnimator : public engine::Component, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
 public:
  engine::Ref<engine::Animator> m_Animator;
  std::string m_ParamName;

  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;
};

}  // namespace vta
