#pragma once
// Numeric and geometric helpers for the studio games: angle arithmetic, easing curves, random values,
// bounds, 2D and 3D line, plane and segment geometry, object alignment, and acceleration estimates from
// sampled positions and rotations. Angles are in degrees unless a name says Rad or a comment says radians.
// Everything is pure except the random functions, the two sample registers, and the functions that use the
// hidden helper objects, the main camera or the pointer. Main thread only.

#include <random>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Math.h"
#include "engine/math/Matrix4x4.h"

namespace engine {
class Transform;
}

namespace Tessant::StudioKit {

using engine::Bounds;
using engine::Matrix4x4;
using engine::Quaternion;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;

class MathUtils {
 public:
  // ---- angles, ranges and curves
  // The frame's time step divided by `time`.
  static float LerpValueByTime(float time);
  // Interpolates along the shorter way round (without clamping t).
  static float LerpUnclampedAngle(float a, float b, float t);
  // Into [0, 360).
  static float NormalizeAngle(float angle);
  // |a - b| folded at pi; the angles and the result are radians.
  static float AngularDistance(float angleA, float angleB);
  static bool IsAngleInRange(float angle, float controlAngle, float range);
  static bool MatchAngle(float angle1, float angle2, float tollerance);
  // Maps value from [minIn, maxIn] to [minOut, maxOut], clamped to the output range.
  static float RangeMapper(float value, float minIn, float maxIn, float minOut, float maxOut);
  static float TriangleWave(float t);
  static float TriangleWave(float minLevel, float maxLevel, float period, float phase, float t);
  static float LinearFunction2DBasic(float x, float Qx, float Qy);
  static float LinearFunction2DFull(float x, float Px, float Py, float Qx, float Qy);
  static float QuadraticEaseOut(float time, float start, float end, float duration);
  static float CubicEaseOut(float time, float start, float end, float duration);
  static float QuarticEaseOut(float time, float start, float end, float duration);
  static float QuinticEaseOut(float time, float start, float end, float duration);

  // ---- random values and bounds
  // The engine's generator (engine::Random, seeded from the setting random.seed).
  static std::mt19937& RandomGenerator();
  // A value from the smallest 32-bit integer (inclusive) to the largest (exclusive).
  static int GetRandomSeed();
  // Rolls r uniformly in [1, max]; succeeds when r <= chance lowered by resistMod percent.
  static bool RollChance(float chance, float resistMod, float max);
  static Vector3 RandomInsideBounds(const Bounds& bounds);
  static Vector3 RandomInsideBounds(Vector3 extents);
  // Scales centre and size by the transform's world scale and moves them by its world position (the
  // rotation is ignored).
  static Bounds BoundsLocalToWorld(const Bounds& bounds, const Transform& transform);

  // ---- 2D directions and angles
  static Vector2 AngleToVector2(float angle);
  static Vector2 AngleRadToVector2(float angle);
  static float GetAngleRad(float point1X, float point1Y, float point2X, float point2Y);
  static float GetAngleRad(Vector2 p1, Vector2 p2);
  static float GetAngleRad(Vector2 p1);
  static float GetAngle(Vector2 p1, Vector2 p2);
  static float GetAngle(Vector2 p1);
  // The direction of the rotation's z angle turned by a quarter, with a random offset of up to caosAmount.
  static Vector2 RotationToVector2(const Quaternion& rotation, float caosAmount);
  static Vector2 RotationToVector2(const Quaternion& rotation);

  // ---- 2D intersections
  // Segments a1-a2 and b1-b2 (ends included); the point is zero when they do not meet.
  static bool Intersects(Vector2 a1, Vector2 a2, Vector2 b1, Vector2 b2, Vector2& intersection);
  static bool Intersects(Vector2 a1, Vector2 a2, Vector2 b1, Vector2 b2);
  // The infinite lines through the two pairs of points.
  static bool LineIntersectionPoint(Vector2& intersectionPoint, Vector2 pointStart1, Vector2 pointEnd1,
                                    Vector2 pointStart2, Vector2 pointEnd2);
  // Whether the circle reaches the segment; merely touching the segment's upper end does not count.
  static bool IntersectCircleLineSegment(Vector2 circlePos, float circleRadius, Vector2 segPointA, Vector2 segPointB);

  // ---- 3D vectors and rotations
  static Vector3 AddVectorLength(Vector3 vector, float size);
  static Vector3 SetVectorLength(Vector3 vector, float size);
  static Quaternion SubtractRotation(const Quaternion& B, const Quaternion& A);
  static Quaternion AddRotation(const Quaternion& A, const Quaternion& B);
  static Vector3 TransformDirectionMath(const Quaternion& rotation, Vector3 vector);
  static Vector3 InverseTransformDirectionMath(const Quaternion& rotation, Vector3 vector);
  static Vector3 RotateVectorFromTo(const Quaternion& from, const Quaternion& to, Vector3 vector);
  static Vector3 GetForwardVector(const Quaternion& q);
  static Vector3 GetUpVector(const Quaternion& q);
  static Vector3 GetRightVector(const Quaternion& q);
  static Quaternion QuaternionFromMatrix(const Matrix4x4& m);
  static Vector3 PositionFromMatrix(const Matrix4x4& m);
  static Vector3 RotDiffToSpeedVec(const Quaternion& rotation, float deltaTime);
  static float SignedDotProduct(Vector3 vectorA, Vector3 vectorB, Vector3 normal);
  static float SignedVectorAngle(Vector3 referenceVector, Vector3 otherVector, Vector3 normal);
  // Radians.
  static float AngleVectorPlane(Vector3 vector, Vector3 normal);
  // Radians.
  static float DotProductAngle(Vector3 vec1, Vector3 vec2);

  // ---- 3D lines and planes (out-arguments are zeroed first)
  static bool PlanePlaneIntersection(Vector3& linePoint, Vector3& lineVec, Vector3 plane1Normal,
                                     Vector3 plane1Position, Vector3 plane2Normal, Vector3 plane2Position);
  static bool LinePlaneIntersection(Vector3& intersection, Vector3 linePoint, Vector3 lineVec, Vector3 planeNormal,
                                    Vector3 planePoint);
  static bool LineLineIntersection(Vector3& intersection, Vector3 linePoint1, Vector3 lineVec1, Vector3 linePoint2,
                                   Vector3 lineVec2);
  static bool ClosestPointsOnTwoLines(Vector3& closestPointLine1, Vector3& closestPointLine2, Vector3 linePoint1,
                                      Vector3 lineVec1, Vector3 linePoint2, Vector3 lineVec2);
  // lineVec is expected to be of unit length.
  static Vector3 ProjectPointOnLine(Vector3 linePoint, Vector3 lineVec, Vector3 point);
  // 0 on the segment, 1 before linePoint1, 2 beyond linePoint2.
  static int PointOnWhichSideOfLineSegment(Vector3 linePoint1, Vector3 linePoint2, Vector3 point);
  static Vector3 ProjectPointOnLineSegment(Vector3 linePoint1, Vector3 linePoint2, Vector3 point);
  static float SignedDistancePlanePoint(Vector3 planeNormal, Vector3 planePoint, Vector3 point);
  static Vector3 ProjectPointOnPlane(Vector3 planeNormal, Vector3 planePoint, Vector3 point);
  static Vector3 ProjectVectorOnPlane(Vector3 planeNormal, Vector3 vector);
  // The unit normal and the centroid of the triangle.
  static void PlaneFrom3Points(Vector3& planeNormal, Vector3& planePoint, Vector3 pointA, Vector3 pointB,
                               Vector3 pointC);
  static bool AreLineSegmentsCrossing(Vector3 pointA1, Vector3 pointA2, Vector3 pointB1, Vector3 pointB2);
  // rectA and rectC are opposite corners; rectB and rectD the corners next to rectA.
  static bool IsPointInRectangle(Vector3 point, Vector3 rectA, Vector3 rectC, Vector3 rectB, Vector3 rectD);
  // The corners in order round the rectangle.
  static bool IsLineInRectangle(Vector3 linePoint1, Vector3 linePoint2, Vector3 rectA, Vector3 rectB, Vector3 rectC,
                                Vector3 rectD);

  // ---- objects and the pointer
  // Makes the two hidden helper objects, kept across scene loads.
  static void Init();
  // Where a child posed at startChild under a parent posed at startParent ends when the parent moves to
  // parentRotation/parentPosition (world poses, scale 1). Makes the helper objects when Init has not.
  static void TransformWithParent(Quaternion& childRotation, Vector3& childPosition, const Quaternion& parentRotation,
                                  Vector3 parentPosition, const Quaternion& startParentRotation,
                                  Vector3 startParentPosition, const Quaternion& startChildRotation,
                                  Vector3 startChildPosition);
  static void LookRotationExtended(Transform& object, Vector3 alignWithVector, Vector3 alignWithNormal,
                                   Vector3 customForward, Vector3 customUp);
  static void PreciseAlign(Transform& object, Vector3 alignWithVector, Vector3 alignWithNormal,
                           Vector3 alignWithPosition, Vector3 triangleForward, Vector3 triangleNormal,
                           Vector3 trianglePosition);
  static void VectorsToTransform(Transform& object, Vector3 positionVector, Vector3 directionVector,
                                 Vector3 normalVector);
  // Pixels from the pointer to the segment on screen (through the main camera); infinity without one.
  static float MouseDistanceToLine(Vector3 linePoint1, Vector3 linePoint2);
  // Pixels from the pointer to the circle round the point on screen; infinity without a main camera.
  static float MouseDistanceToCircle(Vector3 point, float radius);

  // ---- acceleration estimates from the positions or rotations passed on successive calls
  static bool LinearAcceleration(Vector3& vector, Vector3 position, int samples);
  static bool AngularAcceleration(Vector3& vector, const Quaternion& rotation, int samples);
};

}  // namespace Tessant::StudioKit
