/*
 * Evaluates a Catmull-Rom curve by share of length and moves an object along it. Samples keeps a
 * table of cumulative local lengths, LocalAt turns a percent into a point through that table, and
 * the public queries add the object's transform or scale. SplineFollower holds a percent; Move
 * advances it by a world distance, wraps it, places the object through Apply and then raises the
 * end signals. Percent means share of length throughout, so equal steps cover about equal
 * distances.
 */
#include "engine/anim/Spline.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"

namespace engine {

namespace {

// More samples make the lengths more exact, but enlarge the table and slow Project, whose step
// count follows from it.
constexpr int kSamplesPerSegment = 24;

// Gives p1 at t = 0 and p2 at t = 1; p0 and p3 only shape the tangents there.
Vector3 CatmullRom(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t) {
  float t2 = t * t, t3 = t2 * t;
  return (p1 * 2.0f + (p2 - p0) * t + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * t2 +
          (p1 * 3.0f - p0 - p2 * 3.0f + p3) * t3) *
         0.5f;
}

// Four points make three segments when open and four when closed, the extra one leading back to
// the first point.
int SegmentCount(size_t points, bool closed) {
  if (points < 2) return 0;
  return static_cast<int>(closed ? points : points - 1);
}

// The point of segment `seg` at local t, the neighbours repeated at open ends.
Vector3 PointOnSegment(const std::vector<Vector3>& p, bool closed, int seg, float t) {
  int n = static_cast<int>(p.size());
  auto at = [&](int i) {
    // The remainder is taken twice because % keeps the sign in C++: with n = 4, i = -1 gives -1,
    // then 3.
    if (closed) return p[((i % n) + n) % n];
    return p[std::clamp(i, 0, n - 1)];
  };
  return CatmullRom(at(seg - 1), at(seg), at(seg + 1), at(seg + 2), t);
}

float UniformScale(const Component& c) { return std::fabs(c.GetTransform().LossyScale().x); }

}  // namespace

const Spline::Table& Spline::Samples() const {
  // The points are public and can change without notice, so the table keeps a copy of its input
  // and is rebuilt when the two differ.
  if (m_table.points == points && m_table.closed == closed && !m_table.lengths.empty()) return m_table;
  m_table.points = points;
  m_table.closed = closed;
  // Starts with one 0, so back() is valid and the total is 0 even without any points.
  m_table.lengths.assign(1, 0.0f);
  int segments = SegmentCount(points.size(), closed);
  Vector3 previous = points.empty() ? Vector3::Zero() : points.front();
  for (int s = 0; s < segments; ++s)
    for (int k = 1; k <= kSamplesPerSegment; ++k) {
      Vector3 p = PointOnSegment(points, closed, s, static_cast<float>(k) / kSamplesPerSegment);
      // Adds straight chords, so the total comes out slightly below the true length of a bent
      // curve.
      m_table.lengths.push_back(m_table.lengths.back() + Vector3::Distance(previous, p));
      previous = p;
    }
  return m_table;
}

Vector3 Spline::LocalAt(double percent) const {
  if (points.empty()) return Vector3::Zero();
  if (points.size() == 1) return points.front();
  const Table& table = Samples();
  float total = table.lengths.back();
  int segments = SegmentCount(points.size(), closed);
  // All points coincide, so there is no length to share out.
  if (total <= 0) return points.front();
  float want = static_cast<float>(std::clamp(percent, 0.0, 1.0)) * total;
  auto it = std::lower_bound(table.lengths.begin(), table.lengths.end(), want);
  // lower_bound gives the first sample at or beyond the wanted length; the index starts at 1
  // because a percent of 0 finds entry 0, which has no predecessor.
  size_t i = std::clamp<size_t>(static_cast<size_t>(it - table.lengths.begin()), 1, table.lengths.size() - 1);
  float a = table.lengths[i - 1], b = table.lengths[i];
  float f = b > a ? (want - a) / (b - a) : 0.0f;
  float sample = static_cast<float>(i - 1) + f;  // in sample steps from the start
  // With two segments, sample 30 falls in segment 1 at t = 6 / 24 = 0.25. The very end, sample 48,
  // would give segment 2, so it is held at segment 1 with t = 1.
  int seg = std::min(static_cast<int>(sample / kSamplesPerSegment), segments - 1);
  float t = (sample - seg * kSamplesPerSegment) / kSamplesPerSegment;
  return PointOnSegment(points, closed, seg, std::clamp(t, 0.0f, 1.0f));
}

Vector3 Spline::EvaluatePosition(double percent) const { return GetTransform().TransformPoint(LocalAt(percent)); }

Vector3 Spline::EvaluateDirection(double percent) const {
  const float total = Samples().lengths.back();
  // About 0.01 local units to each side, whatever the length of the curve.
  double step = total > 0 ? 0.01 / total : 0.001;
  // At the ends of an open curve one of the two points stays on the end itself, which makes the
  // difference one-sided.
  double a = std::clamp(percent - step, 0.0, 1.0), b = std::clamp(percent + step, 0.0, 1.0);
  if (closed && total > 0) {
    a = percent - step;
    b = percent + step;
    // Carries the step across the seam: -0.001 becomes 0.999.
    auto wrap = [](double p) { return p - std::floor(p); };
    return (EvaluatePosition(wrap(b)) - EvaluatePosition(wrap(a))).Normalized();
  }
  return (EvaluatePosition(b) - EvaluatePosition(a)).Normalized();
}

float Spline::CalculateLength(double from, double to) const {
  if (from > to) std::swap(from, to);
  from = std::clamp(from, 0.0, 1.0);
  to = std::clamp(to, 0.0, 1.0);
  // Percent is already a share of length, so a plain product is enough. A local length of 10 at
  // scale 2, from 0.25 to 0.75, gives 10.
  return static_cast<float>((to - from) * Samples().lengths.back()) * UniformScale(*this);
}

double Spline::Travel(double from, float distance) const {
  // World length, so that distance is in the same units as CalculateLength returns.
  float total = Samples().lengths.back() * UniformScale(*this);
  if (total <= 0) return std::clamp(from, 0.0, 1.0);
  return std::clamp(from + distance / total, 0.0, 1.0);
}

// Tries evenly spaced percents, four for each table interval, and keeps the nearest; on a tie the
// earlier one wins. The answer is exact only to one step (1/192 for two segments). Each try goes
// through LocalAt, which compares the control points again, so long splines are costly to project
// on.
double Spline::Project(Vector3 worldPoint) const {
  const Table& table = Samples();
  if (table.lengths.size() < 2) return 0;
  Vector3 local = GetTransform().InverseTransformPoint(worldPoint);
  double best = 0;
  float bestDistance = 1e30f;
  const int steps = static_cast<int>(table.lengths.size() - 1) * 4;
  for (int i = 0; i <= steps; ++i) {
    double p = static_cast<double>(i) / steps;
    float d = (LocalAt(p) - local).SqrMagnitude();
    if (d < bestDistance) {
      bestDistance = d;
      best = p;
    }
  }
  return best;
}

Vector3 SplineFollower::Position() const { return spline ? spline->EvaluatePosition(m_percent) : GetTransform().Position(); }
Vector3 SplineFollower::Direction() const { return spline ? spline->EvaluateDirection(m_percent) : GetTransform().Forward(); }

void SplineFollower::SetPercent(double percent) {
  // Placing by percent raises no signals and leaves the ping-pong direction as it was.
  m_percent = std::clamp(percent, 0.0, 1.0);
  Apply();
}

void SplineFollower::SetDistance(float distance) {
  if (!spline) return;
  SetPercent(spline->Travel(0.0, distance));
}

void SplineFollower::Move(float distance) {
  if (!spline || distance == 0) return;
  float length = spline->CalculateLength();
  if (length <= 0) return;
  const double before = m_percent;
  // m_pingPong is 1 or -1 and flips at each end, so the same positive distance moves back after a
  // turn.
  const double next = before + static_cast<double>(distance * m_pingPong) / length;
  const bool atEnd = next >= 1.0, atStart = next <= 0.0;
  switch (wrapMode) {
    case Wrap::Default: m_percent = std::clamp(next, 0.0, 1.0); break;
    // Works in both directions: 1.2 becomes 0.2 and -0.1 becomes 0.9.
    case Wrap::Loop: m_percent = next - std::floor(next); break;
    case Wrap::PingPong:
      if (atEnd) {
        // Reflects the overshoot, so 1.2 becomes 0.8.
        m_percent = 2.0 - next;
        m_pingPong = -m_pingPong;
      } else if (atStart) {
        m_percent = -next;
        m_pingPong = -m_pingPong;
      } else {
        m_percent = next;
      }
      // A move longer than the whole curve can reflect past the other end (2.5 gives -0.5); it is
      // held at that end.
      m_percent = std::clamp(m_percent, 0.0, 1.0);
      break;
  }
  // Comes before the signals, so their handlers see the object in its new place.
  Apply();
  // Arrival is told once: a follower resting at the end does not arrive again.
  if (atEnd && (wrapMode != Wrap::Default || before < 1.0)) onEndReached();
  if (atStart && (wrapMode != Wrap::Default || before > 0.0)) onBeginningReached();
}

void SplineFollower::Apply() {
  if (!spline) return;
  Transform& t = GetTransform();
  t.SetPosition(spline->EvaluatePosition(m_percent));
  if (applyRotation) {
    Vector3 d = spline->EvaluateDirection(m_percent);
    // A zero direction, as on a spline without length, gives nothing to face, so the rotation is
    // kept.
    if (d.SqrMagnitude() > 0) t.SetRotation(Quaternion::LookRotation(d));
  }
}

void SplineFollower::Update() {
  // The three update methods test updateMethod so that only the chosen one moves the follower.
  // Move itself ignores follow and can be called by hand while it is off.
  if (follow && updateMethod == UpdateMethod::Update) Move(followSpeed * Time::DeltaTime());
}

void SplineFollower::FixedUpdate() {
  if (follow && updateMethod == UpdateMethod::FixedUpdate) Move(followSpeed * Time::FixedDeltaTime());
}

void SplineFollower::LateUpdate() {
  if (follow && updateMethod == UpdateMethod::LateUpdate) Move(followSpeed * Time::DeltaTime());
}

}  // namespace engine
