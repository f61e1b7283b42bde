// Forcing the canvases up to date also lays out their groups at once, so code that reads a position right
// after building a list (before any frame) sees where the item will be drawn.

#include <gtest/gtest.h>

#include "engine/device/screen/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/DefaultControls.h"
#include "tests/support/EngineFixture.h"

namespace {

namespace ui = engine::DefaultControls;

class ForceUpdateCanvasesTest : public vta::test::EngineFixture {};

TEST_F(ForceUpdateCanvasesTest, LaysOutGroupsOfEveryRootCanvasAtOnce) {
  engine::Screen::SetResolution(1000, 1000);
  engine::Canvas* canvas = ui::CreateCanvas("Canvas");
  engine::RectTransform* row = ui::CreateRect("Row", &canvas->GetTransform(), {600, 100});
  auto* group = row->Object().AddComponent<engine::HorizontalLayoutGroup>();
  group->spacing = 20;
  group->childForceExpandWidth = false;
  ui::CreateRect("A", row, {100, 100});
  engine::RectTransform* b = ui::CreateRect("B", row, {100, 100});

  engine::Canvas::ForceUpdateCanvases();
  // B's centre: one item and the spacing from the row's left edge (-300), plus half its own width.
  EXPECT_NEAR(b->LocalPosition().x, -300 + 100 + 20 + 50, 1e-3);
}

}  // namespace
