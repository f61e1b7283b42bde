/*
 * Sets the shared tab labels and the shown state for both panels.
 */
#include "services/dashboard/DashboardPanel.h"

#include "appbase/localization/TextElementExt.h"
#include "engine/ui/Text.h"
#include "services/parental/ParentalConstants.h"

namespace vta::Dashboard {

void DashboardPanel::LocalizeTabs() {
  TextElementExt::SetLocalizedText(m_RegisterTab.Get(), ParentalConstants::Registration);
  TextElementExt::SetLocalizedText(m_AccessTab.Get(), ParentalConstants::Access);
}

void DashboardPanel::SetShown(const engine::Ref<engine::SceneObject>& root, bool on) {
  // Set before the root is checked, so IsActive() follows the request even when no root is
  // assigned.
  m_IsActive = on;
  if (root) root->SetActive(on);
}

}  // namespace vta::Dashboard
