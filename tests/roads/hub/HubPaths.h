#pragma once
// What the hub's roads share: the objects they touch and wait for, by path, and the start options.

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "tests/support/road/Road.h"

namespace vta::test::hub {

// A start with the device in `language`.
inline RoadOptions InLanguage(const std::string& language) {
  RoadOptions options;
  options.language = language;
  return options;
}

inline constexpr const char* kWarningButton = "Canvas/ARWarning/ConfirmButton";
inline constexpr const char* kMenuScan = "Templates/VTMainMenu/Canvas/QRButton";
inline constexpr const char* kMenuPlayRoom = "Templates/VTMainMenu/Canvas/PlayRoomButton";
inline constexpr const char* kMenuIslands = "Templates/VTMainMenu/Canvas/IslandsButton";
inline constexpr const char* kMenuAvatar = "Templates/VTMainMenu/Canvas/AvatarButton";
inline constexpr const char* kCurtain = "Templates/Transition Handler/DefaultTransition";
inline constexpr const char* kMessageOk = "Templates/MessageBox/Root/Content/OkButton";
inline constexpr const char* kMessageBlock = "Templates/MessageBox/BlockPanel";
inline constexpr const char* kRoomHome = "PlayRoomCanvas/Buttons/HomeButton";
inline constexpr const char* kRoomScan = "PlayRoomCanvas/Buttons/QRButton";


// The main menu shown with its islands panel faded out.
inline bool MenuShown(Road& road) {
  const engine::SceneObject* panel = engine::Find("Templates/VTMainMenu/Canvas/Islands");
  return road.IsActive(kMenuIslands) && panel && engine::CanvasGroup::EffectiveAlpha(*panel) < 0.05f;
}
// The play room shown, with no menu over it and no curtain.
inline bool InTheRoom(Road& road) {
  return road.ActiveSceneName() == "PlayRoomScene" && !road.IsActive(kMenuIslands) && !road.IsActive(kCurtain);
}

}  // namespace vta::test::hub
