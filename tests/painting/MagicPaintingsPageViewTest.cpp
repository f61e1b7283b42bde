// Magic paintings' page view and page buttons: the first page shown at once, page changes through the two
// paper sheets with page changes refused while they run, the left page's canvas handed to the page cache,
// the 3D mode's sheet flights, and the previous and next buttons.

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/media/drawing/Material.h"
#include "engine/media/drawing/Mesh.h"
#include "engine/media/images/RenderTexture.h"
#include "engine/media/images/Texture2D.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/DefaultControls.h"
#include "framework/VTExternal/VTExternalInterface.h"
#include "painting/magicpaintings/MPPageView.h"
#include "painting/magicpaintings/MPPaintingRenderer.h"
#include "tests/painting/PaintTestSupport.h"

namespace vta::test {
namespace {

using namespace VTMagicPaintings;

// Builds a sheet animator with the parameters the tests need and one Idle state. No transition
// leaves Idle, so firing a trigger does not change the state.
std::shared_ptr<engine::AnimatorController> SheetController() {
  auto controller = std::make_shared<engine::AnimatorController>("Sheet");
  for (const char* trigger : {"Center_position", "Right_position", "Left_position", "move_left", "move_right"})
    controller->AddParameter(trigger, engine::AnimatorControllerParameterType::Trigger);
  // A bool keeps its value until it is set again, unlike a trigger, so the tests can read it later
  // to see whether the sheet is in the 3D view.
  controller->AddParameter("3DView", engine::AnimatorControllerParameterType::Bool);
  controller->AddState("Idle", 1.0f, true);
  controller->SetDefaultState("Idle");
  return controller;
}

// Sets up a store, a page view with two paper sheets, and the page buttons as separate scene
// objects. Tests press buttons or dispatch events, let time pass, and check the store's state
// against what the view shows at that moment.
class MagicPaintingsPageViewTest : public RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    // A skip in the base class returns from the base SetUp alone, so this one has to stop by
    // itself.
    if (IsSkipped()) return;
    m_host.savePath = DataDir() + "/ContentManager/MagicPaintings/";
    m_host.Install();
    // The resource name is ignored: any template name yields the same kind of page, a textured
    // quad with a painter. Each built page gets its own material, so one page's texture does not
    // show up on another.
    VTExternal::VTExternalInterface::Instance().LoadResource = [](const std::string&) -> VTExternal::HostObject {
      return std::make_shared<MPObjectTemplate>([](engine::SceneObject& root) {
        root.AddComponent<engine::MeshFilter>()->sharedMesh = engine::Mesh::Quad(1, 1);
        root.AddComponent<engine::MeshRenderer>()->SetSharedMaterial(std::make_shared<engine::Material>("Unlit/Texture"));
        // The painter goes on last, when the mesh and the renderer are already on the object.
        root.AddComponent<MPPaintingRenderer>();
      });
    };
  }

  // The page count decides whether the previous and next buttons are offered. No load event is
  // dispatched here; the first page appears during the three frames at the end.
  void Open(int pages) {
    auto* object = engine::SceneObject::Create("MPStore");
    m_store = object->AddComponent<MPStore>();
    for (int i = 0; i < pages; ++i) {
      auto page = std::make_shared<MPDrawing>();
      page->Name = "Page" + std::to_string(i);
      page->TemplateName = "PageTemplate";
      m_store->Settings->Gallery->Drawings.push_back(page);
    }
    m_store->Settings->PaintCanvasSize = engine::Vector2(16, 9);
    m_store->Settings->EmptyDrawing = std::make_shared<MPDrawing>();
    m_store->Settings->EmptyDrawing->Name = "Free";
    m_store->Settings->EmptyDrawing->TemplateName = "PageTemplate";
    m_store->Settings->EmptyDrawing->IsFreeDrawing = true;

    auto* viewObject = engine::SceneObject::Create("PageView");
    // This object's references, and those of the middle layer below, are filled before the first
    // frame runs.
    m_view = viewObject->AddComponent<MPDrawingPageRenderer>();
    m_view->_DrawingContainer = engine::SceneObject::Create("DrawingContainer");
    m_view->_Environment = engine::SceneObject::Create("Environment");
    m_hidden = engine::SceneObject::Create("TopBar");
    // Stands for the controls that disappear while the sheets move and return afterwards.
    m_view->_ObjectsToHideDuringTransition = {m_hidden};
    m_view->_SheetRendererA = MakeSheet("SheetA");
    m_view->_SheetRendererB = MakeSheet("SheetB");

    auto* middle = engine::SceneObject::Create("MiddleLayer");
    m_middle = middle->AddComponent<MPMiddleLayerRenderer>();
    // The root is a separate object and the buttons are not its children, so hiding it leaves both
    // the component and the buttons themselves active. Tests can therefore still press a button
    // whose root is hidden.
    m_middle->_MiddleLayerRoot = engine::SceneObject::Create("MiddleRoot");
    m_middle->_PreviousDrawingButton = engine::DefaultControls::CreateButton("Prev", nullptr, {10, 10});
    m_middle->_NextDrawingButton = engine::DefaultControls::CreateButton("Next", nullptr, {10, 10});
    TickFrames(3);
  }

  // Makes a sheet whose deformer and mesh renderer are the same renderer, with an animator
  // controller of its own. The scene object owns the returned component.
  MPPaperSheetRenderer* MakeSheet(const std::string& name) {
    auto* object = engine::SceneObject::Create(name);
    object->AddComponent<engine::MeshFilter>()->sharedMesh = engine::Mesh::Quad(1, 1);
    auto* renderer = object->AddComponent<engine::MeshRenderer>();
    renderer->SetSharedMaterial(std::make_shared<engine::Material>("Unlit/Texture"));
    auto* sheet = object->AddComponent<MPPaperSheetRenderer>();
    sheet->_SheetDeformer = renderer;
    sheet->_MeshRenderer = renderer;
    sheet->_Animator = object->AddComponent<engine::Animator>(SheetController());
    // Sheets start switched off, so an active sheet in a test means that a page change turned it
    // on.
    object->SetActive(false);
    return sheet;
  }

  std::string PageShown() const { return m_store->CurrentDrawing ? m_store->CurrentDrawing->Name : ""; }
  int PagesUnderContainer() const {
    int n = 0;
    // A page being destroyed can still be listed as a child, so it is left out of the count.
    for (engine::Transform* child : m_view->_DrawingContainer.Get()->GetTransform().Children()) n += !child->Object().IsDestroying();
    return n;
  }

  RecordingHost m_host;
  MPStore* m_store = nullptr;
  MPDrawingPageRenderer* m_view = nullptr;
  MPMiddleLayerRenderer* m_middle = nullptr;
  engine::SceneObject* m_hidden = nullptr;
};

TEST_F(MagicPaintingsPageViewTest, PageChangesRunThroughTheSheetsAndHandTheCanvasToTheCache) {
  Open(5);
  // The first page is shown at once, without a sheet animation.
  EXPECT_EQ(PageShown(), "Page0");
  // Stops the test here on null, because the next line dereferences the renderer.
  ASSERT_NE(m_view->CurrentPaintRenderer(), nullptr);
  EXPECT_EQ(m_view->CurrentPaintRenderer()->SelectedDrawing(), m_store->CurrentDrawing);
  EXPECT_TRUE(m_store->CanExecuteActions);
  EXPECT_EQ(PagesUnderContainer(), 1);

  // Paint page 0 so that it has a canvas, then leaf forward.
  auto canvas = m_view->CurrentPaintRenderer()->GetRenderTexture(true);
  m_middle->_NextDrawingButton.Get()->Press();
  // The store moves to the new page at once, while the view still needs time to catch up.
  EXPECT_EQ(PageShown(), "Page1");
  EXPECT_FALSE(m_store->CanExecuteActions);
  EXPECT_TRUE(m_view->_SheetRendererA.Get()->Object().ActiveSelf());
  m_middle->_NextDrawingButton.Get()->Press();  // refused while the sheets move
  TickFrames(3);
  // Had the second press been accepted, this would be Page2.
  EXPECT_EQ(PageShown(), "Page1");
  EXPECT_EQ(m_view->_SheetRendererA.Get()->SheetTexture(), canvas);
  // The canvas is already in the cache under key 0 while sheet A is still showing it, so both
  // share one texture.
  EXPECT_EQ(m_store->CachedTextures().count(0), 1u);
  EXPECT_FALSE(m_hidden->ActiveSelf());
  TickSeconds(1.3f);
  EXPECT_TRUE(m_store->CanExecuteActions);
  EXPECT_TRUE(m_hidden->ActiveSelf());
  EXPECT_FALSE(m_view->_SheetRendererA.Get()->Object().ActiveSelf());
  EXPECT_FALSE(m_view->_SheetRendererB.Get()->Object().ActiveSelf());
  // The old page object must be gone when the sheets finish, leaving just the new one.
  EXPECT_EQ(PagesUnderContainer(), 1);
  ASSERT_NE(m_view->CurrentPaintRenderer(), nullptr);
  EXPECT_EQ(m_view->CurrentPaintRenderer()->SelectedDrawing()->Name, "Page1");
  EXPECT_TRUE(m_view->CurrentPage()->ActiveSelf());

  // Back to page 0: its canvas comes back from the cache.
  m_middle->_PreviousDrawingButton.Get()->Press();
  TickSeconds(1.5f);
  EXPECT_EQ(PageShown(), "Page0");
  // Passing false creates nothing, so a match here means the cached canvas was put back.
  EXPECT_EQ(m_view->CurrentPaintRenderer()->GetRenderTexture(false), canvas);
  // The free page always comes in forwards.
  MPDispatcher::Instance().Dispatch(std::make_shared<MPLoadNewSheet>());
  EXPECT_TRUE(m_view->_SheetRendererA.Get()->Object().ActiveSelf());
  TickSeconds(1.5f);
  EXPECT_TRUE(m_store->CanExecuteActions);
  EXPECT_EQ(m_view->CurrentPaintRenderer()->SelectedDrawing()->Name, "Free");
}

TEST_F(MagicPaintingsPageViewTest, TheThreeDModeTakesThePageAndBringsItBack) {
  Open(5);
  // Taken before the dispatch, so that it can be compared with what the store hands to the 3D
  // mode.
  auto look = m_view->CurrentPaintRenderer()->DrawingTexture();
  MPDispatcher::Instance().Dispatch(std::make_shared<MPLoad3DModel>());
  EXPECT_EQ(m_store->CurrentModel3DTexture, look);
  EXPECT_FALSE(m_store->CanExecuteActions);
  // The page buttons go away with the event itself; the environment and the page are checked after
  // three frames.
  EXPECT_FALSE(m_middle->_MiddleLayerRoot.Get()->ActiveSelf());
  TickFrames(3);
  EXPECT_FALSE(m_view->_Environment.Get()->ActiveSelf());
  EXPECT_FALSE(m_view->CurrentPage()->ActiveSelf());
  EXPECT_TRUE(m_view->_SheetRendererA.Get()->_Animator.Get()->GetBool("3DView"));
  // The flight into the 3D mode must be over by now, and actions are allowed again.
  TickSeconds(1.8f);
  EXPECT_TRUE(m_store->CanExecuteActions);

  MPDispatcher::Instance().Dispatch(std::make_shared<MPClose3DModel>());
  TickSeconds(1.0f);
  // One second into closing, the sheet has left the 3D view, but page changes are still refused.
  // They are allowed again by 4.2 s in all.
  EXPECT_FALSE(m_view->_SheetRendererA.Get()->_Animator.Get()->GetBool("3DView"));
  EXPECT_FALSE(m_store->CanExecuteActions);
  TickSeconds(3.2f);
  EXPECT_TRUE(m_store->CanExecuteActions);
  EXPECT_TRUE(m_view->CurrentPage()->ActiveSelf());
  EXPECT_TRUE(m_middle->_MiddleLayerRoot.Get()->ActiveSelf());
}

TEST_F(MagicPaintingsPageViewTest, AOnePageGalleryHasNoPageButtons) {
  Open(1);
  EXPECT_FALSE(m_middle->_MiddleLayerRoot.Get()->ActiveSelf());
  m_middle->_NextDrawingButton.Get()->Press();
  EXPECT_EQ(PageShown(), "Page0");
  MPDispatcher::Instance().Dispatch(std::make_shared<MPLoad3DModel>());
  TickSeconds(2.0f);
  MPDispatcher::Instance().Dispatch(std::make_shared<MPClose3DModel>());
  // Both waits are longer than the flights in the test above (2.0 s against 1.8 s, 4.5 s against
  // 4.2 s), so the check comes after the point where a larger gallery shows its page buttons
  // again.
  TickSeconds(4.5f);
  EXPECT_FALSE(m_middle->_MiddleLayerRoot.Get()->ActiveSelf());
  // Buttons are not interactable during a replay.
  MPDispatcher::Instance().Dispatch(std::make_shared<MPStartedReplay>());
  EXPECT_FALSE(m_middle->_PreviousDrawingButton.Get()->Interactable());
}

}  // namespace
}  // namespace vta::test
