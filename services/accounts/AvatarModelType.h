#pragma once
// The child's avatar. Total is no avatar.

namespace vta {

enum class AvatarModelType : int { Scuba = 0, Pilot = 1, Warrior = 2, Robot = 3, Firefighter = 4, Climber = 5, Total = 6 };

}  // namespace vta
