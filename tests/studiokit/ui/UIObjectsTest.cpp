// Studio UI objects: show and hide with and without an animator, the single pending callback, popups and
// the bouncing button, with sounds through the audio manager.

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Engine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/events/EventData.h"
#include "studiokit/audio/AudioManager.h"
#include "studiokit/ui/Popup.h"
#include "studiokit/ui/UIButton.h"
#include "studiokit/ui/UIView.h"
#include "tests/support/EngineFixture.h"

namespace {

using namespace Tessant::StudioKit;
using engine::AnimatorConditionMode;
using engine::AnimatorControllerParameterType;

// Counts the entries of the state it sits on.
struct EnterCounter : engine::StateMachineBehaviour {
  // Points at a counter the test owns, so that counter must outlive every tick that can enter the
  // state.
  int* count;
  explicit EnterCounter(int* c) : count(c) {}
  void OnStateEnter(engine::Animator&, const engine::AnimatorStateInfo&, int) override { ++*count; }
};

// Sounds are checked without listening: each one played becomes a child object of sfxRoot, which
// Sounds() lists by name.
class UIObjectsTest : public vta::test::EngineFixture {
 protected:
  void SetUp() override {
    // The base goes first because it creates the engine that the scene objects below live in.
    EngineFixture::SetUp();
    // Sounds land as "SFX_<clip>" objects under the manager's effects root.
    auto mixer = engine::AudioMixer::Create("Main");
    for (const char* group : {"Music", "Ambient", "SFX", "Dialogue"}) mixer->AddGroup(group);
    auto table = std::make_shared<AudioTable>();
    // 100 samples on one channel at 1000 Hz last 0.1 s, so a sound has ended after any tick of a
    // second or more.
    auto clip = [](const char* name) { return engine::AudioClip::Create(name, 100, 1, 1000); };
    // Ids from both Safari and Music share this one table; an id without a row here has no clip to
    // play.
    table->sfxData = {{Safari::POPUP_SHOW, AudioData::AudioType::SFX, clip("PopupShow")},
                      {Safari::POPUP_HIDE, AudioData::AudioType::SFX, clip("PopupHide")},
                      {Music::BUTTON_CLICK, AudioData::AudioType::SFX, clip("MusicClick")}};
    engine::SceneObject* audio = engine::SceneObject::Create("Audio");
    sfxRoot = engine::SceneObject::Create("SFX", &audio->GetTransform());
    auto* manager = audio->AddComponent<AudioManager>();
    manager->mainMixer = mixer;
    manager->audioTable = table;
    manager->sfxRoot = engine::Ref<engine::Transform>(&sfxRoot->GetTransform());
    TickFrames(1);
  }
  // An animator whose "TriggerShow"/"TriggerHide" play a state of `length` seconds.
  std::shared_ptr<engine::AnimatorController> ShowHideController(float length) {
    auto c = std::make_shared<engine::AnimatorController>();
    c->AddParameter("TriggerShow", AnimatorControllerParameterType::Trigger);
    c->AddParameter("TriggerHide", AnimatorControllerParameterType::Trigger);
    // No transition reads IsVisible; it is there so that a test can read back what the element
    // set.
    c->AddParameter("IsVisible", AnimatorControllerParameterType::Bool);
    c->AddState("Idle", 1.0f, true);
    c->AddState("Shown", length);
    c->AddState("Hidden", length);
    // Shown and Hidden also get a transition to themselves, so a second TriggerShow during Shown
    // enters that state again instead of being left without a match.
    for (const char* from : {"Idle", "Shown", "Hidden"}) {
      c->Layers()[0].stateMachine.FindState(from)->AddTransition("Shown").When(AnimatorConditionMode::If, "TriggerShow");
      c->Layers()[0].stateMachine.FindState(from)->AddTransition("Hidden").When(AnimatorConditionMode::If, "TriggerHide");
    }
    return c;
  }
  // Lists what is under the root at this moment, in child order; a sound that has ended is no
  // longer in it.
  std::vector<std::string> Sounds() {
    std::vector<std::string> names;
    for (engine::Transform* child : sfxRoot->GetTransform().Children()) names.push_back(child->Object().Name());
    return names;
  }
  // Goes through the pointer handler, as a real click would, so the button's own interactable
  // check takes part.
  void Click(engine::Button& button) {
    engine::PointerEventData click;
    button.OnPointerClick(click);
  }

  engine::SceneObject* sfxRoot = nullptr;
};

// Showing again while the first show is still playing replaces the pending callback, so the first
// one is dropped, not run late.
TEST_F(UIObjectsTest, OnlyTheLastCallbackRunsOnce) {
  engine::SceneObject* object = engine::SceneObject::Create("Card");
  object->AddComponent<engine::Animator>(ShowHideController(0.5f));
  auto* card = object->AddComponent<Safari::UIObject>();
  TickFrames(1);
  std::vector<std::string> calls;
  card->Show([&] { calls.push_back("first"); });
  // Three frames of 1/30 s make 0.1 s, well inside the 0.5 s Shown state, so the first callback is
  // still waiting when the second Show arrives.
  TickFrames(3);
  card->Show([&] { calls.push_back("second"); });
  // Long enough for the state to end and for a callback run twice, or the dropped one, to turn up
  // in the list.
  TickSeconds(2);
  EXPECT_EQ(calls, std::vector<std::string>{"second"});
  EXPECT_TRUE(card->IsVisible());
  EXPECT_TRUE(object->GetComponent<engine::Animator>()->GetBool("IsVisible"));

  card->Hide([&] { calls.push_back("hidden"); });
  TickSeconds(1);
  EXPECT_TRUE(object->ActiveSelf()) << "an animated element stays active after hiding";
  EXPECT_EQ(calls, (std::vector<std::string>{"second", "hidden"}));
}

TEST_F(UIObjectsTest, WithoutAnAnimatorTheCanvasGroupShowsAndHides) {
  engine::SceneObject* parent = engine::SceneObject::Create("Panel");
  engine::SceneObject* object = engine::SceneObject::Create("Board", &parent->GetTransform());
  auto* board = object->AddComponent<Safari::UIObject>();
  // The warning comes from adding the component to an object without a CanvasGroup. The text is
  // matched as a substring, so it must equal the logged wording letter for letter.
  EXPECT_EQ(CountLogged(engine::LogLevel::Warning, "Canvas Group missing on UI Object Board. Addding one to it."), 1);
  EXPECT_FALSE(board->IsVisible());
  bool called = false;
  board->Show([&] { called = true; });
  EXPECT_FLOAT_EQ(object->GetComponent<engine::CanvasGroup>()->alpha, 1.0f);
  // Both callbacks set the same flag, so the single check further down covers Show and Hide.
  board->Hide([&] { called = true; });
  EXPECT_FALSE(object->ActiveSelf());
  EXPECT_FLOAT_EQ(object->GetComponent<engine::CanvasGroup>()->alpha, 0.0f);
  // Gives a callback that was merely delayed the time to run before the flag is checked.
  TickSeconds(1);
  EXPECT_FALSE(called) << "no animator, no callback";

  // Switched on by its parent, the safari element shows nothing until it is shown.
  object->SetActive(true);
  // Set to 1 by hand, so that the 0 expected below can only come from the element being enabled
  // again.
  object->GetComponent<engine::CanvasGroup>()->alpha = 1.0f;
  // Toggling the parent disables and enables the child while the child's own active flag stays on.
  parent->SetActive(false);
  parent->SetActive(true);
  EXPECT_FLOAT_EQ(object->GetComponent<engine::CanvasGroup>()->alpha, 0.0f);
}

TEST_F(UIObjectsTest, AMusicElementCanHideItselfWhenSwitchedOn) {
  engine::SceneObject* object = engine::SceneObject::Create("Overlay");
  auto* overlay = object->AddComponent<Music::UIObject>();
  // Unlike the Safari element above, a Music one counts as visible as soon as it is added.
  EXPECT_TRUE(overlay->IsVisible());
  // Set after the component was first enabled, so it takes effect only at the next switch off and
  // on.
  overlay->hideOnEnabled = true;
  object->SetActive(false);
  // The element hides itself during this call, so the object is already inactive again when
  // SetActive returns.
  object->SetActive(true);
  EXPECT_FALSE(overlay->IsVisible());
  EXPECT_FALSE(object->ActiveSelf());
}

TEST_F(UIObjectsTest, PopupsCloseConfirmAndSound) {
  std::vector<std::string> events;
  Safari::Popup* popup = nullptr;
  {
    // While the scope is open the popup is not yet woken by the engine, which leaves time to
    // assign its buttons and listeners.
    engine::Engine::BuildScope scope(Eng().SceneLoader().GetActiveScene());
    engine::SceneObject* object = engine::SceneObject::Create("Popup");
    object->AddComponent<engine::CanvasGroup>();
    auto* close = engine::SceneObject::Create("Close", &object->GetTransform())->AddComponent<engine::Button>();
    auto* confirm = engine::SceneObject::Create("Confirm", &object->GetTransform())->AddComponent<engine::Button>();
    popup = object->AddComponent<Safari::Popup>();
    popup->closeButton = engine::Ref<engine::Button>(close);
    popup->confirmButton = engine::Ref<engine::Button>(confirm);
    // Records the visibility at the moment of the event: a plain "closed" proves that the popup
    // was hidden before its listeners were told.
    popup->onCloseButtonPressed.Connect([&] { events.push_back(popup->IsVisible() ? "closed (visible)" : "closed"); });
    popup->onConfirmButtonPressed.Connect([&] { events.push_back("confirmed"); });
    // A scene that wakes it itself once its buttons are set: the engine wakes it again; one press is still
    // handled once.
    popup->Awake();
  }
  popup->Show();
  EXPECT_EQ(Sounds(), std::vector<std::string>{"SFX_PopupShow"});
  popup->confirmButton->Press();
  EXPECT_TRUE(popup->IsVisible()) << "confirming leaves it to the listener";
  popup->Object().SetActive(true);
  popup->closeButton->Press();
  // One entry per press, although Awake ran twice: waking again must not connect the buttons a
  // second time.
  EXPECT_EQ(events, (std::vector<std::string>{"confirmed", "closed"}));
  // No frame has passed since Show, so its sound is still listed beside the hide sound; confirming
  // added none.
  EXPECT_EQ(Sounds(), (std::vector<std::string>{"SFX_PopupShow", "SFX_PopupHide"}));

  // The music copy has no sounds and may lack its buttons.
  auto* plain = engine::SceneObject::Create("Plain")->AddComponent<Music::UIPopup>();
  plain->Show();
  plain->Hide();
  EXPECT_EQ(Sounds().size(), 2u);
}

TEST_F(UIObjectsTest, TheHintBounceAndTheClickSound) {
  // Counts entries into the Bounce state, so a bounce is seen through the animator and not through
  // the button's own timer.
  int bounces = 0;
  auto controller = std::make_shared<engine::AnimatorController>();
  controller->AddParameter("TriggerBounce", AnimatorControllerParameterType::Trigger);
  controller->AddState("Idle", 1.0f, true).AddTransition("Bounce").When(AnimatorConditionMode::If, "TriggerBounce");
  auto& bounce = controller->AddState("Bounce", 0.1f);
  // Returning to Idle lets the next trigger enter Bounce anew, which is what the counter needs to
  // see each beat.
  bounce.AddTransition("Idle", true);
  bounce.behaviours.push_back(std::make_shared<EnterCounter>(&bounces));

  Music::UIButton* button = nullptr;
  {
    engine::Engine::BuildScope scope(Eng().SceneLoader().GetActiveScene());
    engine::SceneObject* object = engine::SceneObject::Create("Play");
    object->AddComponent<engine::Animator>(controller);
    button = object->AddComponent<Music::UIButton>();
    // The hint fields are set inside the build scope, so they are in place before the button wakes
    // and schedules its first beat.
    button->hintEnabled = true;
    button->hintStartDelay = 1.0f;
  }
  TickSeconds(0.9f);
  EXPECT_EQ(bounces, 0);
  // 1.1 s in total, just past the 1 s start delay.
  TickSeconds(0.2f);
  EXPECT_EQ(bounces, 1) << "the first bounce after the start delay";
  // 5.1 s in total: the second beat is due at 1 + 4 = 5 s and a third not before 9 s.
  TickSeconds(4.0f);
  EXPECT_EQ(bounces, 2) << "then one every 4 s";
  button->Object().SetActive(false);
  // As long as a whole beat interval, so a timer still running while switched off would have added
  // a bounce.
  TickSeconds(4.0f);
  button->Object().SetActive(true);
  EXPECT_EQ(bounces, 2) << "no beat while switched off";
  // Exactly one more bounce: beats missed while switched off are not made up.
  TickSeconds(4.0f);
  EXPECT_EQ(bounces, 3);

  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });
  Click(*button);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(Sounds(), std::vector<std::string>{"SFX_MusicClick"});
  // Nine seconds would hold two beats of 4 s if the click had not stopped them.
  TickSeconds(9);
  EXPECT_EQ(bounces, 3) << "a click stops the bouncing";
  // Making the button interactable starts the hint over with its start delay, so 1.1 s is enough
  // for the next bounce.
  button->SetInteractable(true);
  TickSeconds(1.1f);
  EXPECT_EQ(bounces, 4);
  button->SetInteractable(false);
  Click(*button);
  EXPECT_EQ(clicks, 1) << "a button that cannot be pressed makes no sound either";

  button->SetInteractable(true);
  button->audioClip = Music::NONE;
  // Without this check, a leftover sound could be mistaken for one played by the NONE click.
  ASSERT_TRUE(Sounds().empty()) << "the earlier click sound has ended";
  Click(*button);
  EXPECT_EQ(clicks, 2);
  EXPECT_TRUE(Sounds().empty()) << "NONE plays nothing";

  auto* quiet = engine::SceneObject::Create("Quiet")->AddComponent<Safari::UIButton>();
  TickSeconds(10);
  EXPECT_FALSE(quiet->HintScheduled()) << "no hint unless enabled";
  // Scheduling and cancelling take effect at once; no frame is needed between the call and the
  // check.
  quiet->SetHintEnabled(true);
  EXPECT_TRUE(quiet->HintScheduled());
  quiet->SetHintEnabled(false);
  EXPECT_FALSE(quiet->HintScheduled());
}

TEST_F(UIObjectsTest, AMusicViewDrivesItsTour) {
  // Records each lock change in order instead of acting on it, so the calls the view passes on can
  // be compared.
  struct Tour : Music::ViewTutorial {
    std::vector<bool> locks;
    void SetLockEnabled(bool enabled) override { locks.push_back(enabled); }
  };
  auto* view = engine::SceneObject::Create("View")->AddComponent<Music::UIView>();
  view->SetTutorialEnabled(true);  // no tour: nothing
  auto* tour = engine::SceneObject::Create("Tour")->AddComponent<Tour>();
  engine::SceneObject* arrow = engine::SceneObject::Create("Arrow");
  arrow->SetActive(false);
  tour->arrow = engine::Ref<engine::SceneObject>(arrow);
  view->tutorial = engine::Ref<Music::ViewTutorial>(tour);
  view->SetTutorialEnabled(false);
  EXPECT_FALSE(arrow->ActiveSelf());
  view->SetTutorialEnabled(true);
  EXPECT_TRUE(arrow->ActiveSelf());
  view->SetLockEnabled(false);
  // The first two entries come from SetTutorialEnabled(false) and (true), which switch the lock
  // along with the arrow; the last comes from SetLockEnabled(false) alone.
  EXPECT_EQ(tour->locks, (std::vector<bool>{false, true, false}));
  EXPECT_EQ(view->GetTutorial(), tour);
}

}  // namespace
