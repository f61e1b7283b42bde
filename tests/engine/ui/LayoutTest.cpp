// Rows, columns and grids laid out from their children, and rectangles fitted to their contents.

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <vector>

#include "engine/device/screen/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/DefaultControls.h"
#include "engine/ui/events/EventSystem.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
namespace ui = engine::DefaultControls;

namespace {

// Builds small layouts on a 1000 by 1000 screen, runs the layout and compares the result with
// sizes and positions worked out by hand. The first tests force one rebuild and measure the
// children from their container's top-left corner. The later fixture builds a mixed column and
// lets frames do the layout, counting the passes through an overridden SetLayout. Its tests need
// the column to be settled first, so SetUp ticks frames before a test body starts. Each change is
// then checked twice: it must match a forced rebuild of the whole canvas, and the counter must
// stand still afterwards.
class LayoutTest : public vta::test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    Screen::SetResolution(1000, 1000);
    canvas = ui::CreateCanvas("Canvas");
  }
  // Bottom-left corner of a rectangle, in canvas pixels from the container's top-left corner.
  static Vector2 TopLeftIn(const RectTransform& container, const RectTransform& child) {
    // Corner 1 is the top-left one. World y grows upwards, so the y difference is taken the other
    // way round and a child further down gets a larger y.
    auto cc = container.GetWorldCorners();
    auto c = child.GetWorldCorners();
    return {c[1].x - cc[1].x, cc[1].y - c[1].y};
  }
 public:
  // Public because the change lambdas further down reach it through a reference to the fixture,
  // which protected access would not allow from a derived test.
  Canvas* canvas = nullptr;
};

TEST_F(LayoutTest, VerticalGroupStacksChildrenWithPaddingAndSpacing) {
  RectTransform* list = ui::CreateRect("List", &canvas->GetTransform(), {300, 500});
  auto* group = list->Object().AddComponent<VerticalLayoutGroup>();
  // The order is left, right, top, bottom: the rows start 10 from the left and 20 from the top.
  group->padding = {10, 10, 20, 0};
  group->spacing = 5;
  group->childForceExpandHeight = false;
  group->childForceExpandWidth = true;
  group->childControlWidth = true;
  std::array<RectTransform*, 3> rows{};
  // The heights are 40, 50 and 60, so a row placed with another row's height would show.
  for (int i = 0; i < 3; ++i) rows[i] = ui::CreateRect("Row" + std::to_string(i), list, {50, 40.0f + 10 * i});
  ui::CreateRect("Hidden", list, {50, 1000})->Object().SetActive(false);  // inactive children take no room
  LayoutRebuilder::ForceRebuildLayoutImmediate(*list);

  // Each row starts where the one before ends, plus the spacing: 20, then 20 + 40 + 5 = 65, then
  // 65 + 50 + 5 = 120.
  EXPECT_EQ(TopLeftIn(*list, *rows[0]), Vector2(10, 20));
  EXPECT_EQ(TopLeftIn(*list, *rows[1]), Vector2(10, 65));
  EXPECT_EQ(TopLeftIn(*list, *rows[2]), Vector2(10, 120));
  // 300 less 10 on either side gives 280, replacing the width of 50 the row was made with.
  EXPECT_FLOAT_EQ(rows[1]->GetRect().width, 280);   // controlled and expanded across
  EXPECT_FLOAT_EQ(rows[1]->GetRect().height, 50);   // height left to the child
  // Axis 1 is the vertical one. The sum is 180; the hidden row would have added its 1000 and one
  // more spacing.
  EXPECT_FLOAT_EQ(group->PreferredSize(1), 20 + 40 + 50 + 60 + 2 * 5);
}

TEST_F(LayoutTest, HorizontalGroupCentresChildrenThatDoNotFill) {
  RectTransform* bar = ui::CreateRect("Bar", &canvas->GetTransform(), {500, 100});
  auto* group = bar->Object().AddComponent<HorizontalLayoutGroup>();
  group->childForceExpandWidth = false;
  group->childForceExpandHeight = false;
  group->childAlignment = TextAnchor::MiddleCenter;
  group->spacing = 10;
  RectTransform* a = ui::CreateRect("A", bar, {100, 50});
  RectTransform* b = ui::CreateRect("B", bar, {100, 30});
  LayoutRebuilder::ForceRebuildLayoutImmediate(*bar);
  // The two items and the spacing take 100 + 10 + 100 = 210, which leaves (500 - 210) / 2 = 145 on
  // the left. Each item is centred in the height by itself: (100 - 50) / 2 = 25 and (100 - 30) / 2
  // = 35.
  EXPECT_EQ(TopLeftIn(*bar, *a), Vector2(145, 25));
  EXPECT_EQ(TopLeftIn(*bar, *b), Vector2(255, 35));
}

TEST_F(LayoutTest, GridFillsRowsFromItsStartCorner) {
  RectTransform* grid = ui::CreateRect("Grid", &canvas->GetTransform(), {230, 400});
  auto* g = grid->Object().AddComponent<GridLayoutGroup>();
  g->cellSize = {100, 50};
  g->spacing = {10, 10};
  std::array<RectTransform*, 5> cells{};
  // The size of 1 by 1 does not matter, since the grid gives each child its cell size.
  for (int i = 0; i < 5; ++i) cells[i] = ui::CreateRect("C" + std::to_string(i), grid, {1, 1});
  LayoutRebuilder::ForceRebuildLayoutImmediate(*grid);
  // Two columns fit in 230.
  EXPECT_EQ(TopLeftIn(*grid, *cells[0]), Vector2(0, 0));
  // A column step is 100 + 10 and a row step 50 + 10. Two columns need 210 and three would need
  // 320, so cell 4 opens the third row at 2 * 60 = 120.
  EXPECT_EQ(TopLeftIn(*grid, *cells[1]), Vector2(110, 0));
  EXPECT_EQ(TopLeftIn(*grid, *cells[4]), Vector2(0, 120));
  EXPECT_EQ(cells[3]->GetRect().Size(), Vector2(100, 50));

  g->startCorner = GridLayoutGroup::Corner::UpperRight;
  // Places the children again straight away, without a rebuild of the rectangle.
  g->SetLayout();
  // The first cell now takes the right column of the same 210 wide block, so it sits at 110 and
  // not at the container's right edge.
  EXPECT_EQ(TopLeftIn(*grid, *cells[0]), Vector2(110, 0));
  EXPECT_EQ(TopLeftIn(*grid, *cells[1]), Vector2(0, 0));

  g->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  g->constraintCount = 2;
  // Five cells in two columns make three rows: 150 for the cells and 20 for the gaps, 170 in all.
  EXPECT_FLOAT_EQ(g->PreferredSize(1), 3 * 50 + 2 * 10);
}

TEST_F(LayoutTest, FitterGrowsAListToItsRowsAndLayoutElementsStateSizes) {
  RectTransform* list = ui::CreateRect("List", &canvas->GetTransform(), {300, 10});
  auto* group = list->Object().AddComponent<VerticalLayoutGroup>();
  // The stated heights take effect through this flag; without it the rows would keep their own
  // height of 10.
  group->childControlHeight = true;
  group->childForceExpandHeight = false;
  list->Object().AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  for (int i = 0; i < 4; ++i) {
    RectTransform* row = ui::CreateRect("Row", list, {10, 10});
    row->Object().AddComponent<LayoutElement>()->preferredHeight = 70;
  }
  LayoutRebuilder::ForceRebuildLayoutImmediate(*list);
  // Four rows of 70 replace the list's starting height of 10, and the last row begins after three
  // of them, at 210.
  EXPECT_FLOAT_EQ(list->GetRect().height, 280);
  EXPECT_FLOAT_EQ(static_cast<RectTransform*>(list->GetChild(3))->GetRect().height, 70);
  EXPECT_EQ(TopLeftIn(*list, static_cast<RectTransform&>(*list->GetChild(3))), Vector2(0, 210));
}

// ---- laid out again only after a change -------------------------------------------------------------

// A column sized to its rows by a fitter: a row stating its height, a text row, and a row holding a
// padded inner row (so a change two levels down reaches the column). Frames run with an event system, as
// in the app.
class LayoutChangeTest : public LayoutTest {
 protected:
  struct CountingColumn : VerticalLayoutGroup {
    int layouts = 0;
    // Counts the pass and then hands over to the real layout, so the placements stay those of a
    // plain vertical group.
    void SetLayout() override {
      ++layouts;
      VerticalLayoutGroup::SetLayout();
    }
  };

  void SetUp() override {
    LayoutTest::SetUp();
    SceneObject::Create("EventSystem")->AddComponent<EventSystem>();
    column = ui::CreateRect("Column", &canvas->GetTransform(), {300, 10});
    group = column->Object().AddComponent<CountingColumn>();
    group->spacing = 4;
    group->childControlHeight = true;
    group->childForceExpandHeight = false;
    group->childControlWidth = true;
    fitter = column->Object().AddComponent<ContentSizeFitter>();
    fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    stated = ui::CreateRect("Stated", column, {10, 10})->Object().AddComponent<LayoutElement>();
    stated->preferredHeight = 40;
    label = ui::CreateText("Label", column, "one");
    label->fontSize = 20;
    RectTransform* holder = ui::CreateRect("Holder", column, {10, 10});
    // This row asks for 30 + 5 + 5 = 40: the cell's stated height plus the inner padding above and
    // below.
    inner = holder->Object().AddComponent<HorizontalLayoutGroup>();
    inner->childControlHeight = true;
    inner->padding = {0, 0, 5, 5};
    ui::CreateRect("Cell", holder, {10, 10})->Object().AddComponent<LayoutElement>()->preferredHeight = 30;
    // Lets the first layout finish, so the tests start from a column that has nothing left to do.
    TickFrames(3);
  }

  // Every rectangle under the canvas: its corners in canvas space.
  std::vector<std::array<Vector3, 4>> Placement() const {
    std::vector<std::array<Vector3, 4>> out;
    // A std::function, because the lambda calls itself by name. A transform without a rectangle
    // adds no entry, but its children are still visited.
    std::function<void(const Transform&)> walk = [&](const Transform& t) {
      if (auto* rt = dynamic_cast<const RectTransform*>(&t)) out.push_back(rt->GetWorldCorners());
      for (Transform* c : t.Children()) walk(*c);
    };
    walk(canvas->GetTransform());
    return out;
  }

 public:
  // These are set anew each time SetUp runs, so a pointer copied before a rebuild of the scene
  // must not be used after it.
  RectTransform* column = nullptr;
  CountingColumn* group = nullptr;
  ContentSizeFitter* fitter = nullptr;
  LayoutElement* stated = nullptr;
  Text* label = nullptr;
  HorizontalLayoutGroup* inner = nullptr;
};

TEST_F(LayoutChangeTest, IdleFramesLayNothingOutAgain) {
  // Stated row, text row and padded row, with two gaps of 4 between them.
  EXPECT_FLOAT_EQ(column->GetRect().height, 40 + label->PreferredHeight() + 40 + 2 * 4);
  const int before = group->layouts;
  TickFrames(10);
  // Updating the canvases by hand must not cause a pass either when nothing has changed.
  Canvas::ForceUpdateCanvases();
  EXPECT_EQ(group->layouts, before);
}

// Each change, made between frames, is laid out by the next frames exactly as a forced full rebuild
// places it; then the frames go idle again.
TEST_F(LayoutChangeTest, EachChangeIsLaidOutAsAFullRebuildWouldAndThenGoesIdle) {
  struct Case {
    const char* name;
    // Takes the fixture as an argument, so the change acts on the objects of the scene just built
    // and not on those of an earlier case.
    std::function<void(LayoutChangeTest&)> change;
  };
  const std::vector<Case> cases = {
      {"padding", [](LayoutChangeTest& t) { t.group->padding.top = 25; }},
      {"spacing", [](LayoutChangeTest& t) { t.group->spacing = 12; }},
      {"order reversed", [](LayoutChangeTest& t) { t.group->reverseArrangement = true; }},
      {"stated size", [](LayoutChangeTest& t) { t.stated->preferredHeight = 90; }},
      {"element ignored", [](LayoutChangeTest& t) { t.stated->ignoreLayout = true; }},
      {"element disabled", [](LayoutChangeTest& t) { t.stated->SetEnabled(false); }},
      {"text lines", [](LayoutChangeTest& t) { t.label->text = "one\ntwo\nthree"; }},
      {"text size", [](LayoutChangeTest& t) { t.label->fontSize = 36; }},
      {"inner padding", [](LayoutChangeTest& t) { t.inner->padding.bottom = 45; }},
      {"fitter mode", [](LayoutChangeTest& t) { t.fitter->verticalFit = ContentSizeFitter::FitMode::MinSize; }},
      {"column width", [](LayoutChangeTest& t) { t.column->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 500); }},
      {"child added",
       [](LayoutChangeTest& t) {
         ui::CreateRect("Added", t.column, {10, 10})->Object().AddComponent<LayoutElement>()->preferredHeight = 15;
       }},
      {"child hidden", [](LayoutChangeTest& t) { t.label->Object().SetActive(false); }},
      {"child destroyed", [](LayoutChangeTest& t) { DestroyImmediate(&t.label->Object()); }},
      {"child moved first", [](LayoutChangeTest& t) { t.label->GetTransform().SetAsFirstSibling(); }},
      {"child moved out", [](LayoutChangeTest& t) { t.stated->GetTransform().SetParent(&t.canvas->GetTransform()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts each case from a new scene, so changes do not add up. The framework's own SetUp made
    // the first scene, and its TearDown will clear the last.
    TearDown();
    SetUp();
    const auto settled = Placement();
    c.change(*this);
    TickFrames(2);
    const auto framed = Placement();
    // Without this check, a change that had no effect would also match the rebuild below and pass.
    EXPECT_NE(framed, settled) << "the change moved nothing";
    const int layouts = group->layouts;
    TickFrames(5);
    EXPECT_EQ(group->layouts, layouts) << "still laying out on idle frames";
    // The framed result is compared with the placement left by the second of two full rebuilds.
    LayoutRebuilder::ForceRebuildLayoutImmediate(static_cast<RectTransform&>(canvas->GetTransform()));
    LayoutRebuilder::ForceRebuildLayoutImmediate(static_cast<RectTransform&>(canvas->GetTransform()));
    EXPECT_EQ(framed, Placement());
  }
}

}  // namespace
