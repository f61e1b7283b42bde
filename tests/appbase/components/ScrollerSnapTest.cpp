// The recycling list under drags, and the snapping fix that keeps it from snapping while the child drags.

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "appbase/components/ScrollerSnapperFixer.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/RecyclingListView.h"
#include "engine/ui/controls/ScrollRect.h"
#include "engine/ui/events/GraphicRaycaster.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/UiDriver.h"

namespace {

// Drives a vertical list of 20 cells, each 100 high, in a 300 high view and checks which cells
// exist and where scrolling comes to rest. The list asks the callbacks set here for its cell
// count, sizes and objects, and frames must be ticked before its state is read. Pointer drags
// reach the ScrollRect through the event system, while ScrollerSnapperFixer switches the list's
// snapping flag off and, for a list that does not snap by page, on again at release.
class ScrollerSnapTest : public vta::test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    auto* canvasObject = engine::SceneObject::Create("Canvas");
    canvasObject->AddComponent<engine::RectTransform>();
    canvasObject->AddComponent<engine::Canvas>();
    canvasObject->AddComponent<engine::GraphicRaycaster>();
    vta::test::EnsureEventSystem();
    listObject = engine::SceneObject::Create("List", &canvasObject->GetTransform());
    listObject->AddComponent<engine::RectTransform>()->SetSizeDelta({400, 300});
    // The raycaster needs a graphic to hit; the cells have none, so a drag on the list lands on
    // this image.
    listObject->AddComponent<engine::Image>();
    scroll = listObject->AddComponent<engine::ScrollRect>();
    auto* content = engine::SceneObject::Create("Content", &listObject->GetTransform());
    scroll->content = content->AddComponent<engine::RectTransform>();
    scroll->horizontal = false;
    // Clamped keeps the content within its ends, so no elastic overshoot disturbs the positions
    // checked.
    scroll->movementType = engine::ScrollRect::MovementType::Clamped;
    list = listObject->AddComponent<engine::RecyclingListView>();
    list->numberOfCells = [] { return 20; };
    list->cellSize = [](int) { return 100.0f; };
    list->createCell = [](engine::RecyclingListView&) {
      auto* cell = engine::SceneObject::Create("Cell");
      cell->AddComponent<engine::RectTransform>();
      return cell;
    };
    list->bindCell = [this](engine::SceneObject&, int index) { bound.insert(index); };
  }
  engine::SceneObject* listObject = nullptr;
  engine::ScrollRect* scroll = nullptr;
  engine::RecyclingListView* list = nullptr;
  std::set<int> bound;
};

TEST_F(ScrollerSnapTest, OnlyTheVisibleCellsExistAndScrolledOutCellsAreReused) {
  TickFrames(1);
  // 20 cells of 100 make 2000, less the 300 of the view.
  EXPECT_FLOAT_EQ(list->ScrollSize(), 1700);
  EXPECT_EQ(list->ActiveCells().size(), 3u);
  // The view now spans 1050 to 1350. Cells 10 (1000 to 1100) and 13 (1300 to 1400) are only partly
  // inside but still count as visible.
  list->SetScrollPosition(1050);
  TickFrames(1);
  std::set<int> shown;
  for (auto& cell : list->ActiveCells()) shown.insert(cell.dataIndex);
  EXPECT_EQ(shown, (std::set<int>{10, 11, 12, 13}));
  // The first three cells are reused, and at most one new object is made for the fourth visible
  // place.
  EXPECT_LE(list->CreatedCellCount(), 4);
  EXPECT_EQ(list->CellIndexAtPosition(1050), 10);
  // Cells sit at their data position under the content.
  auto& first = list->ActiveCells().front();
  auto* rect = dynamic_cast<engine::RectTransform*>(&first.object->GetTransform());
  EXPECT_FLOAT_EQ(rect->AnchoredPosition().y, -100.0f * first.dataIndex);
}

TEST_F(ScrollerSnapTest, NoSnappingDuringADragThenTheCellUnderTheCentreIsCentred) {
  auto* fixer = listObject->AddComponent<vta::ScrollerSnapperFixer>();
  // Set on purpose before the first frame, to show that the fixer clears it.
  list->snapping = true;
  TickFrames(1);
  EXPECT_FALSE(list->snapping);

  const engine::Vector2 centre = vta::test::ScreenPointOf(*listObject);
  vta::test::PressAt(centre);
  vta::test::MoveTo(centre + engine::Vector2(0, 80), 4);
  // The pointer is still down after this second move, so snapping must stay off for the whole drag
  // and not just at its start.
  vta::test::MoveTo(centre + engine::Vector2(0, 230), 4);
  EXPECT_FALSE(list->snapping);
  EXPECT_FALSE(list->IsSnapping());
  const float dragged = list->ScrollPosition();
  EXPECT_GT(dragged, 100);
  vta::test::Release();
  EXPECT_TRUE(list->snapping);
  TickSeconds(3);
  // At position p the view's centre lies at p + 150, and cell k has its centre at 100 k + 50. They
  // meet at p = 100 k - 100, a multiple of 100.
  const float settled = list->ScrollPosition();
  // The cell under the viewport's centre has its centre there: positions of 100 k - 100.
  EXPECT_NEAR(std::fmod(settled + 100.0f, 100.0f), 0.0f, 0.5f);
  EXPECT_NE(settled, dragged);
  EXPECT_EQ(fixer->m_Scroller.Get(), list);
}

TEST_F(ScrollerSnapTest, APageListSnapsToAWholePageOnRelease) {
  list->snapByPage = true;
  listObject->AddComponent<vta::ScrollerSnapperFixer>();
  TickFrames(1);
  const engine::Vector2 centre = vta::test::ScreenPointOf(*listObject);
  // A drag of 200 would already rest on a cell edge; ending at 300, the height of the view, shows
  // that whole pages are used.
  vta::test::Drag(centre, centre + engine::Vector2(0, 200), 6);
  EXPECT_TRUE(list->IsSnapping());
  // The page snap is running although the flag stays off: IsSnapping reports the movement, while
  // the flag belongs to cell snapping.
  EXPECT_FALSE(list->snapping);
  TickSeconds(1);
  EXPECT_NEAR(list->ScrollPosition(), 300.0f, 0.5f);
}

}  // namespace
