/*
 * Builds a component's tween on demand and keeps it for the component's life. Start and earlier
 * callers both go through GetTween, which calls the virtual MakeTween once and applies the
 * component's settings to the result. TweenPath overrides MakeTween to run a value from 0 to 1
 * through PointAt and write each point to its transform.
 */
#include "engine/anim/TweenAnimation.h"

namespace engine {

Tween& TweenAnimation::GetTween() {
  if (m_made) return m_tween;
  // Set before MakeTween runs, so a build function that calls GetTween gets the still invalid
  // tween instead of recursing, and an invalid result is not retried.
  m_made = true;
  m_tween = MakeTween();
  if (!m_tween.Valid()) return m_tween;
  m_tween.SetEase(easeType).SetDelay(delay).SetLoops(loops, loopType).SetAutoKill(autoKill).SetLink(Object());
  if (!autoPlay) m_tween.Pause();
  return m_tween;
}

void TweenAnimation::OnDestroy() {
  if (m_tween.Valid()) m_tween.Kill();
}

Tween TweenAnimation::MakeTween() { return build ? build(*this) : Tween(); }

Vector3 TweenPath::PointAt(const std::vector<Vector3>& points, float t) {
  if (points.empty()) return Vector3::Zero();
  if (points.size() == 1) return points.front();
  float length = 0;
  for (size_t i = 1; i < points.size(); ++i) length += Vector3::Distance(points[i - 1], points[i]);
  if (length <= 0) return points.front();
  float along = Mathf::Clamp01(t) * length;
  for (size_t i = 1; i < points.size(); ++i) {
    const float segment = Vector3::Distance(points[i - 1], points[i]);
    // With segments of 3 and 1 and t = 0.875, along is 3.5: the first segment uses up 3 and the
    // point lies halfway through the second.
    if (along <= segment || i + 1 == points.size()) {
      const float f = segment > 0 ? Mathf::Clamp01(along / segment) : 1.0f;
      return points[i - 1] + (points[i] - points[i - 1]) * f;
    }
    along -= segment;
  }
  return points.back();
}

Tween TweenPath::MakeTween() {
  if (wayPoints.empty()) return Tween();
  std::vector<Vector3> points;
  points.push_back(isLocal ? GetTransform().LocalPosition() : GetTransform().Position());
  points.insert(points.end(), wayPoints.begin(), wayPoints.end());
  Transform* t = &GetTransform();
  const bool local = isLocal;
  // The points are captured by copy, start included, so later edits to wayPoints don't change a
  // tween already made.
  return Tween::Value(0.0f, 1.0f, duration, [t, local, points](float v) {
    const Vector3 p = PointAt(points, v);
    if (local)
      t->SetLocalPosition(p);
    else
      t->SetPosition(p);
  });
}

}  // namespace engine
