// UI rectangle helpers on real canvases, copying declared component state, animator parameters.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/device/screen/Screen.h"
#include "engine/media/drawing/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "framework/Toolkit/extensions/AnimatorExtensions.h"
#include "framework/Toolkit/extensions/ComponentExtensions.h"
#include "framework/Toolkit/extensions/LayoutRectExtension.h"
#include "tests/support/EngineFixture.h"

namespace {

using namespace engine;
using vta::LayoutRectExtension;

// Tests three groups of helpers on live engine objects: rectangle layout on a canvas, copying of
// declared component members, and lookup of animator parameters. The layout fixture fixes the
// screen size and lays the canvas out once, so that expected pixel positions can be worked out by
// hand. The copy tests use small components whose defaults differ from the source values, which
// makes a missing or unwanted copy visible.
class LayoutRectTest : public vta::test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // The resolution is set before the canvas is created and laid out, because the root rectangle
    // takes its size from the screen and the expected positions below count on a height of 1080.
    Screen::SetResolution(1920, 1080);
    SceneObject* root = SceneObject::Create("Canvas");
    rootRect = root->AddComponent<RectTransform>();
    canvas = root->AddComponent<Canvas>();
    canvas->UpdateLayout();
  }
  RectTransform* rootRect = nullptr;
  Canvas* canvas = nullptr;
};

TEST_F(LayoutRectTest, AddChildAndFitParentFillTheParent) {
  RectTransform* panel = LayoutRectExtension::AddChild(*rootRect, "Panel");
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->Object().Name(), "Panel");
  EXPECT_EQ(panel->Parent(), rootRect);
  EXPECT_EQ(panel->GetTransform().Path(), "Canvas/Panel");

  LayoutRectExtension::FitParent(*panel);
  EXPECT_EQ(panel->AnchorMin(), Vector2(0, 0));
  EXPECT_EQ(panel->AnchorMax(), Vector2(1, 1));
  EXPECT_EQ(panel->SizeDelta(), Vector2(0, 0));
  // With the anchors on the parent's corners, a size delta of zero means exactly the parent's
  // size.
  EXPECT_EQ(panel->Size(), rootRect->Size());
}

TEST_F(LayoutRectTest, ScreenRectCountsYFromTheTop) {
  RectTransform* box = LayoutRectExtension::AddChild(*rootRect, "Box");
  // 200 x 100, its bottom-left corner 50 px from the left and 80 px from the bottom.
  box->SetAnchors({0, 0}, {0, 0});
  // The pivot in the corner makes the anchored position refer to the box's bottom-left corner; a
  // centred pivot would shift the box by half its size.
  box->SetPivot({0, 0});
  box->SetSizeDelta({200, 100});
  box->SetAnchoredPosition({50, 80});
  Rect r = LayoutRectExtension::GetScreenRect(*box, *canvas);
  EXPECT_NEAR(r.x, 50, 1e-3);
  // `y` is the box's top edge: it lies 80 + 100 = 180 px above the bottom, so 900 px below the
  // top.
  EXPECT_NEAR(r.y, 1080 - 180, 1e-3);
  EXPECT_NEAR(r.width, 200, 1e-3);
  EXPECT_NEAR(r.height, 100, 1e-3);
}

// VTA_FIELDS lists the members that CopyFrom carries over, so a new member has to be added there
// to be copied.
struct Tint : Component {
  std::string Label = "none";
  int Level = 0;
  float Weight = 1.0f;
  VTA_FIELDS(Label, Level, Weight)
};

// Has the same member names and types as Tint but other defaults, so a copy that matched by name
// alone would show up as "other" and 7.
struct OtherTint : Component {
  std::string Label = "other";
  int Level = 7;
  float Weight = 2.0f;
  VTA_FIELDS(Label, Level, Weight)
};

// A member whose assignment fails does not stop the copy of the rest.
struct Picky {
  int value = 0;
  Picky& operator=(const Picky& o) {
    // Throws before `value` is written, so a refused assignment leaves the old value in place.
    if (o.value < 0) throw std::runtime_error("refused");
    value = o.value;
    return *this;
  }
};
// The failing member sits between two plain ones: `First` shows that the earlier copy is kept,
// `Last` that copying goes on afterwards.
struct PickyComponent : Component {
  int First = 0;
  Picky Middle;
  int Last = 0;
  VTA_FIELDS(First, Middle, Last)
};

class ComponentCopyTest : public vta::test::EngineFixture {};

TEST_F(ComponentCopyTest, CopiesDeclaredMembersOfTheSameTypeOnly) {
  auto* target = SceneObject::Create("Target")->AddComponent<Tint>();
  auto* source = SceneObject::Create("Source")->AddComponent<Tint>();
  source->Label = "gold";
  source->Level = 3;
  source->Weight = 0.5f;
  vta::ComponentExtensions::CopyFrom(target, source);
  EXPECT_EQ(target->Label, "gold");
  EXPECT_EQ(target->Level, 3);
  EXPECT_EQ(target->Weight, 0.5f);
  EXPECT_EQ(target->Object().Name(), "Target");  // the object is not part of the copy

  auto* stranger = SceneObject::Create("Stranger")->AddComponent<OtherTint>();
  auto* untouched = SceneObject::Create("Untouched")->AddComponent<Tint>();
  // A source of another component type is ignored without an exception, and the target keeps its
  // defaults.
  vta::ComponentExtensions::CopyFrom(untouched, stranger);
  EXPECT_EQ(untouched->Label, "none");
  EXPECT_EQ(untouched->Level, 0);

  auto* picky = SceneObject::Create("P")->AddComponent<PickyComponent>();
  auto* pickySource = SceneObject::Create("Q")->AddComponent<PickyComponent>();
  pickySource->First = 1;
  // The negative value makes the assignment throw. CopyFrom must not pass the exception on, and
  // the target ends as 1, 0, 3.
  pickySource->Middle.value = -1;
  pickySource->Last = 3;
  vta::ComponentExtensions::CopyFrom(picky, pickySource);
  EXPECT_EQ(picky->First, 1);
  EXPECT_EQ(picky->Middle.value, 0);
  EXPECT_EQ(picky->Last, 3);
}

}  // namespace

namespace {

class AnimatorParamTest : public vta::test::EngineFixture {};

TEST_F(AnimatorParamTest, ContainsParamMatchesTheExactName) {
  auto controller = std::make_shared<engine::AnimatorController>();
  controller->AddParameter("Hidden", engine::AnimatorControllerParameterType::Bool);
  controller->AddParameter("Speed", engine::AnimatorControllerParameterType::Float);
  auto* animator = engine::SceneObject::Create("Box")->AddComponent<engine::Animator>(controller);
  EXPECT_TRUE(vta::AnimatorExtensions::ContainsParam(*animator, "Hidden"));
  EXPECT_TRUE(vta::AnimatorExtensions::ContainsParam(*animator, "Speed"));
  // Case counts, and so does the full length: neither "hidden" nor the leading part "Hid" matches
  // "Hidden".
  EXPECT_FALSE(vta::AnimatorExtensions::ContainsParam(*animator, "hidden"));
  EXPECT_FALSE(vta::AnimatorExtensions::ContainsParam(*animator, "Hid"));
  // An animator created without a controller has no parameters to search, so the answer is false
  // and not a failure.
  auto* empty = engine::SceneObject::Create("Empty")->AddComponent<engine::Animator>();
  EXPECT_FALSE(vta::AnimatorExtensions::ContainsParam(*empty, "Hidden"));
}

}  // namespace
