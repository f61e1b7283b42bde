/*
 * Plays a sprite list as a looping coroutine that checks before each frame that its renderer still
 * exists.
 */
#include "storygames/kit/AnimatedSprite.h"

#include "engine/core/Ref.h"
#include "engine/media/images/Sprite.h"

namespace vta::AnimationUtils {

engine::Routine Animate(engine::SpriteRenderer* renderer, std::shared_ptr<const AnimatedSprite> animation) {
  if (!animation || !renderer) co_return;
  const engine::Ref<engine::SpriteRenderer> target(renderer);
  // A reference is enough, because the coroutine holds its own shared pointer to the animation.
  const auto& frames = animation->SpriteList;
  if (frames.size() <= 1) {
    if (!frames.empty()) renderer->sprite = frames.front();
    co_return;
  }
  size_t frame = 0;
  for (;;) {
    engine::SpriteRenderer* live = target.Get();
    if (!live) co_return;
    live->sprite = frames[frame];
    // Wraps to the start: three frames run 0, 1, 2, 0.
    frame = (frame + 1) % frames.size();
    if (animation->Delay > 0)
      co_yield engine::WaitForSeconds{animation->Delay};
    else
      co_yield nullptr;
  }
}

}  // namespace vta::AnimationUtils
