/*
 * Fades the loading screen by its canvas group's alpha and fills it from the story. RenderLoading
 * switches the container on and fades up from 0; Hide fades down and switches it off at the end.
 * Both use the one m_fade and kill its running tween first, so two fades never pull at the alpha
 * together. StoryRenderer polls IsFullyVisible to learn when the page may be swapped.
 */
#include "storyplayer/pages/StoryPageLoadingRenderer.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "storyplayer/elements/StoryElementLayoutRenderers.h"
#include "storyplayer/elements/StoryImageResourceRenderer.h"
#include "storyplayer/text/StoryTextRenderer.h"
#include "storyplayer/util/StoryPlayerUtils.h"

namespace vta {

engine::CanvasGroup& StoryPageLoadingRenderer::Group() const {
  return *SceneObjectExtensions::EnsureComponent<engine::CanvasGroup>(*LoadingContainer);
}

// Only the fade's exact end value counts; at 0.99 the old page could still shine through.
bool StoryPageLoadingRenderer::IsFullyVisible() const { return LoadingContainer && Group().alpha == 1.0f; }

void StoryPageLoadingRenderer::RenderLoading(const Story& story) {
  LoadingContainer->SetActive(true);
  engine::CanvasGroup* group = &Group();
  group->alpha = 0;
  // A fade out still running would otherwise go on lowering the alpha and then switch the
  // container off under the new load.
  m_fade.Kill();
  m_fade = engine::Tween::To([group] { return group->alpha; }, [group](float a) { group->alpha = a; }, 1.0f,
                             FadeInSeconds)
               .SetLink(*LoadingContainer);

  // An empty background picture, like an invalid colour below, leaves what the screen already has.
  // The activity picture and the text are switched off instead when empty.
  if (!story.LoadingBackgroundImage.IsEmpty()) LoadingBackgroundImageRenderer->RenderImage(story.LoadingBackgroundImage, true);

  engine::SceneObject& activity = LoadingActivityImageRenderer->Object();
  if (story.LoadingActivityImage.IsEmpty()) {
    activity.SetActive(false);
  } else {
    activity.SetActive(true);
    LoadingActivityImageRenderer->RenderImage(story.LoadingActivityImage, false);
    SceneObjectExtensions::EnsureComponent<StoryElementSizeRenderer>(activity)->RenderSize(
        StorySizeUtils::GetSize(story.LoadingActivityImage), StoryElementPadding::NoPadding());
  }

  if (story.LoadingBackgroundColor.IsValid()) BackgroundImage->color = story.LoadingBackgroundColor.Color;

  engine::SceneObject& text = LoadingTextRenderer->Object();
  if (story.LoadingText.IsEmpty()) {
    LoadingTextRenderer->ClearText();
    text.SetActive(false);
  } else {
    text.SetActive(true);
    // Sized to the text itself, without padding.
    auto* fitter = SceneObjectExtensions::EnsureComponent<engine::ContentSizeFitter>(text);
    fitter->horizontalFit = fitter->verticalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
    LoadingTextRenderer->RenderText(story.LoadingText, StoryElementSize::FitContent());
  }
}

void StoryPageLoadingRenderer::Hide() {
  // Makes a repeated call harmless once the container is off.
  if (!LoadingContainer || !LoadingContainer->ActiveSelf()) return;
  engine::CanvasGroup* group = &Group();
  engine::SceneObject* container = LoadingContainer;
  m_fade.Kill();
  // No start value is set, so a fade in cut short continues downwards from the alpha it had
  // reached.
  m_fade = engine::Tween::To([group] { return group->alpha; }, [group](float a) { group->alpha = a; }, 0.0f,
                             FadeOutSeconds)
               .SetLink(*LoadingContainer)
               .OnComplete([container] { container->SetActive(false); });
}

}  // namespace vta
