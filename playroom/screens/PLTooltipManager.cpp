/*
 * Picks the play room's onboarding tip from the store's state: a refresh closes a tip whose
 * required state has passed, then starts the first unused one that fits the new state.
 */
#include "playroom/screens/PLTooltipManager.h"

#include "playroom/PlayRoomStore.h"

namespace vta {

void PLTooltipManager::RegisterWithStore() { PlayRoomStore::Instance()->RegisterObserver(this); }

void PLTooltipManager::UnregisterFromStore() {
  // The store may already be gone at teardown, so Instance() is reached only while one exists.
  if (PlayRoomStore::InstanceExists()) PlayRoomStore::Instance()->UnregisterObserver(this);
}

void PLTooltipManager::Refresh(Flux::EventPtr) {
  const PlayRoomState state = PlayRoomStore::Instance()->State();
  if (_ActiveTooltip) {
    // A tip whose state still holds is left running, so further store events do not restart it.
    if (_ActiveTooltip->RequiredState == state) return;
    CloseToolTip();
    _ActiveTooltip.reset();
  }
  std::optional<VTToolTipType> next;
  if (state == PlayRoomState::MainMenu) next = FirstUnused({VTToolTipType::IslandButton});
  else if (state == PlayRoomState::None) next = FirstUnused({VTToolTipType::QRButton, VTToolTipType::MiniMapButton});
  // BeginTooltip stores the state with the tip; the check above relies on it.
  if (next) BeginTooltip(*next, state);
}

void PLTooltipManager::BeginTooltip(VTToolTipType type, PlayRoomState state) {
  StartTip(type);
  _ActiveTooltip = ToolTipInfo{type, state};
}

std::optional<HubTooltips::Step> PLTooltipManager::StepOf(VTToolTipType type) {
  switch (type) {
    case VTToolTipType::IslandButton: return Step{1.5f, _MapButton.Get(), "SUP_ONBOARDING_1", 3.5f, 4};
    case VTToolTipType::QRButton: return Step{2, _QRButton.Get(), "SUP_ONBOARDING_4", 2.5f, 4};
    case VTToolTipType::MiniMapButton: return Step{2, _MiniMapButton.Get(), "SUP_ONBOARDING_10", 3, 5};
    default: return std::nullopt;  // the kids-room tip has no sequence here
  }
}

}  // namespace vta
