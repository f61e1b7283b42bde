#pragma once
// How a collider's surface answers a contact: friction (0 = ice) and bounciness (0 = no bounce, 1 = keeps
// its speed). Shared between colliders; a change takes effect when a collider is given the material again.
// When two surfaces touch, the friction is the geometric mean of theirs and the bounce the larger one.

#include <string>

namespace engine {

struct PhysicsMaterial2D {
  std::string name;
  float friction = 0.4f;
  float bounciness = 0.0f;
};

}  // namespace engine
