// Bringing a list item into view: the content position for an item placed by a layout that has not run yet.

#include <gtest/gtest.h>

#include "appbase/components/VTScrollViewExtensions.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/DefaultControls.h"
#include "engine/ui/controls/ScrollRect.h"
#include "tests/support/EngineFixture.h"

namespace {

namespace ui = engine::DefaultControls;

class ScrollIntoViewTest : public vta::test::EngineFixture {};

TEST_F(ScrollIntoViewTest, TheItemsLaidOutPositionIsTakenAfterTheCanvasesUpdate) {
  engine::Canvas* canvas = ui::CreateCanvas("Canvas");
  engine::RectTransform* view = ui::CreateRect("Scroll View", &canvas->GetTransform(), {300, 300});
  auto* scroll = view->Object().AddComponent<engine::ScrollRect>();
  engine::RectTransform* viewport = ui::CreateRect("Viewport", view, {300, 300}, {10, -20});
  engine::RectTransform* content = ui::CreateRect("Content", viewport, {300, 1000});
  content->SetAnchors({0, 1}, {1, 1});
  content->SetPivot({0.5f, 1});
  content->SetSizeDelta({0, 1000});
  scroll->viewport = viewport;
  scroll->content = content;
  auto* column = content->Object().AddComponent<engine::VerticalLayoutGroup>();
  column->spacing = 10;
  column->childForceExpandHeight = false;
  engine::RectTransform* item = nullptr;
  for (int i = 0; i < 4; ++i) item = ui::CreateRect("Item" + std::to_string(i), content, {300, 100});

  // No frame has run: only the forced update puts the fourth item at its place, its centre 3 × (100 + 10)
  // + 50 below the top of the content.
  const engine::Vector2 target = vta::VTScrollViewExtensions::GetSnapToPositionToBringChildIntoView(scroll, item);
  const engine::Vector3 local = item->LocalPosition();
  EXPECT_NEAR(local.y, -380, 1e-3);
  EXPECT_NEAR(target.x, -(10 + local.x), 1e-3);
  EXPECT_NEAR(target.y, -(-20 + local.y), 1e-3);

  // Without a viewport of its own the scroll view's rectangle stands in; nothing to bring gives (0, 0).
  scroll->viewport.Reset();
  const engine::Vector2 own = vta::VTScrollViewExtensions::GetSnapToPositionToBringChildIntoView(scroll, item);
  EXPECT_NEAR(own.y, -(view->LocalPosition().y + local.y), 1e-3);
  EXPECT_EQ(vta::VTScrollViewExtensions::GetSnapToPositionToBringChildIntoView(scroll, nullptr), engine::Vector2());
}

}  // namespace
