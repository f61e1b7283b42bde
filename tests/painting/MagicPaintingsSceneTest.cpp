// The Magic paintings scene as the app opens it: the pages' line art and area maps, the first page coming
// in as an object template through the host, a bucket fill that colours one area of it on the real
// renderer, the sheets carrying the page change, the lock display on a priced page, the coloured page
// saved on close, and strokes that start on a line.

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/io/Files.h"
#include "engine/media/RenderTexture.h"
#include "engine/media/Texture2D.h"
#include "engine/ui/events/EventData.h"
#include "framework/VTExternal/VTExternalInterface.h"
#include "painting/PaintingScenes.h"
#include "painting/magicpaintings/MPControls.h"
#include "painting/magicpaintings/MPPageArt.h"
#include "painting/magicpaintings/MPPageView.h"
#include "painting/magicpaintings/MPPaintingRenderer.h"
#include "painting/magicpaintings/MagicPaintingsScene.h"
#include "tests/painting/PaintTestSupport.h"

namespace vta::test {
namespace {

using namespace VTMagicPaintings;

TEST(MagicPaintingsPageArtTest, EveryClosedOutlineMakesAnAreaOfItsOwn) {
  struct Case {
    const char* what;
    std::function<void(MPPageArt&)> draw;
    int areas;
  };
  const Case cases[] = {
      {"blank page", [](MPPageArt&) {}, 1},
      {"a circle", [](MPPageArt& a) { a.Circle({50, 30}, 15, 3); }, 2},
      {"two nested circles", [](MPPageArt& a) { a.Circle({50, 30}, 20, 3); a.Circle({50, 30}, 8, 3); }, 3},
      {"a line across", [](MPPageArt& a) { a.Line({0, 30}, {100, 30}, 3); }, 2},
      {"a speck too small to colour", [](MPPageArt& a) { a.Circle({50, 30}, 2, 2); }, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MPPageArt art(100, 60);
    c.draw(art);
    EXPECT_EQ(art.AreaCount(), c.areas);
    auto map = art.AreaMap();
    EXPECT_EQ(map->filterMode, engine::FilterMode::Point);
    // Lines read 0; the corner (always paper here) reads an area.
    EXPECT_GT(map->GetPixel32(0, 0).a, 0);
  }
  MPPageArt art(100, 60);
  art.Circle({50, 30}, 15, 3);
  auto map = art.AreaMap();
  auto picture = art.Picture();
  EXPECT_EQ(map->GetPixel32(65, 30).a, 0) << "on the line";
  EXPECT_LT(picture->GetPixel32(65, 30).r, 64);
  EXPECT_EQ(picture->GetPixel32(50, 30).r, 255);
  EXPECT_NE(map->GetPixel32(50, 30).a, map->GetPixel32(0, 0).a) << "inside and outside differ";
}

class MagicPaintingsSceneTest : public RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    if (IsSkipped()) return;
    m_host.savePath = DataDir() + "/ContentManager/MagicPaintings/";
    m_host.Install();
    VTPaintEngine::RegisterPaintingScenes(Eng().Scenes(), Eng().Templates());
    // The host hands the page named by the bundle asset "MP_Page_<page>" as the app's template of that page.
    VTExternal::VTExternalInterface::Instance().LoadResource = [this](const std::string& name) -> VTExternal::HostObject {
      m_asked.push_back(name);
      const std::string path = PageTemplatePrefix + name.substr(8);
      const engine::TemplateBuilder* builder = Eng().Templates().Find(path);
      if (!builder) return {};
      return std::make_shared<engine::ObjectTemplate>(engine::ObjectTemplate{path, *builder});
    };
    ASSERT_NE(Eng().SceneLoader().LoadScene(VTPaintEngine::MagicPaintingsSceneName), nullptr);
    TickFrames(3);
    m_store = MPStore::Instance();
    m_view = engine::FindObjectOfType<MPDrawingPageRenderer>();
  }

  engine::PointerEventData At(MPPaintingRenderer& painter, float x, float y) {
    engine::PointerEventData e;
    e.pointerCurrentRaycast.gameObject = &painter.Object();
    e.pointerCurrentRaycast.worldPosition = engine::Vector3(x, y, 0);
    return e;
  }

  RecordingHost m_host;
  std::vector<std::string> m_asked;
  MPStore* m_store = nullptr;
  MPDrawingPageRenderer* m_view = nullptr;
};

TEST_F(MagicPaintingsSceneTest, TheFirstPageComesThroughTheHostAndTheBucketColoursOneArea) {
  ASSERT_NE(m_view, nullptr);
  ASSERT_EQ(m_store->PageCount(), 4);
  EXPECT_EQ(m_asked, std::vector<std::string>{"MP_Page_Sun"});
  MPPaintingRenderer* painter = m_view->CurrentPaintRenderer();
  ASSERT_NE(painter, nullptr);
  EXPECT_EQ(painter->SelectedDrawing()->Name, "Sun");

  MPDispatcher::Instance().Dispatch(std::make_shared<MPSelectTool>(MPTool::Bucket));
  auto tap = At(*painter, -0.8f, -0.4f);  // the paper around the sun
  painter->OnPointerClick(tap);
  auto canvas = painter->GetRenderTexture(false);
  ASSERT_NE(canvas, nullptr);
  EXPECT_TRUE(PixelNear(*canvas, 160, 140, engine::Color32(0, 0, 255, 255), 2));
  EXPECT_TRUE(PixelNear(*canvas, 1800, 1000, engine::Color32(0, 0, 255, 255), 2));
  EXPECT_TRUE(PixelNear(*canvas, 960, 540, engine::Color32(255, 255, 255, 255), 2)) << "the sun's middle";
  EXPECT_TRUE(m_store->CanUndoStep());
}

TEST_F(MagicPaintingsSceneTest, NextCarriesThePageAwayOnASheetAndAPricedPageShowsItsLock) {
  auto* lock = engine::FindObjectOfType<MPDrawingLockRenderer>();
  ASSERT_NE(lock, nullptr);
  engine::SceneObject* lockRoot = lock->_Root.Get();
  ASSERT_NE(lockRoot, nullptr);
  EXPECT_FALSE(lockRoot->ActiveSelf());
  auto leaving = m_view->CurrentPaintRenderer()->DrawingTexture();
  MPDispatcher::Instance().Dispatch(std::make_shared<MPGallerySelectNextDrawing>());
  TickFrames(3);
  EXPECT_EQ(m_view->_SheetRendererA.Get()->SheetTexture(), leaving);
  EXPECT_TRUE(m_view->_SheetRendererA.Get()->Object().ActiveSelf());
  TickSeconds(1.5f);
  EXPECT_EQ(m_view->CurrentPaintRenderer()->SelectedDrawing()->Name, "House");
  EXPECT_FALSE(m_view->_SheetRendererA.Get()->Object().ActiveSelf());

  MPDispatcher::Instance().Dispatch(std::make_shared<MPGallerySelectNextDrawing>());
  TickSeconds(1.5f);
  EXPECT_EQ(m_store->CurrentDrawing->Name, "Fish");
  EXPECT_TRUE(lockRoot->ActiveSelf()) << "Fish costs stars";
  MPDispatcher::Instance().Dispatch(std::make_shared<MPGallerySelectNextDrawing>());
  TickSeconds(1.5f);
  EXPECT_FALSE(lockRoot->ActiveSelf());
}

TEST_F(MagicPaintingsSceneTest, ClosingSavesTheColouredPageAndListsIt) {
  MPPaintingRenderer* painter = m_view->CurrentPaintRenderer();
  ASSERT_NE(painter, nullptr);
  MPDispatcher::Instance().Dispatch(std::make_shared<MPSelectTool>(MPTool::Bucket));
  auto tap = At(*painter, -0.8f, -0.4f);
  painter->OnPointerClick(tap);
  MPDispatcher::Instance().Dispatch(std::make_shared<MPCloseContent>());
  ASSERT_EQ(m_host.closed.size(), 1u);
  auto list = VTPaintEngine::DrawingPathList::FromGameData(m_host.closed[0]);
  ASSERT_TRUE(list);
  ASSERT_EQ(list->Drawings.size(), 1u);
  const std::string picture = list->Drawings[0];
  EXPECT_EQ(engine::Files::Directory(picture), m_host.savePath + std::to_string(m_host.childID));
  const auto bytes = engine::Files::ReadBytes(picture);
  ASSERT_TRUE(bytes);
  engine::Texture2D saved(1, 1);
  ASSERT_TRUE(saved.LoadImage(*bytes));
  EXPECT_EQ(saved.Width(), 640);
  EXPECT_EQ(saved.Height(), 360);
  const engine::Color32 paper = saved.GetPixel32(50, 40), middle = saved.GetPixel32(320, 180);
  EXPECT_LT(paper.r, 40);
  EXPECT_GT(paper.b, 200) << "the filled paper";
  EXPECT_GT(middle.r, 200) << "the sun's middle stays white";
  EXPECT_TRUE(engine::Files::Exists(VTPaintEngine::ReplaceJpg(picture, "json")));
  EXPECT_EQ(m_host.Count("Saved Drawing"), 1);
}

TEST_F(MagicPaintingsSceneTest, ClosingThePencilBoxLeavesPageChangesAllowed) {
  MPDispatcher::Instance().Dispatch(std::make_shared<MPShowPencilSet>());
  MPDispatcher::Instance().Dispatch(std::make_shared<MPClosePencilSet>());
  TickFrames(2);
  EXPECT_TRUE(m_store->CanExecuteActions);
  EXPECT_FALSE(m_view->_SheetRendererA.Get()->Object().ActiveSelf());
  MPDispatcher::Instance().Dispatch(std::make_shared<MPGallerySelectNextDrawing>());
  TickSeconds(1.5f);
  EXPECT_EQ(m_store->CurrentDrawing->Name, "House");
}

TEST_F(MagicPaintingsSceneTest, AStrokeThatStartsOnALinePaintsTheAreaItEnters) {
  MPPaintingRenderer* painter = m_view->CurrentPaintRenderer();
  ASSERT_NE(painter, nullptr);
  // A first stroke on the paper around the sun leaves the paper's area on the brush.
  for (auto stroke : {std::vector<engine::Vector2>{{-0.8f, -0.4f}, {-0.7f, -0.4f}},
                      // On the sun's inner outline, then into its middle.
                      std::vector<engine::Vector2>{{0.13f, 0}, {0.13f, 0}, {0.08f, 0}, {0.0f, 0}}}) {
    auto down = At(*painter, stroke[0].x, stroke[0].y);
    painter->OnPointerDown(down);
    for (size_t i = 1; i < stroke.size(); ++i) {
      auto drag = At(*painter, stroke[i].x, stroke[i].y);
      painter->OnDrag(drag);
    }
    auto up = At(*painter, stroke.back().x, stroke.back().y);
    painter->OnPointerUp(up);
  }
  auto canvas = painter->GetRenderTexture(false);
  ASSERT_NE(canvas, nullptr);
  EXPECT_TRUE(PixelNear(*canvas, 960, 540, engine::Color32(0, 0, 255, 255), 8)) << "the sun's middle";
  EXPECT_TRUE(PixelNear(*canvas, 1160, 540, engine::Color32(255, 255, 255, 255), 8)) << "the ring stays white";
  // The history holds the two strokes; the second starts inside the middle, so a replay paints the same.
  ASSERT_EQ(m_store->PaintRecorder()->StartingSteps().size(), 2u);
  MPDispatcher::Instance().Dispatch(std::make_shared<MPReplayDrawing>());
  TickSeconds(3);
  EXPECT_TRUE(PixelNear(*painter->GetRenderTexture(false), 960, 540, engine::Color32(0, 0, 255, 255), 8));

  // A touch that never reaches an area records nothing.
  auto line = At(*painter, 0.13f, 0);
  painter->OnPointerDown(line);
  painter->OnDrag(line);
  painter->OnPointerUp(line);
  EXPECT_EQ(m_store->PaintRecorder()->StartingSteps().size(), 2u);
}

}  // namespace
}  // namespace vta::test
