/*
 * Converts between a progress value and a tween's time, scaled by MaxProgress both ways. Setting
 * works on m_Path, reading on the path component of this object.
 */
#include "appbase/components/TweenUtils.h"

#include "engine/anim/TweenAnimation.h"

namespace vta {

void TweenUtils::SetPathProgress(float progress) {
  if (!m_Path) return;
  engine::Tween& tween = m_Path->GetTween();
  if (!tween.IsActive()) return;
  // With MaxProgress 0.5, progress 0.4 gives 0.2 of the duration, and -0.4 gives -0.2 + 1 = 0.8.
  const float share = MaxProgress * progress + (progress < 0 ? 1.0f : 0.0f);
  tween.Goto(tween.Duration() * share);
}

void TweenUtils::SetPathProgress(float progress_x, float /*progress_y*/) { SetPathProgress(progress_x); }

float TweenUtils::GetPathProgress() const {
  auto* path = GetComponent<engine::TweenPath>();
  if (!path) return 0;
  engine::Tween& tween = path->GetTween();
  const float duration = tween.IsActive() ? tween.Duration() : 0.0f;
  if (duration <= 0 || MaxProgress == 0) return 0;
  return tween.Elapsed() / duration / MaxProgress;
}

// Linear: map(5, 0, 10, 0, 100) is 50. a1 and a2 must differ.
float TweenUtils::map(float s, float a1, float a2, float b1, float b2) {
  return (s - a1) * (b2 - b1) / (a2 - a1) + b1;
}

}  // namespace vta
