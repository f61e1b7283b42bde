#pragma once
// A button: a click (or a submit while selected) on an active, interactable button invokes onClick.

#include "engine/ui/controls/Selectable.h"
#include "engine/ui/events/UIEvent.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler, public ISubmitHandler {
 public:
  UIEvent<> onClick;

  // Clicks the button from code (nothing happens when it is inactive or not interactable).
  void Press();

  void OnPointerClick(PointerEventData& eventData) override;
  void OnSubmit(BaseEventData& eventData) override;
};

}  // namespace engine
