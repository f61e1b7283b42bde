// Pointer events through the event system: taps by object path, what covers what, what may be clicked,
// drag sequences and hover state.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/media/drawing/Camera.h"
#include "engine/device/input/Input.h"
#include "engine/core/Log.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/SceneObject.h"
#include "engine/device/screen/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/DefaultControls.h"
#include "engine/ui/events/EventData.h"
#include "engine/ui/events/EventHandlers.h"
#include "engine/ui/events/EventSystem.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/UiDriver.h"

using namespace engine;
namespace ui = engine::DefaultControls;

namespace {

// Writes every pointer event it receives into a shared log, prefixed with its object's name.
class EventRecorder : public Component,
                      public IPointerEnterHandler,
                      public IPointerExitHandler,
                      public IPointerDownHandler,
                      public IPointerUpHandler,
                      public IPointerClickHandler,
                      public IInitializePotentialDragHandler,
                      public IBeginDragHandler,
                      public IDragHandler,
                      public IEndDragHandler,
                      public IDropHandler {
 public:
  // Points at a vector owned by the test, so several recorders can share one list and the order
  // between objects can be checked. It stays null until the test sets it, and Add drops events
  // until then.
  std::vector<std::string>* log = nullptr;
  void Add(const std::string& e) {
    if (log) log->push_back(Object().Name() + ":" + e);
  }
  void OnPointerEnter(PointerEventData&) override { Add("enter"); }
  void OnPointerExit(PointerEventData&) override { Add("exit"); }
  void OnPointerDown(PointerEventData&) override { Add("down"); }
  void OnPointerUp(PointerEventData&) override { Add("up"); }
  void OnPointerClick(PointerEventData&) override { Add("click"); }
  void OnInitializePotentialDrag(PointerEventData&) override { Add("init"); }
  void OnBeginDrag(PointerEventData&) override { Add("begin"); }
  // Runs are merged because the number of drag events depends on how many steps the move takes.
  // Just the last entry is compared, so an event from another object in between starts a new run:
  // drag, Target:enter, drag gives two Source:drag entries.
  void OnDrag(PointerEventData&) override {
    if (log && !log->empty() && log->back() == Object().Name() + ":drag") return;  // one entry per run of drags
    Add("drag");
  }
  void OnEndDrag(PointerEventData&) override { Add("end"); }
  void OnDrop(PointerEventData&) override { Add("drop"); }
};

class EventSystemTest : public vta::test::EngineFixture {
 protected:
  // The base set-up has to run before engine objects are created. With a 1920x1080 screen the
  // centre is (960, 540), so the button at offset (0, -100) is centred on (960, 440) and covers x
  // 860 to 1060 and y 400 to 480. The literal points in the tests depend on these numbers.
  void SetUp() override {
    EngineFixture::SetUp();
    Screen::SetResolution(1920, 1080);
    canvas = ui::CreateCanvas("Canvas");
    panel = ui::CreateRect("Panel", &canvas->GetTransform(), {800, 600});
    ok = ui::CreateButton("OkButton", panel, {200, 80}, {0, -100}, "OK");
    // This listener is registered first, ahead of those the tests add. Tests whose own listener
    // destroys the button or throws rely on that, as the click is counted before theirs runs.
    ok->onClick.AddListener([this] { clicks++; });
    vta::test::EnsureEventSystem();
    TickFrames(1);
  }

  Canvas* canvas = nullptr;
  RectTransform* panel = nullptr;
  Button* ok = nullptr;
  int clicks = 0;
};

TEST_F(EventSystemTest, TapOnButtonByPathInvokesItsClick) {
  EXPECT_EQ(vta::test::ScreenPointOf("Canvas/Panel/OkButton"), Vector2(960, 440));
  vta::test::Tap("Canvas/Panel/OkButton");
  EXPECT_EQ(clicks, 1);
  vta::test::Tap("Canvas/Panel/OkButton/Text");  // a label that catches no pointer
  EXPECT_EQ(clicks, 2);
  // Lies 120 pixels above the button's top edge at y 480 but inside the panel's rectangle, so the
  // count must stay at 2.
  vta::test::TapAt({960, 600});  // the panel, not the button
  EXPECT_EQ(clicks, 2);
}

TEST_F(EventSystemTest, ClickBubblesFromAChildGraphicToTheButton) {
  // The icon has no click handler of its own and sits at the centre of the button. The tap hits
  // the icon first and counts just if the event is passed up the parents to the Button.
  auto* icon = ui::CreateImage("Icon", &ok->GetTransform(), {40, 40});
  (void)icon;
  vta::test::Tap("Canvas/Panel/OkButton/Icon");
  EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, CoveringGraphicDecidesWhetherTheButtonIsReached) {
  struct Case {
    const char* name;
    bool coverRaycastTarget;
    bool coverGroupBlocks;
    bool coverActive;
    int expectedClicks;
  };
  // The first row blocks the button, and each later row switches off one flag of it. A failing row
  // therefore names the flag that is not respected.
  const Case cases[] = {
      {"blocking cover", true, true, true, 0},
      {"cover that is no raycast target", false, true, true, 1},
      {"cover in a group that lets pointers through", true, false, true, 1},
      {"inactive cover", true, true, false, 1},
  };
  // The rows share one fixture, so the counter is reset here and the cover is removed at the end
  // of the pass. The cover is 300x300 around (960, 440), which hides the whole 200x80 button.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clicks = 0;
    // A later sibling draws on top of the button.
    Image* cover = ui::CreateImage("Cover", panel, {300, 300}, {0, -100});
    cover->color = Color::Clear();  // invisible, yet it still catches pointers unless told otherwise
    cover->raycastTarget = c.coverRaycastTarget;
    cover->Object().AddComponent<CanvasGroup>()->blocksRaycasts = c.coverGroupBlocks;
    cover->Object().SetActive(c.coverActive);
    vta::test::TapAt({960, 440});
    EXPECT_EQ(clicks, c.expectedClicks);
    // Removed at once, not at a later point in the frame, so that a blocking cover from one row
    // cannot swallow the tap of the next.
    DestroyImmediate(&cover->Object());
    TickFrames(1);
  }
}

TEST_F(EventSystemTest, HigherSortingOrderCanvasIsOnTopWhateverTheCreationOrder) {
  // Created after the button's canvas and given order 10, so at first both creation order and
  // sorting order put it in front. The second half lowers the order alone, which shows that
  // sorting order is what decides.
  Canvas* front = ui::CreateCanvas("Front", 10);
  ui::CreateImage("Blocker", &front->GetTransform(), {400, 400}, {0, -100});
  vta::test::TapAt({960, 440});
  EXPECT_EQ(clicks, 0);

  // Nothing is recreated and the test ticks no frame itself before the tap, so a changed order has
  // to be picked up by the next tap.
  front->sortingOrder = -1;  // now behind the button's canvas
  vta::test::TapAt({960, 440});
  EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, InactiveOrNonInteractableButtonIsNotClicked) {
  struct Case {
    const char* name;
    bool buttonActive;
    bool interactable;
    bool groupInteractable;
    bool componentEnabled;
  };
  const Case cases[] = {
      {"inactive object", false, true, true, true},
      {"not interactable", true, false, true, true},
      {"canvas group not interactable", true, true, false, true},
      {"button component disabled", true, true, true, false},
  };
  // Read once while the button is active, so each row taps the same coordinates whatever state the
  // button is in.
  Vector2 point = vta::test::ScreenPointOf("Canvas/Panel/OkButton");
  auto* group = panel->Object().AddComponent<CanvasGroup>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ok->Object().SetActive(c.buttonActive);
    ok->SetInteractable(c.interactable);
    group->interactable = c.groupInteractable;
    ok->SetEnabled(c.componentEnabled);
    vta::test::TapAt(point);
    // The counter is not reset between rows, so one unwanted click also fails the checks that
    // follow it. Look at the first failing trace.
    EXPECT_EQ(clicks, 0);
    ok->Press();  // from code too
    EXPECT_EQ(clicks, 0);
    // All four flags go back to true, so the next row tests its own flag alone.
    ok->Object().SetActive(true);
    ok->SetInteractable(true);
    group->interactable = true;
    ok->SetEnabled(true);
  }
  // Shows that the zeros above came from the flags: with all of them restored, the same point does
  // click.
  vta::test::TapAt(point);
  EXPECT_EQ(clicks, 1);
}

// A click needs the press and the release to resolve to the same handler. Here the press is on the
// button and the release is at y 700, well above its top edge at 480.
TEST_F(EventSystemTest, ReleasingOverAnotherObjectIsNoClick) {
  vta::test::Press("Canvas/Panel/OkButton");
  vta::test::MoveTo({960, 700}, 1);  // onto the panel, under the drag threshold of nothing draggable
  vta::test::Release();
  EXPECT_EQ(clicks, 0);
}

TEST_F(EventSystemTest, DragSendsItsEventsInOrder) {
  std::vector<std::string> log;
  auto* source = ui::CreateImage("Source", panel, {100, 100}, {-200, 100});
  auto* target = ui::CreateImage("Target", panel, {100, 100}, {200, 100});
  for (Image* img : {source, target}) img->Object().AddComponent<EventRecorder>()->log = &log;

  Vector2 from = vta::test::ScreenPointOf("Canvas/Panel/Source");
  Vector2 to = vta::test::ScreenPointOf("Canvas/Panel/Target");
  // The centres are (760, 640) and (1160, 640), 400 pixels apart. Four even steps are 100 pixels
  // each, more than the 50 from the centre of the source to its edge, so the source is left on the
  // first step and the target is reached on the last.
  vta::test::Drag(from, to, 4);
  // The first step already leaves the source: hover is updated before the drag starts.
  const std::vector<std::string> expected = {"Source:enter", "Source:down", "Source:init",  "Source:exit",
                                             "Source:begin", "Source:drag", "Target:enter", "Source:drag",
                                             "Source:up",    "Target:drop", "Source:end",   "Target:exit"};
  // Source:drag appears twice because Target:enter splits the run. On release the source gets up,
  // the target gets drop, and the source gets end after that. No click follows, as the release is
  // not over the source, and the target's exit comes last because a lifted touch no longer hovers.
  EXPECT_EQ(log, expected);
}

TEST_F(EventSystemTest, SmallMoveStaysATapAndDragBackOntoTheSourceStillClicks) {
  std::vector<std::string> log;
  auto* source = ui::CreateImage("Source", panel, {100, 100}, {-200, 100});
  source->Object().AddComponent<EventRecorder>()->log = &log;
  Vector2 p = vta::test::ScreenPointOf("Canvas/Panel/Source");

  // Five pixels do not start a drag, so there is no begin, drag or end entry and the release
  // counts as a click.
  vta::test::Drag(p, p + Vector2(5, 0), 2);  // under the 10-pixel threshold
  EXPECT_EQ(log, (std::vector<std::string>{"Source:enter", "Source:down", "Source:init", "Source:up", "Source:click",
                                           "Source:exit"}));
  log.clear();
  // Thirty pixels pass the threshold but stay within the 50 pixels to the image's edge. The drag
  // starts, yet press and release share one object, so click is still sent, between up and end.
  vta::test::Drag(p, p + Vector2(30, 0), 2);  // a drag that ends over its own source
  EXPECT_EQ(log, (std::vector<std::string>{"Source:enter", "Source:down", "Source:init", "Source:begin", "Source:drag",
                                           "Source:up", "Source:click", "Source:end", "Source:exit"}));
}

TEST_F(EventSystemTest, PointerOverUiWhileATouchIsDownOnAGraphic) {
  EventSystem* es = EventSystem::Current();
  // The touch takes pointer id 0. The query without an id agrees with it, while id 1 has no touch
  // and must report false.
  vta::test::PressAt({960, 440});
  EXPECT_TRUE(es->IsPointerOverGameObject());
  EXPECT_TRUE(es->IsPointerOverGameObject(0));
  EXPECT_FALSE(es->IsPointerOverGameObject(1));
  vta::test::Release();
  EXPECT_FALSE(es->IsPointerOverGameObject());

  vta::test::PressAt({10, 10});  // outside every graphic
  EXPECT_FALSE(es->IsPointerOverGameObject());
  vta::test::Release();
  // Asks by position with no pointer down. The button's label also lies at this point but catches
  // no pointer, so the button object itself is returned.
  EXPECT_EQ(es->ObjectAt({960, 440}), &ok->Object());
}

TEST_F(EventSystemTest, ButtonDestroyedByItsOwnClickIsGoneCleanly) {
  // Runs after the counting listener, so clicks reaches 1 before the button asks for its own
  // destruction. The event system must finish the click without relying on the object afterwards,
  // and the second tap finds no button.
  ok->onClick.AddListener([this] { Destroy(&ok->Object()); });
  vta::test::Tap("Canvas/Panel/OkButton");
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(Find("Canvas/Panel/OkButton"), nullptr);
  vta::test::TapAt({960, 440});
  EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, AThrowingClickHandlerIsCalledOnceAndTheNextTapStillWorks) {
  ok->onClick.AddListener([] { throw std::runtime_error("handler failed"); });
  vta::test::Tap("Canvas/Panel/OkButton");
  // The extra frames would expose a click that is delivered again because its handler threw. The
  // count and the single logged exception must both stay at 1.
  TickFrames(30);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(CountLogged(LogLevel::Exception, "handler failed"), 1);
  vta::test::Tap("Canvas/Panel/OkButton");
  TickFrames(5);
  EXPECT_EQ(clicks, 2);
  // The log count is cumulative: one exception from each of the two taps.
  EXPECT_EQ(CountLogged(LogLevel::Exception, "handler failed"), 2);
}

TEST_F(EventSystemTest, PressingSelectsAndTappingElsewhereDeselects) {
  EventSystem* es = EventSystem::Current();
  vta::test::Tap("Canvas/Panel/OkButton");
  EXPECT_EQ(es->CurrentSelectedGameObject(), &ok->Object());
  EXPECT_EQ(ok->CurrentSelectionState(), Selectable::SelectionState::Selected);
  // A point at the screen corner, where there is no graphic. Pressing there clears the selection,
  // which had outlasted the release of the first tap.
  vta::test::TapAt({10, 10});
  EXPECT_EQ(es->CurrentSelectedGameObject(), nullptr);
  EXPECT_EQ(ok->CurrentSelectionState(), Selectable::SelectionState::Normal);
}

TEST_F(EventSystemTest, MouseClicksLikeATouchAndHovers) {
  std::vector<std::string> log;
  ok->Object().AddComponent<EventRecorder>()->log = &log;
  Input::SetMousePosition({960, 440});
  // Hover is worked out during a frame, so one has to pass between moving the mouse and reading
  // the state.
  TickFrames(1);
  EXPECT_EQ(ok->CurrentSelectionState(), Selectable::SelectionState::Highlighted);
  Input::PressMouseButton(0);
  // Press and release are queued without a frame between them; both must still reach the button in
  // the right order.
  Input::ReleaseMouseButton(0);
  TickFrames(2);
  EXPECT_EQ(clicks, 1);
  Input::SetMousePosition({10, 10});
  TickFrames(1);
  // Unlike a touch, the mouse keeps hovering after the release. Exit is logged because the pointer
  // moved to (10, 10), not because the button was let go.
  EXPECT_EQ(log, (std::vector<std::string>{"OkButton:enter", "OkButton:down", "OkButton:init", "OkButton:up",
                                           "OkButton:click", "OkButton:exit"}));
}

TEST_F(EventSystemTest, AnimatedButtonPlaysThePressedStateWhileHeld) {
  auto controller = std::make_shared<AnimatorController>();
  // The button drives the animator through triggers with these names, one for each selection
  // state. Highlighted and Disabled have no transition here.
  for (const char* p : {"Normal", "Pressed", "Selected", "Highlighted", "Disabled"})
    controller->AddParameter(p, AnimatorControllerParameterType::Trigger);
  AnimatorState& normal = controller->AddState("Normal", 1.0f);
  AnimatorState& pressed = controller->AddState("Pressed", 1.0f);
  AnimatorState& selected = controller->AddState("Selected", 1.0f);
  normal.AddTransition("Pressed").When(AnimatorConditionMode::If, "Pressed");
  pressed.AddTransition("Selected").When(AnimatorConditionMode::If, "Selected");
  selected.AddTransition("Pressed").When(AnimatorConditionMode::If, "Pressed");
  auto* animator = ok->Object().AddComponent<Animator>(controller);
  ok->transition = Selectable::Transition::Animation;
  TickFrames(1);

  vta::test::Press("Canvas/Panel/OkButton");
  TickFrames(1);
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Pressed"));
  // A released button stays selected, so the state to expect is Selected and not Normal.
  vta::test::Release();
  TickFrames(1);
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Selected"));
  EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, OverlayCoversACameraCanvasAndTheCameraCanvasIsHitThroughItsCamera) {
  SceneObject* camObj = SceneObject::Create("Main Camera");
  camObj->SetTag("MainCamera");
  auto* cam = camObj->AddComponent<Camera>();
  camObj->GetTransform().SetPosition({0, 0, -10});
  // The camera canvas holds two buttons: Far, clear of the overlay's button, proves that the
  // canvas can be hit at all, and Under shares the overlay button's place.
  Canvas* world = ui::CreateCanvas("CameraCanvas", 100);  // a high order does not lift it above overlays
  world->renderMode = RenderMode::ScreenSpaceCamera;
  world->worldCamera = cam;
  world->planeDistance = 5;
  int worldClicks = 0;
  Button* far = ui::CreateButton("Far", &world->GetTransform(), {200, 200}, {400, 0});
  far->onClick.AddListener([&] { worldClicks++; });
  Button* under = ui::CreateButton("Under", &world->GetTransform(), {200, 80}, {0, -100});
  // Adds 100 instead of 1, so a click that leaks through to this button cannot be mistaken for one
  // on Far.
  under->onClick.AddListener([&] { worldClicks += 100; });

  vta::test::Tap("CameraCanvas/Far");
  EXPECT_EQ(worldClicks, 1);
  // 960 + 400 = 1360 and 540 + 0 = 540: seen through its camera, the canvas keeps the same pixel
  // layout as an overlay.
  EXPECT_EQ(vta::test::ScreenPointOf("CameraCanvas/Far"), Vector2(1360, 540));
  vta::test::TapAt({960, 440});  // both canvases have a button here: the overlay's wins
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(worldClicks, 1);
}

}  // namespace

TEST_F(EventSystemTest, ControlsShowTheirGroupsStateAfterAFlagChangeOrAMove) {
  // The button tints itself Disabled when a group above stops interaction, whether the group's flag
  // changed or the button moved under such a group, and tints back when it is allowed again.
  ok->colors.fadeDuration = 0;
  Graphic* look = ok->targetGraphic.Get();
  ASSERT_NE(look, nullptr);
  // The expected tint is the disabled colour times the multiplier. The fade is set to zero so that
  // one frame is enough to reach it exactly; with a fade, the comparisons would catch a colour in
  // between.
  const Color disabled = ok->colors.disabledColor * ok->colors.colorMultiplier;
  auto* group = panel->Object().AddComponent<CanvasGroup>();
  TickFrames(1);
  EXPECT_NE(look->RendererColor(), disabled);

  group->interactable = false;
  TickFrames(1);
  EXPECT_EQ(look->RendererColor(), disabled);
  group->interactable = true;
  TickFrames(1);
  EXPECT_NE(look->RendererColor(), disabled);

  RectTransform* locked = ui::CreateRect("Locked", &canvas->GetTransform(), {100, 100});
  locked->Object().AddComponent<CanvasGroup>()->interactable = false;
  TickFrames(1);
  // No flag changes in this step. Just the set of groups above the button does, so the button has
  // to notice the change of parent itself.
  ok->GetTransform().SetParent(locked, false);
  TickFrames(1);
  EXPECT_EQ(look->RendererColor(), disabled);
  // The panel's group was made interactable again earlier, so moving back must lift the disabled
  // tint.
  ok->GetTransform().SetParent(panel, false);
  TickFrames(1);
  EXPECT_NE(look->RendererColor(), disabled);
}
