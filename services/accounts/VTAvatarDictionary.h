#pragma once
// Avatar names and helpers: the enumeration's value and name, and a saved dictionary from avatar to text
// (the app-service launcher keeps the asset names of the avatar models in two of them).

#include <string>

#include "framework/Toolkit/containers/VTDictionary.h"
#include "services/accounts/AvatarModelType.h"

namespace vta {

struct AvatarModelTypeExtensions {
  static int ToInt(AvatarModelType type) { return static_cast<int>(type); }
  // "Scuba", "Pilot", ...; the number itself for a value outside the enumeration.
  static std::string Name(AvatarModelType type) {
    static const char* const kNames[] = {"Scuba", "Pilot", "Warrior", "Robot", "Firefighter", "Climber", "Total"};
    const int value = ToInt(type);
    return value >= 0 && value <= 6 ? kNames[value] : std::to_string(value);
  }
};

class VTAvatarDictionary : public VTDictionary<AvatarModelType, std::string> {};

}  // namespace vta
