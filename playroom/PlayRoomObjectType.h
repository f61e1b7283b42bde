#pragma once
// One value per kind of room object.

#include <string>

namespace vta {

enum class PlayRoomObjectType : int {
  Planet = 0,           // the geography quiz
  PhysicsDraw = 1,      // the physics drawings
  MagicDraw = 2,        // the magic paintings
  FreeDraw = 3,         // free paint
  CameraDraw = 4,       // photography paint
  AnimatedDraw = 5,     // the animated drawings
  Videos = 6,           // the video channel
  Surpriseland = 7,     // SurpriseLand
  BrandedContent1 = 8,  // the content of the catalog item matched to this object
  BrandedContent2 = 9,
  BrandedContent3 = 10,
  SurpriseCollection = 11,  // decoration; opens nothing
};

// The value's name ("MagicDraw", ...); the decimal number for a value outside the list.
std::string PlayRoomObjectTypeName(PlayRoomObjectType type);

}  // namespace vta
