#pragma once
// The onboarding tips whose use the user store records.

namespace vta {

enum class VTToolTipType : int { IslandButton = 0, MiniMapButton = 1, QRButton = 2, KidsRoomButton = 3 };

}  // namespace vta
