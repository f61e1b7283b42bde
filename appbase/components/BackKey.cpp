#include "appbase/components/BackKey.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/controls/Button.h"

namespace vta {

bool BackKey::CanTake() const {
  const auto* button = GetComponent<engine::Button>();
  // Pressable, and seen and tappable (not on a dialog that is faded out or lets taps through).
  return button && button->IsInteractable() && engine::CanvasGroup::AllowsRaycasts(Object()) &&
         engine::CanvasGroup::EffectiveAlpha(Object()) > 0;
}

}  // namespace vta
