// The studio games' math helpers: angles, ranges, random rolls, 2D and 3D geometry, alignment and the
// acceleration registers.

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "engine/core/SceneObject.h"
#include "studiokit/math/MathUtils.h"
#include "tests/support/EngineFixture.h"

namespace {

using Tessant::StudioKit::MathUtils;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

// Absolute tolerance for single values. Results that are divided by a time step carry larger
// errors and get wider limits at their checks.
constexpr float kTol = 1e-4f;

TEST(MathUtils, AnglesAndRanges) {
  // Angles are in degrees, except in AngularDistance, which takes radians: 0.1 and 6.2 lie 6.1
  // apart, more than half a turn, so the result is 2 pi - 6.1, about 0.183. LerpUnclampedAngle
  // does not normalize its result: 350 to 10 gives 0, as -10 to 10 would, but 10 to 350 gives 360,
  // as 370 to 350 would.
  struct Case {
    const char* what;
    float got, want;
  } cases[] = {
      {"normalize -30", MathUtils::NormalizeAngle(-30), 330},
      {"normalize 720", MathUtils::NormalizeAngle(720), 0},
      {"normalize 359.5", MathUtils::NormalizeAngle(359.5f), 359.5f},
      {"lerp the short way over 0", MathUtils::LerpUnclampedAngle(350, 10, 0.5f), 0},
      {"lerp the short way back", MathUtils::LerpUnclampedAngle(10, 350, 0.5f), 360},
      {"lerp unclamped", MathUtils::LerpUnclampedAngle(0, 10, 2), 20},
      {"range mapper clamps above", MathUtils::RangeMapper(15, 0, 10, 0, 100), 100},
      {"range mapper clamps below", MathUtils::RangeMapper(-5, 0, 10, 0, 100), 0},
      {"range mapper maps", MathUtils::RangeMapper(2.5f, 0, 10, 100, 200), 125},
      {"angular distance folds", MathUtils::AngularDistance(0.1f, 6.2f), 6.2831855f - 6.1f},
      {"triangle wave start", MathUtils::TriangleWave(0), -1},
      {"triangle wave top", MathUtils::TriangleWave(3.1415927f / 2), 1},
      {"triangle wave negative time wraps", MathUtils::TriangleWave(0, 10, 4, 0, -1), 5},
      {"line through origin", MathUtils::LinearFunction2DBasic(3, 2, 4), 6},
      {"line through two points", MathUtils::LinearFunction2DFull(2, 1, 1, 3, 5), 3},
      {"quadratic ease end", MathUtils::QuadraticEaseOut(2, 10, 20, 2), 20},
      {"quadratic ease half", MathUtils::QuadraticEaseOut(1, 0, 1, 2), 0.75f},
      {"cubic ease half", MathUtils::CubicEaseOut(1, 0, 1, 2), 0.875f},
      {"quartic ease half", MathUtils::QuarticEaseOut(1, 0, 1, 2), 0.9375f},
      {"quintic ease half", MathUtils::QuinticEaseOut(1, 0, 1, 2), 0.96875f},
      {"angle of a vector", MathUtils::GetAngle(Vector2{0, 0}, Vector2{0, 2}), 90},
  };
  // The third argument of the eases is the end value, not the change: from 10 to 20 the end is 20,
  // not 30. Halfway, the power of 0.5 still missing gives the result, as in 1 - 0.5^2 = 0.75 and 1
  // - 0.5^5 = 0.96875. LinearFunction2DBasic(3, 2, 4) takes the line through the origin and (2,
  // 4), slope 2, at x = 3, which makes 6.
  for (const auto& c : cases) EXPECT_NEAR(c.got, c.want, kTol) << c.what;

  // The comparison goes across zero and over whole turns: 359 and 1 are 2 apart, and -720 and 721
  // come down to 0 and 1.
  EXPECT_TRUE(MathUtils::MatchAngle(359, 1, 5));
  EXPECT_TRUE(MathUtils::MatchAngle(-720, 721, 5));
  EXPECT_FALSE(MathUtils::MatchAngle(10, 20, 5));
  // In radians again: the folded distance of about 0.183 is within 0.2, while 1.1 in the next
  // check exceeds 1.0.
  EXPECT_TRUE(MathUtils::IsAngleInRange(0.1f, 6.2f, 0.2f));
  EXPECT_FALSE(MathUtils::IsAngleInRange(0.1f, 1.2f, 1.0f));
}

TEST(MathUtils, RollChanceLowersTheChanceByTheResistance) {
  // RollChance(50, 20, 100) succeeds exactly when the roll is at most 40.
  for (uint32_t seed = 0; seed < 200; ++seed) {
    MathUtils::RandomGenerator().seed(seed);
    // Copying the seeded generator foretells the roll without using up a number of the real one.
    // The distribution has to match the one inside RollChance in type and limits, or the two rolls
    // would differ. The limit 40 is the chance 50 less 20 percent of itself.
    std::mt19937 copy = MathUtils::RandomGenerator();
    const float roll = std::uniform_real_distribution<float>(1.0f, 100.0f)(copy);
    EXPECT_EQ(MathUtils::RollChance(50, 20, 100), roll <= 40.0f) << "roll " << roll;
  }
  MathUtils::RandomGenerator().seed(7);
  for (int i = 0; i < 100; ++i) {
    // Bounds takes centre and size, so centre (1, 2, 3) with size (2, 4, 6) spans 0..2, 0..4 and
    // 0..6.
    const Vector3 p = MathUtils::RandomInsideBounds(engine::Bounds({1, 2, 3}, {2, 4, 6}));
    EXPECT_TRUE(p.x >= 0 && p.x <= 2 && p.y >= 0 && p.y <= 4 && p.z >= 0 && p.z <= 6);
    // This overload takes half extents around the origin, so x runs from -1 to 1; the zero extent
    // must give exactly 0.
    const Vector3 q = MathUtils::RandomInsideBounds(Vector3{1, 0, 2});
    EXPECT_TRUE(std::fabs(q.x) <= 1 && q.y == 0 && std::fabs(q.z) <= 2);
  }
}

TEST(MathUtils, SegmentsAndLinesIn2D) {
  struct Case {
    const char* what;
    Vector2 a1, a2, b1, b2;
    bool meets;
    Vector2 at;
  } cases[] = {
      {"crossing", {0, 0}, {2, 2}, {0, 2}, {2, 0}, true, {1, 1}},
      {"shared end point only", {0, 0}, {1, 0}, {1, 0}, {1, 1}, true, {1, 0}},
      {"parallel", {0, 0}, {1, 0}, {0, 1}, {1, 1}, false, {0, 0}},
      {"lines cross beyond the segments", {0, 0}, {1, 0}, {2, -1}, {2, 1}, false, {0, 0}},
  };
  for (const auto& c : cases) {
    // Starts away from zero, so that the rows without a meeting point prove the output is reset to
    // (0, 0).
    Vector2 at{9, 9};
    EXPECT_EQ(MathUtils::Intersects(c.a1, c.a2, c.b1, c.b2, at), c.meets) << c.what;
    EXPECT_NEAR(at.x, c.at.x, kTol) << c.what;
    EXPECT_NEAR(at.y, c.at.y, kTol) << c.what;
  }
  Vector2 point;
  // The points of the last row above: taken as endless lines they do meet, at (2, 0), beyond the
  // end of the first segment.
  EXPECT_TRUE(MathUtils::LineIntersectionPoint(point, {0, 0}, {1, 0}, {2, -1}, {2, 1}));
  EXPECT_NEAR(point.x, 2, kTol);
  EXPECT_NEAR(point.y, 0, kTol);
  EXPECT_FALSE(MathUtils::LineIntersectionPoint(point, {0, 0}, {1, 0}, {0, 1}, {1, 1}));
  EXPECT_EQ(point, Vector2{});
}

TEST(MathUtils, CircleTouchingOnlyTheUpperEndDoesNotIntersect) {
  // The segment runs up the y axis and the radius is 1. Centres (0, 3) and (0, -1) both lie
  // exactly 1 from the nearer end, yet only the lower touch counts; at (0, 2.5) the distance is
  // 0.5, a real overlap.
  const Vector2 low{0, 0}, high{0, 2};
  struct Case {
    const char* what;
    Vector2 centre;
    bool meets;
  } cases[] = {
      {"touches the upper end", {0, 3}, false},
      {"touches the lower end", {0, -1}, true},
      {"touches the side", {1, 1}, true},
      {"overlaps the upper end", {0, 2.5f}, true},
      {"misses", {2, 1}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MathUtils::IntersectCircleLineSegment(c.centre, 1, low, high), c.meets) << c.what;
    // Swapping the ends changes nothing, so which end is the upper one depends on the coordinates
    // and not on the argument order.
    EXPECT_EQ(MathUtils::IntersectCircleLineSegment(c.centre, 1, high, low), c.meets) << c.what << " (reversed)";
  }
}

TEST(MathUtils, LinesPlanesAndSegmentsIn3D) {
  // The result is 0 between the ends, 1 on the side of the first point and 2 beyond the second. A
  // point equal to the first one counts as 1.
  EXPECT_EQ(MathUtils::PointOnWhichSideOfLineSegment({0, 0, 0}, {2, 0, 0}, {0, 0, 0}), 1);
  EXPECT_EQ(MathUtils::PointOnWhichSideOfLineSegment({0, 0, 0}, {2, 0, 0}, {1, 1, 0}), 0);
  EXPECT_EQ(MathUtils::PointOnWhichSideOfLineSegment({0, 0, 0}, {2, 0, 0}, {3, 0, 0}), 2);
  EXPECT_EQ(MathUtils::PointOnWhichSideOfLineSegment({0, 0, 0}, {2, 0, 0}, {-1, 0, 0}), 1);
  // A projection that would fall outside is held at the nearer end: x = 5 becomes 2.
  EXPECT_EQ(MathUtils::ProjectPointOnLineSegment({0, 0, 0}, {2, 0, 0}, {5, 1, 0}), (Vector3{2, 0, 0}));
  EXPECT_EQ(MathUtils::ProjectPointOnLineSegment({0, 0, 0}, {2, 0, 0}, {1, 1, 0}), (Vector3{1, 0, 0}));

  Vector3 hit{9, 9, 9};
  // A line takes a point and a direction, a plane its normal and then a point. Going down from (0,
  // 5, 0), the line meets the plane y = 1 at (0, 1, 0); a direction along the plane fails and
  // resets the output to zero.
  EXPECT_TRUE(MathUtils::LinePlaneIntersection(hit, {0, 5, 0}, {0, -1, 0}, {0, 1, 0}, {0, 1, 0}));
  EXPECT_EQ(hit, (Vector3{0, 1, 0}));
  EXPECT_FALSE(MathUtils::LinePlaneIntersection(hit, {0, 5, 0}, {1, 0, 0}, {0, 1, 0}, {0, 1, 0}));
  EXPECT_EQ(hit, Vector3{});

  // The second and fourth vectors are directions, not end points: the second line starts at (1,
  // -1, 0) and goes up, crossing the x axis at (1, 0, 0).
  EXPECT_TRUE(MathUtils::LineLineIntersection(hit, {0, 0, 0}, {2, 0, 0}, {1, -1, 0}, {0, 2, 0}));
  EXPECT_EQ(hit, (Vector3{1, 0, 0}));
  EXPECT_FALSE(MathUtils::LineLineIntersection(hit, {0, 0, 0}, {2, 0, 0}, {1, -1, 1}, {0, 2, 0})) << "skew lines";

  Vector3 p1, p2;
  EXPECT_TRUE(MathUtils::ClosestPointsOnTwoLines(p1, p2, {0, 0, 0}, {1, 0, 0}, {0, 1, 1}, {0, 0, 1}));
  EXPECT_EQ(p1, Vector3{});
  EXPECT_EQ(p2, (Vector3{0, 1, 0}));
  // The directions differ in length but not in course, so the lines are parallel and have no
  // single closest pair.
  EXPECT_FALSE(MathUtils::ClosestPointsOnTwoLines(p1, p2, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {2, 0, 0}));

  Vector3 linePoint, lineVec;
  // The planes y = 2 and x = 3 meet in a line along z, so only x and y of the returned point are
  // fixed and z is left unchecked.
  EXPECT_TRUE(MathUtils::PlanePlaneIntersection(linePoint, lineVec, {0, 1, 0}, {0, 2, 0}, {1, 0, 0}, {3, 0, 0}));
  EXPECT_NEAR(linePoint.x, 3, kTol);
  EXPECT_NEAR(linePoint.y, 2, kTol);
  EXPECT_FALSE(MathUtils::PlanePlaneIntersection(linePoint, lineVec, {0, 1, 0}, {0, 2, 0}, {0, 1, 0}, {0, 3, 0}));

  Vector3 normal, centre;
  // The normal follows the order of the points: (3, 0, 0) x (0, 3, 0) points along +z, and
  // swapping two points would turn it round. The centre is the mean of the three corners.
  MathUtils::PlaneFrom3Points(normal, centre, {0, 0, 0}, {3, 0, 0}, {0, 3, 0});
  EXPECT_EQ(normal, (Vector3{0, 0, 1}));
  EXPECT_EQ(centre, (Vector3{1, 1, 0}));
  EXPECT_EQ(MathUtils::ProjectPointOnPlane({0, 1, 0}, {0, 1, 0}, {4, 7, 5}), (Vector3{4, 1, 5}));
  // The distance is negative on the side the normal points away from: y = -1 against the plane y =
  // 1 gives -2.
  EXPECT_NEAR(MathUtils::SignedDistancePlanePoint({0, 1, 0}, {0, 1, 0}, {4, -1, 5}), -2, kTol);
  EXPECT_EQ(MathUtils::ProjectVectorOnPlane({0, 1, 0}, {1, 2, 3}), (Vector3{1, 0, 3}));
}

TEST(MathUtils, RectanglesAndCrossings) {
  const Vector3 a{0, 0, 0}, b{4, 0, 0}, c{4, 2, 0}, d{0, 2, 0};
  EXPECT_TRUE(MathUtils::AreLineSegmentsCrossing({1, -1, 0}, {1, 1, 0}, {0, 0, 0}, {2, 0, 0}));
  EXPECT_FALSE(MathUtils::AreLineSegmentsCrossing({3, -1, 0}, {3, 1, 0}, {0, 0, 0}, {2, 0, 0}));
  EXPECT_FALSE(MathUtils::AreLineSegmentsCrossing({0, 1, 0}, {2, 1, 0}, {0, 0, 0}, {2, 0, 0})) << "parallel";
  // Mind the order of the corners: this one takes the opposite corners a and c first and then b
  // and d, while IsLineInRectangle takes them around the edge.
  EXPECT_TRUE(MathUtils::IsPointInRectangle({3.9f, 1.9f, 0}, a, c, b, d));
  EXPECT_FALSE(MathUtils::IsPointInRectangle({4.5f, 1, 0}, a, c, b, d));
  EXPECT_TRUE(MathUtils::IsLineInRectangle({1, 1, 0}, {9, 9, 0}, a, b, c, d)) << "one end inside";
  // Both ends lie outside, so the answer has to come from the crossings with the sides at y = 0
  // and y = 2.
  EXPECT_TRUE(MathUtils::IsLineInRectangle({2, -1, 0}, {2, 3, 0}, a, b, c, d)) << "crosses through";
  EXPECT_FALSE(MathUtils::IsLineInRectangle({5, -1, 0}, {5, 3, 0}, a, b, c, d));
}

TEST(MathUtils, VectorsAndRotations) {
  EXPECT_EQ(MathUtils::AddVectorLength({3, 4, 0}, 5), (Vector3{6, 8, 0}));
  EXPECT_EQ(MathUtils::SetVectorLength({3, 4, 0}, 10), (Vector3{6, 8, 0}));
  const Quaternion a = Quaternion::Euler(0, 30, 0), b = Quaternion::Euler(0, 100, 0);
  // SubtractRotation(b, a) gives the turn from a to b, here 70 degrees about y, and adding it to a
  // must lead back to b.
  EXPECT_EQ(MathUtils::AddRotation(a, MathUtils::SubtractRotation(b, a)), b);
  EXPECT_EQ(MathUtils::GetForwardVector(Quaternion::Euler(0, 90, 0)), (Vector3{1, 0, 0}));
  // The sign is that of (normal x reference) . other.
  EXPECT_NEAR(MathUtils::SignedVectorAngle({1, 0, 0}, {0, 0, -1}, {0, 1, 0}), 90, kTol);
  // (0, 1, 0) x (1, 0, 0) is (0, 0, -1). The other vector points against it here, which gives -90,
  // and along it in the check before, which gives +90.
  EXPECT_NEAR(MathUtils::SignedVectorAngle({1, 0, 0}, {0, 0, 1}, {0, 1, 0}), -90, kTol);
  EXPECT_NEAR(MathUtils::SignedVectorAngle({1, 0, 0}, {1, 0, 0}, {0, 1, 0}), 0, kTol);
  // The dot product is 1.0001, for which acos would return NaN.
  EXPECT_NEAR(MathUtils::DotProductAngle({1, 0, 0}, {1.0001f, 0, 0}), 0, kTol) << "clamped before acos";
  // 350 degrees is read as the shorter turn of -10, and over 0.5 seconds that makes -20 degrees a
  // second.
  const Vector3 speed = MathUtils::RotDiffToSpeedVec(Quaternion::Euler(0, 350, 0), 0.5f);
  EXPECT_NEAR(speed.y, -20, 1e-3f);
  const auto m = engine::Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(0, 45, 0), Vector3::One());
  EXPECT_EQ(MathUtils::PositionFromMatrix(m), (Vector3{1, 2, 3}));
  EXPECT_EQ(MathUtils::QuaternionFromMatrix(m), Quaternion::Euler(0, 45, 0));
  // No rotation points along +y, not along +x.
  const Vector2 up = MathUtils::RotationToVector2(Quaternion::Identity());
  EXPECT_NEAR(up.x, 0, kTol);
  EXPECT_NEAR(up.y, 1, kTol);
}

class MathUtilsScene : public vta::test::EngineFixture {};

TEST_F(MathUtilsScene, LinearAccelerationNeedsThreeSamplesInDistinctFrames) {
  Vector3 acceleration{9, 9, 9};
  // Samples at t = 1/30, 2/30, 3/30 of positions 0, 1, 4: the velocity rises by 90 over two frames.
  const float positions[] = {0, 1, 4};
  bool results[3];
  for (int i = 0; i < 3; ++i) {
    TickFrames(1);
    // MathUtils keeps the samples between calls, so the calls depend on each other, and a frame
    // has to pass between them to give each sample its own time.
    results[i] = MathUtils::LinearAcceleration(acceleration, {positions[i], 0, 0}, 2);
  }
  EXPECT_FALSE(results[0]);
  EXPECT_FALSE(results[1]);
  ASSERT_TRUE(results[2]);
  const float dt = kFrame;
  // With the sample times above, the two velocities are 30 and 90 units a second, and their
  // difference of 60 over 2/30 of a second gives 900. The tolerance of 0.5 is small beside that.
  EXPECT_NEAR(acceleration.x, ((4 - 1) / dt - (1 - 0) / dt) / 1 / (2 * dt), 0.5f);
  // Two samples in the same frame give no estimate.
  EXPECT_FALSE(MathUtils::LinearAcceleration(acceleration, {9, 0, 0}, 2));
  EXPECT_EQ(acceleration, Vector3{});
}

TEST_F(MathUtilsScene, AngularAccelerationOfASteadyTurnIsZero) {
  Vector3 acceleration;
  bool ok = false;
  for (int i = 0; i < 4; ++i) {
    TickFrames(1);
    // Turning 10 degrees in every frame keeps the angular speed constant. Only the result of the
    // last call counts, once four samples are held.
    ok = MathUtils::AngularAcceleration(acceleration, Quaternion::Euler(0, 10.0f * i, 0), 4);
  }
  ASSERT_TRUE(ok);
  EXPECT_NEAR(acceleration.y, 0, 1e-2f);
}

TEST_F(MathUtilsScene, TransformWithParentCarriesTheChild) {
  Quaternion rotation;
  Vector3 position;
  // Works before Init too: the helper objects are made on demand.
  MathUtils::TransformWithParent(rotation, position, Quaternion::Euler(0, 90, 0), {0, 0, 5}, Quaternion::Identity(),
                                 {0, 0, 0}, Quaternion::Euler(0, 10, 0), {1, 0, 0});
  // The child sits at (1, 0, 0) from its parent. The parent's turn of 90 degrees about y carries
  // that to (0, 0, -1), and its position (0, 0, 5) makes it (0, 0, 4). The turns add up to 100
  // degrees.
  EXPECT_EQ(position, (Vector3{0, 0, 4}));
  EXPECT_EQ(rotation, Quaternion::Euler(0, 100, 0));
}

TEST_F(MathUtilsScene, AlignmentPlacesObjects) {
  engine::SceneObject* object = engine::SceneObject::Create("Aligned");
  // One transform goes through all three alignments, so each of them starts from the pose the one
  // before it left.
  engine::Transform& t = object->GetTransform();
  MathUtils::VectorsToTransform(t, {1, 2, 3}, {1, 0, 0}, {0, 1, 0});
  EXPECT_EQ(t.Position(), (Vector3{1, 2, 3}));
  EXPECT_EQ(t.Forward(), (Vector3{1, 0, 0}));
  // The object's local up (its "forward" here) turns to the world forward.
  MathUtils::LookRotationExtended(t, {0, 0, 1}, {0, 1, 0}, {0, 1, 0}, {0, 0, -1});
  EXPECT_EQ(t.Up(), (Vector3{0, 0, 1}));
  // The local point (0, 1, 0) ends on the target position.
  MathUtils::PreciseAlign(t, {0, 0, 1}, {0, 1, 0}, {5, 5, 5}, {0, 0, 1}, {0, 1, 0}, {0, 1, 0});
  EXPECT_EQ(t.TransformPoint({0, 1, 0}), (Vector3{5, 5, 5}));
}

}  // namespace
