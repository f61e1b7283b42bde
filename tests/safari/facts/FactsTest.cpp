// The fact scene after a won round: which fact is told, when the quiz is due, and the voice that holds the
// Next button back.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "devtools/VTInterfaceTester.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/device/system/Application.h"
#include "engine/math/Random.h"
#include "engine/ui/controls/Button.h"
#include "framework/VTExternal/VTExternalInterface.h"
#include "safari/animals/Animals.h"
#include "safari/app/ApplicationController.h"
#include "safari/facts/Facts.h"
#include "safari/scenes/SafariScenes.h"
#include "tests/support/EngineFixture.h"

namespace {

using namespace Tessant::PellowMiniSafari;

// Plays the scenes that follow a won round, each on a small animator flow built by the test in
// place of the module's own. Entering loads the scene, puts the behaviour under test on the first
// state, and gives that state one way out per trigger. The tests then press the view's button or
// fire a trigger and read the name of the state the flow ended in. Animal, unlocked facts, level
// and voice must be set before entering, because the fact is chosen on the way in. The
// congratulations tests reuse this fixture with their own scene and flow.
class FactsTest : public vta::test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // A fixed seed, set before a scene is loaded, gives the same random draws on every run.
    engine::Random::InitState(2);
    vta::VTInterfaceTester::Initialize();
    vta::VTInterfaceTester::ResourcebundlePath =
        engine::Application::StreamingAssetsPath() + "/Asset_Bundles/Android/pellowminisafari_resources";
    auto& host = VTExternal::VTExternalInterface::Instance();
    // The module's own flow waits: these tests run the fact state on an animator of their own.
    host.OpenScene = [](const std::string&, VTExternal::Callback, bool) {};
    host.TrackAnalyticsEvent = [this](const std::string&, const std::string& action, const std::string&,
                                      std::optional<int>) { events.push_back(action); };
    // The lambda looks at the voice each time a resource is asked for, so a test may set the clip
    // after SetUp as long as it does so before EnterFacts. Only the third lion fact's English
    // voice is replaced; with no clip set, that name goes to the tester like the others.
    host.LoadResource = [this](const std::string& name) -> VTExternal::HostObject {
      if (voice && name == "Voices/fact_lion_3_en") return voice;
      return vta::VTInterfaceTester::LoadResource(name);
    };
    RegisterSafariScenes(Eng().Scenes(), Eng().Templates());
    Eng().SceneLoader().LoadScene(SafariNames::EntryScene);
    TickFrames(2);
    app = ApplicationController::Instance();
    ASSERT_NE(app, nullptr);
  }
  void TearDown() override {
    // The callbacks capture this fixture, so they are dropped before it is destroyed and cannot be
    // called on a dead object.
    VTExternal::VTExternalInterface::Instance().Clear();
    EngineFixture::TearDown();
  }
  // The fact scene, with the fact state entered on a small flow of its own.
  void EnterFacts() {
    Eng().SceneLoader().LoadScene(SafariNames::EduContentScene);
    TickFrames(2);
    auto controller = std::make_shared<engine::AnimatorController>("Facts");
    controller->AddParameter("Proceed", engine::AnimatorControllerParameterType::Trigger);
    controller->AddParameter("Quiz", engine::AnimatorControllerParameterType::Trigger);
    engine::AnimatorState& fact = controller->AddState("Fact", 1.0f, true);
    state = std::make_shared<FSM_EduContent>();
    fact.behaviours.push_back(state);
    // The two triggers lead to two different states, so the state name alone tells which one the
    // behaviour fired. Neither target has a transition of its own, so the flow stays there to be
    // read.
    fact.AddTransition("Quiz").When(engine::AnimatorConditionMode::If, "Quiz");
    fact.AddTransition("Drive").When(engine::AnimatorConditionMode::If, "Proceed");
    controller->AddState("Quiz", 1.0f, true);
    controller->AddState("Drive", 1.0f, true);
    controller->SetDefaultState("Fact");
    flow = engine::SceneObject::Create("Flow")->AddComponent<engine::Animator>(controller);
    TickFrames(2);
  }
  // Valid only while the fact view is the current one: with another view the cast gives null and
  // the dereference is undefined. Call it after EnterFacts.
  engine::Button& Next() { return *dynamic_cast<EduContentUI*>(Tessant::StudioKit::ViewHost::Active()->CurrentView())->GetNextButton(); }
  std::string FlowState() const { return flow->GetCurrentAnimatorStateInfo(0).name; }

  ApplicationController* app = nullptr;
  std::shared_ptr<engine::AudioClip> voice;
  std::shared_ptr<FSM_EduContent> state;
  engine::Animator* flow = nullptr;
  std::vector<std::string> events;
};

TEST_F(FactsTest, TheFirstUnheardFactIsToldAndTheQuizIsDueAtTheEndOfACycle) {
  app->SetCurrentAnimalType(EAnimalType::Lion);
  // This has to be a reference into the animal table: the flags set below must reach the state,
  // and the chosen fact is compared by address with an element of this vector.
  std::vector<AnimalEduContent>& facts = app->GetAnimalTable().GetAnimalData(EAnimalType::Lion)->unlockableContent.eduContents;
  ASSERT_EQ(facts.size(), 3u);
  // With facts 0 and 1 heard out of three, index 2 is the only unheard one, so the expected choice
  // does not depend on the random draw.
  facts[0].unlocked = facts[1].unlocked = true;
  // Level 5 is where a quiz falls due; the next test uses level 6, where none does.
  app->GetPersistentData().SetCurrentLevel(5);
  EnterFacts();
  EXPECT_EQ(state->ChosenFact(), &facts[2]);
  EXPECT_TRUE(facts[2].unlocked);
  EXPECT_EQ(app->GetPersistentData().GetQuizQuestionIndex(), 0) << "a quiz is pending from its first question";
  const EduContentUI& view = *dynamic_cast<EduContentUI*>(Tessant::StudioKit::ViewHost::Active()->CurrentView());
  EXPECT_EQ(view.GetBaloon()->Text()->DisplayedText(), "Lions sleep up to 20 hours a day.");
  EXPECT_NE(state->talkingAnimal.Get(), nullptr);
  Next().onClick.Invoke();
  TickFrames(2);
  EXPECT_EQ(FlowState(), "Quiz");
}

TEST_F(FactsTest, OutsideQuizTimeNextLeadsBackToTheDriveAndAllHeardFactsAreDrawn) {
  app->SetCurrentAnimalType(EAnimalType::Rhino);
  // No unheard fact is left, so the state has to fall back on the heard ones. Which one it draws
  // is left open; the test asks only that there is one.
  for (AnimalEduContent& f : app->GetAnimalTable().GetAnimalData(EAnimalType::Rhino)->unlockableContent.eduContents)
    f.unlocked = true;
  app->GetPersistentData().SetCurrentLevel(6);
  EnterFacts();
  EXPECT_NE(state->ChosenFact(), nullptr);
  // An index of -1 means that no quiz is pending, while 0 or more is the question to ask next.
  EXPECT_EQ(app->GetPersistentData().GetQuizQuestionIndex(), -1);
  Next().onClick.Invoke();
  TickFrames(2);
  EXPECT_EQ(FlowState(), "Drive");
}

TEST_F(FactsTest, AFactsVoiceHoldsNextBackUntilItHasBeenSpoken) {
  app->SetCurrentAnimalType(EAnimalType::Lion);
  std::vector<AnimalEduContent>& facts = app->GetAnimalTable().GetAnimalData(EAnimalType::Lion)->unlockableContent.eduContents;
  facts[0].unlocked = facts[1].unlocked = true;
  // 4 * 8000 samples on one channel at 8000 samples a second make a clip of 4 seconds. It is set
  // before EnterFacts, and the first two facts are marked heard so that the third, whose voice is
  // replaced, is the one told.
  voice = engine::AudioClip::Create("fact", 4 * 8000, 1, 8000, false);
  EnterFacts();
  EXPECT_FALSE(Next().Object().ActiveSelf());
  // At 5.3 s the 4 s clip is over, yet the button is still hidden; by 5.7 s it is shown. The wait
  // is therefore the clip's length plus a pause, and the two checks pin its end between those
  // times.
  TickSeconds(5.3f);
  EXPECT_FALSE(Next().Object().ActiveSelf());
  TickSeconds(0.4f);
  EXPECT_TRUE(Next().Object().ActiveSelf());
  EXPECT_FLOAT_EQ(state->eduContentTime, 4.0f);
}

}  // namespace

namespace {

using namespace Tessant::PellowMiniSafari;

// Inherits the host, the application and the flow members, and adds an entry of its own. Enter
// replaces EnterFacts here; the two are not meant to be combined, as both assign the same flow
// pointer.
class CongratulationsTest : public FactsTest {
 protected:
  void Enter() {
    Eng().SceneLoader().LoadScene(SafariNames::CongratulationsScene);
    TickFrames(2);
    auto controller = std::make_shared<engine::AnimatorController>("Congratulations");
    controller->AddParameter("Proceed", engine::AnimatorControllerParameterType::Trigger);
    controller->AddParameter("Leave", engine::AnimatorControllerParameterType::Trigger);
    engine::AnimatorState& party = controller->AddState("Party", 1.0f, true);
    party.behaviours.push_back(std::make_shared<FSM_Congratulations>());
    party.AddTransition("Menu").When(engine::AnimatorConditionMode::If, "Proceed");
    party.AddTransition("Away").When(engine::AnimatorConditionMode::If, "Leave");
    controller->AddState("Menu", 1.0f, true);
    controller->AddState("Away", 1.0f, true);
    controller->SetDefaultState("Party");
    flow = engine::SceneObject::Create("Flow")->AddComponent<engine::Animator>(controller);
    // Cleared after the scene has loaded but before the flow's first tick, so the list holds just
    // what the state reports when it is entered.
    events.clear();
    TickFrames(1);
  }
  CongratulationsUI& View() { return *dynamic_cast<CongratulationsUI*>(Tessant::StudioKit::ViewHost::Active()->CurrentView()); }
};

TEST_F(CongratulationsTest, TheFireworksStartAfterTwoSecondsUnlessTheSceneIsLeftFirst) {
  Enter();
  EXPECT_EQ(events, (std::vector<std::string>{"CongratulationSeen"}));
  engine::SceneObject* vfx = View().GetVfxRoot();
  // The checks at 1.8 s and 2.2 s lie on either side of the two second delay, with enough room
  // that a frame more or less does not matter.
  TickSeconds(1.8f);
  EXPECT_FALSE(vfx->ActiveSelf());
  TickSeconds(0.4f);
  EXPECT_TRUE(vfx->ActiveSelf());
  View().GetNextButton()->onClick.Invoke();
  TickFrames(2);
  EXPECT_EQ(FlowState(), "Menu");
}

TEST_F(CongratulationsTest, LeavingWithinTwoSecondsNeverStartsTheFireworks) {
  Enter();
  engine::SceneObject* vfx = View().GetVfxRoot();
  TickSeconds(1.0f);
  // Fired by the test itself one second in, to leave the state by a way other than the Next button
  // while the fireworks are still waiting.
  flow->SetTrigger("Leave");
  // This brings the total to 3 s, well past the moment the fireworks would have started, so a
  // delay that outlived its state would show up here.
  TickSeconds(2.0f);
  EXPECT_EQ(FlowState(), "Away");
  EXPECT_FALSE(vfx->ActiveSelf());
}

}  // namespace
