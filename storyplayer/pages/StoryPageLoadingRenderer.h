#pragma once
// The loading screen shown while a page loads: it fades in over 0.3 s with the story's loading picture,
// activity picture, colour and text, and fades out over 1 s once the page is built. The page is changed
// only while it is fully visible.

#include "engine/anim/Tween.h"
#include "engine/core/SceneObject.h"
#include "storyplayer/model/Story.h"

namespace engine {
class CanvasGroup;
class Image;
}  // namespace engine

namespace vta {

class StoryImageResourceRenderer;
class StoryTextRenderer;

class StoryPageLoadingRenderer : public engine::Component {
 public:
  static constexpr float FadeInSeconds = 0.3f;
  static constexpr float FadeOutSeconds = 1.0f;

  // Its canvas group's alpha fades the whole screen.
  engine::SceneObject* LoadingContainer = nullptr;
  engine::Image* BackgroundImage = nullptr;
  StoryImageResourceRenderer* LoadingActivityImageRenderer = nullptr;
  StoryImageResourceRenderer* LoadingBackgroundImageRenderer = nullptr;
  StoryTextRenderer* LoadingTextRenderer = nullptr;

  void RenderLoading(const Story& story);
  void Hide();
  bool IsFullyVisible() const;

 private:
  engine::CanvasGroup& Group() const;
  engine::Tween m_fade;
};

}  // namespace vta
