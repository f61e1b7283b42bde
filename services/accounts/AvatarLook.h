#pragma once
// How each avatar is shown where its model is not drawn (the menu's badge, the gallery's tiles): its name
// (a localization key) and its colour.

#include "engine/math/Math.h"
#include "services/accounts/AvatarModelType.h"

namespace vta {

struct AvatarLook {
  const char* nameKey;
  engine::Color color;
};

inline AvatarLook AvatarLookOf(AvatarModelType type) {
  switch (type) {
    case AvatarModelType::Scuba: return {"AVATAR_SCUBA", {0.05f, 0.45f, 0.55f}};
    case AvatarModelType::Pilot: return {"AVATAR_PILOT", {0.10f, 0.40f, 0.70f}};
    case AvatarModelType::Warrior: return {"AVATAR_WARRIOR", {0.75f, 0.22f, 0.13f}};
    case AvatarModelType::Robot: return {"AVATAR_ROBOT", {0.35f, 0.38f, 0.45f}};
    case AvatarModelType::Firefighter: return {"AVATAR_FIREFIGHTER", {0.70f, 0.10f, 0.20f}};
    case AvatarModelType::Climber: return {"AVATAR_CLIMBER", {0.09f, 0.45f, 0.25f}};
    case AvatarModelType::Total: break;
  }
  return {"AVATAR_SCUBA", {0.05f, 0.45f, 0.55f}};
}

}  // namespace vta
