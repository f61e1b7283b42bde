/*
 * Implements the geometry, curve, random and sampling helpers, most of them computed from their
 * arguments alone. The larger tests are built from the smaller ones: rectangle tests use point
 * projection and segment crossing, and segment crossing uses the closest points of two lines and
 * then the side test. The helper objects and sample registers live in one MathState shared by all
 * callers, so an acceleration estimate depends on the calls made before it. Random draws come from
 * the engine's generator, and each draw changes what later draws return.
 */
#include "studiokit/math/MathUtils.h"

#include <cmath>
#include <limits>

#include "engine/core/EngineState.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/device/input/Input.h"
#include "engine/math/Random.h"
#include "engine/media/drawing/Camera.h"

namespace Tessant::StudioKit {

namespace {

constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = 6.2831855f;
constexpr float kHalfPi = 1.5707964f;

// The sample registers and the hidden helper objects.
struct MathState {
  // Each register runs from the oldest sample at the front to the newest at the back, and slot i
  // of the time register belongs to slot i of the values.
  std::vector<Vector3> positionRegister;
  std::vector<float> posTimeRegister;
  // Counts every sample recorded, not the slots in use, so it keeps growing after the register is
  // full.
  int positionSamplesTaken = 0;
  std::vector<Quaternion> rotationRegister;
  std::vector<float> rotTimeRegister;
  int rotationSamplesTaken = 0;
  engine::Ref<Transform> tempChild;
  engine::Ref<Transform> tempParent;
};

MathState& State() { return engine::EngineState<MathState>(); }

// Shifts the register one slot to the front and stores the newest value and time in the last slot.
template <class T>
void Record(std::vector<T>& values, std::vector<float>& times, int& taken, const T& value, int samples) {
  // The first call fixes the register's length; a different sample count later does not resize it.
  // The slots start as default values at time 0, which is why callers must wait until enough real
  // samples have arrived.
  if (values.empty()) {
    values.assign(static_cast<size_t>(samples), T{});
    times.assign(static_cast<size_t>(samples), 0.0f);
  }
  // Must run from front to back: each slot is read before the next step overwrites it. The oldest
  // sample drops out.
  for (size_t i = 1; i < values.size(); ++i) {
    values[i - 1] = values[i];
    times[i - 1] = times[i];
  }
  values.back() = value;
  times.back() = engine::Time::Elapsed();
  ++taken;
}


}  // namespace

// ---- angles, ranges and curves

float MathUtils::LerpValueByTime(float time) { return engine::Time::DeltaTime() / time; }

// Shifts a by one full turn when the gap exceeds half a turn. From 350 to 10 the gap is -340, so a
// becomes -10 and t = 0.5 gives 0. The result is not normalised: from 10 to 350, a becomes 370 and
// the midpoint is 360.
float MathUtils::LerpUnclampedAngle(float a, float b, float t) {
  if (b - a > 180.0f)
    a += 360.0f;
  else if (b - a < -180.0f)
    a -= 360.0f;
  return a + (b - a) * t;
}

// Adds or removes whole turns one at a time, so -450 takes two steps to reach 270. The loops suit
// angles within a few turns of the range.
float MathUtils::NormalizeAngle(float angle) {
  while (angle < 0.0f) angle += 360.0f;
  while (angle >= 360.0f) angle -= 360.0f;
  return angle;
}

// Folds only once, so the angles should lie within one turn of each other. For 0.1 and 6.2 the raw
// gap of 6.1 becomes about 0.18.
float MathUtils::AngularDistance(float angleA, float angleB) {
  float d = std::fabs(angleA - angleB);
  if (d > kPi) d = kTwoPi - d;
  return d;
}

bool MathUtils::IsAngleInRange(float angle, float controlAngle, float range) {
  return AngularDistance(angle, controlAngle) < range;
}

// The second comparison catches angles on either side of zero: 359 and 1 with a tolerance of 5
// differ by 358, which is above 355 and so matches. A gap equal to the tolerance does not match.
bool MathUtils::MatchAngle(float angle1, float angle2, float tollerance) {
  const float d = std::fabs(NormalizeAngle(angle1) - NormalizeAngle(angle2));
  return d < tollerance || d > 360.0f - tollerance;
}

// minIn and maxIn must differ, and minOut must not exceed maxOut because the clamp takes them as
// lower and upper limits. Mapping 5 from 0..10 to 100..200 gives 150; mapping 12 gives 220,
// clamped to 200.
float MathUtils::RangeMapper(float value, float minIn, float maxIn, float minOut, float maxOut) {
  const float mapped = (value - minIn) / (maxIn - minIn) * (maxOut - minOut) + minOut;
  return engine::Mathf::Clamp(mapped, minOut, maxOut);
}

float MathUtils::TriangleWave(float t) { return TriangleWave(-1.0f, 1.0f, kPi, 0.0f, t); }

float MathUtils::TriangleWave(float minLevel, float maxLevel, float period, float phase, float t) {
  float r = std::fmod(t - phase, period);
  // fmod keeps the sign of its first argument, so times before the phase need one period added.
  // With period 4, phase 0 and t = -1, r goes from -1 to 3 and f is 0.75, halfway down the falling
  // side.
  if (r < 0.0f) r += period;
  const float f = r / period;
  if (f < 0.5f) return engine::Mathf::LerpUnclamped(minLevel, maxLevel, 2.0f * f);
  return engine::Mathf::LerpUnclamped(maxLevel, minLevel, 2.0f * (f - 0.5f));
}

float MathUtils::LinearFunction2DBasic(float x, float Qx, float Qy) { return Qy / Qx * x; }

// The line through P and Q evaluated at x. Px and Qx must differ, since a vertical line has no
// single y for an x.
float MathUtils::LinearFunction2DFull(float x, float Px, float Py, float Qx, float Qy) {
  return (x - Px) * (Qy - Py) / (Qx - Px) + Py;
}

// Time is not clamped here or in the other ease-out curves, so callers must stop at duration,
// which must not be zero. From 0 to 100, half the duration gives 75; going on to twice the
// duration would lead back to 0.
float MathUtils::QuadraticEaseOut(float time, float start, float end, float duration) {
  const float u = time / duration;
  return (start - end) * u * (u - 2.0f) + start;
}

// Shifting u to run from -1 to 0 makes the curve flatten out at the end. Halfway from 0 to 100, u
// is -0.5 and the result is 87.5.
float MathUtils::CubicEaseOut(float time, float start, float end, float duration) {
  const float u = time / duration - 1.0f;
  return (end - start) * (u * u * u + 1.0f) + start;
}

// An even power is positive for negative u, hence the reversed difference and the minus 1, unlike
// the cubic and quintic forms. Halfway from 0 to 100 gives 93.75.
float MathUtils::QuarticEaseOut(float time, float start, float end, float duration) {
  const float u = time / duration - 1.0f;
  return (start - end) * (u * u * u * u - 1.0f) + start;
}

float MathUtils::QuinticEaseOut(float time, float start, float end, float duration) {
  const float u = time / duration - 1.0f;
  return (end - start) * (u * u * u * u * u + 1.0f) + start;
}

// ---- random values and bounds

// The engine's generator, so these draws follow random.seed like every other draw of the app.
std::mt19937& MathUtils::RandomGenerator() { return engine::Random::Generator(); }

int MathUtils::GetRandomSeed() {
  // The distribution includes both of its limits, so the upper one is lowered by 1 to keep the
  // largest int out.
  std::uniform_int_distribution<int> range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max() - 1);
  return range(RandomGenerator());
}

// A chance of 50 with resistMod 20 is lowered to 40. Because r starts at 1, a lowered chance below
// 1 cannot succeed, and with max = 100 a value of 40 succeeds in about 39 of 99 cases. max must
// not be below 1.
bool MathUtils::RollChance(float chance, float resistMod, float max) {
  std::uniform_real_distribution<float> range(1.0f, max);
  const float r = range(RandomGenerator());
  return r <= chance + (resistMod / -100.0f) * chance;
}

namespace {
float Uniform(float lo, float hi) {
  // Equal limits return without using up a draw. Reversed limits, as negative extents produce, are
  // swapped because the distribution requires lo <= hi.
  if (lo == hi) return lo;
  if (lo > hi) std::swap(lo, hi);
  std::uniform_real_distribution<float> range(lo, hi);
  return range(MathUtils::RandomGenerator());
}
}  // namespace

Vector3 MathUtils::RandomInsideBounds(const Bounds& bounds) {
  const Vector3 lo = bounds.Min(), hi = bounds.Max();
  // Braced initialisers are evaluated left to right, so the draws always go x, y, z and a given
  // seed repeats the same points. A flat axis takes no draw.
  return {Uniform(lo.x, hi.x), Uniform(lo.y, hi.y), Uniform(lo.z, hi.z)};
}

// The extents are half sizes around the origin, so an extent of 2 covers -2 to 2.
Vector3 MathUtils::RandomInsideBounds(Vector3 extents) {
  return {Uniform(-extents.x, extents.x), Uniform(-extents.y, extents.y), Uniform(-extents.z, extents.z)};
}

Bounds MathUtils::BoundsLocalToWorld(const Bounds& bounds, const Transform& transform) {
  const Vector3 scale = transform.LossyScale();
  return Bounds(Vector3::Scale(bounds.center, scale) + transform.Position(), Vector3::Scale(bounds.Size(), scale));
}

// ---- 2D directions and angles

Vector2 MathUtils::AngleToVector2(float angle) { return AngleRadToVector2(angle * kPi / 180.0f); }

Vector2 MathUtils::AngleRadToVector2(float angle) { return {std::cos(angle), std::sin(angle)}; }

// The direction from point 1 to point 2, between -pi and pi, measured from the positive x axis.
// atan2 handles vertical directions without a division by zero.
float MathUtils::GetAngleRad(float point1X, float point1Y, float point2X, float point2Y) {
  return std::atan2(point2Y - point1Y, point2X - point1X);
}

float MathUtils::GetAngleRad(Vector2 p1, Vector2 p2) { return GetAngleRad(p1.x, p1.y, p2.x, p2.y); }

float MathUtils::GetAngleRad(Vector2 p1) { return GetAngleRad(Vector2{}, p1); }

float MathUtils::GetAngle(Vector2 p1, Vector2 p2) { return GetAngleRad(p1, p2) * 180.0f / kPi; }

float MathUtils::GetAngle(Vector2 p1) { return GetAngle(Vector2{}, p1); }

Vector2 MathUtils::RotationToVector2(const Quaternion& rotation, float caosAmount) {
  const float a = rotation.EulerAngles().z + Uniform(-caosAmount, caosAmount);
  // The quarter turn makes a z angle of 0 point along (0, 1) instead of (1, 0). The random offset
  // was added in degrees, before this conversion.
  const float rad = a * kPi / 180.0f + kHalfPi;
  return {std::cos(rad), std::sin(rad)};
}

// An amount of 0 makes both limits in Uniform equal, so this overload is deterministic and leaves
// the generator untouched.
Vector2 MathUtils::RotationToVector2(const Quaternion& rotation) { return RotationToVector2(rotation, 0.0f); }

// ---- 2D intersections

bool MathUtils::Intersects(Vector2 a1, Vector2 a2, Vector2 b1, Vector2 b2, Vector2& intersection) {
  intersection = Vector2{};
  const Vector2 r = a2 - a1, s = b2 - b1;
  const float d = r.x * s.y - r.y * s.x;
  // A zero cross product means parallel segments. Overlapping segments on the same line are also
  // reported as not meeting.
  if (d == 0.0f) return false;
  const Vector2 c = b1 - a1;
  // t and u are the fractions along the first and second segment. For (0,0)-(4,4) and (0,4)-(4,0),
  // d is -32, t and u are both 0.5, and the point is (2,2).
  const float t = (s.y * c.x - s.x * c.y) / d;
  if (t < 0.0f || t > 1.0f) return false;
  const float u = (r.y * c.x - r.x * c.y) / d;
  if (u < 0.0f || u > 1.0f) return false;
  intersection = a1 + r * t;
  return true;
}

bool MathUtils::Intersects(Vector2 a1, Vector2 a2, Vector2 b1, Vector2 b2) {
  Vector2 unused;
  return Intersects(a1, a2, b1, b2, unused);
}

bool MathUtils::LineIntersectionPoint(Vector2& intersectionPoint, Vector2 pointStart1, Vector2 pointEnd1,
                                      Vector2 pointStart2, Vector2 pointEnd2) {
  intersectionPoint = Vector2{};
  // Each line is written as P*x + Q*y = K, and the pair of equations is solved by determinants. A
  // zero determinant means parallel or identical lines, and the point then stays zero.
  const float P1 = pointEnd1.y - pointStart1.y, Q1 = pointStart1.x - pointEnd1.x;
  const float K1 = P1 * pointStart1.x + Q1 * pointStart1.y;
  const float P2 = pointEnd2.y - pointStart2.y, Q2 = pointStart2.x - pointEnd2.x;
  const float K2 = P2 * pointStart2.x + Q2 * pointStart2.y;
  const float det = P1 * Q2 - Q1 * P2;
  if (det == 0.0f) return false;
  intersectionPoint = {(Q2 * K1 - Q1 * K2) / det, (P1 * K2 - P2 * K1) / det};
  return true;
}

bool MathUtils::IntersectCircleLineSegment(Vector2 circlePos, float circleRadius, Vector2 segPointA,
                                           Vector2 segPointB) {
  const Vector2 ab = segPointB - segPointA;
  const float lengthSq = ab.SqrMagnitude();
  // The position of the circle's centre projected on the segment, 0 at A and 1 at B. A zero-length
  // segment uses 0, which selects A and avoids dividing by zero.
  const float t = lengthSq > 0.0f ? Vector2::Dot(circlePos - segPointA, ab) / lengthSq : 0.0f;
  // Which end (if any) is the nearest point; B counts as the upper end on a tie.
  enum { Inside, EndA, EndB } nearest = t <= 0.0f ? EndA : (t >= 1.0f ? EndB : Inside);
  const Vector2 P = nearest == EndA ? segPointA : (nearest == EndB ? segPointB : segPointA + ab * t);
  // Strictly greater, so on a level segment B is the upper end. For the segment (0,0)-(0,10) and
  // radius 3, a circle at (3,0) touches the lower end and counts, while one at (3,10) touches the
  // upper end and does not.
  const bool upperIsA = segPointA.y > segPointB.y;
  const bool atUpperEnd = (nearest == EndA && upperIsA) || (nearest == EndB && !upperIsA);
  const float distance = Vector2::Distance(circlePos, P);
  return atUpperEnd ? circleRadius > distance : circleRadius >= distance;
}

// ---- 3D vectors and rotations

Vector3 MathUtils::AddVectorLength(Vector3 vector, float size) {
  const float length = vector.Magnitude();
  return vector * ((length + size) / length);
}

Vector3 MathUtils::SetVectorLength(Vector3 vector, float size) { return vector.Normalized() * size; }

// The rotation that leads from A to B in A's own frame, so AddRotation(A, SubtractRotation(B, A))
// gives B again. The order matters because quaternion products do not commute.
Quaternion MathUtils::SubtractRotation(const Quaternion& B, const Quaternion& A) { return Quaternion::Inverse(A) * B; }

Quaternion MathUtils::AddRotation(const Quaternion& A, const Quaternion& B) { return A * B; }

Vector3 MathUtils::TransformDirectionMath(const Quaternion& rotation, Vector3 vector) { return rotation * vector; }

Vector3 MathUtils::InverseTransformDirectionMath(const Quaternion& rotation, Vector3 vector) {
  return Quaternion::Inverse(rotation) * vector;
}

Vector3 MathUtils::RotateVectorFromTo(const Quaternion& from, const Quaternion& to, Vector3 vector) {
  // Takes the vector into the local frame of `from`, applies the difference there and returns to
  // world space. The product reduces to `to` times the inverse of `from`, applied to the vector.
  return from * (SubtractRotation(to, from) * (Quaternion::Inverse(from) * vector));
}

Vector3 MathUtils::GetForwardVector(const Quaternion& q) { return q * Vector3{0, 0, 1}; }
Vector3 MathUtils::GetUpVector(const Quaternion& q) { return q * Vector3{0, 1, 0}; }
Vector3 MathUtils::GetRightVector(const Quaternion& q) { return q * Vector3{1, 0, 0}; }

Quaternion MathUtils::QuaternionFromMatrix(const Matrix4x4& m) {
  // Column 2 serves as forward and column 1 as up; the right axis in column 0 is not read.
  const engine::Vector4 forward = m.GetColumn(2), up = m.GetColumn(1);
  return Quaternion::LookRotation({forward.x, forward.y, forward.z}, {up.x, up.y, up.z});
}

Vector3 MathUtils::PositionFromMatrix(const Matrix4x4& m) {
  const engine::Vector4 c = m.GetColumn(3);
  return {c.x, c.y, c.z};
}

Vector3 MathUtils::RotDiffToSpeedVec(const Quaternion& rotation, float deltaTime) {
  Vector3 e = rotation.EulerAngles();
  // Angles above 180 are turned into negative ones so that a small backward turn does not look
  // like a nearly full forward one: 350 over 0.5 seconds gives -20 degrees per second, not 700.
  if (e.x > 180.0f) e.x -= 360.0f;
  if (e.y > 180.0f) e.y -= 360.0f;
  if (e.z > 180.0f) e.z -= 360.0f;
  return e / deltaTime;
}

float MathUtils::SignedDotProduct(Vector3 vectorA, Vector3 vectorB, Vector3 normal) {
  // The cross product turns vectorA a quarter turn about the normal, so the sign tells on which
  // side of vectorA vectorB lies. It is zero when vectorB is parallel to vectorA.
  return Vector3::Dot(Vector3::Cross(normal, vectorA), vectorB);
}

float MathUtils::SignedVectorAngle(Vector3 referenceVector, Vector3 otherVector, Vector3 normal) {
  const float angle = Vector3::Angle(referenceVector, otherVector);
  const float side = Vector3::Dot(Vector3::Cross(normal, referenceVector), otherVector);
  // A side of exactly 0 keeps the positive angle, so opposite vectors give 180 rather than -180.
  return side >= 0.0f ? angle : -angle;
}

// Both vectors must be of unit length for the dot product to be a cosine. A vector in the plane
// gives 0 and one along the normal gives pi/2.
float MathUtils::AngleVectorPlane(Vector3 vector, Vector3 normal) {
  return kHalfPi - std::acos(Vector3::Dot(vector, normal));
}

float MathUtils::DotProductAngle(Vector3 vec1, Vector3 vec2) {
  // Rounding can push the dot product of unit vectors slightly beyond 1, where acos would return
  // NaN; the clamp prevents that.
  return std::acos(engine::Mathf::Clamp(Vector3::Dot(vec1, vec2), -1.0f, 1.0f));
}

// ---- 3D lines and planes

bool MathUtils::PlanePlaneIntersection(Vector3& linePoint, Vector3& lineVec, Vector3 plane1Normal,
                                       Vector3 plane1Position, Vector3 plane2Normal, Vector3 plane2Position) {
  linePoint = Vector3{};
  lineVec = Vector3::Cross(plane1Normal, plane2Normal);
  // Lies in plane 2 at right angles to the common line, so moving from plane2Position along it
  // reaches plane 1 at a point both planes share.
  const Vector3 dir = Vector3::Cross(plane2Normal, lineVec);
  const float den = Vector3::Dot(plane1Normal, dir);
  // With unit normals den is the squared sine of the angle between the planes, so planes less than
  // about 4.4 degrees apart count as parallel. lineVec keeps its computed value even then; only
  // linePoint stays zero.
  if (std::fabs(den) <= 0.006f) return false;
  const float t = Vector3::Dot(plane1Normal, plane1Position - plane2Position) / den;
  linePoint = plane2Position + dir * t;
  return true;
}

bool MathUtils::LinePlaneIntersection(Vector3& intersection, Vector3 linePoint, Vector3 lineVec, Vector3 planeNormal,
                                      Vector3 planePoint) {
  intersection = Vector3{};
  const float num = Vector3::Dot(planePoint - linePoint, planeNormal);
  const float den = Vector3::Dot(lineVec, planeNormal);
  // A line parallel to the plane gives false, even one that lies in it.
  if (den == 0.0f) return false;
  intersection = linePoint + lineVec.Normalized() * (num / den);
  return true;
}

bool MathUtils::LineLineIntersection(Vector3& intersection, Vector3 linePoint1, Vector3 lineVec1, Vector3 linePoint2,
                                     Vector3 lineVec2) {
  intersection = Vector3{};
  const Vector3 c = linePoint2 - linePoint1;
  const Vector3 x = Vector3::Cross(lineVec1, lineVec2);
  // The lines can meet only if the vector between their start points lies in the plane of both
  // directions. The limit is absolute, so longer direction vectors make the test stricter.
  if (!(std::fabs(Vector3::Dot(c, x)) < 0.00001f)) return false;
  const float s = Vector3::Dot(Vector3::Cross(c, lineVec2), x) / x.SqrMagnitude();
  // Negated so that parallel lines, where x is zero and s becomes 0/0, also fail. s is 0 at
  // linePoint1 and 1 at the tip of lineVec1, so the first line is limited to its vector while the
  // second is unbounded.
  if (!(s >= 0.0f && s <= 1.0f)) return false;
  intersection = linePoint1 + lineVec1 * s;
  return true;
}

bool MathUtils::ClosestPointsOnTwoLines(Vector3& closestPointLine1, Vector3& closestPointLine2, Vector3 linePoint1,
                                        Vector3 lineVec1, Vector3 linePoint2, Vector3 lineVec2) {
  closestPointLine1 = Vector3{};
  closestPointLine2 = Vector3{};
  const Vector3 u = lineVec1, w = lineVec2;
  const float a = Vector3::Dot(u, u), b = Vector3::Dot(u, w), e = Vector3::Dot(w, w);
  // The squared length of the cross product of the directions, hence zero for parallel lines,
  // where no single closest pair exists. The directions need not be unit vectors, because a and e
  // carry their lengths.
  const float d = a * e - b * b;
  if (d == 0.0f) return false;
  const Vector3 r = linePoint1 - linePoint2;
  const float c = Vector3::Dot(u, r), f = Vector3::Dot(w, r);
  // For a line from the origin along x and one from (2,3,1) along y, the factors are 2 and -3,
  // giving (2,0,0) and (2,0,1).
  closestPointLine1 = linePoint1 + u * ((b * f - c * e) / d);
  closestPointLine2 = linePoint2 + w * ((a * f - c * b) / d);
  return true;
}

Vector3 MathUtils::ProjectPointOnLine(Vector3 linePoint, Vector3 lineVec, Vector3 point) {
  return linePoint + lineVec * Vector3::Dot(point - linePoint, lineVec);
}

// Meant for a point already on the line through both ends. linePoint1 itself gives 1, because the
// dot product must be above zero, while linePoint2 gives 0. On a segment from x = 0 to 10, x = 4
// gives 0 and x = 12 gives 2.
int MathUtils::PointOnWhichSideOfLineSegment(Vector3 linePoint1, Vector3 linePoint2, Vector3 point) {
  const Vector3 v = linePoint2 - linePoint1, w = point - linePoint1;
  if (Vector3::Dot(w, v) > 0.0f) return w.Magnitude() <= v.Magnitude() ? 0 : 2;
  return 1;
}

Vector3 MathUtils::ProjectPointOnLineSegment(Vector3 linePoint1, Vector3 linePoint2, Vector3 point) {
  // The direction is normalised because ProjectPointOnLine needs a unit vector. The side test then
  // replaces a projection outside the segment by the nearer end; a segment of zero length ends at
  // linePoint1.
  const Vector3 projected = ProjectPointOnLine(linePoint1, (linePoint2 - linePoint1).Normalized(), point);
  switch (PointOnWhichSideOfLineSegment(linePoint1, linePoint2, projected)) {
    case 1: return linePoint1;
    case 2: return linePoint2;
    default: return projected;
  }
}

// Positive on the side the normal points to. It is a true distance only for a unit normal.
float MathUtils::SignedDistancePlanePoint(Vector3 planeNormal, Vector3 planePoint, Vector3 point) {
  return Vector3::Dot(planeNormal, point - planePoint);
}

Vector3 MathUtils::ProjectPointOnPlane(Vector3 planeNormal, Vector3 planePoint, Vector3 point) {
  const float distance = -SignedDistancePlanePoint(planeNormal, planePoint, point);
  return point + planeNormal.Normalized() * distance;
}

// Removes the part of the vector along the normal, which must be of unit length for exactly that
// part to go.
Vector3 MathUtils::ProjectVectorOnPlane(Vector3 planeNormal, Vector3 vector) {
  return vector - planeNormal * Vector3::Dot(vector, planeNormal);
}

void MathUtils::PlaneFrom3Points(Vector3& planeNormal, Vector3& planePoint, Vector3 pointA, Vector3 pointB,
                                 Vector3 pointC) {
  planeNormal = Vector3{};
  planePoint = Vector3{};
  planeNormal = Vector3::Cross(pointB - pointA, pointC - pointA).Normalized();
  // Two medians of the triangle, each from the middle of a side to the opposite corner, meet at
  // the centroid. For (0,0,0), (3,0,0) and (0,3,0) they meet at (1,1,0). If the medians are found
  // to be parallel, planePoint stays zero.
  const Vector3 middleAB = pointA + (pointB - pointA) * 0.5f;
  const Vector3 middleAC = pointA + (pointC - pointA) * 0.5f;
  Vector3 other;
  ClosestPointsOnTwoLines(planePoint, other, middleAB, pointC - middleAB, middleAC, pointB - middleAC);
}

// Finds the nearest points of the two infinite lines and requires each to fall on its own segment.
// The gap between those points is not compared, so the segments are expected to lie in one plane.
// Parallel segments give false.
bool MathUtils::AreLineSegmentsCrossing(Vector3 pointA1, Vector3 pointA2, Vector3 pointB1, Vector3 pointB2) {
  Vector3 closestA, closestB;
  if (!ClosestPointsOnTwoLines(closestA, closestB, pointA1, (pointA2 - pointA1).Normalized(), pointB1,
                               (pointB2 - pointB1).Normalized()))
    return false;
  return PointOnWhichSideOfLineSegment(pointA1, pointA2, closestA) == 0 &&
         PointOnWhichSideOfLineSegment(pointB1, pointB2, closestB) == 0;
}

bool MathUtils::IsPointInRectangle(Vector3 point, Vector3 rectA, Vector3 rectC, Vector3 rectB, Vector3 rectD) {
  const Vector3 centre = rectA + (rectC - rectA) * 0.5f;
  const Vector3 sideB = rectB - rectA, sideD = rectD - rectA;
  // Lines through the centre parallel to the two sides. The distance to each is compared with half
  // the other side, edges included: in a 4 by 2 rectangle, a point 1 right of the centre and 0.5
  // below it passes with 0.5 <= 1 and 1 <= 2.
  const Vector3 onB = ProjectPointOnLine(centre, sideB.Normalized(), point);
  const Vector3 onD = ProjectPointOnLine(centre, sideD.Normalized(), point);
  return Vector3::Distance(point, onB) <= sideD.Magnitude() * 0.5f &&
         Vector3::Distance(point, onD) <= sideB.Magnitude() * 0.5f;
}

bool MathUtils::IsLineInRectangle(Vector3 linePoint1, Vector3 linePoint2, Vector3 rectA, Vector3 rectB, Vector3 rectC,
                                  Vector3 rectD) {
  // The end tests are needed for a segment wholly inside, which crosses no side.
  // IsPointInRectangle takes the opposite corner second, so rectC goes before rectB here.
  if (IsPointInRectangle(linePoint1, rectA, rectC, rectB, rectD)) return true;
  if (IsPointInRectangle(linePoint2, rectA, rectC, rectB, rectD)) return true;
  return AreLineSegmentsCrossing(linePoint1, linePoint2, rectA, rectB) ||
         AreLineSegmentsCrossing(linePoint1, linePoint2, rectB, rectC) ||
         AreLineSegmentsCrossing(linePoint1, linePoint2, rectC, rectD) ||
         AreLineSegmentsCrossing(linePoint1, linePoint2, rectD, rectA);
}

// ---- objects and the pointer

void MathUtils::Init() {
  MathState& s = State();
  // Makes repeated calls harmless: a new pair is created only when at least one reference is
  // empty.
  if (s.tempParent && s.tempChild) return;
  engine::SceneObject* parent = engine::SceneObject::Create("Math3d_TempParent");
  engine::SceneObject* child = engine::SceneObject::Create("Math3d_TempChild");
  engine::DontDestroyOnLoad(parent);
  child->GetTransform().SetParent(&parent->GetTransform(), false);
  parent->SetActive(false);
  s.tempParent = engine::Ref<Transform>(&parent->GetTransform());
  s.tempChild = engine::Ref<Transform>(&child->GetTransform());
}

// The rotations are passed by reference and the outputs are reset first, so an output must not be
// the same variable as an input rotation. A child starting at (1,0,0) under an unrotated parent at
// the origin ends at (6,0,0) when the parent moves to (5,0,0).
void MathUtils::TransformWithParent(Quaternion& childRotation, Vector3& childPosition,
                                    const Quaternion& parentRotation, Vector3 parentPosition,
                                    const Quaternion& startParentRotation, Vector3 startParentPosition,
                                    const Quaternion& startChildRotation, Vector3 startChildPosition) {
  childRotation = Quaternion::Identity();
  childPosition = Vector3{};
  Init();
  MathState& s = State();
  Transform& parent = *s.tempParent;
  Transform& child = *s.tempChild;
  parent.SetLocalScale(Vector3::One());
  child.SetLocalScale(Vector3::One());
  // The parent must take its start pose before the child is placed, since moving it afterwards
  // would carry the child away from its own start pose. The later parent move relies on that same
  // effect.
  parent.SetPosition(startParentPosition);
  parent.SetRotation(startParentRotation);
  child.SetPosition(startChildPosition);
  child.SetRotation(startChildRotation);
  parent.SetRotation(parentRotation);
  parent.SetPosition(parentPosition);
  childRotation = child.Rotation();
  childPosition = child.Position();
}

void MathUtils::LookRotationExtended(Transform& object, Vector3 alignWithVector, Vector3 alignWithNormal,
                                     Vector3 customForward, Vector3 customUp) {
  const Quaternion rotationA = Quaternion::LookRotation(alignWithVector, alignWithNormal);
  const Quaternion rotationB = Quaternion::LookRotation(customForward, customUp);
  // The inverse first brings the custom forward and up onto the standard axes, and rotationA then
  // turns those onto the requested directions.
  object.SetRotation(rotationA * Quaternion::Inverse(rotationB));
}

void MathUtils::PreciseAlign(Transform& object, Vector3 alignWithVector, Vector3 alignWithNormal,
                             Vector3 alignWithPosition, Vector3 triangleForward, Vector3 triangleNormal,
                             Vector3 trianglePosition) {
  LookRotationExtended(object, alignWithVector, alignWithNormal, triangleForward, triangleNormal);
  // Must follow the rotation, because the world position of the local triangle point depends on
  // it. The remaining offset is then closed by moving the object alone.
  const Vector3 trianglePositionWorld = object.TransformPoint(trianglePosition);
  object.Translate(alignWithPosition - trianglePositionWorld, true);
}

void MathUtils::VectorsToTransform(Transform& object, Vector3 positionVector, Vector3 directionVector,
                                   Vector3 normalVector) {
  object.SetPosition(positionVector);
  object.SetRotation(Quaternion::LookRotation(directionVector, normalVector));
}

float MathUtils::MouseDistanceToLine(Vector3 linePoint1, Vector3 linePoint2) {
  engine::Camera* camera = engine::Camera::Main();
  // Infinity keeps a caller's "closer than" test false when there is no camera.
  if (!camera) return std::numeric_limits<float>::infinity();
  const Vector3 mouse = engine::Input::MousePosition();
  Vector3 screen1 = camera->WorldToScreenPoint(linePoint1);
  Vector3 screen2 = camera->WorldToScreenPoint(linePoint2);
  Vector3 projected = ProjectPointOnLineSegment(screen1, screen2, mouse);
  // The z of a screen point is depth, not pixels, so it is dropped before measuring.
  projected.z = 0.0f;
  return Vector3::Distance(projected, mouse);
}

// Negative inside the circle: with radius 20 and the pointer 15 pixels from the centre, the result
// is -5.
float MathUtils::MouseDistanceToCircle(Vector3 point, float radius) {
  engine::Camera* camera = engine::Camera::Main();
  if (!camera) return std::numeric_limits<float>::infinity();
  const Vector3 mouse = engine::Input::MousePosition();
  Vector3 screen = camera->WorldToScreenPoint(point);
  screen.z = 0.0f;
  return Vector3::Distance(screen, mouse) - radius;
}

// ---- acceleration estimates

namespace {

// Records the sample, then averages the change of velocity between successive sample pairs over the
// register's time span; `velocity(later, earlier, dt)` is the velocity between two samples.
template <class T, class Velocity>
bool Acceleration(Vector3& vector, std::vector<T>& values, std::vector<float>& times, int& taken, const T& sample,
                  int samples, Velocity velocity) {
  vector = Vector3{};
  // A change of velocity needs two velocities and therefore three samples, so smaller requests are
  // raised to 3.
  if (samples < 4) samples = 3;
  Record(values, times, taken, sample, samples);
  // Until enough samples have arrived the register still holds its initial filler, so no estimate
  // is given. Callers should keep the sample count the same from call to call.
  if (taken < samples) return false;
  const size_t n = values.size();
  Vector3 sum;
  for (size_t i = 2; i < n; ++i) {
    const float dtEarlier = times[i - 1] - times[i - 2], dtLater = times[i] - times[i - 1];
    // Two samples with the same time, such as two calls in one frame, would divide by zero. The
    // sum is kept apart from the result, so vector is still zero on this return.
    if (dtEarlier == 0.0f || dtLater == 0.0f) return false;
    sum += velocity(values[i], values[i - 1], dtLater) - velocity(values[i - 1], values[i - 2], dtEarlier);
  }
  vector = sum / static_cast<float>(n - 2) / (times[n - 1] - times[0]);
  return true;
}

}  // namespace

// All callers share this register, so it can follow only one moving point at a time; mixing
// positions of several objects would produce false velocities between them.
bool MathUtils::LinearAcceleration(Vector3& vector, Vector3 position, int samples) {
  MathState& s = State();
  return Acceleration(vector, s.positionRegister, s.posTimeRegister, s.positionSamplesTaken, position, samples,
                      [](Vector3 later, Vector3 earlier, float dt) { return (later - earlier) / dt; });
}

// Works like LinearAcceleration on its own register, with velocities in degrees per second about
// each axis. Each turn between two samples must stay under half a turn, or it is read as a turn
// the other way.
bool MathUtils::AngularAcceleration(Vector3& vector, const Quaternion& rotation, int samples) {
  MathState& s = State();
  return Acceleration(vector, s.rotationRegister, s.rotTimeRegister, s.rotationSamplesTaken, rotation, samples,
                      [](const Quaternion& later, const Quaternion& earlier, float dt) {
                        return RotDiffToSpeedVec(SubtractRotation(later, earlier), dt);
                      });
}

}  // namespace Tessant::StudioKit
