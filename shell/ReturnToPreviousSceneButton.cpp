/*
 * Closes the running content on the first click; Start rearms the click but adds the listener just
 * once.
 */
#include "shell/ReturnToPreviousSceneButton.h"

#include "content/manager/ContentManager.h"
#include "engine/ui/controls/Button.h"

namespace vta {

void ReturnToPreviousSceneButton::Start() {
  m_WasBackButtonPressed = false;
  if (m_bound) return;
  if (auto* button = GetComponent<engine::Button>()) {
    // The reference is tested on each click because the button may outlive this component.
    engine::Ref<ReturnToPreviousSceneButton> self(this);
    button->onClick.AddListener([self] {
      if (self) self->OnClick();
    });
    m_bound = true;
  }
}

void ReturnToPreviousSceneButton::OnClick() {
  if (m_WasBackButtonPressed) return;
  m_WasBackButtonPressed = true;
  ContentManager::CloseExternalContent({});
}

}  // namespace vta
