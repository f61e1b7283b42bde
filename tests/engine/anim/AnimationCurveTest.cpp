// Animation curves: Hermite segments, wrapping, steps, weighted tangents and key editing.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/anim/AnimationCurve.h"

namespace {

using engine::AnimationCurve;
using engine::CurveWrapMode;
using engine::Keyframe;

TEST(AnimationCurveTest, ShapesEvaluateAtKnownPoints) {
  struct Case {
    const char* what;
    AnimationCurve curve;
    float time, expected;
  };
  const Case cases[] = {
      {"linear middle", AnimationCurve::Linear(0, 0, 2, 10), 1.0f, 5.0f},
      {"linear quarter", AnimationCurve::Linear(0, 0, 2, 10), 0.5f, 2.5f},
      // Flat tangents give the smooth-step polynomial 3s^2 - 2s^3.
      {"ease middle", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.5f, 0.5f},
      {"ease quarter", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.25f, 0.15625f},
      {"constant", AnimationCurve::Constant(0, 5, 3), 2.0f, 3.0f},
      {"before the first key", AnimationCurve::Linear(1, 4, 2, 8), 0.0f, 4.0f},
      {"after the last key", AnimationCurve::Linear(1, 4, 2, 8), 9.0f, 8.0f},
      {"no keys", AnimationCurve(), 1.0f, 0.0f},
      {"one key", AnimationCurve({Keyframe(3, 7)}), -5.0f, 7.0f},
      // Tangent slopes shape the middle: out 2 at the start, in 0 at the end over one second from 0 to 1:
      // h10 * 2 + h01 at s = 0.5 -> 0.125 * 2 + 0.5.
      {"tangents", AnimationCurve({Keyframe(0, 0, 0, 2), Keyframe(1, 1, 0, 0)}), 0.5f, 0.75f},
  };
  for (const auto& c : cases) EXPECT_NEAR(c.curve.Evaluate(c.time), c.expected, 1e-5f) << c.what;
}

TEST(AnimationCurveTest, WrapModesRepeatOrMirrorOutsideTheKeys) {
  AnimationCurve curve = AnimationCurve::Linear(0, 0, 1, 1);
  curve.postWrapMode = CurveWrapMode::Loop;
  EXPECT_NEAR(curve.Evaluate(1.25f), 0.25f, 1e-5f);
  curve.postWrapMode = CurveWrapMode::PingPong;
  EXPECT_NEAR(curve.Evaluate(1.25f), 0.75f, 1e-5f);
  curve.preWrapMode = CurveWrapMode::Loop;
  EXPECT_NEAR(curve.Evaluate(-0.25f), 0.75f, 1e-5f);
}

TEST(AnimationCurveTest, InfiniteTangentHoldsTheValueUntilTheNextKey) {
  const float inf = std::numeric_limits<float>::infinity();
  AnimationCurve step({Keyframe(0, 1, 0, inf), Keyframe(1, 5, inf, 0)});
  EXPECT_FLOAT_EQ(step.Evaluate(0.99f), 1.0f);
  EXPECT_FLOAT_EQ(step.Evaluate(1.0f), 5.0f);
}

TEST(AnimationCurveTest, WeightedTangentsOfOneThirdMatchTheHermiteSegment) {
  Keyframe a(0, 0, 0, 3), b(2, 1, -1, 0);
  AnimationCurve plain({a, b});
  a.weightedMode = engine::WeightedMode::Out;
  b.weightedMode = engine::WeightedMode::In;
  AnimationCurve weighted({a, b});
  for (float t : {0.1f, 0.5f, 1.0f, 1.7f}) EXPECT_NEAR(weighted.Evaluate(t), plain.Evaluate(t), 1e-4f) << t;

  // Heavier handles pull the curve further along the start tangent early on.
  a.outWeight = 0.9f;
  AnimationCurve heavy({a, b});
  EXPECT_GT(heavy.Evaluate(0.4f), plain.Evaluate(0.4f));
}

TEST(AnimationCurveTest, KeysStaySortedAndTimesStayUnique) {
  AnimationCurve curve({Keyframe(2, 20), Keyframe(0, 0), Keyframe(1, 10)});
  ASSERT_EQ(curve.Length(), 3u);
  EXPECT_EQ(curve[0].time, 0);
  EXPECT_EQ(curve[2].time, 2);

  EXPECT_EQ(curve.AddKey(1, 99), -1);  // time taken
  EXPECT_EQ(curve.AddKey(0.5f, 5), 1);
  EXPECT_EQ(curve.MoveKey(1, Keyframe(3, 30)), 3);
  EXPECT_EQ(curve.MoveKey(0, Keyframe(2, 0)), -1);
  curve.RemoveKey(0);
  EXPECT_EQ(curve[0].time, 1);
  EXPECT_THROW(curve.RemoveKey(10), std::out_of_range);

  // Replacing the last key moves the curve's end, as an effect controller does with its time.
  std::vector<Keyframe> keys = AnimationCurve::Linear(0, 0, 1, 1).Keys();
  keys.back() = Keyframe(4, keys[1].value);
  AnimationCurve moved(keys);
  EXPECT_FLOAT_EQ(moved.Evaluate(4), 1.0f);
  EXPECT_GT(moved.Evaluate(2), 0.4f);
}

TEST(AnimationCurveTest, SmoothTangentsFollowTheNeighbours) {
  AnimationCurve curve({Keyframe(0, 0), Keyframe(1, 5, 9, -9), Keyframe(2, 10)});
  curve.SmoothTangents(1, 0);
  EXPECT_FLOAT_EQ(curve[1].inTangent, 5.0f);
  EXPECT_FLOAT_EQ(curve[1].outTangent, 5.0f);
  curve.SmoothTangents(1, 1);
  EXPECT_FLOAT_EQ(curve[1].outTangent, 0.0f);
}

}  // namespace
