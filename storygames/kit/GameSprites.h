#pragma once
// Plain pictures built into game templates where the document gives none (a filled rectangle of a size
// in world units), and a picture's size in world units.

#include <memory>

#include "engine/math/Math.h"

namespace engine {
class Sprite;
}

namespace vta {

// A `width` x `height` world-unit sprite of one colour, at 64 pixels per unit.
std::shared_ptr<engine::Sprite> MakeSolidSprite(engine::Color32 color, float width = 1, float height = 1);
// A sprite's width and height in world units (pixels / pixels per unit); (1, 1) without a sprite.
engine::Vector2 SpriteWorldSize(const std::shared_ptr<engine::Sprite>& sprite);

}  // namespace vta
