/*
 * Asks the host to close the quiz when the button on the same object is pressed.
 */
#include "geoquiz/presentation/CloseContentButton.h"

#include "engine/ui/controls/Button.h"
#include "framework/VTExternal/VTExternalInterface.h"

namespace vta::Planet {

void CloseContentButton::Start() {
  m_WasBackButtonPressed = false;
  if (auto* button = GetComponent<engine::Button>()) button->onClick.AddListener([this] { OnPressed(); });
}

void CloseContentButton::OnPressed() {
  if (m_WasBackButtonPressed) return;
  // Set before the host is called, so further presses do nothing until Start runs again.
  m_WasBackButtonPressed = true;
  auto& host = VTExternal::VTExternalInterface::Instance();
  if (host.CloseExternalApp) host.CloseExternalApp("");
}

}  // namespace vta::Planet
