#pragma once
// SurpriseLand's onboarding tooltips (the hubs' guide, HubTooltips): on the map the islands button and then
// the play-room button, on an island the QR button and then the mini-map button; each once per child.

#include <optional>

#include "content/hub/HubTooltips.h"
#include "surpriseland/SurpriseLandState.h"

namespace vta {

class SLTooltipManager : public HubTooltips {
 public:
  struct ToolTipInfo {
    VTToolTipType ToolTipType = VTToolTipType::IslandButton;
    SurpriseLandState RequiredState = SurpriseLandState::Setup;
  };

  engine::Ref<engine::Button> _PlayRoomButton;

  void Refresh(Flux::EventPtr refreshEvent) override;
  void BeginTooltip(VTToolTipType type, SurpriseLandState requiredState);
  void Unregister() { UnregisterFromStore(); }

  const std::optional<ToolTipInfo>& ActiveTooltip() const { return _ActiveTooltip; }

  // The play-room button is the main menu's, taken from the registered menu when the scene leaves it unset.
  void Start() override;

 protected:
  std::optional<Step> StepOf(VTToolTipType type) override;
  void RegisterWithStore() override;
  void UnregisterFromStore() override;

 private:
  std::optional<ToolTipInfo> _ActiveTooltip;
};

}  // namespace vta
