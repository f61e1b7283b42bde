#pragma once
// Draws a story picture on its object: tiled or stretched to the rectangle, tinted, never catching
// touches; a picture of several frames (a sprite sheet) plays them with its delay, its pause at the end
// of each pass and its loop flag, for as long as the component is enabled.

#include <optional>

#include "engine/core/SceneObject.h"
#include "storyplayer/model/StoryResources.h"

namespace engine {
class Image;
}

namespace vta {

class StoryImageResourceRenderer : public engine::Component {
 public:
  // Found or added when the component is created.
  engine::Image* Image = nullptr;
  std::optional<StoryImageResource> ImageResource;
  StorySpriteSheetAnimationAttributes AnimationAttributes;

  void Awake() override;
  void OnDisable() override;

  void RenderImage(const StoryImageResource& resource, bool tile);
  // The frame shown now (0 before any picture).
  int CurrentFrame() const { return m_frame; }

 private:
  engine::Routine Animate();
  void ShowFrame(int frame);

  engine::TaskHandle m_animation;
  int m_frame = 0;
};

}  // namespace vta
