// The star counter, the star panel that flies reward stars into it, the firework and the wait for the end
// of a triggered animation.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/media/drawing/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "musicgame/ui/AnimationCompleteEvent.h"
#include "musicgame/ui/Firework.h"
#include "musicgame/ui/ScoreVisualizer.h"
#include "musicgame/ui/StarPanel.h"
#include "tests/support/games/MusicGameFixture.h"

namespace {

using namespace Tessant::Gnombles;

// Follows stars from a reward to the player's total, and checks two small animation helpers along
// the way. The fixture starts the player at 10 stars and builds one counter; each star panel is
// tied to that counter and flies its stars to it before they are added. The tests let time pass
// and compare the stars left on the panel, the total, and the wallet, which lists each change that
// was sent with its reason. The star template has to be registered before a panel needs it,
// because the panel refers to it by name.
class StarsTest : public vta::test::MusicGameFixture {
 protected:
  void SetUp() override {
    MusicGameFixture::SetUp();
    Eng().Templates().Register("Gnombles/Star", [](engine::SceneObject& root) { root.AddComponent<engine::Image>(); });
    StartModule();
    SetStars(10);
    engine::SceneObject* counter = engine::SceneObject::Create("Counter");
    // The panel is created at the origin, so the counter's position gives the stars a distance to
    // fly.
    counter->GetTransform().SetPosition({5, 3, 0});
    score = counter->AddComponent<ScoreVisualizer>();
    score->scoreText = counter->AddComponent<engine::Text>();
  }
  StarPanel* Panel(int stars, bool autoRun) {
    engine::SceneObject* o = engine::SceneObject::Create("StarPanel");
    auto* panel = o->AddComponent<StarPanel>();
    panel->scoreVisualizer = score;
    // The button is a child of the panel's object and therefore goes when the panel is destroyed.
    panel->starButton = engine::SceneObject::Create("Button", &o->GetTransform())->AddComponent<engine::Button>();
    panel->starText = o->AddComponent<engine::Text>();
    panel->starTemplate = "Gnombles/Star";
    panel->autoRun = autoRun;
    panel->SetStarsToAdd(stars);
    return panel;
  }
  ScoreVisualizer* score = nullptr;
};

TEST_F(StarsTest, TheCounterFollowsItsOwnChangesAndSendsThem) {
  TickFrames(1);
  EXPECT_EQ(score->stars, 10);
  EXPECT_EQ(score->scoreText->text, "10");
  // A zero gain and a negative cost change nothing and send nothing. Only the next two calls
  // count: 10 + 3 - 2 = 11.
  score->AddStars(0, "note ok");
  score->UseStars(-2, "gnomble cost");
  score->AddStars(3, "note good");
  score->UseStars(2, "gnomble cost");
  EXPECT_EQ(wallet, (std::vector<std::string>{"+3 note good", "-2 gnomble cost"}));
  EXPECT_EQ(score->scoreText->text, "11");
  EXPECT_EQ(Stars(), 11);
}

TEST_F(StarsTest, TheAutomaticRunClicksOnItsBeatAndAddsNoMoreThanItWasGiven) {
  StarPanel* panel = Panel(3, true);
  // The target is fixed before the first frame: 10 stars held plus 3 to add.
  EXPECT_EQ(panel->TargetStars(), 13);
  int gained = 0;
  // The connection lasts only as long as this variable, so it has to stay in scope until the last
  // check.
  auto sub = panel->onAllStarsGained.ConnectScoped([&] { ++gained; });
  TickFrames(1);
  EXPECT_EQ(panel->starText->text, "3");
  // Clicks at 2, 2.5 and 3 seconds after the start; each star lands a second later.
  const std::vector<std::pair<float, int>> beats = {{1.95f, 3}, {2.1f, 2}, {2.6f, 1}, {3.1f, 0}};
  // One frame has already passed, so the first step is 1.95 s less that frame; the later steps are
  // the differences 0.15, 0.5 and 0.5 s.
  float now = kFrame;
  for (auto [at, left] : beats) {
    TickSeconds(at - now);
    now = at;
    EXPECT_EQ(panel->StarsToAdd(), left) << at;
  }
  EXPECT_EQ(Stars(), 11);  // the first star, clicked at 2 s, has landed
  // This brings the clock to 4.1 s, just after the star clicked at 3 s has landed. The signal
  // fires once for the whole run, not once per star.
  TickSeconds(1.0f);
  EXPECT_EQ(Stars(), 13);
  EXPECT_EQ(gained, 1);
  EXPECT_EQ(wallet, std::vector<std::string>(3, "+1 daily_scan"));

  // A further click flies a star but the wallet is at its target already.
  panel->OnStarClicked();
  // The wait is longer than the one-second flight, so the surplus star has arrived before the
  // total is compared.
  TickSeconds(1.2f);
  EXPECT_EQ(Stars(), 13);
}

TEST_F(StarsTest, StarsNotSentWhenThePanelGoesAreAddedAtOnce) {
  StarPanel* panel = Panel(3, false);
  TickFrames(1);
  panel->starButton->onClick.Invoke();
  TickSeconds(1.1f);
  EXPECT_EQ(Stars(), 11);
  // One of three stars has landed, so two are still owed. They must go out as a single "+2" when
  // the panel is destroyed, without any flight.
  engine::Destroy(&panel->Object());
  TickFrames(1);
  EXPECT_EQ(Stars(), 13);
  EXPECT_EQ(wallet, (std::vector<std::string>{"+1 daily_scan", "+2 daily_scan"}));
}

TEST_F(StarsTest, TheFireworkPlaysAllItsParts) {
  engine::SceneObject* o = engine::SceneObject::Create("Firework");
  auto* firework = o->AddComponent<Firework>();
  std::vector<engine::ParticleSystem*> systems;
  for (int i = 0; i < 2; ++i) {
    systems.push_back(engine::SceneObject::Create("Sparks", &o->GetTransform())->AddComponent<engine::ParticleSystem>());
    firework->particles.emplace_back(systems.back());
  }
  firework->audio = o->AddComponent<engine::AudioSource>();
  // At 44100 samples per second the clip lasts one second. No time passes between Explode and the
  // checks, so the parts must start within the call.
  firework->audio->clip = engine::AudioClip::Create("Bang", 44100, 1, 44100);
  TickFrames(1);
  firework->Explode();
  for (engine::ParticleSystem* s : systems) EXPECT_TRUE(s->IsPlaying());
  EXPECT_TRUE(firework->audio->IsPlaying());
}

TEST_F(StarsTest, ACallbackComesWhenTheTriggeredAnimationHasPlayedOut) {
  auto controller = std::make_shared<engine::AnimatorController>();
  controller->AddParameter("Open", engine::AnimatorControllerParameterType::Trigger);
  auto& idle = controller->AddState("Idle", 0.5f, false);
  controller->AddState("Opening", 1.0f, false);
  idle.AddTransition("Opening").When(engine::AnimatorConditionMode::If, "Open");
  engine::SceneObject* o = engine::SceneObject::Create("Book");
  o->AddComponent<engine::Animator>(controller);
  auto* waiter = o->AddComponent<AnimationCompleteEvent>();
  // The waiter must not mistake the end of Idle, which lasts 0.5 s, for the end of the animation
  // triggered later.
  TickSeconds(0.7f);  // the idle state has played out
  EXPECT_FALSE(waiter->IsRunning());

  int completed = 0;
  // TriggerAnimation has to activate the object itself, since an inactive animator would not play.
  o->SetActive(false);
  waiter->TriggerAnimation(engine::Animator::StringToHash("Open"), [&] { ++completed; });
  EXPECT_TRUE(o->ActiveSelf());
  TickSeconds(0.5f);
  EXPECT_TRUE(waiter->IsRunning());
  EXPECT_EQ(completed, 0);
  // Now 1.2 s have passed since the trigger, more than the 1.0 s of Opening. The further second
  // shows that the callback is not repeated.
  TickSeconds(0.7f);
  EXPECT_EQ(completed, 1);
  TickSeconds(1.0f);
  EXPECT_EQ(completed, 1);
}

}  // namespace
