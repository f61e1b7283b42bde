#include "geoquiz/presentation/CloseContentButton.h"

#include "framework/VTExternal/VTExternalInterface.h"

namespace vta::Planet {

void CloseContentButton::OnPointerClick(engine::PointerEventData&) {
  if (m_WasBackButtonPressed) return;
  m_WasBackButtonPressed = true;
  auto& host = VTExternal::VTExternalInterface::Instance();
  if (host.CloseExternalApp) host.CloseExternalApp("");
}

}  // namespace vta::Planet
