/*
 * Puts a picture's sprites on an image component and plays several of them as a coroutine. A
 * render call stops the running animation before it replaces the resource the animation reads,
 * shows frame 0 and starts the coroutine only for two or more frames.
 */
#include "storyplayer/elements/StoryImageResourceRenderer.h"

#include "engine/ui/Image.h"
#include "storyplayer/util/StoryPlayerUtils.h"

namespace vta {

void StoryImageResourceRenderer::Awake() {
  Image = SceneObjectExtensions::EnsureComponent<engine::Image>(Object());
}

void StoryImageResourceRenderer::OnDisable() { StopCoroutine(m_animation); }

void StoryImageResourceRenderer::ShowFrame(int frame) {
  m_frame = frame;
  Image->sprite = ImageResource->Sprites[static_cast<size_t>(frame)];
}

void StoryImageResourceRenderer::RenderImage(const StoryImageResource& resource, bool tile) {
  // Rendering may be asked for before Awake has found the image component, and the lines below
  // dereference it.
  if (!Image) Awake();
  StopCoroutine(m_animation);
  ImageResource = resource;
  AnimationAttributes = resource.Animation;
  Image->type = tile ? engine::Image::Type::Tiled : engine::Image::Type::Simple;
  Image->color = resource.Tint.Color;
  Image->raycastTarget = false;
  m_frame = 0;
  if (resource.Sprites.empty()) {
    Image->sprite.reset();
    return;
  }
  ShowFrame(0);
  if (resource.Sprites.size() > 1) m_animation = StartCoroutine(Animate());
}

engine::Routine StoryImageResourceRenderer::Animate() {
  const int frames = static_cast<int>(ImageResource->Sprites.size());
  const float delay = AnimationAttributes.DelayInSeconds();
  const float endWait = AnimationAttributes.LoopEndWaitTimeInSeconds();
  int next = 1;
  co_yield engine::WaitForSeconds{delay};
  // Three frames without looping show 1 and 2; next then wraps to 0, and the loop ends after the
  // last wait.
  while (next != 0 || AnimationAttributes.Loop) {
    ShowFrame(next);
    next = (next + 1) % frames;
    co_yield engine::WaitForSeconds{next != 0 ? delay : delay + endWait};
  }
}

}  // namespace vta
