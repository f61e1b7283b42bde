/*
 * Routes left clicks and submits to onClick through Press, which does nothing on an inactive or
 * non-interactable button.
 */
#include "engine/ui/controls/Button.h"

#include "engine/ui/events/EventData.h"

namespace engine {

void Button::Press() {
  if (!IsActive() || !IsInteractable()) return;
  onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData& eventData) {
  if (eventData.button != PointerEventData::InputButton::Left) return;
  Press();
}

void Button::OnSubmit(BaseEventData&) {
  Press();
  // Checked again because an onClick listener may have disabled the button.
  if (!IsActive() || !IsInteractable()) return;
  DoStateTransition(SelectionState::Pressed, false);
}

}  // namespace engine
