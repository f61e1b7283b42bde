/*
 * Chooses which onboarding tip SurpriseLand shows, driven by changes in its store. Refresh keeps
 * the active tip while the state it was started for lasts, and otherwise closes it and looks for
 * the next unused one. StepOf supplies the button, text and timing values for each tip type.
 */
#include "surpriseland/screens/SLTooltipManager.h"

#include "appbase/dialogs/MainMenuOverlay.h"
#include "engine/ui/controls/Button.h"
#include "surpriseland/SLConstants.h"
#include "surpriseland/SLStore.h"

namespace vta {

void SLTooltipManager::Start() {
  // Filled in before HubTooltips::Start, so the base class starts with the button in place.
  if (!_PlayRoomButton)
    if (MainMenuOverlay* menu = MainMenuOverlay::Current()) _PlayRoomButton = menu->PlayRoomButton();
  HubTooltips::Start();
}

void SLTooltipManager::RegisterWithStore() { SLStore::Instance()->RegisterObserver(this); }

void SLTooltipManager::UnregisterFromStore() {
  // The check keeps a late unregistration from calling Instance when no store exists.
  if (SLStore::InstanceExists()) SLStore::Instance()->UnregisterObserver(this);
}

void SLTooltipManager::Refresh(Flux::EventPtr) {
  const SurpriseLandState state = SLStore::Instance()->State();
  if (_ActiveTooltip) {
    if (_ActiveTooltip->RequiredState == state) return;
    CloseToolTip();
    _ActiveTooltip.reset();
  }
  std::optional<VTToolTipType> next;
  // The map is shown under the main menu, whose own tip guides there (one guide at a time); on an
  // island, the island's tips.
  if (state == SurpriseLandState::IslandNavigation)
    next = FirstUnused({VTToolTipType::QRButton, VTToolTipType::MiniMapButton});
  // FirstUnused may find nothing, and then no tip is recorded and the next event looks again.
  if (next) BeginTooltip(*next, state);
}

void SLTooltipManager::BeginTooltip(VTToolTipType type, SurpriseLandState requiredState) {
  StartTip(type);
  // Refresh compares this state with the store's to decide when the tip must close.
  _ActiveTooltip = ToolTipInfo{type, requiredState};
}

std::optional<HubTooltips::Step> SLTooltipManager::StepOf(VTToolTipType type) {
  switch (type) {
    case VTToolTipType::IslandButton: return Step{1.5f, _MapButton.Get(), SLConstants::OnBoarding1, 3.5f, 4};
    case VTToolTipType::KidsRoomButton: return Step{2, _PlayRoomButton.Get(), SLConstants::OnBoarding11, 5, 9};
    case VTToolTipType::QRButton: return Step{2, _QRButton.Get(), SLConstants::OnBoarding4, 2.5f, 4};
    case VTToolTipType::MiniMapButton: return Step{2, _MiniMapButton.Get(), SLConstants::OnBoarding10, 3, 5};
  }
  return std::nullopt;
}

}  // namespace vta
