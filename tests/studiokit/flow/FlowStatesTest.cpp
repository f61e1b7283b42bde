// Flow states on the animator: the scene-loading barrier, the flow clock, the music back key, timelines
// and animation events.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/Timeline.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/device/input/Input.h"
#include "framework/VTExternal/VTExternalInterface.h"
#include "engine/ui/Image.h"
#include "studiokit/app/BaseApplicationController.h"
#include "studiokit/fade/Faders.h"
#include "studiokit/flow/AnimationManager.h"
#include "studiokit/flow/FSM_PlayableAnimation.h"
#include "studiokit/flow/FSM_SceneLoader.h"
#include "studiokit/flow/SceneAnimation.h"
#include "studiokit/ui/UIView.h"
#include "tests/support/EngineFixture.h"

namespace {

using namespace Tessant::StudioKit;
using engine::AnimatorConditionMode;
using engine::AnimatorControllerParameterType;

class App : public BaseApplicationController<App> {};
class View : public UIView {
 public:
  // The answer given for the back key: true keeps the key from reaching the flow state.
  bool consumesBack = false;
  bool SelectBackOnDevice() override { return consumesBack; }
};

// Counts the triggers it sets.
class CountingLoader : public Safari::FSM_SceneLoader {
 public:
  int proceeds = 0;
  // Each call is one attempt to leave the state. The trigger is passed on so that the flow really
  // moves.
  void SetTrigger(int hash) override {
    ++proceeds;
    FSM_SceneLoader::SetTrigger(hash);
  }
};

class MusicState : public Music::FSM_Base {
 public:
  int escapes = 0;
  void ActionKeyEscape() override { ++escapes; }
};

class FlowTest : public vta::test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    engine::SceneObject::Create("App")->AddComponent<App>();
    auto& host = VTExternal::VTExternalInterface::Instance();
    // Stands in for the host: it notes the request and keeps the finish callback, so a test
    // decides when the scene counts as loaded and can even report it a second time.
    host.OpenScene = [this](const std::string& name, VTExternal::Callback onFinish, bool hide) {
      opened.push_back(name + (hide ? " (hidden)" : ""));
      pendingFinish = std::move(onFinish);
    };
    host.ClearMemory = [this] { ++memoryCleared; };
  }

  // A flow "First" -> "Next" on the trigger `trigger`, with `behaviour` on "First".
  engine::Animator* MakeFlow(std::shared_ptr<engine::StateMachineBehaviour> behaviour, const char* trigger) {
    auto controller = std::make_shared<engine::AnimatorController>();
    // The name must be the trigger that the state under test sets, "Proceed" for the Safari states
    // and "Forward" for the music ones. With any other name the flow stays in "First".
    controller->AddParameter(trigger, AnimatorControllerParameterType::Trigger);
    auto& first = controller->AddState("First", 1.0f, true);
    controller->AddState("Next", 1.0f, true);
    first.AddTransition("Next").When(AnimatorConditionMode::If, trigger);
    // The behaviour is shared with the controller, so the test's own pointer shows what the
    // running state does.
    first.behaviours.push_back(std::move(behaviour));
    return engine::SceneObject::Create("Flow")->AddComponent<engine::Animator>(controller);
  }
  std::string StateOf(engine::Animator* animator) { return animator->GetCurrentAnimatorStateInfo(0).name; }
  // Adds a view and runs one frame, after which the application has taken notice of it.
  void RegisterView(const char* name) {
    engine::SceneObject::Create(name)->AddComponent<View>();
    TickFrames(1);
  }

  std::vector<std::string> opened;
  VTExternal::Callback pendingFinish;
  int memoryCleared = 0;
};

TEST_F(FlowTest, SceneLoaderProceedsOnceAfterBothTheSceneAndAView) {
  // Scene and view can arrive in either order, so both are played through with a new loader and
  // flow each time.
  for (bool viewFirst : {true, false}) {
    SCOPED_TRACE(viewFirst ? "view first" : "host first");
    opened.clear();
    auto loader = std::make_shared<CountingLoader>();
    loader->sceneToLoad = SceneField("Drive");
    loader->hideLoadingScreen = true;
    engine::Animator* flow = MakeFlow(loader, "Proceed");
    TickFrames(1);
    ASSERT_EQ(opened, std::vector<std::string>{"Drive (hidden)"});
    ASSERT_TRUE(pendingFinish);
    // The count runs on through both rounds, so each round compares against its own start.
    const int clearedBefore = memoryCleared;
    if (viewFirst) {
      RegisterView("View A");
      EXPECT_EQ(loader->proceeds, 0);
      pendingFinish();
    } else {
      pendingFinish();
      // In this second round the views of the first one still exist. They do not count: the loader
      // waits for a view that registers during its own visit.
      EXPECT_EQ(loader->proceeds, 0);
      RegisterView("View A");
    }
    // The second of the two reports triggers the transition, and the memory is cleared once with
    // it.
    EXPECT_EQ(loader->proceeds, 1);
    EXPECT_EQ(memoryCleared, clearedBefore + 1);
    // The trigger only takes effect when the animator next updates, so the state changes one frame
    // later.
    TickFrames(1);
    EXPECT_EQ(StateOf(flow), "Next");
    EXPECT_FALSE(loader->Initialized()) << "cleared on exit";
    // A late report of the same visit after the state was left changes nothing.
    pendingFinish();
    RegisterView("View B");
    EXPECT_EQ(loader->proceeds, 1);
    EXPECT_FALSE(loader->Initialized());
    // Removes this round's flow before the next round builds its own.
    engine::DestroyImmediate(&flow->Object());
  }
}

TEST_F(FlowTest, SceneLoaderForTheActiveSceneWaitsForAViewOnly) {
  auto loader = std::make_shared<CountingLoader>();
  // The scene to load is the one already active, so there is nothing to wait for from the host and
  // only the view is left.
  loader->sceneToLoad = SceneField(Eng().SceneLoader().GetActiveScene()->Name());
  engine::Animator* flow = MakeFlow(loader, "Proceed");
  TickFrames(1);
  EXPECT_TRUE(opened.empty()) << "no host call";
  EXPECT_EQ(loader->proceeds, 0);
  RegisterView("View");
  EXPECT_EQ(loader->proceeds, 1);
  TickFrames(1);
  EXPECT_EQ(StateOf(flow), "Next");
}

TEST_F(FlowTest, TheFlowClockStopsWhileTheAnimatorIsDisabled) {
  auto state = std::make_shared<Safari::FSM_Base>();
  engine::Animator* flow = MakeFlow(state, "Proceed");
  TickFrames(1);
  EXPECT_EQ(state->GetAnimator(), flow);
  EXPECT_FLOAT_EQ(state->GetFSMDeltaTime(), kFrame);
  // The flow's delta time follows the animator's enabled flag at once: it reads 0 without another
  // frame having run.
  flow->SetEnabled(false);
  EXPECT_EQ(state->GetFSMDeltaTime(), 0.0f);
  flow->SetEnabled(true);
  // Uses the Safari trigger "Proceed", which MakeFlow was given above.
  state->TriggerDefaultTransition();
  TickFrames(1);
  EXPECT_EQ(StateOf(flow), "Next");
}

TEST_F(FlowTest, MusicBackKeyGoesToTheViewFirst) {
  auto state = std::make_shared<MusicState>();
  engine::Animator* flow = MakeFlow(state, "Forward");
  TickFrames(1);
  // One frame runs with the key down and one after the release, so the next press is again a new
  // one and not a key still held.
  auto press = [&] {
    engine::Input::PressKey(engine::KeyCode::Escape);
    TickFrames(1);
    engine::Input::ReleaseKey(engine::KeyCode::Escape);
    TickFrames(1);
  };
  press();
  EXPECT_EQ(state->escapes, 1) << "no current view";
  engine::SceneObject::Create("View")->AddComponent<View>();
  TickFrames(1);
  press();
  EXPECT_EQ(state->escapes, 2) << "a view that does not handle the key";
  // From here on the view answers that it handled the key, so the state's count has to stay at 2.
  App::Instance()->CurrentView()->Object().GetComponent<View>()->consumesBack = true;
  press();
  EXPECT_EQ(state->escapes, 2) << "the view consumed it";
  // The music states leave on "Forward", the trigger given to MakeFlow above.
  state->GoForward();
  TickFrames(1);
  EXPECT_EQ(StateOf(flow), "Next");
}

TEST_F(FlowTest, ATimelineStateLeavesWhenItsTimelineRunsOut) {
  engine::SceneObject* managerObject = engine::SceneObject::Create("Animation Manager");
  auto* player = managerObject->AddComponent<engine::TimelinePlayer>();
  // The timeline must not start by itself: the state is what sets it playing.
  player->playOnAwake = false;
  auto* manager = managerObject->AddComponent<AnimationManager>();
  int completions = 0;
  manager->onAnimationComplete.Connect([&] { ++completions; });

  auto timeline = std::make_shared<engine::TimelineAsset>("Intro");
  // With a clip of 10 s the two frames below are nowhere near the end, so the completion can only
  // come from Stop.
  timeline->AddTrack("Main").AddClip(0, 10);
  auto state = std::make_shared<Safari::FSM_PlayableAnimation>();
  state->playbleAsset = timeline;
  engine::Animator* flow = MakeFlow(state, "Proceed");
  TickFrames(2);
  EXPECT_EQ(player->State(), engine::PlayState::Playing);
  EXPECT_EQ(completions, 0);
  // Stop lets the timeline run out on its own.
  manager->Stop();
  // Stop does not raise the completion inside the call. It follows within the next two frames.
  EXPECT_EQ(completions, 0);
  TickFrames(2);
  EXPECT_EQ(completions, 1);
  // The completion sets the trigger, and the animator takes the transition in the frame after.
  TickFrames(1);
  EXPECT_EQ(StateOf(flow), "Next");
  // Another second shows that the completion is not raised again.
  TickSeconds(1);
  EXPECT_EQ(completions, 1);
}

TEST_F(FlowTest, SceneAnimationTellsOnceWhenItsStateEnds) {
  auto controller = std::make_shared<engine::AnimatorController>();
  // The state lasts 0.5 s, so the checks fall at 0.4 s, before its end, and at 0.7 s, after it.
  controller->AddState("Wave", 0.5f);
  engine::SceneObject* object = engine::SceneObject::Create("Wave");
  object->AddComponent<engine::Animator>(controller);
  auto* wave = object->AddComponent<Safari::SceneAnimation>();
  // The object begins inactive to show that StartAnimation switches it on.
  object->SetActive(false);
  int completions = 0;
  wave->onAnimationComplete.Connect([&] { ++completions; });
  wave->StartAnimation();
  EXPECT_TRUE(object->ActiveSelf());
  TickSeconds(0.4f);
  EXPECT_EQ(completions, 0);
  TickSeconds(0.3f);
  EXPECT_EQ(completions, 1);
  TickSeconds(1);
  EXPECT_EQ(completions, 1);
}

TEST(AnimationEventTest, OnlySetEntriesInRangeRun) {
  AnimationEvent relay;
  int runs = 0;
  relay.AnimationEventList = {[&] { ++runs; }, nullptr};
  // Of the four indices only 0 runs: -1 and 2 lie outside the two entries, and entry 1 is empty
  // and is passed over.
  for (int i : {-1, 0, 1, 2}) relay.InvokeAnimationEvent(i);
  EXPECT_EQ(runs, 1);
}

}  // namespace

namespace {

// The music game's application object lends its faders.
class MusicApp : public BaseApplicationController<MusicApp>, public Music::FaderHost {
 public:
  // The state gets its faders through the application object, so both must be set before the flow
  // enters it.
  ImageFader* black = nullptr;
  AudioFader* music = nullptr;
  ImageFader* BlackFader() override { return black; }
  AudioFader* MusicFader() override { return music; }
};

class GameView : public UIView, public Music::InstrumentView {
 public:
  bool enabled = false;
  // Records the state's call, so the test can see that the instruments were switched on when it
  // was entered.
  void SetUnlockedInstrumentEnabled(bool on) override { enabled = on; }
};

// A fixture without FlowTest's setup, because this test brings its own application object and
// never opens a scene.
class MusicFlowTest : public vta::test::EngineFixture {};

TEST_F(MusicFlowTest, AMusicTimelineStateFadesInThePictureAndGoesForward) {
  engine::SceneObject* appObject = engine::SceneObject::Create("MusicApp");
  auto* app = appObject->AddComponent<MusicApp>();
  auto* image = appObject->AddComponent<engine::Image>();
  // The overlay starts fully black, so an alpha of 0 later can only come from the state's fade.
  image->color.a = 1;
  app->black = appObject->AddComponent<ImageFader>();
  app->black->m_TargetComponent = engine::Ref<engine::Image>(image);
  auto* source = appObject->AddComponent<engine::AudioSource>();
  source->clip = engine::AudioClip::Create("Song", 100000, 1, 1000);
  // The music has to be playing beforehand, or its stop could not be seen.
  source->Play();
  app->music = appObject->AddComponent<AudioFader>();
  app->music->m_TargetComponent = engine::Ref<engine::AudioSource>(source);
  auto* view = engine::SceneObject::Create("Game")->AddComponent<GameView>();

  engine::SceneObject* managerObject = engine::SceneObject::Create("Animation Manager");
  managerObject->AddComponent<engine::TimelinePlayer>()->playOnAwake = false;
  managerObject->AddComponent<AnimationManager>();
  // One frame lets the application, the view and the animation manager start before the flow needs
  // them.
  TickFrames(1);

  auto timeline = std::make_shared<engine::TimelineAsset>("Perform");
  // The timeline lasts 1 s, longer than the 0.5 s fade, so the two checks below can tell them
  // apart.
  timeline->AddTrack("Main").AddClip(0, 1);
  auto state = std::make_shared<Music::FSM_PlayableAnimation>();
  state->playbleAsset = timeline;
  auto controller = std::make_shared<engine::AnimatorController>();
  controller->AddParameter("Forward", AnimatorControllerParameterType::Trigger);
  auto& perform = controller->AddState("Perform", 1.0f, true);
  controller->AddState("Results", 1.0f, true);
  perform.AddTransition("Results").When(AnimatorConditionMode::If, "Forward");
  perform.behaviours.push_back(state);
  auto* flow = engine::SceneObject::Create("Flow")->AddComponent<engine::Animator>(controller);
  TickFrames(1);
  EXPECT_FALSE(source->IsPlaying()) << "the music stops";
  EXPECT_TRUE(view->enabled);
  // At 0.6 s the fade is over while the timeline is still running.
  TickSeconds(0.6f);
  EXPECT_NEAR(image->color.a, 0.0f, 1e-5f) << "the black overlay faded out";
  // At 1.2 s the timeline has ended too, and its completion has sent the flow on with "Forward".
  TickSeconds(0.6f);
  EXPECT_EQ(flow->GetCurrentAnimatorStateInfo(0).name, "Results");
}

}  // namespace
