#pragma once
// Drives a path tween by hand (from an animation, a slider or a drag): progress 0..1 maps onto the first
// `MaxProgress` of the path's duration; a negative progress counts back from the end.

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {
class TweenPath;
}

namespace vta {

class TweenUtils : public engine::Component {
 public:
  float MaxProgress = 1.0f;
  // The path driven by SetPathProgress (set in the editor).
  engine::Ref<engine::TweenPath> m_Path;

  // Puts the path tween at duration × (MaxProgress × progress, plus 1 when progress is negative).
  void SetPathProgress(float progress);
  // progress_y is ignored.
  void SetPathProgress(float progress_x, float progress_y);
  // The position of the tween of the path component on this object ÷ its duration ÷ MaxProgress
  // (0 when there is no such tween).
  float GetPathProgress() const;
  static float map(float s, float a1, float a2, float b1, float b2);
  // Does nothing.
  void Restart() {}
};

}  // namespace vta
