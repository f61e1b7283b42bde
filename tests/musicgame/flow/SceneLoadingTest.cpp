// The music game's scene changes behind its own loading screen, the loading screen's fades, the fade of
// the first loading screen and the fade-then-trigger pattern of its screen states.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/controls/Slider.h"
#include "musicgame/app/ApplicationController.h"
#include "musicgame/flow/FSM_SceneLoader.h"
#include "musicgame/flow/FirstLoadingScreenFade.h"
#include "musicgame/flow/LoadingScreenUI.h"
#include "musicgame/flow/ScreenState.h"
#include "studiokit/fade/Faders.h"
#include "studiokit/ui/UIObject.h"
#include "studiokit/ui/UIView.h"
#include "tests/support/games/MusicGameFixture.h"

namespace {

using namespace Tessant::Gnombles;
using Type = LoadingScreenUI::LoadingScreenType;
using Fade = LoadingScreenUI::FadeType;
using engine::AnimatorConditionMode;
using engine::AnimatorControllerParameterType;

// Two empty view types that differ only by class: the "Stage" scene builds the first and the
// "Other" scene the second. A state entered with EnterScreen<StageView> can thus be tried against
// its own view and against a foreign one.
class StageView : public Tessant::StudioKit::Music::UIView {};
class OtherView : public Tessant::StudioKit::Music::UIView {};

// A screen state bound to StageView. It stores whether EnterScreen returned a view, since the test
// cannot see that result from outside. HasFaders is true when both faders are held, so false means
// at least one is missing.
class TestScreen : public ScreenState {
 public:
  bool entered = false;
  void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layer) override {
    entered = EnterScreen<StageView>(animator, info, layer) != nullptr;
  }
  bool HasFaders() const { return BlackFader() && MusicFader(); }
};

class SceneLoadingTest : public vta::test::MusicGameFixture {
 protected:
  void SetUp() override {
    MusicGameFixture::SetUp();
    Eng().Scenes().Register("Stage", [](engine::Scene&) { engine::SceneObject::Create("View")->AddComponent<StageView>(); });
    Eng().Scenes().Register("Other", [](engine::Scene&) { engine::SceneObject::Create("View")->AddComponent<OtherView>(); });
    // A scene without a view serves two ends: a neutral scene to start from, and a target whose
    // view never registers, which leaves the loader waiting.
    Eng().Scenes().Register("Empty", [](engine::Scene&) {});
    StartModule();
  }

  // "First" -> "Next" on `trigger`, with `behaviour` on "First".
  engine::Animator* Flow(std::shared_ptr<engine::StateMachineBehaviour> behaviour, const char* trigger) {
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->AddParameter(trigger, AnimatorControllerParameterType::Trigger);
    auto& first = controller->AddState("First");
    controller->AddState("Next");
    first.AddTransition("Next").When(AnimatorConditionMode::If, trigger);
    // The tests keep their own pointer to this behaviour and go on using it after the flow runs:
    // they read `entered` and call Leave on the instance that sits on "First".
    first.behaviours.push_back(std::move(behaviour));
    return AddFlow(controller);
  }
  std::string StateOf(engine::Animator* flow) { return flow->GetCurrentAnimatorStateInfo(0).name; }
  std::string ActiveScene() { return Eng().SceneLoader().GetActiveScene()->Name(); }
  // Ticks frame by frame until `done` holds or `limit` seconds have passed; the seconds it took.
  template <class Done>
  float Until(Done done, float limit = 10.0f) {
    // The condition is tested before each tick, so one that already holds gives 0. Running out of
    // time is no failure here: the result is then about `limit`, and the caller's comparison with
    // the expected seconds has to catch it.
    float t = 0.0f;
    while (!done() && t < limit) {
      TickFrames(1);
      t += kFrame;
    }
    return t;
  }
};

TEST_F(SceneLoadingTest, EachLookLoadsTheSceneBehindItAndLeavesByForward) {
  struct Case {
    Type type;
    float loadStarts;  // seconds from the loader's entry to the load
    float fadeOut;     // seconds the screen takes to go
  };
  const Case cases[] = {{Type::BlackOverlay, 0.0f, 0.0f}, {Type::ProgressBar, 1.0f, 1.0f},
                        {Type::FastGnombles, 2.0f, 1.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    // Each pass must begin away from "Stage". With the scene of the previous pass still active,
    // the wait below would end at once with 0 seconds, where the progress bar look expects 1 and
    // the fast look 2.
    Eng().SceneLoader().LoadScene("Empty");
    auto loader = std::make_shared<State_Loader>();
    loader->sceneToLoad = Tessant::StudioKit::SceneField("Stage");
    loader->loadingType = c.type;
    engine::Animator* flow = Flow(loader, "Forward");

    const float loaded = Until([&] { return ActiveScene() == "Stage"; });
    // The tolerance takes up the rounding to whole frames.
    EXPECT_NEAR(loaded, c.loadStarts, 0.15f);
    EXPECT_EQ(loading->CanvasGroup()->alpha, 1.0f);
    EXPECT_TRUE(loading->CanvasGroup()->blocksRaycasts);

    // A loading screen stays the minimum time after the view registered, then fades out, then "Forward";
    // the black overlay (nothing to see on it) goes as soon as the view is there.
    const float left = Until([&] { return StateOf(flow) == "Next"; });
    // `left` counts from the moment the scene became active, not from the loader's entry, so
    // `loadStarts` has no part in the sum. For the progress bar it is the minimum show time plus 1
    // second of fade.
    const float shown = c.type == Type::BlackOverlay ? 0.0f : loader->screenLoadingMinShowTime;
    EXPECT_NEAR(left, shown + c.fadeOut, 0.15f);
    if (c.type == Type::BlackOverlay) {
      EXPECT_FALSE(blackOverlay->Object().ActiveSelf());
      EXPECT_EQ(loading->CanvasGroup()->alpha, 1.0f);  // only a fade-out animation resets the group
    } else {
      // The fast look shares its slider with the characters' look; only the progress bar look has
      // the other one.
      engine::Slider* bar = c.type == Type::ProgressBar ? loadingBar : loadingBarGnombles;
      EXPECT_EQ(bar->Value(), 1.0f);
      EXPECT_EQ(loading->CanvasGroup()->alpha, 0.0f);
      EXPECT_FALSE(loading->CanvasGroup()->interactable);
      EXPECT_FALSE(loading->CanvasGroup()->blocksRaycasts);
    }
    // The old flow goes before the next pass adds its own, so that two loaders do not work on the
    // one loading screen. The tick gives the removal a frame to happen.
    engine::Destroy(flow);
    TickFrames(1);
  }
}

TEST_F(SceneLoadingTest, TheCharactersLookLoadsOneSecondAfterItsAnimationEnds) {
  auto loader = std::make_shared<State_Loader>();
  loader->sceneToLoad = Tessant::StudioKit::SceneField("Stage");
  loader->loadingType = Type::Gnombles;
  Flow(loader, "Forward");
  // Three seconds is longer than the waits of the timed looks (1 and 2 seconds), so a loader that
  // went by time alone would have loaded by now.
  TickSeconds(3.0f);
  EXPECT_NE(ActiveScene(), "Stage");  // the animation's end event has not come
  // Called by hand in place of the animation's end event; the second measured below starts here.
  loading->OnIntroAnimationCompleted();
  EXPECT_NEAR(Until([&] { return ActiveScene() == "Stage"; }), 1.0f, 0.15f);
}

TEST_F(SceneLoadingTest, ASceneWhoseViewNeverRegistersKeepsTheScreenUp) {
  auto loader = std::make_shared<State_Loader>();
  loader->sceneToLoad = Tessant::StudioKit::SceneField("Empty");
  loader->loadingType = Type::ProgressBar;
  engine::Animator* flow = Flow(loader, "Forward");
  // The load itself comes after about 1 second, so most of this time is spent waiting for a view.
  // The fade type still being FadeIn at the end shows that no fade-out was begun.
  TickSeconds(10.0f);
  EXPECT_EQ(ActiveScene(), "Empty");
  EXPECT_EQ(StateOf(flow), "First");
  EXPECT_EQ(loading->CanvasGroup()->alpha, 1.0f);
  EXPECT_EQ(loading->CurrentFadeType(), Fade::FadeIn);
}

TEST_F(SceneLoadingTest, TheLoadingScreenFadesAndRoutesItsBar) {
  std::vector<Fade> completed;
  // Declared after the vector its callback writes to, so the connection is destroyed first when
  // the test ends.
  auto sub = loading->onAnimationCompleted.ConnectScoped([&](Fade f) { completed.push_back(f); });

  // No animation time: the completion comes at once and the alpha is not touched.
  progressUI->GetCanvasGroup()->alpha = 0.3f;
  // The alpha was set to 0.3 because it is neither end of a fade: a write of 0 or 1 would show.
  loading->SetLoadingScreenEnabled(0.0f, false);
  EXPECT_EQ(completed, std::vector<Fade>{Fade::FadeOut});
  EXPECT_EQ(progressUI->GetCanvasGroup()->alpha, 0.3f);

  // A fade in over one second: the bar starts at 0 and the alpha climbs with the time.
  completed.clear();
  // A leftover value, so that the 0 read after the fade-in starts proves a reset.
  loadingBar->SetValue(0.7f);
  loading->SetLoadingScreenType(Type::ProgressBar);
  loading->SetLoadingScreenEnabled(1.0f, true);
  EXPECT_EQ(loadingBar->Value(), 0.0f);
  TickSeconds(0.5f);
  EXPECT_NEAR(progressUI->GetCanvasGroup()->alpha, 0.5f, 0.05f);
  EXPECT_TRUE(completed.empty());
  // Together 1.1 seconds, just past the one-second fade, so the alpha must have settled at exactly
  // 1 and the completion must have come once.
  TickSeconds(0.6f);
  EXPECT_EQ(progressUI->GetCanvasGroup()->alpha, 1.0f);
  EXPECT_EQ(completed, std::vector<Fade>{Fade::FadeIn});

  // The bar of each look.
  const struct {
    Type type;
    engine::Slider* moved;
  } bars[] = {{Type::ProgressBar, loadingBar}, {Type::Gnombles, loadingBarGnombles},
              {Type::FastGnombles, loadingBarGnombles}, {Type::BlackOverlay, nullptr}};
  for (const auto& b : bars) {
    // Both bars go back to 0 for each look, so a 0.4 can come only from this pass's update. For
    // the black overlay `moved` is null and matches neither slider: both must stay at 0.
    loadingBar->SetValue(0.0f);
    loadingBarGnombles->SetValue(0.0f);
    loading->SetLoadingScreenType(b.type);
    loading->UpdateBarValue(0.4f);
    EXPECT_EQ(loadingBar->Value(), b.moved == loadingBar ? 0.4f : 0.0f) << static_cast<int>(b.type);
    EXPECT_EQ(loadingBarGnombles->Value(), b.moved == loadingBarGnombles ? 0.4f : 0.0f) << static_cast<int>(b.type);
  }
}

TEST_F(SceneLoadingTest, AnUnknownLookLogsAndNeverCompletes) {
  int completions = 0;
  auto sub = loading->onAnimationCompleted.ConnectScoped([&](Fade) { ++completions; });
  // A value outside the looks used in these tests. Show and Hide must each log one error with the
  // number in it, and whoever waits for the completion gets none.
  loading->SetLoadingScreenType(static_cast<Type>(7));
  loading->Show();
  loading->Hide();
  TickSeconds(2.0f);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(CountLogged(engine::LogLevel::Error,
                        "Loading type 7 unexpected: are you sure to have implemented its 'Show' function?"),
            1);
  EXPECT_EQ(CountLogged(engine::LogLevel::Error,
                        "Loading type 7 unexpected: are you sure to have implemented its 'Hide' function?"),
            1);
}

TEST_F(SceneLoadingTest, AScreenFadesInAndLeavesOnceTheOverlayIsBlack) {
  // The view has to be there before the flow starts, because the state looks for it on entry.
  Eng().SceneLoader().LoadScene("Stage");
  TickFrames(2);
  // Silence first, so the music has a fade-in to make. Further down it is the fader's target that
  // is checked, not the volume reached.
  musicFader->m_TargetComponent->SetVolume(0.0f);
  auto state = std::make_shared<TestScreen>();
  engine::Animator* flow = Flow(state, "Map");
  TickFrames(1);
  ASSERT_TRUE(state->entered);
  EXPECT_TRUE(musicFader->IsAudioClipPlaying());
  TickSeconds(1.0f);
  EXPECT_EQ(blackFader->m_TargetComponent->color.a, 0.0f);
  EXPECT_EQ(musicFader->TargetValue(), 1.0f);

  state->Leave([&] { state->GoMap(); });
  // Half the fade time: the overlay is not yet black, so the callback must not have run. The next
  // wait brings the total to 1.5 fade times, by when GoMap has moved the flow on.
  TickSeconds(blackFader->FadeTime() * 0.5f);
  EXPECT_EQ(StateOf(flow), "First");
  TickSeconds(blackFader->FadeTime());
  EXPECT_EQ(StateOf(flow), "Next");
  EXPECT_EQ(blackFader->m_TargetComponent->color.a, 1.0f);
  // Leaving the state lets go of the faders.
  EXPECT_FALSE(state->HasFaders());

  // Another screen's view: the state does nothing.
  Eng().SceneLoader().LoadScene("Other");
  TickFrames(2);
  auto other = std::make_shared<TestScreen>();
  engine::Destroy(flow);
  Flow(other, "Map");
  TickSeconds(1.0f);
  EXPECT_FALSE(other->entered);
  EXPECT_FALSE(other->HasFaders());
  // The overlay is still black from the first screen's exit; a state that had wrongly entered
  // would have faded it away during the second above.
  EXPECT_EQ(blackFader->m_TargetComponent->color.a, 1.0f);
}

TEST_F(SceneLoadingTest, TheFirstLoadingScreenFadesItsPanels) {
  engine::SceneObject* root = engine::SceneObject::Create("FirstLoading");
  // Kept inactive while the panels and the listener are attached, so the fade that begins on
  // activation finds them in place.
  root->SetActive(false);
  auto* fade = root->AddComponent<FirstLoadingScreenFade>();
  std::vector<engine::CanvasGroup*> groups;
  for (int i = 0; i < 2; ++i) {
    auto* group = engine::SceneObject::Create("Panel", &root->GetTransform())->AddComponent<engine::CanvasGroup>();
    groups.push_back(group);
    fade->loadingPanels.push_back({i == 0, group});
  }
  int faded = 0;
  auto sub = fade->onPanelFaded.ConnectScoped([&] { ++faded; });
  root->SetActive(true);
  TickFrames(1);
  EXPECT_LT(groups[1]->alpha, 0.1f);
  TickSeconds(0.5f);
  EXPECT_NEAR(groups[0]->alpha, 0.5f, 0.1f);
  EXPECT_EQ(faded, 0);
  TickSeconds(0.6f);
  EXPECT_EQ(groups[0]->alpha, 1.0f);
  EXPECT_EQ(groups[1]->alpha, 1.0f);
  // One event for the whole fade, although two panels took part.
  EXPECT_EQ(faded, 1);

  // A fade started by hand with its own length: 0.6 seconds covers the 0.5, and the count goes
  // from 1 to 2.
  fade->StartFade(0.5f, FirstLoadingScreenFade::FadeType::Fade_Out);
  TickSeconds(0.6f);
  EXPECT_EQ(groups[0]->alpha, 0.0f);
  EXPECT_EQ(faded, 2);
}

}  // namespace
