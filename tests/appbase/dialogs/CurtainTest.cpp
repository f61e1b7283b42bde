// The transition curtain's timing on the virtual clock, and the screen lock.

#include <gtest/gtest.h>

#include "appbase/dialogs/ScreenlockHelper.h"
#include "appbase/dialogs/VTHorizontalBars.h"
#include "appbase/dialogs/VTSceneTransitionHandler.h"
#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "shell/ShellTemplates.h"
#include "tests/support/EngineFixture.h"

namespace {

using vta::VTSceneTransitionHandler;

// Steps the clock through the transition curtain's opening and closing, then checks the screen
// lock and the horizontal bars. Show and Hide are requests whose effect may come later: the
// curtain appears at the end of the frame, stays up for a minimum time and closes over a further
// second, while the bars wait for an animator state. The tests therefore read the logical state,
// the animator flag and the visible object separately.
class CurtainTest : public vta::test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    vta::RegisterShellTemplates(Eng().Templates());
    // Asked for only after the templates are registered; the check that follows stops the test if
    // no curtain came back.
    curtain = VTSceneTransitionHandler::Instance();
    ASSERT_NE(curtain, nullptr);
  }
  bool CanvasOn() const { return curtain->m_Canvas->Enabled(); }
  VTSceneTransitionHandler* curtain = nullptr;
};

TEST_F(CurtainTest, StartsHiddenThenShowsAtTheEndOfTheFrame) {
  EXPECT_FALSE(CanvasOn());
  EXPECT_FALSE(curtain->m_DefaultTransition->ActiveSelf());
  EXPECT_FALSE(curtain->m_SurpriseTransition->ActiveSelf());
  curtain->Show();
  EXPECT_TRUE(curtain->IsShowing());
  // IsShowing() is true as soon as Show() returns, but the canvas comes on only at the end of the
  // frame, so one cannot stand for the other.
  EXPECT_FALSE(CanvasOn());
  TickFrames(1);
  EXPECT_TRUE(CanvasOn());
  EXPECT_TRUE(curtain->m_DefaultTransition->ActiveSelf());
  EXPECT_TRUE(curtain->m_DefaultAnimator->GetBool("loading"));
}

TEST_F(CurtainTest, HideSoonAfterShowStillKeepsItUpOneSecondThenClosesOverOneMore) {
  curtain->Show();
  TickSeconds(0.2f);
  // Hide comes at 0.2 s but must wait until 1 s after Show; closing then lasts until 2 s. The
  // checks at 0.9, 1.1, 1.9 and 2.1 s bracket both moments.
  curtain->Hide();
  TickSeconds(0.7f);  // 0.9 s after Show
  EXPECT_TRUE(curtain->m_DefaultAnimator->GetBool("loading"));
  TickSeconds(0.2f);  // 1.1 s: closing
  EXPECT_FALSE(curtain->m_DefaultAnimator->GetBool("loading"));
  EXPECT_TRUE(curtain->IsShowing());
  EXPECT_TRUE(CanvasOn());
  TickSeconds(0.8f);  // 1.9 s
  EXPECT_TRUE(curtain->IsShowing());
  TickSeconds(0.2f);  // 2.1 s
  EXPECT_FALSE(curtain->IsShowing());
  EXPECT_FALSE(CanvasOn());
  EXPECT_FALSE(curtain->m_DefaultTransition->ActiveSelf());
}

TEST_F(CurtainTest, HideInTheSameFrameAsShowIsClearedByTheCurtain) {
  curtain->Show();
  curtain->Hide();
  // The curtain drops a hide request made before its first frame, so it is still up after 5 s and
  // needs a new Hide. By then the minimum second has passed, and 1.1 s covers the closing.
  TickSeconds(5);
  EXPECT_TRUE(curtain->IsShowing());
  EXPECT_TRUE(curtain->m_DefaultAnimator->GetBool("loading"));
  curtain->Hide();
  TickSeconds(1.1f);
  EXPECT_FALSE(curtain->IsShowing());
}

TEST_F(CurtainTest, SurpriseCurtainIgnoredWhileTheDefaultIsUpAndLeftOnWhenClosed) {
  curtain->Show();
  TickFrames(1);
  curtain->ShowSurprise();
  TickFrames(1);
  EXPECT_FALSE(curtain->m_SurpriseTransition->ActiveSelf());
  curtain->Hide();
  // Covers the rest of the minimum second plus the closing second; ShowSurprise() would be ignored
  // if the curtain were still up.
  TickSeconds(2.1f);
  ASSERT_FALSE(curtain->IsShowing());

  curtain->ShowSurprise();
  TickFrames(1);
  EXPECT_TRUE(curtain->m_SurpriseTransition->ActiveSelf());
  EXPECT_FALSE(curtain->m_DefaultTransition->ActiveSelf());
  EXPECT_TRUE(curtain->m_SurpriseAnimator->GetBool("Active"));
  curtain->Hide();
  // The surprise curtain was up for just one frame, yet 1.1 s is enough, so it has no extra
  // closing second as the default one has.
  TickSeconds(1.1f);
  EXPECT_FALSE(curtain->IsShowing());
  EXPECT_FALSE(curtain->m_SurpriseAnimator->GetBool("Active"));
  // The animation closes it; the canvas and the curtain object stay on.
  EXPECT_TRUE(CanvasOn());
  EXPECT_TRUE(curtain->m_SurpriseTransition->ActiveSelf());
}

// Registers the templates but does not fetch the lock, because the test needs to start without an
// instance.
class ScreenLockTest : public vta::test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    vta::RegisterShellTemplates(Eng().Templates());
  }
};

TEST_F(ScreenLockTest, ActiveOnlyWithAnInstanceAndOneHideUndoesTwoShows) {
  EXPECT_FALSE(vta::ScreenlockHelper::Active());
  EXPECT_FALSE(vta::ScreenlockHelper::HasInstance());  // asking did not create one
  vta::ScreenlockHelper* lock = vta::ScreenlockHelper::Instance();
  ASSERT_NE(lock, nullptr);
  // Switched off first, so that the later check proves Show() turns the object on.
  lock->m_Animator->Object().SetActive(false);
  lock->Show();
  lock->Show();
  EXPECT_TRUE(vta::ScreenlockHelper::Active());
  EXPECT_TRUE(lock->m_Animator->Object().ActiveSelf());
  EXPECT_TRUE(lock->m_Animator->GetBool("Active"));
  // The lock is a flag and not a counter: two shows followed by one hide leave it inactive.
  lock->Hide();
  EXPECT_FALSE(vta::ScreenlockHelper::Active());
  EXPECT_FALSE(lock->m_Animator->GetBool("Active"));
}

}  // namespace

namespace {

class HorizontalBarsTest : public vta::test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    vta::RegisterShellTemplates(Eng().Templates());
  }
};

TEST_F(HorizontalBarsTest, HideWaitsForTheHiddenStateAndShowDuringTheCloseKeepsThemOn) {
  vta::VTHorizontalBars* bars = vta::VTHorizontalBars::Instance();
  ASSERT_NE(bars, nullptr);
  bars->Show();
  TickSeconds(1);
  ASSERT_TRUE(bars->m_Root->ActiveSelf());
  ASSERT_TRUE(bars->m_Animator->GetCurrentAnimatorStateInfo(0).IsName("ShownBars"));

  bars->Hide();
  // Hide only starts the closing animation; the root stays on until the animator reaches
  // "HiddenBars".
  EXPECT_TRUE(bars->m_Root->ActiveSelf());
  bars->Show();  // the close is stopped
  // A full close fits into one second, as the last part of the test shows, so a close that was
  // still running would have switched the root off by now.
  TickSeconds(1);
  EXPECT_TRUE(bars->m_Root->ActiveSelf());

  bars->Hide();
  TickSeconds(1);
  EXPECT_TRUE(bars->m_Animator->GetCurrentAnimatorStateInfo(0).IsName("HiddenBars"));
  EXPECT_FALSE(bars->m_Root->ActiveSelf());
}

}  // namespace
