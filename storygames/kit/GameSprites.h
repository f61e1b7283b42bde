#pragma once
// Plain pictures built into game templates where the document gives none: a filled rectangle of a size
// in world units.

#include <memory>

#include "engine/math/Math.h"

namespace engine {
class Sprite;
}

namespace vta {

// A `width` x `height` world-unit sprite of one colour, at 64 pixels per unit.
std::shared_ptr<engine::Sprite> MakeSolidSprite(engine::Color32 color, float width = 1, float height = 1);

}  // namespace vta
