#pragma once
// Notices a physical toy standing on the screen over its element: three simultaneous touches forming a
// nearly equilateral triangle (every angle within 50 to 75 degrees) whose centre lies on the element's
// picture. It reports the use to the host's analytics and fires its trigger, at most once per showing of
// the element.

#include "storyplayer/effects/StoryTriggerDetector.h"

namespace vta {

class StoryToyDetector : public StoryTriggerWaiter {
 public:
  static constexpr float MIN_ANGLE = 50;
  static constexpr float MAX_ANGLE = 75;
  // Game time that must pass after a detection before another one counts.
  static constexpr float MinSecondsBetweenDetections = 0.5f;

  bool ToyDetected = false;
  float LastDetectTime = 0;

  void OnEnable() override;
  void FixedUpdate() override;

  // The three angles (degrees) of the triangle of three points, at p0, p1 and p2.
  static bool IsToyTriangle(engine::Vector2 p0, engine::Vector2 p1, engine::Vector2 p2);

 protected:
  bool TakesPointerHits(StoryTriggerType type) const override;

 private:
  void OnToyDetected();
};

}  // namespace vta
