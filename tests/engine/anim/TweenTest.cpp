// Tweens and sequences on the virtual clock.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/Ease.h"
#include "engine/anim/Tween.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Ease;
using engine::LoopType;
using engine::Sequence;
using engine::Tween;
using engine::Vector3;

// The closures made by the helpers hold a pointer to the test object, so they must not run after
// it is gone. Each test gets a new object from gtest, with value at 0 and no events.
class TweenTest : public vta::test::EngineFixture {
 protected:
  // A float that tweens read and write, and a log of what happened in which order.
  float value = 0;
  std::vector<std::string> events;

  // No start value is passed. The tween reads it through the getter when it starts, so what a test
  // writes to value beforehand decides where the motion begins.
  Tween ValueTween(float end, float duration) {
    return Tween::To([this] { return value; }, [this](float v) { value = v; }, end, duration);
  }
  // The text is copied into the closure, which lets it outlive the argument.
  std::function<void()> Note(std::string what) {
    return [this, what] { events.push_back(what); };
  }
};

// ---- ease curves -------------------------------------------------------------------------------------------

TEST(EaseTest, EveryCurveStartsAtZeroAndEndsAtOne) {
  // This relies on the enumerators from Linear to InOutBounce having consecutive numbers. A curve
  // placed outside that range would not be tested here.
  for (int i = static_cast<int>(Ease::Linear); i <= static_cast<int>(Ease::InOutBounce); ++i) {
    auto ease = static_cast<Ease>(i);
    EXPECT_NEAR(engine::EvaluateEase(ease, 0.0f), 0.0f, 1e-5f) << engine::EaseName(ease);
    EXPECT_NEAR(engine::EvaluateEase(ease, 1.0f), 1.0f, 1e-5f) << engine::EaseName(ease);
    // Outside 0..1 the fraction is held at the ends.
    EXPECT_NEAR(engine::EvaluateEase(ease, 2.0f), 1.0f, 1e-5f) << engine::EaseName(ease);
  }
}

TEST(EaseTest, CurvesAtInnerPoints) {
  struct Case {
    Ease ease;
    float t, expected;
  };
  // Expected values follow from the formulas. InOutQuad at 0.25 is 2 * 0.25^2 = 0.125, and at 0.75
  // it is 1 - 0.125 = 0.875. InBounce mirrors OutBounce, 1 - 0.765625 = 0.234375, and InOutBounce
  // at 0.25 is half of that. Unset must give the same as OutQuad.
  const Case cases[] = {
      {Ease::Linear, 0.3f, 0.3f},         {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},       {Ease::Unset, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f},   {Ease::InOutQuad, 0.75f, 0.875f},
      {Ease::InCubic, 0.5f, 0.125f},      {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InOutCubic, 0.75f, 0.9375f}, {Ease::InQuart, 0.5f, 0.0625f},
      {Ease::OutQuint, 0.5f, 0.96875f},   {Ease::InSine, 0.5f, 1.0f - std::cos(0.25f * 3.14159265f)},
      {Ease::InOutSine, 0.5f, 0.5f},      {Ease::InExpo, 0.5f, 0.03125f},
      {Ease::OutExpo, 0.5f, 0.96875f},    {Ease::OutCirc, 0.5f, 0.8660254f},
      {Ease::InOutCirc, 0.5f, 0.5f},      {Ease::InBack, 0.5f, -0.0876975f},
      {Ease::OutBack, 0.5f, 1.0876975f},  {Ease::OutBounce, 0.5f, 0.765625f},
      {Ease::InBounce, 0.5f, 0.234375f},  {Ease::InOutBounce, 0.25f, 0.1171875f},
      {Ease::InOutElastic, 0.5f, 0.5f},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(engine::EvaluateEase(c.ease, c.t), c.expected, 1e-4f) << engine::EaseName(c.ease) << " at " << c.t;
}

TEST(EaseTest, ElasticAndBackOvershootTheEnd) {
  // OutElastic rings above 1 shortly after the start; OutBack peaks above 1 before settling.
  float peakElastic = 0, peakBack = 0;
  // Samples 0.01 to 0.99. The ends are left out, since both curves are pinned to 0 and 1 there.
  for (int i = 1; i < 100; ++i) {
    peakElastic = std::max(peakElastic, engine::EvaluateEase(Ease::OutElastic, i / 100.0f));
    peakBack = std::max(peakBack, engine::EvaluateEase(Ease::OutBack, i / 100.0f));
  }
  EXPECT_GT(peakElastic, 1.05f);
  EXPECT_GT(peakBack, 1.05f);
  // A larger overshoot goes further.
  EXPECT_LT(engine::EvaluateEase(Ease::InBack, 0.3f, 3.0f), engine::EvaluateEase(Ease::InBack, 0.3f));
}

// ---- single tweens -----------------------------------------------------------------------------------------

TEST_F(TweenTest, MoveReachesItsEndValueAfterItsDuration) {
  auto* obj = engine::SceneObject::Create("Mover");
  obj->GetTransform().SetPosition({1, 0, 0});
  bool completed = false;
  Tween t = Tween::Move(obj->GetTransform(), {4, 2, 0}, 1.0f)
                .SetEase(Ease::Linear)
                .OnComplete([&] { completed = true; });

  // 15 frames are half a second, which puts x at 1 + 3/2 = 2.5 and y at 1.
  TickFrames(15);
  EXPECT_NEAR(obj->GetTransform().Position().x, 2.5f, 1e-3f);
  EXPECT_NEAR(obj->GetTransform().Position().y, 1.0f, 1e-3f);
  EXPECT_FALSE(completed);
  EXPECT_TRUE(t.IsPlaying());

  TickFrames(15);
  EXPECT_EQ(obj->GetTransform().Position(), Vector3(4, 2, 0));
  EXPECT_TRUE(completed);
  // Finished tweens are killed on their own.
  EXPECT_FALSE(t.IsActive());
  EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(TweenTest, DelayWaitsAndStartValueIsReadWhenItEnds) {
  value = 0;
  // The returned handle is dropped. The tween runs on regardless, since handles only refer to it.
  ValueTween(10, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f).OnStart(Note("start"));
  TickSeconds(0.4f);
  EXPECT_EQ(value, 0);
  EXPECT_TRUE(events.empty());
  value = 4;  // changed while the tween still waits: it starts from here
  // The first 0.1 s uses up the rest of the delay, and 0.5 s is then half of the way from 4 to 10,
  // which is 7. Reading the start value at creation would have given 5.
  TickSeconds(0.1f + 0.5f);
  EXPECT_EQ(events, std::vector<std::string>{"start"});
  EXPECT_NEAR(value, 7.0f, 1e-3f);
  TickSeconds(0.5f);
  EXPECT_FLOAT_EQ(value, 10.0f);
}

TEST_F(TweenTest, LoopsOfEachKind) {
  struct Case {
    LoopType type;
    int loops;
    float expectedEnd;
    // At 1.5 s each case is halfway through its second loop. Yoyo is on its way back from 10 and
    // shows 5, as Restart does. Incremental builds on the first loop, goes from 10 to 20 and shows
    // 15.
    float expectedAfterOneAndHalf;
  };
  // A 1 s linear tween from 0 to 10.
  const Case cases[] = {
      {LoopType::Restart, 2, 10.0f, 5.0f},
      {LoopType::Yoyo, 2, 0.0f, 5.0f},
      {LoopType::Yoyo, 3, 10.0f, 5.0f},
      {LoopType::Incremental, 3, 30.0f, 15.0f},
  };
  for (const auto& c : cases) {
    value = 0;
    int steps = 0;
    bool done = false;
    ValueTween(10, 1.0f)
        .SetEase(Ease::Linear)
        .SetLoops(c.loops, c.type)
        .OnStepComplete([&] { ++steps; })
        .OnComplete([&] { done = true; });
    TickSeconds(1.5f);
    EXPECT_NEAR(value, c.expectedAfterOneAndHalf, 1e-3f) << static_cast<int>(c.type) << "/" << c.loops;
    EXPECT_EQ(steps, 1);
    // Runs to 0.1 s past the last loop, for example 3 - 1.5 + 0.1 = 1.6 s for three loops, so that
    // rounding in the frame times cannot leave the end just out of reach.
    TickSeconds(c.loops - 1.5f + 0.1f);
    EXPECT_NEAR(value, c.expectedEnd, 1e-4f) << static_cast<int>(c.type) << "/" << c.loops;
    EXPECT_EQ(steps, c.loops);
    EXPECT_TRUE(done);
  }
}

TEST_F(TweenTest, EndlessLoopsNeverComplete) {
  bool done = false;
  int steps = 0;
  Tween t = ValueTween(1, 0.5f).SetLoops(-1, LoopType::Yoyo).OnStepComplete([&] { ++steps; }).OnComplete([&] {
    done = true;
  });
  TickSeconds(10.0f);
  EXPECT_FALSE(done);
  // Each loop lasts 0.5 s, so 10 s hold 20 of them.
  EXPECT_EQ(steps, 20);
  // Duration counts all loops, so it is infinite here.
  EXPECT_TRUE(std::isinf(t.Duration()));
  t.Kill(true);  // completing an endless tween ends its current loop
  EXPECT_TRUE(done);
  EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, RelativeAndFrom) {
  auto* obj = engine::SceneObject::Create("Box");
  auto& tr = obj->GetTransform();
  tr.SetLocalPosition({1, 1, 0});
  // The end value is taken as an offset: {1, 1, 0} + {2, 0, 0} gives {3, 1, 0}. Without
  // SetRelative, y would go to 0.
  Tween::LocalMove(tr, {2, 0, 0}, 1.0f).SetRelative();
  TickSeconds(1.0f);
  EXPECT_EQ(tr.LocalPosition(), Vector3(3, 1, 0));

  // From: the target jumps to the given value at once and returns to where it was.
  tr.SetLocalScale({1, 1, 1});
  Tween::Scale(tr, 0.0f, 0.5f).From();
  EXPECT_EQ(tr.LocalScale(), Vector3(0, 0, 0));
  TickSeconds(0.5f);
  EXPECT_EQ(tr.LocalScale(), Vector3(1, 1, 1));
}

TEST_F(TweenTest, RotateFastTakesTheShortWayAround) {
  auto* obj = engine::SceneObject::Create("Wheel");
  auto& tr = obj->GetTransform();
  tr.SetEulerAngles({0, 350, 0});
  Tween::Rotate(tr, {0, 10, 0}, 1.0f).SetEase(Ease::Linear);
  TickSeconds(0.5f);
  // Halfway between 350 and 370 is 0, not 180.
  float y = tr.EulerAngles().y;
  // An angle of zero may be read back as slightly above 0 or slightly below 360, so both are
  // accepted.
  EXPECT_TRUE(std::fabs(y) < 0.1f || std::fabs(y - 360.0f) < 0.1f) << y;
  TickSeconds(0.5f);
  EXPECT_NEAR(tr.EulerAngles().y, 10.0f, 1e-2f);

  tr.SetEulerAngles({0, 0, 0});
  // 720 degrees is the same orientation as 0, so the short way would not turn at all.
  // FastBeyond360 makes both full turns, and a fifth of 720 is 144.
  Tween::Rotate(tr, {0, 720, 0}, 1.0f, engine::RotateMode::FastBeyond360).SetEase(Ease::Linear);
  TickSeconds(0.2f);
  EXPECT_NEAR(tr.EulerAngles().y, 144.0f, 0.1f);
}

TEST_F(TweenTest, ScaledTimeStopsButUnscaledGoesOn) {
  float unscaled = 0;
  ValueTween(1, 1.0f).SetEase(Ease::Linear);
  // SetUpdate(true) puts this tween on unscaled time. The one above keeps the default and stands
  // still at a time scale of 0.
  Tween::To([&] { return unscaled; }, [&](float v) { unscaled = v; }, 1, 1.0f).SetEase(Ease::Linear).SetUpdate(true);
  engine::Time::SetTimeScale(0);
  TickSeconds(0.5f);
  EXPECT_EQ(value, 0);
  EXPECT_NEAR(unscaled, 0.5f, 1e-3f);
  // The scale is set through a static call and not on an object of this test, so it is put back to
  // normal at the end.
  engine::Time::SetTimeScale(1);
}

TEST_F(TweenTest, PauseRestartRewindAndGoto) {
  // Without auto-kill off, the tween would be gone once complete, and the Restart and Rewind
  // further down would have nothing to act on.
  Tween t = ValueTween(10, 1.0f).SetEase(Ease::Linear).SetAutoKill(false).OnPause(Note("pause")).OnRewind(
      Note("rewind"));
  TickSeconds(0.5f);
  t.Pause();
  TickSeconds(1.0f);
  EXPECT_NEAR(value, 5.0f, 1e-3f);
  EXPECT_FALSE(t.IsPlaying());

  // Goto sets the position and writes the value at once, but leaves a paused tween paused.
  t.Goto(0.8f);
  EXPECT_NEAR(value, 8.0f, 1e-3f);
  EXPECT_FALSE(t.IsPlaying());

  t.Play();
  // From 0.8 s, another 0.3 s passes the end at 1 s, where the value is held.
  TickSeconds(0.3f);
  EXPECT_FLOAT_EQ(value, 10.0f);
  EXPECT_TRUE(t.IsComplete());
  EXPECT_TRUE(t.IsActive());  // auto-kill off

  t.Restart();
  EXPECT_FLOAT_EQ(value, 0.0f);
  TickSeconds(0.5f);
  EXPECT_NEAR(value, 5.0f, 1e-3f);
  t.Rewind();
  EXPECT_FLOAT_EQ(value, 0.0f);
  EXPECT_FALSE(t.IsPlaying());
  // Restart and Rewind each report a rewind. Rewind also stops the tween, but without reporting a
  // pause, so the single "pause" is from the Pause call.
  EXPECT_EQ(events, (std::vector<std::string>{"pause", "rewind", "rewind"}));
}

TEST_F(TweenTest, PlayBackwardsReturnsToTheStartAndStops) {
  Tween t = ValueTween(10, 1.0f).SetEase(Ease::Linear).SetAutoKill(false);
  TickSeconds(1.0f);
  ASSERT_TRUE(t.IsComplete());
  // Plays from the end towards the start, so 0.3 s takes the value from 10 to 7. The second run is
  // longer than the 0.7 s left and must stop at 0.
  t.PlayBackwards();
  TickSeconds(0.3f);
  EXPECT_NEAR(value, 7.0f, 1e-3f);
  EXPECT_FALSE(t.IsComplete());
  TickSeconds(1.0f);
  EXPECT_FLOAT_EQ(value, 0.0f);
  EXPECT_FALSE(t.IsPlaying());
}

TEST_F(TweenTest, KillWithAndWithoutCompleting) {
  Tween a = ValueTween(10, 1.0f).SetEase(Ease::Linear).OnComplete(Note("a complete")).OnKill(Note("a kill"));
  TickSeconds(0.5f);
  // A plain Kill leaves out OnComplete but still calls OnKill.
  a.Kill();
  TickSeconds(1.0f);
  EXPECT_NEAR(value, 5.0f, 1e-3f);  // left where it was
  EXPECT_EQ(events, std::vector<std::string>{"a kill"});
  EXPECT_FALSE(a.IsActive());
  a.Play();  // a dead handle does nothing
  a.Kill(true);
  EXPECT_EQ(events.size(), 1u);

  events.clear();
  Tween b = ValueTween(20, 1.0f).OnComplete(Note("b complete")).OnKill(Note("b kill"));
  // One frame lets the tween start before it is killed. Kill(true) then writes the end value and
  // reports completion before the kill.
  TickFrames(1);
  b.Kill(true);
  EXPECT_FLOAT_EQ(value, 20.0f);
  EXPECT_EQ(events, (std::vector<std::string>{"b complete", "b kill"}));
}

TEST_F(TweenTest, KillByTargetAndById) {
  auto* obj = engine::SceneObject::Create("Target");
  auto& tr = obj->GetTransform();
  Tween::Move(tr, {5, 0, 0}, 1.0f);
  Tween::Scale(tr, 2.0f, 1.0f);
  Tween other = ValueTween(1, 1.0f).SetId("fade");
  EXPECT_TRUE(Tween::IsTweening(&tr));
  TickFrames(1);
  // Move and Scale both have the transform as their target, so both are counted. The value tween
  // works through closures alone and is not matched.
  EXPECT_EQ(Tween::Kill(&tr), 2);
  EXPECT_FALSE(Tween::IsTweening(&tr));
  EXPECT_TRUE(other.IsActive());
  // The second argument completes the tween before it is killed, which is why value ends at 1.
  EXPECT_EQ(Tween::KillById("fade", true), 1);
  EXPECT_FLOAT_EQ(value, 1.0f);
  EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(TweenTest, DestroyedTargetStopsItsTweens) {
  auto* obj = engine::SceneObject::Create("Doomed");
  bool completed = false;
  bool updatedAfterDeath = false;
  bool dead = false;
  Tween t = Tween::Move(obj->GetTransform(), {5, 0, 0}, 1.0f).OnComplete([&] { completed = true; }).OnUpdate([&] {
    if (dead) updatedAfterDeath = true;
  });
  // A setter-based tween linked to the object stops too.
  int setterCallsAfterDeath = 0;
  // A tween made from a getter and a setter has no object it could follow. SetLink supplies one,
  // and its destruction then ends the tween.
  Tween::To([] { return 0.0f; }, [&](float) { setterCallsAfterDeath += dead ? 1 : 0; }, 1.0f, 1.0f).SetLink(*obj);

  TickSeconds(0.3f);
  engine::Destroy(obj);
  // The flag is raised only after this frame, so calls made while the destruction takes effect are
  // not held against the tweens. From then on, none may come.
  TickFrames(1);
  dead = true;
  TickSeconds(1.0f);
  EXPECT_FALSE(completed);
  EXPECT_FALSE(updatedAfterDeath);
  EXPECT_EQ(setterCallsAfterDeath, 0);
  EXPECT_FALSE(t.IsActive());
  EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(TweenTest, CallbackThatKillsItsOwnTweenIsSafe) {
  // Declared before it is assigned because the callback captures the handle by reference. The
  // callback first runs on a tick, when the handle already refers to the tween.
  Tween t;
  t = ValueTween(10, 1.0f).OnUpdate([&] {
    if (value > 3) t.Kill();
  });
  TickSeconds(1.0f);
  EXPECT_FALSE(t.IsActive());
  EXPECT_LT(value, 10.0f);
}

TEST_F(TweenTest, DelayedCallAndTyping) {
  Tween::DelayedCall(0.5f, Note("called"));
  std::string shown = "?";
  // Four letters, one of them two bytes long.
  Tween::Typing([&](const std::string& s) { shown = s; }, "h\xC3\xA9ll", 1.0f);
  // Each of the four letters takes 0.25 s, so 0.4 s shows one and 0.6 s shows two. The text is cut
  // by letters and not by bytes, or the two-byte letter could appear in half.
  TickSeconds(0.4f);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(shown, "h");
  TickSeconds(0.2f);
  EXPECT_EQ(events, std::vector<std::string>{"called"});
  EXPECT_EQ(shown, "h\xC3\xA9");
  TickSeconds(0.5f);
  EXPECT_EQ(shown, "h\xC3\xA9ll");
}

TEST_F(TweenTest, PunchAndShakeEndWhereTheyStarted) {
  auto* obj = engine::SceneObject::Create("Gate");
  auto& tr = obj->GetTransform();
  tr.SetLocalPosition({2, 3, 0});
  // The strength is on x alone, so y must keep its 3 throughout.
  Tween::ShakePosition(tr, 0.5f, {20, 0, 0}, 10, 90, false);
  float widest = 0;
  // 15 frames cover the whole 0.5 s. The widest swing has to be visible yet within the strength of
  // 20, and the last frame must leave the object exactly where it began.
  for (int i = 0; i < 15; ++i) {
    TickFrames(1);
    widest = std::max(widest, std::fabs(tr.LocalPosition().x - 2));
    EXPECT_NEAR(tr.LocalPosition().y, 3.0f, 1e-4f);  // no strength on y
  }
  EXPECT_GT(widest, 1.0f);
  EXPECT_LE(widest, 20.0f + 1e-3f);
  EXPECT_EQ(tr.LocalPosition(), Vector3(2, 3, 0));

  tr.SetLocalScale({1, 1, 1});
  Tween::PunchScale(tr, {0.5f, 0.5f, 0}, 0.4f);
  TickFrames(2);
  EXPECT_GT(tr.LocalScale().x, 1.0f);
  // With the two frames before, this goes past the 0.4 s of the punch, so the scale must be back
  // at rest.
  TickSeconds(0.4f);
  EXPECT_EQ(tr.LocalScale(), Vector3(1, 1, 1));
}

// A shake's swings come from the engine's own draws, so a second engine in the process (the next test,
// a restarted road) shakes the same way as the first.
TEST(TweenShakeTest, AShakeMovesAlikeInEveryEngine) {
  // Each call builds an engine of its own and destroys it on return, so the two never exist
  // together. This is also why the test does without the fixture, which has its own engine.
  auto path = [] {
    engine::Engine eng;
    auto* obj = engine::SceneObject::Create("Gate");
    Tween::ShakePosition(obj->GetTransform(), 0.5f, {20, 20, 0}, 10, 90, false);
    std::vector<Vector3> out;
    // Eight frames are about 0.27 s of a 0.5 s shake, so the samples are taken in mid-swing. After
    // the end both paths would agree merely by resting at the start.
    for (int i = 0; i < 8; ++i) {
      eng.RunFrames(1, 1.0f / 30.0f);
      out.push_back(obj->GetTransform().LocalPosition());
    }
    return out;
  };
  const std::vector<Vector3> first = path();
  EXPECT_TRUE(path() == first);
}

TEST_F(TweenTest, FadeChangesOnlyTheAlpha) {
  engine::Color c(0.2f, 0.4f, 0.6f, 1.0f);
  // The getter and setter pass the whole colour, and only the alpha is moved to the given end, so
  // the other channels are written back as they were read.
  Tween::Fade([&] { return c; }, [&](engine::Color v) { c = v; }, 0.0f, 1.0f).SetEase(Ease::Linear);
  TickSeconds(0.5f);
  EXPECT_NEAR(c.a, 0.5f, 1e-3f);
  TickSeconds(0.5f);
  EXPECT_EQ(c, engine::Color(0.2f, 0.4f, 0.6f, 0.0f));
}

// ---- sequences ---------------------------------------------------------------------------------------------

TEST_F(TweenTest, SequenceRunsChildrenAndCallbacksInTimeOrder) {
  Sequence seq = Tween::NewSequence();
  // A fills 0 to 0.5 and B 0.5 to 1. Callbacks take no time, so the one put in front shifts
  // nothing and the duration stays 1. At 0.5 three things coincide: A completes, then its callback
  // runs, then B starts.
  seq.Append(ValueTween(10, 0.5f).SetEase(Ease::Linear).OnComplete(Note("A")))
      .AppendCallback(Note("after A"))
      .Append(ValueTween(20, 0.5f).SetEase(Ease::Linear).OnStart(Note("B start")).OnComplete(Note("B")))
      .InsertCallback(0.25f, Note("quarter"))
      .PrependCallback(Note("first"));
  seq.OnComplete(Note("sequence"));
  EXPECT_FLOAT_EQ(seq.Duration(), 1.0f);

  // B is 0.3 s into its 0.5 s, thus 0.6 of the way from 10 to 20, which is 16.
  TickSeconds(0.8f);
  // B starts from where A left the value.
  EXPECT_NEAR(value, 16.0f, 1e-3f);
  TickSeconds(0.3f);
  EXPECT_FLOAT_EQ(value, 20.0f);
  EXPECT_EQ(events, (std::vector<std::string>{"first", "quarter", "A", "after A", "B start", "B", "sequence"}));
  EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenTest, SequenceJoinInsertIntervalAndDelays) {
  float other = 0;
  Sequence seq = Tween::NewSequence();
  // Join starts the second tween together with the first, at 0, so it is done at 0.5 s. The next
  // append still goes after the longer one: the interval runs from 1 to 1.5, the callback sits at
  // 1.5, and the child's delay of 0.25 brings the total to 1.75.
  seq.Append(ValueTween(1, 1.0f).SetEase(Ease::Linear))
      .Join(Tween::To([&] { return other; }, [&](float v) { other = v; }, 2, 0.5f).SetEase(Ease::Linear))
      .AppendInterval(0.5f)
      .AppendCallback(Note("after interval"));
  // A child's delay places it later.
  seq.Append(Tween::DelayedCall(0.25f, Note("delayed child")));
  EXPECT_FLOAT_EQ(seq.Duration(), 1.75f);

  TickSeconds(0.5f);
  EXPECT_NEAR(value, 0.5f, 1e-3f);
  EXPECT_FLOAT_EQ(other, 2.0f);
  // 1.4 s lies within the interval. The next two steps reach 1.5 s and 1.8 s, each enough for one
  // more event.
  TickSeconds(0.9f);
  EXPECT_TRUE(events.empty());
  TickSeconds(0.1f);
  EXPECT_EQ(events, std::vector<std::string>{"after interval"});
  TickSeconds(0.3f);
  EXPECT_EQ(events, (std::vector<std::string>{"after interval", "delayed child"}));
}

TEST_F(TweenTest, SequenceLoopsReplayCallbacksAndYoyoReturns) {
  int calls = 0;
  Sequence restart = Tween::NewSequence();
  restart.AppendCallback([&] { ++calls; }).Append(ValueTween(10, 0.5f).SetEase(Ease::Linear));
  restart.SetLoops(3, LoopType::Restart);
  // 0.3 s into the second loop of 0.5 s gives 6. Had the child read its start value anew, it would
  // have gone from 10 to 10 and shown no motion.
  TickSeconds(0.8f);
  // The second loop begins at the child's start value again.
  EXPECT_NEAR(value, 6.0f, 1e-3f);
  TickSeconds(1.0f);
  EXPECT_EQ(calls, 3);
  EXPECT_FLOAT_EQ(value, 10.0f);

  // The first sequence left value at 10, and the yoyo needs to start from 0 to have a way to go.
  value = 0;
  Sequence yoyo = Tween::NewSequence();
  yoyo.Append(ValueTween(10, 0.5f).SetEase(Ease::Linear));
  yoyo.SetLoops(2, LoopType::Yoyo);
  // 0.3 s into the way back, the value has dropped by 6, from 10 to 4.
  TickSeconds(0.8f);
  EXPECT_NEAR(value, 4.0f, 1e-3f);
  TickSeconds(0.3f);
  EXPECT_FLOAT_EQ(value, 0.0f);
}

TEST_F(TweenTest, SequenceKillCompletesItsChildren) {
  Sequence seq = Tween::NewSequence();
  seq.Append(ValueTween(10, 1.0f)).AppendCallback(Note("end callback"));
  // Only three frames of a one-second child have run, so both the end value and the callback
  // behind it can come only from the completing kill.
  TickFrames(3);
  seq.Kill(true);
  EXPECT_FLOAT_EQ(value, 10.0f);
  EXPECT_EQ(events, std::vector<std::string>{"end callback"});

  // A tween that belongs to a sequence cannot be played or killed on its own.
  Sequence other = Tween::NewSequence();
  Tween child = ValueTween(0, 1.0f);
  other.Append(child);
  // The child ignores this call and a warning is logged. It ends together with the sequence that
  // holds it.
  child.Kill();
  EXPECT_TRUE(child.IsActive());
  EXPECT_GE(CountLogged(engine::LogLevel::Warning, "sequence"), 1);
  other.Kill();
  EXPECT_FALSE(child.IsActive());
}

TEST_F(TweenTest, ThrowingCallbackIsLoggedAndTheTweenGoesOn) {
  // The exception is caught and logged for the update that raised it. The tween keeps its place
  // and still completes, and since the callback throws on each update, the log is checked for at
  // least one entry.
  ValueTween(1, 0.2f).OnUpdate([] { throw std::runtime_error("boom"); }).OnComplete(Note("done"));
  TickSeconds(0.3f);
  EXPECT_EQ(events, std::vector<std::string>{"done"});
  EXPECT_GE(CountLogged(engine::LogLevel::Exception, "boom"), 1);
}

}  // namespace
