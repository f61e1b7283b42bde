#pragma once
// A frame animation handed to a game, and the frame task that plays one on a sprite renderer.

#include <memory>
#include <vector>

#include "engine/core/Routine.h"

namespace engine {
class Sprite;
class SpriteRenderer;
}  // namespace engine

namespace vta {

struct AnimatedSprite {
  std::vector<std::shared_ptr<engine::Sprite>> SpriteList;
  // Seconds per frame; 0 advances one frame per engine frame.
  float Delay = 0;
};

namespace AnimationUtils {
// Without an animation ends at once; with one frame or none shows the first (if any) and ends; else
// shows frame after frame, looping, until the caller stops the task. Start it on one of the caller's
// components (StartCoroutine) and keep the handle to stop it.
engine::Routine Animate(engine::SpriteRenderer* renderer, std::shared_ptr<const AnimatedSprite> animation);
}  // namespace AnimationUtils

}  // namespace vta
