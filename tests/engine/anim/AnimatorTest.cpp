// The animator: states, transitions on parameters and exit times, state behaviours, events and curves, all
// advanced by the frame loop on the virtual clock.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Animator;
using engine::AnimatorConditionMode;
using engine::AnimatorController;
using engine::AnimatorStateInfo;
using Param = engine::AnimatorControllerParameterType;

// Writes down every callback with the state's name and normalized time.
struct Recorder : engine::StateMachineBehaviour {
  // Entries and exits share one list, so a single comparison checks which callbacks ran and in
  // what order.
  std::vector<std::string> calls;
  // Updates are kept apart, as they come with the frames and would bury the entries and exits.
  std::vector<float> updateTimes;
  void OnStateEnter(Animator&, const AnimatorStateInfo& info, int) override { calls.push_back("enter " + info.name); }
  void OnStateUpdate(Animator&, const AnimatorStateInfo& info, int) override {
    updateTimes.push_back(info.normalizedTime);
  }
  void OnStateExit(Animator&, const AnimatorStateInfo& info, int) override { calls.push_back("exit " + info.name); }
};

// Sits on the animated object and notes the events that a clip sends by function name, as in
// "ExecuteAction:2". Events added with a callback do not show up here.
struct EventCatcher : engine::Component, engine::AnimationEventReceiver {
  std::vector<std::string> heard;
  void OnAnimationEvent(const engine::AnimationEvent& e) override {
    heard.push_back(e.functionName + ":" + std::to_string(e.intParameter));
  }
};

class AnimatorTest : public vta::test::EngineFixture {
 protected:
  // Makes a new object on each call and points obj at the latest. The controller goes in through
  // the constructor, so the tests finish its states and parameters first.
  Animator* MakeAnimator(std::shared_ptr<AnimatorController> ctrl) {
    obj = engine::SceneObject::Create("Animated");
    return obj->AddComponent<Animator>(std::move(ctrl));
  }
  // During a cross-fade this is still the state being left; the one being entered is found through
  // GetNextAnimatorStateInfo.
  std::string Current(Animator* a, int layer = 0) { return a->GetCurrentAnimatorStateInfo(layer).name; }
  engine::SceneObject* obj = nullptr;
};

TEST_F(AnimatorTest, TriggerMovesToTheNextStateAndFiresItsBehaviours) {
  auto ctrl = std::make_shared<AnimatorController>("Door");
  ctrl->AddParameter("open", Param::Trigger);
  auto& closed = ctrl->AddState("Closed", 1.0f, true);
  auto& opening = ctrl->AddState("Opening", 2.0f);
  closed.AddTransition("Opening").When(AnimatorConditionMode::If, "open");
  // The recorder handed back is the very one that gets the callbacks, so the test can read it
  // directly.
  auto closedLog = closed.AddStateMachineBehaviour<Recorder>();
  auto openingLog = opening.AddStateMachineBehaviour<Recorder>();

  Animator* anim = MakeAnimator(ctrl);
  EXPECT_EQ(Current(anim), "Closed");  // the default state, before the first update
  TickFrames(3);
  EXPECT_EQ(closedLog->calls, std::vector<std::string>{"enter Closed"});
  ASSERT_EQ(closedLog->updateTimes.size(), 3u);
  // The first update already counts its own frame: at 1/30 s a frame the third one stands at 3/30
  // of a state that lasts 1 s.
  EXPECT_NEAR(closedLog->updateTimes[2], 3.0f / 30.0f, 1e-4f);

  anim->SetTrigger("open");
  TickFrames(1);
  EXPECT_EQ(Current(anim), "Opening");
  // The old state's exit and the new state's entry fall into the same frame, as this transition
  // has no duration.
  EXPECT_EQ(closedLog->calls, (std::vector<std::string>{"enter Closed", "exit Closed"}));
  EXPECT_EQ(openingLog->calls, std::vector<std::string>{"enter Opening"});
  // The trigger was used up by the transition.
  EXPECT_FALSE(anim->GetBool("open"));

  TickSeconds(1.0f);
  AnimatorStateInfo info = anim->GetCurrentAnimatorStateInfo(0);
  EXPECT_TRUE(info.IsName("Opening"));
  // The name with the layer in front matches too; the first layer is called "Base Layer" without
  // the test naming it.
  EXPECT_TRUE(info.IsName("Base Layer.Opening"));
  // The frame of the transition adds no time to the new state: 1 s of 2 s is 0.5. One frame more
  // would give 0.517, outside the tolerance.
  EXPECT_NEAR(info.normalizedTime, 0.5f, 1e-3f);
  EXPECT_FLOAT_EQ(info.length, 2.0f);
  EXPECT_NEAR(openingLog->updateTimes.back(), 0.5f, 1e-3f);
  // A behaviour is found through the animator.
  EXPECT_EQ(anim->GetBehaviours<Recorder>().size(), 2u);
}

TEST_F(AnimatorTest, TriggerWithoutAMatchingTransitionWaitsUntilOneTakesIt) {
  auto ctrl = std::make_shared<AnimatorController>();
  ctrl->AddParameter("go", Param::Trigger);
  ctrl->AddParameter("ready", Param::Bool);
  // Both conditions must hold at once. The transition also names "B" before that state is added,
  // so targets are looked up by name later on.
  ctrl->AddState("A").AddTransition("B").When(AnimatorConditionMode::If, "go").When(AnimatorConditionMode::If, "ready");
  ctrl->AddState("B");
  Animator* anim = MakeAnimator(ctrl);
  anim->SetTrigger("go");
  // A transition that fails on "ready" does not use up the trigger, so "go" is still set after
  // five frames.
  TickFrames(5);
  EXPECT_EQ(Current(anim), "A");
  EXPECT_TRUE(anim->GetBool("go"));
  anim->SetBool("ready", true);
  TickFrames(1);
  EXPECT_EQ(Current(anim), "B");
  EXPECT_FALSE(anim->GetBool("go"));

  // ResetTrigger takes a pending trigger back.
  anim->SetTrigger("go");
  anim->ResetTrigger("go");
  EXPECT_FALSE(anim->GetBool("go"));
}

TEST_F(AnimatorTest, ShowAndHideByABoolParameter) {
  // The shape the shell's dialogs use: "Hidden" switches between a shown and a hidden state.
  auto ctrl = std::make_shared<AnimatorController>("Box");
  // The last argument is the starting value, and 1 means true for a bool, so the box begins
  // hidden.
  ctrl->AddParameter("Hidden", Param::Bool, 1.0f);
  ctrl->AddState("Shown", 0.3f);
  ctrl->AddState("HiddenBars", 0.3f);
  // Without this the state added first, "Shown", would be the start, and it would not fit the
  // parameter's starting value.
  ctrl->SetDefaultState("HiddenBars");
  // Layer 0 is the one that AddState fills when it is given no layer.
  ctrl->Layers()[0].stateMachine.FindState("Shown")->AddTransition("HiddenBars").When(AnimatorConditionMode::If, "Hidden");
  ctrl->Layers()[0].stateMachine.FindState("HiddenBars")->AddTransition("Shown").When(AnimatorConditionMode::IfNot,
                                                                                     "Hidden");
  Animator* anim = MakeAnimator(ctrl);
  TickFrames(2);
  EXPECT_EQ(Current(anim), "HiddenBars");
  anim->SetBool("Hidden", false);
  TickFrames(1);
  EXPECT_EQ(Current(anim), "Shown");
  // Parameters can be set by the hash of their name as well as by the name.
  anim->SetBool(Animator::StringToHash("Hidden"), true);
  TickFrames(1);
  EXPECT_EQ(anim->GetCurrentAnimatorStateInfo(0).shortNameHash, Animator::StringToHash("HiddenBars"));
}

TEST_F(AnimatorTest, ExitTimeTransitions) {
  auto ctrl = std::make_shared<AnimatorController>();
  // Intro (1 s, once) -> Loop after it ends; Loop (1 s, looping) -> Outro at the half of a loop once "done".
  ctrl->AddParameter("done", Param::Bool);
  // There is no condition here, so reaching the exit time is enough to leave.
  ctrl->AddState("Intro", 1.0f).AddTransition("Loop").ExitTime(1.0f);
  ctrl->AddState("Loop", 1.0f, true).AddTransition("Outro").ExitTime(0.5f).When(AnimatorConditionMode::If, "done");
  ctrl->AddState("Outro", 1.0f);
  Animator* anim = MakeAnimator(ctrl);

  // After 29 frames Intro stands at 29/30. The 30th frame brings it to 1.0 and takes the
  // transition at once.
  TickFrames(29);
  EXPECT_EQ(Current(anim), "Intro");
  TickFrames(1);
  EXPECT_EQ(Current(anim), "Loop");

  // Set at 0.2 into the second loop: nothing happens until the middle of a loop.
  TickSeconds(1.2f);
  anim->SetBool("done", true);
  // Loop stands at 1.2 now, past the 0.5 of its first pass and that of its second still ahead at
  // 1.5. This step ends at 1.4, too early, and the next one reaches 1.5.
  TickSeconds(0.2f);
  EXPECT_EQ(Current(anim), "Loop");
  TickSeconds(0.1f);
  EXPECT_EQ(Current(anim), "Outro");
}

TEST_F(AnimatorTest, NumberConditions) {
  struct Case {
    AnimatorConditionMode mode;
    bool isInt;
    float threshold, value;
    bool moves;
  };
  // Greater and Less are strict: 0.5 against 0.5 and 2 against 2 both stay in "From".
  const Case cases[] = {
      {AnimatorConditionMode::Greater, false, 0.5f, 0.6f, true}, {AnimatorConditionMode::Greater, false, 0.5f, 0.5f, false},
      {AnimatorConditionMode::Less, false, 0.5f, 0.4f, true},    {AnimatorConditionMode::Less, true, 2, 2, false},
      {AnimatorConditionMode::Equals, true, 3, 3, true},         {AnimatorConditionMode::Equals, true, 3, 4, false},
      {AnimatorConditionMode::NotEqual, true, 3, 4, true},       {AnimatorConditionMode::Greater, true, 1, 2, true},
  };
  for (const auto& c : cases) {
    // Each case gets a controller and an animator of its own, so no value or state carries over
    // from the case before.
    auto ctrl = std::make_shared<AnimatorController>();
    ctrl->AddParameter("n", c.isInt ? Param::Int : Param::Float);
    ctrl->AddState("From").AddTransition("To").When(c.mode, "n", c.threshold);
    ctrl->AddState("To");
    Animator* anim = MakeAnimator(ctrl);
    // The table holds floats for both kinds, so whole numbers are cast; setting a parameter
    // through the call for another type would just log a warning.
    if (c.isInt) anim->SetInteger("n", static_cast<int>(c.value)); else anim->SetFloat("n", c.value);
    TickFrames(1);
    EXPECT_EQ(Current(anim), c.moves ? "To" : "From")
        << static_cast<int>(c.mode) << " " << c.threshold << " vs " << c.value;
  }
}

TEST_F(AnimatorTest, AnyStateTransitionsAndRestartingTheSameState) {
  auto ctrl = std::make_shared<AnimatorController>();
  ctrl->AddParameter("hit", Param::Trigger);
  ctrl->AddState("Idle");
  auto& hurt = ctrl->AddState("Hurt", 1.0f);
  auto log = hurt.AddStateMachineBehaviour<Recorder>();
  // With canTransitionToSelf off, the transition does not match while "Hurt" is playing. The
  // second hit then stays pending and does not restart the state.
  ctrl->AddAnyStateTransition("Hurt").When(AnimatorConditionMode::If, "hit").canTransitionToSelf = false;
  Animator* anim = MakeAnimator(ctrl);
  TickFrames(1);
  anim->SetTrigger("hit");
  TickFrames(1);
  EXPECT_EQ(Current(anim), "Hurt");
  anim->SetTrigger("hit");
  TickFrames(3);
  // Not restarted: one entry, and the trigger waits.
  EXPECT_EQ(log->calls, std::vector<std::string>{"enter Hurt"});
  EXPECT_TRUE(anim->GetBool("hit"));
}

TEST_F(AnimatorTest, CrossFadeKeepsBothStatesUntilItEnds) {
  auto ctrl = std::make_shared<AnimatorController>();
  ctrl->AddParameter("run", Param::Bool);
  auto& walk = ctrl->AddState("Walk", 1.0f, true);
  ctrl->AddState("Run", 1.0f, true);
  // The duration turns the jump into a fade of 0.2 s, during which both states are in play.
  walk.AddTransition("Run").When(AnimatorConditionMode::If, "run").Duration(0.2f);
  auto walkLog = walk.AddStateMachineBehaviour<Recorder>();
  Animator* anim = MakeAnimator(ctrl);
  anim->SetBool("run", true);
  TickFrames(1);
  // The first frame starts the fade: Walk remains the current state and Run is reported as the
  // next one.
  EXPECT_TRUE(anim->IsInTransition(0));
  EXPECT_EQ(Current(anim), "Walk");
  EXPECT_EQ(anim->GetNextAnimatorStateInfo(0).name, "Run");
  // This step covers the whole duration, so the fade is over and Run has become the current state.
  TickSeconds(0.2f);
  EXPECT_FALSE(anim->IsInTransition(0));
  EXPECT_EQ(Current(anim), "Run");
  EXPECT_EQ(walkLog->calls, (std::vector<std::string>{"enter Walk", "exit Walk"}));
}

TEST_F(AnimatorTest, PlayJumpsAtTheNextUpdate) {
  auto ctrl = std::make_shared<AnimatorController>();
  ctrl->AddState("A", 1.0f, true);
  ctrl->AddState("B", 2.0f, true);
  Animator* anim = MakeAnimator(ctrl);
  TickFrames(1);
  anim->Play("B", 0, 0.5f);
  // Play just notes the request; the state changes with the next update.
  EXPECT_EQ(Current(anim), "A");
  TickFrames(1);
  EXPECT_EQ(Current(anim), "B");
  // The frame that carries out the jump counts for the new state, unlike the frame of a
  // transition: 1/30 s of a 2 s state adds 1/60 to the given 0.5.
  EXPECT_NEAR(anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f + 1.0f / 60.0f, 1e-4f);

  // Without a time, a state that already plays goes on; with one it restarts there.
  TickSeconds(0.5f);
  anim->Play("B");
  TickFrames(1);
  // Half a second added 0.25 to about 0.517, so B stands near 0.77 and one more frame takes it a
  // little further. A restart would have dropped it below 0.7.
  EXPECT_GT(anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.7f);
  anim->Play("B", -1, 0.0f);
  TickFrames(1);
  EXPECT_LT(anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.1f);

  // An unknown state is reported as a warning and does not throw.
  anim->Play("Nowhere");
  EXPECT_EQ(CountLogged(engine::LogLevel::Warning, "could not be found"), 1);
}

TEST_F(AnimatorTest, EventsFireOncePerPassAndCurvesMoveTheObject) {
  auto clip = std::make_shared<engine::AnimationClip>("Bounce", 1.0f, true);
  int callbacks = 0;
  // This event calls back directly, while the next one is sent by name to the receivers on the
  // object.
  clip->AddEvent(0.0f, [&] { ++callbacks; });
  clip->AddEvent(0.5f, "ExecuteAction", 2);
  // The empty path means the animated object itself; "Child" below is the name of a child object.
  clip->SetCurve("", engine::AnimatedProperty::LocalPositionY, engine::AnimationCurve::Linear(0, 0, 1, 10));
  // A number curve drives an on/off property: its value of about 0.03 after the first frame leaves
  // the child off, and about 0.63 later switches it on.
  clip->SetCurve("Child", engine::AnimatedProperty::Active, engine::AnimationCurve::Linear(0, 0, 1, 1));
  auto ctrl = std::make_shared<AnimatorController>();
  ctrl->AddState("Bounce", clip);
  Animator* anim = MakeAnimator(ctrl);
  auto* catcher = obj->AddComponent<EventCatcher>();
  auto* child = engine::SceneObject::Create("Child", &obj->GetTransform());
  (void)anim;

  TickFrames(1);
  EXPECT_EQ(callbacks, 1);  // the event at 0 fires on entering
  EXPECT_TRUE(catcher->heard.empty());
  EXPECT_FALSE(child->ActiveSelf());
  TickSeconds(0.6f);
  EXPECT_EQ(catcher->heard, std::vector<std::string>{"ExecuteAction:2"});
  // The entering frame counts as well: 1/30 + 0.6 = 0.633 s, and the curve rises by 10 a second,
  // so y is about 6.33.
  EXPECT_NEAR(obj->GetTransform().LocalPosition().y, 10.0f * (1.0f / 30.0f + 0.6f), 1e-3f);
  EXPECT_TRUE(child->ActiveSelf());
  // Two more loops: each event once per loop.
  TickSeconds(2.0f);
  // The clip has run for 2.633 s. The event at 0 fired at 0, 1 and 2 s, the one at 0.5 at 0.5, 1.5
  // and 2.5 s, which makes three each.
  EXPECT_EQ(callbacks, 3);
  EXPECT_EQ(catcher->heard.size(), 3u);
}

TEST_F(AnimatorTest, SwitchingTheObjectOffAndOnStartsOver) {
  auto ctrl = std::make_shared<AnimatorController>();
  ctrl->AddParameter("flag", Param::Bool);
  ctrl->AddParameter("level", Param::Int, 4);
  ctrl->AddState("A").AddTransition("B").When(AnimatorConditionMode::If, "flag");
  ctrl->AddState("B");
  Animator* anim = MakeAnimator(ctrl);
  anim->SetBool("flag", true);
  anim->SetInteger("level", 9);
  TickFrames(1);
  ASSERT_EQ(Current(anim), "B");
  // No frame runs between off and on, so the reset comes from the switching itself. The state
  // returns to "A", and "level" goes from 9 back to its starting value 4.
  obj->SetActive(false);
  obj->SetActive(true);
  EXPECT_EQ(Current(anim), "A");
  EXPECT_FALSE(anim->GetBool("flag"));
  EXPECT_EQ(anim->GetInteger("level"), 4);

  anim->keepStateOnDisable = true;
  // The reset above cleared the flag, so it has to be set again to bring the animator to "B".
  anim->SetBool("flag", true);
  TickFrames(1);
  obj->SetActive(false);
  obj->SetActive(true);
  EXPECT_EQ(Current(anim), "B");
  EXPECT_TRUE(anim->GetBool("flag"));
}

TEST_F(AnimatorTest, ParametersByNameAndHashAndTheirErrors) {
  auto ctrl = std::make_shared<AnimatorController>();
  ctrl->AddParameter("speed", Param::Float);
  ctrl->AddParameter("on", Param::Bool);
  ctrl->AddState("Only");
  Animator* anim = MakeAnimator(ctrl);
  EXPECT_TRUE(anim->HasParameter("speed"));
  EXPECT_TRUE(anim->HasParameter(Animator::StringToHash("on")));
  // Names are matched with their case, as the hashes below are too.
  EXPECT_FALSE(anim->HasParameter("Speed"));
  // The hash depends on the characters alone: a literal and a string put together at run time give
  // the same value.
  EXPECT_EQ(Animator::StringToHash("Hidden"), Animator::StringToHash(std::string("Hid") + "den"));
  EXPECT_NE(Animator::StringToHash("Hidden"), Animator::StringToHash("hidden"));

  anim->SetBool("missing", true);
  EXPECT_EQ(CountLogged(engine::LogLevel::Warning, "'missing' does not exist"), 1);
  anim->SetInteger("on", 3);  // wrong type: nothing changes
  EXPECT_EQ(CountLogged(engine::LogLevel::Warning, "another type"), 1);
  EXPECT_FALSE(anim->GetBool("on"));

  // Damped: moves part of the way each step and never passes the target.
  float last = 0;
  // The step is passed in, so no frames need to run. Sixty steps of 1/30 s make 2 s, several times
  // the damping time of 0.3 s, which is enough to pass 0.95.
  for (int i = 0; i < 60; ++i) {
    anim->SetFloat("speed", 1.0f, 0.3f, 1.0f / 30.0f);
    float now = anim->GetFloat("speed");
    EXPECT_GE(now, last);
    EXPECT_LE(now, 1.0f);
    last = now;
  }
  EXPECT_GT(last, 0.95f);
  // Without a damping time the value is set at once, downwards too.
  anim->SetFloat("speed", 0.25f);
  EXPECT_FLOAT_EQ(anim->GetFloat("speed"), 0.25f);
}

TEST_F(AnimatorTest, SpeedsScaleTheStateTime) {
  auto ctrl = std::make_shared<AnimatorController>();
  ctrl->AddParameter("mult", Param::Float, 2.0f);
  auto& s = ctrl->AddState("S", 2.0f, true);
  s.speed = 0.5f;
  // The state's own speed is multiplied by this parameter's value, which starts at 2.
  s.speedParameter = "mult";
  Animator* anim = MakeAnimator(ctrl);
  anim->speed = 2.0f;
  TickSeconds(0.5f);
  // 0.5 s x animator 2 x state 0.5 x parameter 2 = 1 s of a 2 s state.
  EXPECT_NEAR(anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-3f);
  // Switching off the component alone stops the time where it is, so half a second later it still
  // reads 0.5.
  anim->SetEnabled(false);
  TickSeconds(0.5f);
  EXPECT_NEAR(anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-3f);
}

TEST_F(AnimatorTest, LayersRunTheirOwnStates) {
  auto ctrl = std::make_shared<AnimatorController>();
  ctrl->AddParameter("wave", Param::Trigger);
  ctrl->AddState("Idle");
  ctrl->AddLayer("Arms").defaultWeight = 0.5f;
  // The whole number 1 is the layer here. A float in the same place, as in the other tests, is the
  // length of the state, so writing 1.0f would put the state on layer 0.
  ctrl->AddState("Rest", 1);
  // The form that takes a layer has no length, so the length comes from a clip set as the motion.
  ctrl->AddState("Wave", 1).motion = std::make_shared<engine::AnimationClip>("Wave", 1.0f);
  ctrl->Layers()[1].stateMachine.FindState("Rest")->AddTransition("Wave").When(AnimatorConditionMode::If, "wave");
  Animator* anim = MakeAnimator(ctrl);
  anim->SetTrigger("wave");
  TickFrames(1);
  // Both layers share the parameters, but only "Rest" on the second layer has a transition for the
  // trigger, so the first stays in "Idle".
  EXPECT_EQ(Current(anim, 0), "Idle");
  EXPECT_EQ(Current(anim, 1), "Wave");
  EXPECT_EQ(anim->GetLayerIndex("Arms"), 1);
  EXPECT_FLOAT_EQ(anim->GetLayerWeight(1), 0.5f);
  // The hash is taken from the full name, with the layer in front of the state.
  EXPECT_TRUE(anim->HasState(1, Animator::StringToHash("Arms.Wave")));
}

TEST_F(AnimatorTest, ThrowingBehaviourIsLoggedAndTheAnimatorGoesOn) {
  struct Thrower : engine::StateMachineBehaviour {
    void OnStateEnter(Animator&, const AnimatorStateInfo&, int) override { throw std::runtime_error("bad state"); }
  };
  auto ctrl = std::make_shared<AnimatorController>();
  ctrl->AddState("A", 0.1f).AddTransition("B").ExitTime(1.0f);
  ctrl->AddState("B").AddStateMachineBehaviour<Thrower>();
  Animator* anim = MakeAnimator(ctrl);
  TickSeconds(0.2f);
  // The state counts as entered although its behaviour threw. The entry is not tried again on
  // later frames, so the exception is logged once.
  EXPECT_EQ(Current(anim), "B");
  EXPECT_EQ(CountLogged(engine::LogLevel::Exception, "bad state"), 1);
}

// The walk carries its object (root motion, scaled by its parameter), and the IK pass moves foot bones
// from their animated pose each step, never from where the last pass left them.
TEST_F(AnimatorTest, RootMotionCarriesTheObjectAndFootGoalsApplyFromTheAnimatedPose) {
  auto ctrl = std::make_shared<AnimatorController>("Walk");
  ctrl->AddParameter("Speed", Param::Float);
  auto& walk = ctrl->AddState("Walk", 1.0f, true);
  // The velocity is relative to the object: 2 units a second along its own forward axis,
  // multiplied by the parameter named on the next line.
  walk.rootVelocity = {0, 0, 2};
  walk.rootVelocityParameter = "Speed";
  engine::SceneObject* o = engine::SceneObject::Create("Walker");
  o->GetTransform().SetEulerAngles({0, 90, 0});  // facing +x
  auto* anim = o->AddComponent<Animator>(ctrl);
  engine::SceneObject* foot = engine::SceneObject::Create("Foot", &o->GetTransform());
  anim->SetBoneTransform(engine::HumanBodyBones::LeftFoot, &foot->GetTransform());
  TickFrames(30);
  EXPECT_EQ(o->GetTransform().Position(), engine::Vector3::Zero());  // no root motion unless applied
  anim->applyRootMotion = true;
  anim->SetFloat("Speed", 0.5f);
  TickSeconds(1);
  // 2 units a second x 0.5 from "Speed" x 1 s = 1 unit. The turn by 90 degrees makes that +x in
  // the world and leaves z at 0.
  EXPECT_NEAR(o->GetTransform().Position().x, 1.0f, 0.05f);
  EXPECT_NEAR(o->GetTransform().Position().z, 0.0f, 1e-3f);

  struct Lifter : engine::Component, engine::AnimatorIKHandler {
    void OnAnimatorIK(int) override {
      auto* a = GetComponent<Animator>();
      engine::Transform* bone = a->GetBoneTransform(engine::HumanBodyBones::LeftFoot);
      a->SetIKPositionWeight(engine::AvatarIKGoal::LeftFoot, 1);
      // The goal builds on the bone's position at the time of the call. If the bone kept the
      // result of the last pass, it would climb by 0.3 each time and reach 3.0 after ten.
      a->SetIKPosition(engine::AvatarIKGoal::LeftFoot, bone->Position() + engine::Vector3(0, 0.3f, 0));
    }
  };
  o->AddComponent<Lifter>();
  TickFrames(10);
  // The local height can stand for the world height here, because the walker is turned about y
  // alone and moves on level ground.
  EXPECT_NEAR(foot->GetTransform().LocalPosition().y, 0.3f, 1e-4f);  // lifted once, not ten times
}

}  // namespace
