/*
 * Turns page entry, pointer events and a sibling's last animation into one signal, OnTrigger.
 * WaitForTrigger stores the trigger and starts a delayed call or a coroutine where one is needed;
 * pointer triggers need neither, because the handlers compare each event with the stored type
 * through FireOn.
 */
#include "storyplayer/effects/StoryTriggerDetector.h"

#include "engine/ui/Image.h"
#include "storyplayer/elements/StoryElementRenderer.h"
#include "storyplayer/pages/StoryPageRenderer.h"

namespace vta {

void StoryTriggerWaiter::WaitForTrigger(const StoryTrigger& trigger) {
  currentTrigger = trigger;
  if (TakesPointerHits(trigger.Type)) {
    if (auto* image = GetComponent<engine::Image>()) image->raycastTarget = true;
  }
  switch (trigger.Type) {
    case StoryTriggerType::OnEnterPage:
      Invoke([this] { Trigger(); }, trigger.DelayInSeconds());
      break;
    case StoryTriggerType::OnSiblingElementFinishedAnimating:
      StartCoroutine(WaitForSibling(trigger.SiblingElement.ElementId));
      break;
    default:
      break;
  }
}

// Takes the id by value because the coroutine can outlive the caller's string. It looks again
// after each yield, since the page or the sibling may not exist yet, and ends once connected.
engine::Routine StoryTriggerWaiter::WaitForSibling(std::string elementId) {
  for (;;) {
    if (StoryPageRenderer* page = StoryPageRenderer::CurrentPageRenderer()) {
      if (StoryElementRenderer* sibling = page->GetElementRenderer(elementId)) {
        const engine::Ref<StoryTriggerWaiter> self(this);
        // Kept in a member because a scoped connection lasts only as long as its holder.
        m_sibling = sibling->OnLastAnimationFinished.ConnectScoped([self] {
          if (auto* waiter = self.Get()) waiter->Trigger();
        });
        co_return;
      }
    }
    co_yield nullptr;
  }
}

bool StoryTriggerDetector::TakesPointerHits(StoryTriggerType type) const {
  return type == StoryTriggerType::OnClick || type == StoryTriggerType::OnTouchDown ||
         type == StoryTriggerType::OnTouchUp;
}

void StoryTriggerDetector::FireOn(StoryTriggerType type) {
  if (currentTrigger.Type == type) Trigger();
}

void StoryTriggerDetector::OnPointerDown(engine::PointerEventData&) { FireOn(StoryTriggerType::OnTouchDown); }
void StoryTriggerDetector::OnPointerUp(engine::PointerEventData&) { FireOn(StoryTriggerType::OnTouchUp); }
void StoryTriggerDetector::OnPointerClick(engine::PointerEventData&) { FireOn(StoryTriggerType::OnClick); }

}  // namespace vta
