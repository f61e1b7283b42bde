#pragma once

#include "playroom/PlayRoomObjectType.h"

namespace vta {

struct PlayRoomConstants {
  // The camera's default room object on the first visit when random placement is off.
  static constexpr PlayRoomObjectType StartingArea = PlayRoomObjectType::MagicDraw;
  static constexpr const char* PersistentDataFileName = "PersistentData{0}";
  // Analytics category and action of a room-object tap.
  static constexpr const char* ContentCategory = "PlayRoom";
  static constexpr const char* Action_ClickedItem = "Clicked Item";
};

}  // namespace vta
