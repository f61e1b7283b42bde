#pragma once
// The play room's onboarding tooltips (the hubs' guide, HubTooltips): the islands button of the main menu
// while the menu is open, the QR button and then the home (mini-map) button while the room is idle; each
// once per child.

#include <optional>

#include "content/hub/HubTooltips.h"
#include "playroom/PlayRoomState.h"

namespace vta {

class PLTooltipManager : public HubTooltips {
 public:
  struct ToolTipInfo {
    VTToolTipType ToolTipType = VTToolTipType::IslandButton;
    PlayRoomState RequiredState = PlayRoomState::None;
  };

  void Refresh(Flux::EventPtr refreshEvent) override;
  void BeginTooltip(VTToolTipType type, PlayRoomState state);

  const std::optional<ToolTipInfo>& ActiveTooltip() const { return _ActiveTooltip; }

 protected:
  std::optional<Step> StepOf(VTToolTipType type) override;
  void RegisterWithStore() override;
  void UnregisterFromStore() override;

 private:
  std::optional<ToolTipInfo> _ActiveTooltip;
};

}  // namespace vta
