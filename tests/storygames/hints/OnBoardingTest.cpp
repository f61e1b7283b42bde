// The hint store's nine flags and the pointing hand's loops.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "storygames/hints/OnBoardingActions.h"
#include "storygames/hints/OnBoardingControl.h"
#include "storygames/hints/OnBoardingStore.h"
#include "storygames/hints/OnBoardingTemplate.h"
#include "storyplayer/navigation/StoryPlayerDispatcher.h"
#include "tests/support/games/StoryGameFixture.h"

namespace vta::test {
namespace {

// Counts only the store's change events and ignores other kinds, so the total equals the number of
// times the store told its observers.
class Counter : public Flux::IFluxStoreObserver {
 public:
  void Refresh(Flux::EventPtr e) override {
    if (Flux::Is<OnBordingStateChanged>(e)) ++changes;
  }
  int changes = 0;
};

using OnBoardingTest = StoryGameFixture;

// Returns the base pointer type, so that actions of different classes fit into one table.
template <class Action>
Flux::ActionPtr Make() {
  return std::make_shared<Action>();
}

TEST_F(OnBoardingTest, EachActionSetsItsOwnFlagAndAlwaysTellsTheObservers) {
  using Flag = bool (OnBoardingStore::*)() const;
  // Pairs each action with the getter of the flag it should set. The getters are member pointers,
  // so one loop can read any flag from the single store.
  struct Case {
    Flux::ActionPtr action;
    Flag flag;
  } cases[] = {
      {Make<ONBOARDING_JIGSAW_PIECE>(), &OnBoardingStore::JigsawPuzzleOnBoardCompleted},
      {Make<ONBOARDING_SLIDE_PIECE>(), &OnBoardingStore::SlidePuzzleOnBoardCompleted},
      {Make<ONBOARDING_BRUSH_SELECTED>(), &OnBoardingStore::DrawingBrushOnBoardCompleted},
      {Make<ONBOARDING_BRUSH_STROKE>(), &OnBoardingStore::DrawingStrokeOnBoardCompleted},
      {Make<ONBOARDING_ARKANOID_START>(), &OnBoardingStore::ArkanoidOnBoardCompleted},
      {Make<ONBOARDING_BUCKET_START>(), &OnBoardingStore::BucketOnBoardCompleted},
      {Make<ONBOARDING_MEMORY_SEL_FIRST>(), &OnBoardingStore::MemoryFirstOnBoardCompleted},
      {Make<ONBOARDING_MEMORY_SEL_SECOND>(), &OnBoardingStore::MemorySecondOnBoardCompleted},
      {Make<ONBOARDING_WHAC_WHACKED>(), &OnBoardingStore::WhacOnboardingCompleted},
  };
  OnBoardingStore& store = OnBoardingStore::Instance();
  Counter counter;
  store.RegisterObserver(&counter);
  // A plain base action matches none of the nine, which proves that the counter starts from zero
  // for the loop below.
  StoryPlayerDispatcher::Instance().Dispatch(std::make_shared<Flux::IFluxAction>());
  EXPECT_EQ(counter.changes, 0) << "another action changes nothing";
  int set = 0;
  // Flags stay set, so after the third action exactly three must be lit. An action that also set a
  // neighbour's flag, or cleared an earlier one, would break this count.
  for (const Case& c : cases) {
    EXPECT_FALSE((store.*c.flag)());
    StoryPlayerDispatcher::Instance().Dispatch(c.action);
    ++set;
    EXPECT_TRUE((store.*c.flag)());
    int lit = 0;
    for (const Case& other : cases) lit += (store.*other.flag)() ? 1 : 0;
    EXPECT_EQ(lit, set);
  }
  // Nine first completions and this repeat make ten events: the store reports even when the flag
  // was already set.
  StoryPlayerDispatcher::Instance().Dispatch(cases[0].action);
  EXPECT_EQ(counter.changes, 10) << "a completed hint completed again still tells";
  // The counter lives on the stack while the store outlasts the test, so it has to be taken off
  // the list before it goes out of scope.
  store.UnregisterObserver(&counter);
}

TEST_F(OnBoardingTest, TheHandRunsOneLoopAtATime) {
  engine::SceneObject* holder = engine::SceneObject::Create("Holder");
  OnBoardingControl* control = EnsureOnBoardingControl(*holder);
  ASSERT_TRUE(control);
  EXPECT_EQ(EnsureOnBoardingControl(*holder), control) << "one control";
  TickFrames(1);
  EXPECT_FALSE(control->Showing());
  control->Hide();  // nothing running: only hides
  EXPECT_FALSE(control->Root->ActiveSelf());

  control->ShowDragBetweenWorldPositions({-2, 0, 0}, {2, 0, 0});
  EXPECT_TRUE(control->Showing());
  // Half the view is 8.889 world units wide and maps to 960 canvas units, so world x -2 gives -216
  // and the far end of the drag gives 216.
  const engine::Vector2 start = control->HandPosition();
  EXPECT_NEAR(start.x, -2 / 8.889f * 960, 1);
  TickSeconds(2.5f);  // 1 s first wait, 1 s "Drag", half of the 1 s move
  EXPECT_TRUE(control->RootAnimator->GetBool(OnBoardingControl::ANIM_DRAG_PARAM));
  EXPECT_GT(control->HandPosition().x, start.x);
  // This is 2.95 s into the loop, 0.95 s into the move. The hand must have passed 0.8 * 216 =
  // 172.8 on its way to 216.
  TickSeconds(0.45f);
  EXPECT_GT(control->HandPosition().x, -0.8f * start.x) << "nearly at the end";
  // At 3.15 s the move, which ended at 3 s, is over and the next round has begun with its wait, so
  // the drag pose is off again.
  TickSeconds(0.2f);
  EXPECT_NEAR(control->HandPosition().x, start.x, 1) << "back at the start after the 1 s move";
  EXPECT_FALSE(control->RootAnimator->GetBool(OnBoardingControl::ANIM_DRAG_PARAM));

  // A tap hint replaces the drag loop: the hand stays where it is put.
  control->ShowClickHoverWorldPosition({0, 0, 0});
  EXPECT_FALSE(control->RootAnimator->GetBool(OnBoardingControl::ANIM_DRAG_PARAM));
  // Four seconds is longer than one whole drag round. A drag loop still running would have taken
  // the hand away from the centre by now.
  TickSeconds(4);
  EXPECT_NEAR(control->HandPosition().x, 0, 1);
  EXPECT_TRUE(control->Showing());
  // Showing turns false at once, while the animator gets its hide parameter to play the hand out.
  control->Hide();
  EXPECT_FALSE(control->Showing());
  EXPECT_TRUE(control->RootAnimator->GetBool(OnBoardingControl::ANIM_HIDE_PARAM));
}

}  // namespace
}  // namespace vta::test
