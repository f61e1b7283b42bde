/*
 * Builds one element on its scene object from the document's data. The order matters: the chosen
 * picture feeds the size, the size feeds the text, and size and placement must be final before the
 * animations take their start states. Animations report back by index, and the first start and
 * last finish are passed on as OnFirstAnimationStarted and OnLastAnimationFinished, the latter
 * being what StoryTriggerWaiter listens to for a sibling.
 */
#include "storyplayer/elements/StoryElementRenderer.h"

#include "engine/core/Log.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "storyplayer/elements/StoryElementLayoutRenderers.h"
#include "storyplayer/elements/StoryImageResourceRenderer.h"
#include "storyplayer/effects/StoryTriggeredRenderers.h"
#include "storyplayer/player/StoryPlayContext.h"
#include "storyplayer/text/StoryPlayerUIText.h"
#include "storyplayer/text/StoryTextRenderer.h"
#include "storyplayer/util/StoryPlayerLogger.h"
#include "storyplayer/util/StoryPlayerUtils.h"

namespace vta {

// Meant to run once per object: the text child, animations and actions are added, not ensured, so
// a second call would add them again.
void StoryElementRenderer::RenderElement(const StoryElement& element, const StoryPage& inPage) {
  Element = element;
  // Called for its effect alone: the object has its rectangle before a component or child relies
  // on it.
  StoryLayoutRect(Object());

  // 1. The picture, or the alternative the image delegate chooses.
  const StoryImageResource* picture = &Element.BackgroundImage;
  if (!Element.BackgroundImage.IsEmpty()) {
    if (const auto& delegate = StoryPlayContext::Current().ImageRendererDelegate) {
      // The alternative counts only when the delegate both answers true and sets the pointer;
      // otherwise the element's own picture stays.
      const StoryImageResource* alternative = nullptr;
      if (delegate->ShouldRenderAlternativeImageResource(inPage, Element.BackgroundImage, alternative) &&
          alternative)
        picture = alternative;
    }
  }

  // 2. Size.
  m_size = Element.GetEffectiveSize(picture);
  auto* sizeRenderer = SceneObjectExtensions::EnsureComponent<StoryElementSizeRenderer>(Object());
  sizeRenderer->RenderSize(m_size, Element.Padding);

  // 3. Text; a fit-content side takes the laid-out size now, so what follows (the animations) knows it.
  if (!Element.Text.IsEmpty()) {
    engine::SceneObject* textObject = engine::SceneObject::Create("Text", &GetTransform());
    engine::RectTransform& textRect = StoryLayoutRect(*textObject);
    auto* textRenderer = textObject->AddComponent<StoryTextRenderer>();
    textRenderer->RenderText(Element.Text, m_size);
    if (m_size.WidthType() == StoryElementSizeType::FitContent ||
        m_size.HeightType() == StoryElementSizeType::FitContent) {
      // The height of a wrapped text depends on its width: give it its unwrapped width first.
      if (m_size.WidthType() == StoryElementSizeType::FitContent)
        textRect.SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal,
                                           textRenderer->m_TextRenderer->PreferredWidth());
      // Without the forced rebuild the rectangle would still have its old size when it is read
      // below.
      engine::RectTransform& rect = StoryLayoutRect(Object());
      engine::LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
      const engine::Vector2 laidOut = rect.Size();
      // Replaces both sides, a fixed one too, and cuts off fractions: 120.7 by 40.2 is stored as
      // 120 by 40. The rectangle itself keeps its exact size.
      m_size = {static_cast<int>(laidOut.x), static_cast<int>(laidOut.y)};
    }
  }

  // 4. Placement.
  SceneObjectExtensions::EnsureComponent<StoryElementTransformRenderer>(Object())->RenderTransform(Element.Transform);

  // 5. The picture's frames.
  if (picture->IsLoaded())
    SceneObjectExtensions::EnsureComponent<StoryImageResourceRenderer>(Object())->RenderImage(*picture, false);

  // 6. Background colour.
  if (Element.BackgroundColor.IsValid())
    SceneObjectExtensions::EnsureComponent<StoryColorRenderer>(Object())->RenderColor(Element.BackgroundColor.Color);

  // 7. Animations, each with its own trigger.
  const engine::Ref<StoryElementRenderer> self(this);
  // Each call prepares its effect at once. MoveBeyondEdge stores the current anchored position as
  // the point to return to, so the placement step must come before this loop.
  for (size_t i = 0; i < Element.Animations.size(); ++i) {
    // Copied into the callbacks, so each one reports its own animation's place in the list.
    const int index = static_cast<int>(i);
    Object().AddComponent<StoryTriggeredAnimationEffectRenderer>()->RenderTriggeredAnimation(
        Element.Animations[i],
        [self, index] {
          if (auto* renderer = self.Get()) renderer->OnAnimationStarted(index);
        },
        [self, index] {
          if (auto* renderer = self.Get()) renderer->OnAnimationFinished(index);
        });
  }

  // 8. Tap actions, 9. toy actions.
  for (const StoryTriggeredAction& action : Element.TriggeredActions())
    Object().AddComponent<StoryTriggeredActionPerformer>()->SetupAction(action, false);
  // The flag true gives these actions a toy detector in place of the pointer and page one.
  for (const StoryTriggeredAction& action : Element.ToyActions()) {
    Object().AddComponent<StoryTriggeredActionPerformer>()->SetupAction(action, true);
    engine::Log::Error(std::string("Toy Action Added: ") + vta::ToString(action.Action.Type));
  }
}

void StoryElementRenderer::OnAnimationStarted(int index) {
  const std::string& name = Object().Name();
  StoryPlayerLogger::LogDebug(name + ": OnAnimationStarted " + std::to_string(index));
  // First means first in the list, not in time: if animation 1 is triggered before animation 0,
  // the signal still waits for animation 0. It is sent again whenever that animation starts again.
  if (index == 0) {
    StoryPlayerLogger::LogDebug(name + ": OnFirstAnimationStarted");
    OnFirstAnimationStarted();
  }
}

void StoryElementRenderer::OnAnimationFinished(int index) {
  const std::string& name = Object().Name();
  StoryPlayerLogger::LogDebug(name + ": OnAnimationFinished " + std::to_string(index));
  // Also decided by list position: with three animations only index 2 passes (2 + 1 == 3), even if
  // animation 0 or 1 is still running.
  if (index + 1 == static_cast<int>(Element.Animations.size())) {
    StoryPlayerLogger::LogDebug(name + ": OnLastAnimationFinished");
    OnLastAnimationFinished();
  }
}

}  // namespace vta
