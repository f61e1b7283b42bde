/*
 * Checks a curve through control points, addressed by a share of its length from 0 to 1, and a
 * component that moves its own object along it. A straight 10-unit line lets shares and distances
 * be converted by hand. The follower is driven by the clock, by a set distance and by direct
 * moves, and must also cope with having no spline.
 */
#include "engine/anim/Spline.h"

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "tests/support/EngineFixture.h"

namespace engine {
namespace {

class SplineTest : public vta::test::EngineFixture {
 protected:
  // With length 10 the points lie at z 0, 5 and 10, so a share of 0.3 is simply z = 3.
  Spline* Straight(float length) {
    auto* s = SceneObject::Create("Track")->AddComponent<Spline>();
    s->points = {{0, 0, 0}, {0, 0, length / 2}, {0, 0, length}};
    return s;
  }
};

TEST_F(SplineTest, PercentIsAShareOfTheLength) {
  Spline* s = Straight(10);
  EXPECT_NEAR(s->CalculateLength(), 10, 1e-3f);
  EXPECT_NEAR(s->CalculateLength(0.25, 0.75), 5, 1e-3f);
  EXPECT_NEAR(s->CalculateLength(0.75, 0.25), 5, 1e-3f);
  EXPECT_NEAR(s->EvaluatePosition(0.3).z, 3, 1e-2f);
  EXPECT_EQ(s->EvaluateDirection(0.5), Vector3::Forward());
  // Travel adds a distance to a start share: 0.2 + 3/10 = 0.5. Below, 0.9 + 5/10 would pass the
  // end, so it is held at 1.
  EXPECT_NEAR(s->Travel(0.2, 3), 0.5, 1e-4);
  EXPECT_EQ(s->Travel(0.9, 5), 1.0);
  EXPECT_NEAR(s->Project({1, 0, 7}), 0.7, 0.01);
  // The object's transform carries the curve.
  s->GetTransform().SetPosition({5, 0, 0});
  EXPECT_NEAR(s->EvaluatePosition(1).x, 5, 1e-4f);
  s->GetTransform().SetLocalScale({2, 2, 2});
  EXPECT_NEAR(s->CalculateLength(), 20, 1e-2f);

  // A bend passes through every control point and is longer than its chord.
  auto* bend = SceneObject::Create("Bend")->AddComponent<Spline>();
  bend->points = {{0, 0, 0}, {0, 0, 10}, {10, 0, 10}};
  EXPECT_EQ(bend->EvaluatePosition(0), Vector3(0, 0, 0));
  EXPECT_EQ(bend->EvaluatePosition(1), Vector3(10, 0, 10));
  const float length = bend->CalculateLength();
  // The straight line from first to last point is sqrt(200), just above 14.14.
  EXPECT_GT(length, 14.14f);
  EXPECT_NEAR((bend->EvaluatePosition(bend->Project({0, 0, 10})) - Vector3(0, 0, 10)).Magnitude(), 0, 0.1f);
}

TEST_F(SplineTest, FollowerReachesTheEndAtLengthOverSpeedAndTellsItOnce) {
  Spline* s = Straight(10);
  SceneObject* car = SceneObject::Create("Car");
  auto* f = car->AddComponent<SplineFollower>();
  f->spline = s;
  f->followSpeed = 2;
  int ends = 0;
  double endedAt = -1;
  f->onEndReached.Connect([&] {
    ++ends;
    endedAt = Time::ElapsedDouble();
  });
  TickSeconds(4.9f);
  EXPECT_EQ(ends, 0);
  EXPECT_NEAR(car->GetTransform().Position().z, 9.8f, 0.1f);
  EXPECT_EQ(car->GetTransform().Forward(), Vector3::Forward());
  TickSeconds(2.0f);
  EXPECT_EQ(ends, 1);
  // Due at 10 / 2 = 5 s, but arrival is only noticed on a tick, hence the allowance of one frame.
  EXPECT_NEAR(endedAt, 5.0, kFrame + 1e-3);
  EXPECT_EQ(f->Percent(), 1.0);

  // Placed by distance; looping arrives again each lap, keeping the overshoot.
  f->wrapMode = SplineFollower::Wrap::Loop;
  f->SetDistance(9);
  EXPECT_NEAR(f->Percent(), 0.9, 1e-4);
  // 1.5 units are a share of 0.15, so 0.9 goes to 1.05 and wraps to 0.05.
  f->Move(1.5f);
  EXPECT_EQ(ends, 2);
  EXPECT_NEAR(f->Percent(), 0.05, 1e-4);
  // A follower without a spline stays put.
  f->spline = nullptr;
  f->Move(1);
  EXPECT_NEAR(f->Percent(), 0.05, 1e-4);
}

TEST_F(SplineTest, AStaleSplineHandleReadsNull) {
  Spline* s = Straight(10);
  auto* f = SceneObject::Create("Car")->AddComponent<SplineFollower>();
  f->spline = s;
  f->follow = false;
  Destroy(&s->Object());
  TickFrames(2);
  EXPECT_FALSE(f->spline);
  EXPECT_EQ(f->Percent(), 0.0);
}

}  // namespace
}  // namespace engine
