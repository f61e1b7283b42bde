#pragma once
// Waiting for what starts an element's effect or action: entering the page (after the trigger's delay),
// a click, a touch down or up on the element (at once, every time), or a sibling element finishing its
// last animation (every time it does). The toy detector (StoryToyDetector) waits the same way but is
// fired by a toy instead of pointer events.

#include "engine/core/SceneObject.h"
#include "engine/core/Signal.h"
#include "engine/ui/events/EventHandlers.h"
#include "storyplayer/model/StoryActions.h"

namespace vta {

class StoryTriggerWaiter : public engine::Component {
 public:
  engine::Signal<> OnTrigger;

  const StoryTrigger& CurrentTrigger() const { return currentTrigger; }
  void WaitForTrigger(const StoryTrigger& trigger);
  void Trigger() { OnTrigger(); }

 protected:
  // Whether waiting for this trigger makes the element's image a target of pointer hits.
  virtual bool TakesPointerHits(StoryTriggerType type) const = 0;

  StoryTrigger currentTrigger;

 private:
  engine::Routine WaitForSibling(std::string elementId);
  engine::Connection m_sibling;
};

class StoryTriggerDetector : public StoryTriggerWaiter,
                             public engine::IPointerDownHandler,
                             public engine::IPointerUpHandler,
                             public engine::IPointerClickHandler {
 public:
  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;
  void OnPointerClick(engine::PointerEventData& eventData) override;

 protected:
  bool TakesPointerHits(StoryTriggerType type) const override;

 private:
  void FireOn(StoryTriggerType type);
};

}  // namespace vta
