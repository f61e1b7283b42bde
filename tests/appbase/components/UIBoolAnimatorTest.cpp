// The pointer-driven animator flag follows a finger held on its graphic through the event system.

#include <gtest/gtest.h>

#include <memory>

#include "appbase/components/UIBoolAnimator.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/controls/DefaultControls.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/UiDriver.h"

namespace {

// Puts an animator and the flag component on one image, then presses and releases through the
// event system and reads the animator's Bool parameter after each step. The parameter follows the
// pointer: true from press to release, and untouched by a press that misses the image.
class UIBoolAnimatorTest : public vta::test::EngineFixture {};

TEST_F(UIBoolAnimatorTest, PressSetsTheFlagAndReleaseClearsIt) {
  vta::test::EnsureEventSystem();
  engine::Canvas* canvas = engine::DefaultControls::CreateCanvas("Canvas");
  engine::Image* pad = engine::DefaultControls::CreateImage("Pad", &canvas->GetTransform(), {200, 200});
  auto controller = std::make_shared<engine::AnimatorController>("Pad");
  // The component finds its parameter by this name, so it must equal m_ParamName below.
  controller->AddParameter("Pressed", engine::AnimatorControllerParameterType::Bool, 0);
  controller->AddState("Idle", 1.0f);
  auto* animator = pad->Object().AddComponent<engine::Animator>(controller);
  auto* flag = pad->Object().AddComponent<vta::UIBoolAnimator>();
  flag->m_Animator = animator;
  flag->m_ParamName = "Pressed";
  TickFrames(1);

  vta::test::Press("Canvas/Pad");
  EXPECT_TRUE(animator->GetBool("Pressed"));
  // Frames without a release must not clear the flag, since it is a held state and not a pulse.
  TickFrames(3);  // held
  EXPECT_TRUE(animator->GetBool("Pressed"));
  vta::test::Release();
  EXPECT_FALSE(animator->GetBool("Pressed"));

  // A press beside the graphic leaves the flag alone.
  vta::test::PressAt({5, 5});
  EXPECT_FALSE(animator->GetBool("Pressed"));
  // Ends the press so that no pointer is left down when the test finishes.
  vta::test::Release();
}

}  // namespace
