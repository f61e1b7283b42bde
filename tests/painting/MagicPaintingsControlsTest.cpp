// Magic paintings' controls: the top bar's cell sizes by screen shape, its tool buttons and their rules,
// the drawing buttons moved away on locked pages, and the star lock spending the child's stars.

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/device/screen/Screen.h"
#include "engine/io/Files.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/DefaultControls.h"
#include "framework/VTExternal/VTExternalInterface.h"
#include "painting/magicpaintings/MPControls.h"
#include "tests/painting/PaintTestSupport.h"

namespace vta::test {
namespace {

using namespace VTMagicPaintings;
namespace UI = engine::DefaultControls;

// Drives a real store, top bar and star lock through button presses and dispatched events, then
// reads the result from the store, the buttons' active flags and the recording host. Star calls
// are answered by the fixture: the balance comes from m_stars and spends are appended to m_spent.
class MagicPaintingsControlsTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    m_host.savePath = DataDir() + "/ContentManager/MagicPaintings/";
    m_host.Install();
    auto& host = VTExternal::VTExternalInterface::Instance();
    // The lambda reads m_stars on each call, so a test changes the balance between clicks just by
    // assigning the field.
    host.GetStars = [this] { return m_stars; };
    // A spend is recorded but not taken off m_stars, so m_spent is the evidence of a payment and
    // the balance stays as the test set it.
    host.UseStars = [this](int amount, const std::string& reason) { m_spent.emplace_back(amount, reason); };
  }

  // Sets the screen size before anything is created, fills in the settings and widget references
  // before the first frame runs, and loads page 0 last. The pointers below stay null in a test
  // that does not call this.
  void Open(int width = 1920, int height = 1080) {
    engine::Screen::SetResolution(width, height);
    auto* object = engine::SceneObject::Create("MPStore");
    m_store = object->AddComponent<MPStore>();
    // Cat costs nothing and opens unlocked; Fox costs 12, so balances of 11 and 12 fall on either
    // side of its price.
    for (auto [name, cost] : {std::pair{"Cat", 0}, {"Fox", 12}}) {
      auto page = std::make_shared<MPDrawing>();
      page->Name = name;
      page->StarsCost = cost;
      // Both pages carry 3D model info, so a refused 3D press on Fox comes from its lock and not
      // from a lacking model.
      page->ModelInfo3D = std::make_shared<MPModelInfo3D>();
      m_store->Settings->Gallery->Drawings.push_back(page);
    }
    m_store->Settings->EmptyDrawing = std::make_shared<MPDrawing>();
    m_store->Settings->EmptyDrawing->IsFreeDrawing = true;

    engine::Canvas* canvas = UI::CreateCanvas("UI", 0);
    engine::Transform* root = &canvas->GetTransform();
    m_bar = canvas->Object().AddComponent<MPTopLayerRenderer>();
    auto button = [&](const char* name) { return UI::CreateButton(name, root, {10, 10}); };
    m_bar->_NewSheetButton = button("New");
    m_bar->_RubberButton = button("Rubber");
    m_bar->_BucketButton = button("Bucket");
    m_bar->_BrushButton = button("Brush");
    m_bar->_ColorPickerButton = button("Color");
    m_bar->_PlayButton = button("Play");
    m_bar->_NextButton = button("Redo");
    m_bar->_PrevButton = button("Undo");
    m_bar->_3DButton = button("3D");
    m_bar->_CloseBtn = button("Close");
    auto* container = UI::CreateUIObject("Drawing buttons", root);
    m_bar->_TopRightButtonsContainer = container->GetComponent<engine::RectTransform>();
    // This is the resting height. The lock test expects the container to leave it for 200 and to
    // come back to exactly -40.
    m_bar->_TopRightButtonsContainer->SetAnchoredPosition({0, -40});
    m_bar->_LeftGroup = UI::CreateUIObject("Left", root)->AddComponent<engine::GridLayoutGroup>();
    m_bar->_RightGroup = UI::CreateUIObject("Right", root)->AddComponent<engine::GridLayoutGroup>();

    auto* lock = UI::CreateUIObject("Lock", root);
    m_lock = lock->AddComponent<MPDrawingLockRenderer>();
    m_lock->_Root = UI::CreateUIObject("LockRoot", root);
    m_lock->_BlockPanel = UI::CreateUIObject("Blocker", root);
    // The controller declares the two triggers but has Idle as its single state and no
    // transitions, so firing them moves nothing here.
    auto stars = std::make_shared<engine::AnimatorController>("Star");
    stars->AddParameter("Locked", engine::AnimatorControllerParameterType::Trigger);
    stars->AddParameter("Unlocked", engine::AnimatorControllerParameterType::Trigger);
    stars->AddState("Idle", 1.0f, true);
    stars->SetDefaultState("Idle");
    m_lock->_StarAnimator = lock->AddComponent<engine::Animator>(stars);
    // The components get their first frames before the page event is sent, with all references
    // above already in place.
    TickFrames(3);
    MPDispatcher::Instance().Dispatch(std::make_shared<MPLoadDrawing>(0));
  }
  bool Shown(const engine::Ref<engine::Button>& b) const { return b->Object().ActiveSelf(); }
  float ContainerY() const { return m_bar->_TopRightButtonsContainer->AnchoredPosition().y; }

  RecordingHost m_host;
  int m_stars = 0;
  // Amount and reason of each spend, in call order.
  std::vector<std::pair<int, std::string>> m_spent;
  MPStore* m_store = nullptr;
  MPTopLayerRenderer* m_bar = nullptr;
  MPDrawingLockRenderer* m_lock = nullptr;
};

// Builds its own bar and store for each size instead of calling Open. Just the left group is
// assigned, so the bar also has to get through a frame with its other references empty.
TEST_F(MagicPaintingsControlsTest, ButtonCellsFollowTheScreenShape) {
  struct Case {
    int width, height;
    engine::Vector2 cell, spacing;
  };
  // The width to height ratios are about 2.17, 1.78 and 1.33; cells and gaps shrink as the screen
  // gets squarer.
  const Case cases[] = {{2340, 1080, {160, 160}, {30, 30}}, {1920, 1080, {140, 140}, {20, 20}}, {1024, 768, {100, 100}, {0, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    engine::Screen::SetResolution(c.width, c.height);
    auto* object = engine::SceneObject::Create("Bar");
    auto* bar = object->AddComponent<MPTopLayerRenderer>();
    bar->_LeftGroup = object->AddComponent<engine::GridLayoutGroup>();
    auto* store = engine::SceneObject::Create("MPStore")->AddComponent<MPStore>();
    TickFrames(1);
    EXPECT_EQ(bar->_LeftGroup->cellSize, c.cell);
    EXPECT_EQ(bar->_LeftGroup->spacing, c.spacing);
    engine::Destroy(object);
    engine::Destroy(&store->Object());
    // Lets the destruction finish, so the next size does not start with the previous bar and store
    // still around.
    TickFrames(1);
  }
}

TEST_F(MagicPaintingsControlsTest, ToolButtonsSwapAndTheFreePageKeepsOnlyTheBrush) {
  Open();
  EXPECT_TRUE(Shown(m_bar->_BucketButton));
  // The button of the tool in use is hidden and the other one is offered; the brush is selected at
  // the start.
  EXPECT_FALSE(Shown(m_bar->_BrushButton));
  m_bar->_BucketButton->Press();
  EXPECT_EQ(m_store->SelectedPaintTool, MPTool::Bucket);
  EXPECT_FALSE(Shown(m_bar->_BucketButton));
  EXPECT_TRUE(Shown(m_bar->_BrushButton));
  m_bar->_BrushButton->Press();
  EXPECT_EQ(m_store->SelectedPaintTool, MPTool::Brush);
  EXPECT_TRUE(Shown(m_bar->_BucketButton));

  // The free page with the bucket selected switches to the brush and hides the bucket and 3D buttons.
  m_bar->_BucketButton->Press();
  m_bar->_NewSheetButton->Press();
  EXPECT_EQ(m_store->SelectedPaintTool, MPTool::Brush);
  EXPECT_FALSE(Shown(m_bar->_BucketButton));
  EXPECT_FALSE(Shown(m_bar->_3DButton));
  m_bar->_BrushButton->Press();
  // On a gallery page the brush button would now be hidden, as the brush is selected. The free
  // page keeps it visible.
  EXPECT_TRUE(Shown(m_bar->_BrushButton));

  // Page and tool buttons do nothing while a sheet animation runs; undo, redo and play wait for a history.
  MPDispatcher::Instance().Dispatch(std::make_shared<MPPreventChangeDrawing>());
  m_bar->_ColorPickerButton->Press();
  EXPECT_EQ(m_store->CurrentUIState, MPUIState::Main);
  EXPECT_FALSE(m_bar->_PlayButton->Interactable());
  EXPECT_TRUE(m_bar->_CloseBtn->Interactable());
}

// Walks one purchase through its three outcomes: too few stars, a failed save, and success. The
// order matters, since each refused click must leave the page locked for the next one.
TEST_F(MagicPaintingsControlsTest, ALockedPageMovesTheDrawingButtonsAwayUntilItIsBought) {
  Open();
  m_stars = 11;
  MPDispatcher::Instance().Dispatch(std::make_shared<MPGallerySelectNextDrawing>());
  // The slide to the hidden height has to be over within 0.6 s.
  TickSeconds(0.6f);
  EXPECT_FLOAT_EQ(ContainerY(), 200);
  m_bar->_3DButton->Press();
  EXPECT_EQ(m_store->CurrentUIState, MPUIState::Main);

  m_lock->OnLockClicked();  // too few stars
  EXPECT_TRUE(m_spent.empty());
  EXPECT_TRUE(m_store->CurrentDrawing->IsLocked());

  m_stars = 12;
  engine::Files::FailAtomicWritesAt(engine::Files::AtomicWriteStep::Rename);
  m_lock->OnLockClicked();  // the unlock cannot be saved: no star is spent on it
  // Saving must work again before the next click, or that purchase would be refused too.
  engine::Files::FailAtomicWritesAt(std::nullopt);
  EXPECT_TRUE(m_spent.empty());
  EXPECT_TRUE(m_store->CurrentDrawing->IsLocked());
  // The input blocker must not stay up after a failed save, or the child could not try again.
  EXPECT_FALSE(m_lock->_BlockPanel->ActiveSelf());

  m_lock->OnLockClicked();
  EXPECT_TRUE(m_lock->_BlockPanel->ActiveSelf());
  // A single entry shows that neither refused click cost anything.
  EXPECT_EQ(m_spent, (std::vector<std::pair<int, std::string>>{{12, "Unlock drawing Fox"}}));
  EXPECT_FALSE(m_store->CurrentDrawing->IsLocked());
  TickSeconds(0.6f);
  EXPECT_FLOAT_EQ(ContainerY(), -40);
  // At 0.6 s the drawing buttons are back while the lock is still on screen; by 1.1 s the lock and
  // its blocker are gone.
  EXPECT_TRUE(m_lock->_Root->ActiveSelf());
  TickSeconds(0.5f);
  EXPECT_FALSE(m_lock->_Root->ActiveSelf());
  EXPECT_FALSE(m_lock->_BlockPanel->ActiveSelf());
  // The same press that left the state at Main on the locked page now opens the 3D mode.
  m_bar->_3DButton->Press();
  EXPECT_EQ(m_store->CurrentUIState, MPUIState::Model3D);

  // Closing drops the buttons' listeners.
  m_bar->_CloseBtn->Press();
  EXPECT_EQ(m_host.closed.size(), 1u);
}

}  // namespace
}  // namespace vta::test
