#pragma once
// What the hub's roads share: the objects they touch and wait for, by path, and the start options.

#include <string>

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

}  // namespace vta::test::hub
