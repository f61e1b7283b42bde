// The effect components driven by one interpolation, the master that drives them, the animation-event
// helpers and the frame-rate governor.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "engine/device/system/Application.h"
#include "engine/device/input/Input.h"
#include "engine/math/Random.h"
#include "engine/media/drawing/Camera.h"
#include "framework/Toolkit/TargetFrameRateManager.h"
#include "framework/Toolkit/effects/AnimationDeactivator.h"
#include "framework/Toolkit/effects/AnimationEventListener.h"
#include "framework/Toolkit/effects/AnimationRandomFloat.h"
#include "framework/Toolkit/effects/AnimatorBoolToggle.h"
#include "framework/Toolkit/effects/BackgroundColorMixer.h"
#include "framework/Toolkit/effects/MasterEffectsController.h"
#include "framework/Toolkit/effects/ParticleEmitterController.h"
#include "framework/Toolkit/effects/SceneObjectStateController.h"
#include "framework/Toolkit/effects/SpritesAlphaController.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::SceneObject;
using Param = engine::AnimatorControllerParameterType;

// An effect that writes down what it was asked to show.
struct CountingEffect : vta::EffectController {
  // Values in the order of the calls, so a test can check both what was applied and how often.
  std::vector<float> applied;
  void ApplyChanges(float t) override { applied.push_back(t); }
};

class EffectComponentsTest : public vta::test::EngineFixture {
 protected:
  SceneObject* Obj(const char* name = "Effects") { return SceneObject::Create(name); }
};

// ---- master and effects ------------------------------------------------------------------------------------

TEST_F(EffectComponentsTest, MasterAppliesOnlyChangesAboveAThousandth) {
  auto* root = Obj();
  auto* effect = root->AddComponent<CountingEffect>();
  auto* master = root->AddComponent<vta::MasterEffectsController>();
  master->Effects.push_back(effect);
  TickFrames(1);
  EXPECT_TRUE(effect->applied.empty());  // nothing is applied at start

  // Nothing is applied, so 0.9995 must lie within a thousandth of the value the master started
  // with; 0.5 below is far outside that band.
  master->Interpolation = 0.9995f;
  TickFrames(1);
  EXPECT_TRUE(effect->applied.empty());

  master->Interpolation = 0.5f;
  // Three frames give one entry, because the master compares with what it last applied and does
  // not repeat an unchanged value.
  TickFrames(3);
  EXPECT_EQ(effect->applied, std::vector<float>{0.5f});
}

TEST_F(EffectComponentsTest, EffectFollowsItsOwnValueOnlyWhenItOverridesTheMaster) {
  auto* root = Obj();
  auto* effect = root->AddComponent<CountingEffect>();
  auto* master = root->AddComponent<vta::MasterEffectsController>();
  master->Effects.push_back(effect);
  TickFrames(1);

  // Without OverrideMaster the effect's own value is stored but not acted on, however many frames
  // pass.
  effect->Interpolation = 0.2f;
  TickFrames(2);
  EXPECT_TRUE(effect->applied.empty());
  master->Interpolation = 0.7f;
  TickFrames(1);
  EXPECT_EQ(effect->applied, std::vector<float>{0.7f});

  // The 0.2 set earlier is still stored, so switching the override on is enough to apply it at the
  // next frame, with the master still at 0.7.
  effect->OverrideMaster = true;
  TickFrames(1);
  EXPECT_EQ(effect->applied, (std::vector<float>{0.7f, 0.2f}));
  effect->Interpolation = 0.2005f;  // within a thousandth of what it last applied
  TickFrames(1);
  EXPECT_EQ(effect->applied.size(), 2u);
}

TEST_F(EffectComponentsTest, MasterDrivesAnimatorFloatsThroughItsCurve) {
  auto* root = Obj();
  auto ctrl = std::make_shared<engine::AnimatorController>();
  ctrl->AddParameter("Blend", Param::Float);
  ctrl->AddParameter("Other", Param::Float);
  ctrl->AddState("Idle");
  auto* animator = root->AddComponent<engine::Animator>(ctrl);
  auto* params = root->AddComponent<vta::AnimatorParameterController>();
  params->Parameters = {"Blend", "Other"};
  auto* master = root->AddComponent<vta::MasterEffectsController>();
  master->AnimatorController.push_back(params);
  master->Curve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
  master->Interpolation = 0.25f;
  // Interpolation and Time are both set before the first tick, so that one frame has to stretch
  // the curve first and then read it; reading the unstretched curve at 0.5 s would give 0.5.
  master->Time = 2.0f;

  TickFrames(1);
  // The curve's end moved to Time (2 s): at 0.25 x 2 = 0.5 s, a quarter of the way, the smooth step reads
  // 3/16 - 1/32.
  EXPECT_NEAR(animator->GetFloat("Blend"), 0.15625f, 1e-4f);
  EXPECT_NEAR(animator->GetFloat("Other"), 0.15625f, 1e-4f);
  // Moving the last key from 1 to Time lets an interpolation of 0 to 1, multiplied by Time, span
  // the whole curve.
  EXPECT_FLOAT_EQ(master->Curve.Keys().back().time, 2.0f);

  // A new Time re-shapes the curve but applies nothing by itself.
  master->Time = 4.0f;
  TickFrames(1);
  EXPECT_FLOAT_EQ(master->Curve.Keys().back().time, 4.0f);
  EXPECT_NEAR(animator->GetFloat("Blend"), 0.15625f, 1e-4f);
  // At 0.5 x 4 = 2 s the curve is halfway, where the smooth step reads 3/4 - 1/4 = 0.5.
  master->Interpolation = 0.5f;
  TickFrames(1);
  EXPECT_NEAR(animator->GetFloat("Blend"), 0.5f, 1e-4f);

  // Applying once by hand, as a welcome panel does when it starts.
  master->Interpolation = 1.0f;
  // No tick follows, so the call itself must write the parameters. The curve is read at 1 x 4 = 4
  // s, its last key, whose value is 1.
  master->UpdateEffects();
  EXPECT_NEAR(animator->GetFloat("Blend"), 1.0f, 1e-4f);
}

TEST_F(EffectComponentsTest, SetTimeCurveNeedsTwoKeysAndUsesTheSecondKeysValue) {
  auto* master = Obj()->AddComponent<vta::MasterEffectsController>();
  master->Time = 3.0f;
  master->Curve = engine::AnimationCurve({engine::Keyframe(0, 0)});
  // With a single key there is no end to move, so the curve must come back as it was.
  master->SetTimeCurve();
  EXPECT_EQ(master->Curve.Length(), 1u);

  // Values and tangents differ from key to key so that the result shows its sources. The new end
  // takes its time, 3, from Time and its value, 7, from the second key, not 9 from the old last
  // one. Its in-tangent is 0, neither the second key's 2 nor the last key's 4.
  master->Curve = engine::AnimationCurve({engine::Keyframe(0, 0), engine::Keyframe(0.5f, 7, 2, 2),
                                          engine::Keyframe(1, 9, 4, 4)});
  master->SetTimeCurve();
  const auto& last = master->Curve.Keys().back();
  EXPECT_FLOAT_EQ(last.time, 3.0f);
  EXPECT_FLOAT_EQ(last.value, 7.0f);
  EXPECT_FLOAT_EQ(last.inTangent, 0.0f);
}

TEST_F(EffectComponentsTest, ObjectStatesFollowTheirConditions) {
  using C = vta::SceneObjectStateController::StateCondition;
  // `value` goes into the state entry, `t` is the interpolation applied, and `active` is the state
  // the target must end in.
  struct Case {
    C condition;
    float value, t;
    bool active;
  };
  // The entry's value stands on the left of the comparison: Less with value 0.5 and t 0.6 is
  // active because 0.5 < 0.6. Each condition has one row that holds and one that fails. When both
  // sides are 0.5, Less and Bigger fail while the two inclusive conditions hold. Equal has no
  // tolerance of a thousandth, so 0.999 does not match 1.
  const Case cases[] = {
      {C::Less, 0.5f, 0.6f, true},         {C::Less, 0.5f, 0.5f, false},
      {C::Equal, 1.0f, 1.0f, true},        {C::Equal, 1.0f, 0.999f, false},
      {C::Bigger, 0.5f, 0.4f, true},       {C::Bigger, 0.5f, 0.5f, false},
      {C::LessOrEqual, 0.5f, 0.5f, true},  {C::LessOrEqual, 0.5f, 0.4f, false},
      {C::BiggerOrEqual, 0.5f, 0.5f, true}, {C::BiggerOrEqual, 0.5f, 0.6f, false},
  };
  auto* controller = Obj()->AddComponent<vta::SceneObjectStateController>();
  for (const auto& c : cases) {
    auto* target = Obj("Target");
    // The target starts in the opposite state, so the controller has to switch it in every row; a
    // call that did nothing would fail both kinds of row.
    target->SetActive(!c.active);
    controller->States = {{c.value, c.condition, target}};
    controller->ApplyChanges(c.t);
    EXPECT_EQ(target->ActiveSelf(), c.active) << static_cast<int>(c.condition) << " " << c.value << " " << c.t;
  }
  // An entry without a target is passed over.
  controller->States = {{0.0f, C::Less, nullptr}};
  controller->ApplyChanges(1.0f);
}

TEST_F(EffectComponentsTest, SpritesFadeAndTurnOffAtTheThreshold) {
  auto* sprite = Obj("Sprite")->AddComponent<engine::SpriteRenderer>();
  sprite->color = engine::Color(0.1f, 0.2f, 0.3f, 1.0f);
  auto* controller = Obj()->AddComponent<vta::SpritesAlphaController>();
  controller->MinAlphaToTurnOff = 0.05f;
  controller->Sprites = {{sprite}};

  // The threshold itself counts as off: 0.05 disables the renderer and 0.06 enables it again. The
  // alpha is written in both cases, also while the sprite is disabled, and red, green and blue
  // keep their values.
  controller->ApplyChanges(0.05f);
  EXPECT_FALSE(sprite->Enabled());
  EXPECT_FLOAT_EQ(sprite->color.a, 0.05f);
  controller->ApplyChanges(0.06f);
  EXPECT_TRUE(sprite->Enabled());
  EXPECT_EQ(sprite->color, engine::Color(0.1f, 0.2f, 0.3f, 0.06f));
  // An interpolation outside 0 to 1 ends at the nearer limit: 3 gives alpha 1 here, and -1 further
  // down gives alpha 0, which is also under the threshold and turns the sprite off.
  controller->ApplyChanges(3.0f);
  EXPECT_FLOAT_EQ(sprite->color.a, 1.0f);

  // An entry's From and To are not read: the alpha is t itself, also below 0.
  controller->Sprites = {{sprite, 1.0f, 0.5f}};
  controller->ApplyChanges(0.25f);
  EXPECT_FLOAT_EQ(sprite->color.a, 0.25f);
  controller->ApplyChanges(-1.0f);
  EXPECT_FLOAT_EQ(sprite->color.a, 0.0f);
  EXPECT_FALSE(sprite->Enabled());
}

TEST_F(EffectComponentsTest, ParticleRatesAndBackgroundColoursMix) {
  auto* particles = Obj("Sparks")->AddComponent<engine::ParticleSystem>();
  auto* emitter = Obj()->AddComponent<vta::ParticleEmitterController>();
  // The rate is a linear mix, 10 + 0.25 x (50 - 10) = 20, and a `t` of 2 stops at 50 where an
  // unlimited mix would reach 90. The second entry has no particle system and must be passed over
  // in both calls.
  emitter->Particles = {{particles, 10, 50}, {nullptr, 0, 1}};
  emitter->ApplyChanges(0.25f);
  EXPECT_FLOAT_EQ(particles->emission.rateOverTime, 20.0f);
  emitter->ApplyChanges(2.0f);
  EXPECT_FLOAT_EQ(particles->emission.rateOverTime, 50.0f);

  auto* camera = Obj("Camera")->AddComponent<engine::Camera>();
  auto material = std::make_shared<engine::Material>();
  auto* mixer = Obj()->AddComponent<vta::BackgroundColorMixer>();
  mixer->CameraFrom = engine::Color(0, 0, 0, 1);
  mixer->CameraTo = engine::Color(1, 1, 1, 1);
  mixer->Backgrounds = {{material, engine::Color(1, 0, 0, 1), engine::Color(0, 0, 1, 1)}};
  mixer->ApplyChanges(0.5f);  // no camera set: only the materials change
  EXPECT_EQ(material->GetColor("_Color"), engine::Color(0.5f, 0, 0.5f, 1));
  mixer->MainCamera = camera;
  // The mix starts from the two stored colours, not from what the material shows now: going from
  // 0.5 back to 0.25 gives red 0.75 and blue 0.25, so the calls may come in any order.
  mixer->ApplyChanges(0.25f);
  EXPECT_EQ(camera->backgroundColor, engine::Color(0.25f, 0.25f, 0.25f, 1));
  EXPECT_EQ(material->GetColor("_Color"), engine::Color(0.75f, 0, 0.25f, 1));
}

// ---- animation helpers -------------------------------------------------------------------------------------

TEST_F(EffectComponentsTest, BoolToggleFlipsAndCountsAnInactiveAnimatorAsFalse) {
  auto* animated = Obj("Screen");
  auto ctrl = std::make_shared<engine::AnimatorController>();
  ctrl->AddParameter("Visible", Param::Bool);
  ctrl->AddState("Idle");
  auto* animator = animated->AddComponent<engine::Animator>(ctrl);
  auto* toggle = Obj("Button")->AddComponent<vta::AnimatorBoolToggle>();
  toggle->m_Animator = animator;
  toggle->m_ParameterName = "Visible";

  // The parameter was added without a default and reads false, so the first toggle yields true and
  // the second brings it back.
  toggle->Toggle();
  EXPECT_TRUE(animator->GetBool("Visible"));
  toggle->Toggle();
  EXPECT_FALSE(animator->GetBool("Visible"));

  // The stored value is made true before the animator is disabled. Flipping the stored value would
  // give false, so a result of true shows that the disabled animator was read as false.
  animator->SetBool("Visible", true);
  animator->SetEnabled(false);
  toggle->Toggle();  // read as false, so it becomes true
  EXPECT_TRUE(animator->GetBool("Visible"));

  toggle->m_Animator = nullptr;
  toggle->Toggle();  // nothing to flip
}

TEST_F(EffectComponentsTest, RandomFloatIsSetEachTimeTheObjectTurnsOn) {
  // A fixed seed makes the drawn values the same on every run.
  engine::Random::InitState(7);
  auto* animated = Obj("Blinker");
  animated->SetActive(false);  // fields first, as a scene builder sets them
  auto ctrl = std::make_shared<engine::AnimatorController>();
  // The default of -1 lies outside the range of 2 to 2.5, so a value inside the range can only
  // come from the component.
  ctrl->AddParameter("Wait", Param::Float, -1.0f);
  ctrl->AddState("Idle");
  auto* animator = animated->AddComponent<engine::Animator>(ctrl);
  animator->keepStateOnDisable = true;
  auto* random = animated->AddComponent<vta::AnimationRandomFloat>();
  random->VariableName = "Wait";
  random->MinimumSeconds = 2.0f;
  random->MaximimumSeconds = 2.5f;
  // No frame is ticked before the checks: the value has to be written during activation itself.
  animated->SetActive(true);
  EXPECT_GE(animator->GetFloat("Wait"), 2.0f);
  EXPECT_LE(animator->GetFloat("Wait"), 2.5f);

  // With equal ends there is one possible result, 4, which lies outside the earlier range. Reading
  // it shows that switching the object off and on draws again instead of keeping the first value.
  random->MinimumSeconds = random->MaximimumSeconds = 4.0f;  // both ends included
  animated->SetActive(false);
  animated->SetActive(true);
  EXPECT_FLOAT_EQ(animator->GetFloat("Wait"), 4.0f);
}

TEST_F(EffectComponentsTest, DeactivatorAndEventListenerAnswerAnimationEvents) {
  auto* animated = Obj("Popup");
  auto* other = Obj("Other");
  auto* deactivator = animated->AddComponent<vta::AnimationDeactivator>();
  deactivator->DeactivateTarget();  // no target: nothing happens
  deactivator->Target = other;
  auto* listener = animated->AddComponent<vta::AnimationEventListener>();
  std::vector<int> ran;
  // The position in this list is the number an event passes: 0 and 2 can run, 1 is null and 3
  // holds no actions. The lambdas hold `ran` by reference, so they may run only while this test's
  // locals exist.
  listener->Actions = {std::make_shared<vta::ActionList>(vta::ActionList{[&] { ran.push_back(0); }}), nullptr,
                       std::make_shared<vta::ActionList>(vta::ActionList{[&] { ran.push_back(2); }}),
                       std::make_shared<vta::ActionList>()};
  // The last valid index is 3, so 5 is past the end and -1 is before the start; both are ignored.
  listener->ExecuteAction(5);
  listener->ExecuteAction(-1);
  listener->ExecuteAction(1);  // an entry without a list
  listener->ExecuteAction(3);  // an empty list
  EXPECT_TRUE(ran.empty());

  // Events of the object's own animation reach both.
  auto clip = std::make_shared<engine::AnimationClip>("Close", 1.0f);
  // The event's integer, 2, arrives as the argument of ExecuteAction and selects the third entry.
  clip->AddEvent(0.1f, "ExecuteAction", 2);
  clip->AddEvent(0.2f, "DeactivateTarget");
  clip->AddEvent(0.3f, "DeactivateSelf");
  auto ctrl = std::make_shared<engine::AnimatorController>();
  ctrl->AddState("Close", clip);
  // The animator comes last, when the receivers of all three events are already on the object.
  animated->AddComponent<engine::Animator>(ctrl);
  // The span includes its end: the event at 0.2 s has fired by now, while the one at 0.3 s needs
  // the further 0.1 s below.
  TickSeconds(0.2f);
  EXPECT_EQ(ran, std::vector<int>{2});
  EXPECT_FALSE(other->ActiveSelf());
  EXPECT_TRUE(animated->ActiveSelf());
  TickSeconds(0.1f);
  EXPECT_FALSE(animated->ActiveSelf());
}

// ---- frame rate --------------------------------------------------------------------------------------------

class FrameRateTest : public EffectComponentsTest {
 protected:
  // Ten milliseconds a frame, so 4.9 s are 490 frames and a five-second limit can be approached to
  // within a frame or so.
  static constexpr float kStep = 0.01f;
  void Run(float seconds) { Eng().RunSeconds(seconds, kStep); }
};

TEST_F(FrameRateTest, TouchRaisesTheRateAndItFallsBackFiveSecondsLater) {
  auto* manager = Obj("FrameRate")->AddComponent<vta::TargetFrameRateManager>();
  Eng().RunFrames(1, kStep);
  EXPECT_EQ(engine::Application::TargetFrameRate(), 30);
  Run(9.98f);  // the next frame is at game time 10 s

  engine::Input::BeginTouch(1, {100, 100});
  Eng().RunFrames(1, kStep);
  EXPECT_EQ(engine::Application::TargetFrameRate(), 60);
  ASSERT_TRUE(manager->LastTouchTime().has_value());
  EXPECT_NEAR(*manager->LastTouchTime(), 10.0f, 0.02f);
  // The finger is lifted, so nothing can raise the rate again. The five seconds count from the
  // touch at 10 s: 14.9 s is still inside, 15.01 s is past the end.
  engine::Input::EndTouch(1);
  Run(4.9f);
  EXPECT_EQ(engine::Application::TargetFrameRate(), 60);
  Run(0.11f);  // game time 15.01 s
  EXPECT_EQ(engine::Application::TargetFrameRate(), 30);
  // Falling back also clears the stored time, which is how "no recent touch" is represented.
  EXPECT_FALSE(manager->LastTouchTime().has_value());

  Run(0.49f);
  // A second touch after the fall-back must raise the rate just as the first did.
  engine::Input::BeginTouch(2, {50, 50});
  Eng().RunFrames(1, kStep);
  EXPECT_EQ(engine::Application::TargetFrameRate(), 60);
  // It lives on through scene loads.
  EXPECT_EQ(manager->Object().GetScene(), engine::FindObjectOfType<vta::TargetFrameRateManager>()->Object().GetScene());
  EXPECT_NE(manager->Object().GetScene()->Name(), "Untitled");
}

TEST_F(FrameRateTest, AHeldFingerRaisesTheRateAgainRightAfterTheFallBack) {
  Obj("FrameRate")->AddComponent<vta::TargetFrameRateManager>();
  engine::Input::BeginTouch(1, {10, 10});
  Eng().RunFrames(1, kStep);
  EXPECT_EQ(engine::Application::TargetFrameRate(), 60);
  // The touch was seen at 0.01 s, so the fall-back is due at about 5.01 s; the clock now stands at
  // 4.91 s.
  Run(4.9f);
  // The frame that falls back does not look at the finger; the next one does.
  int fallbacks = 0;
  // These 30 frames run to about 5.21 s and so cross the limit once. No frame at 30 would mean
  // that holding the finger keeps renewing the touch time; more than one would mean that the rate
  // is slow to rise again.
  for (int i = 0; i < 30; ++i) {
    Eng().RunFrames(1, kStep);
    fallbacks += engine::Application::TargetFrameRate() == 30 ? 1 : 0;
  }
  EXPECT_EQ(fallbacks, 1);
  EXPECT_EQ(engine::Application::TargetFrameRate(), 60);
}

TEST_F(FrameRateTest, AManagerStartedLateStillFallsBackFiveSecondsAfterTheTouch) {
  // The clock is well past zero before the manager exists, so time since its own start and game
  // time differ. The touch falls at about 20.02 s and the last check at about 25.12 s, just over
  // five seconds later.
  Run(20.0f);
  Obj("FrameRate")->AddComponent<vta::TargetFrameRateManager>();
  Eng().RunFrames(1, kStep);
  engine::Input::BeginTouch(1, {10, 10});
  Eng().RunFrames(1, kStep);
  engine::Input::EndTouch(1);
  EXPECT_EQ(engine::Application::TargetFrameRate(), 60);
  Run(5.1f);
  EXPECT_EQ(engine::Application::TargetFrameRate(), 30);
}

}  // namespace
