// The Magic paintings scene as the app opens it: the pages' line art and area maps, the first page coming
// in as an object template through the host, a bucket fill that colours one area of it on the real
// renderer, the sheets carrying the page change, the lock display on a priced page, the coloured page
// saved on close, and strokes that start on a line.

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/io/Files.h"
#include "engine/media/images/RenderTexture.h"
#include "engine/media/images/Texture2D.h"
#include "engine/ui/events/EventData.h"
#include "framework/VTExternal/VTExternalInterface.h"
#include "painting/PaintingScenes.h"
#include "painting/magicpaintings/MPControls.h"
#include "painting/magicpaintings/MPPageArt.h"
#include "painting/magicpaintings/MPPageView.h"
#include "painting/magicpaintings/MPPaintingRenderer.h"
#include "painting/magicpaintings/model3d/MPMagicDrawingModeRenderer.h"
#include "painting/magicpaintings/model3d/MPModel3DRenderer.h"
#include "painting/magicpaintings/talking/MPTalkingModel.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/device/input/Input.h"
#include "engine/media/drawing/Camera.h"
#include "engine/media/drawing/Renderer.h"
#include "engine/media/drawing/Material.h"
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
    // The host hands the page named by the bundle asset "MP_Page_<page>" (or the animal "MP_Animal_<name>")
    // as the app's template of that page.
    VTExternal::VTExternalInterface::Instance().LoadResource = [this](const std::string& name) -> VTExternal::HostObject {
      m_asked.push_back(name);
      const bool animal = name.rfind("MP_Animal_", 0) == 0;
      const std::string path = PageTemplatePrefix + (animal ? "Animal_" + name.substr(10) : name.substr(8));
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

// The 3D mode on the first page: its talking chick wears the painted page (through its front UV set),
// turns, zooms by pinch, jumps when tapped, and its talking mode brings the buttons; back leads to the page.
TEST_F(MagicPaintingsSceneTest, TheThreeDModeDressesThePagesAnimalWithThePaintedPage) {
  MPPaintingRenderer* painter = m_view->CurrentPaintRenderer();
  ASSERT_NE(painter, nullptr);
  MPDispatcher::Instance().Dispatch(std::make_shared<MPSelectTool>(MPTool::Bucket));
  for (engine::Vector2 at : {engine::Vector2{-0.8f, -0.4f}, engine::Vector2{0, -0.165f}}) {  // the paper, the ring
    auto tap = At(*painter, at.x, at.y);
    painter->OnPointerClick(tap);
  }
  auto* mode = engine::FindObjectOfType<MPMagicDrawingModeRenderer>();
  ASSERT_NE(mode, nullptr);
  EXPECT_FALSE(mode->_Container3D->ActiveSelf());
  MPDispatcher::Instance().Dispatch(std::make_shared<MPLoad3DModel>());
  EXPECT_TRUE(mode->_Container3D->ActiveSelf());
  TickSeconds(2.2f);
  MPModel3DRenderer* chick = mode->ModelRenderer();
  ASSERT_NE(chick, nullptr);
  EXPECT_EQ(chick->Object().Name(), "Chick");
  EXPECT_EQ(chick->GetTransform().Parent(), &mode->_ModelSpawnPivot->GetTransform());
  ASSERT_FALSE(chick->_ModelRenderers.empty());
  auto material = chick->_ModelRenderers.front()->SharedMaterial();
  EXPECT_EQ(material->GetTexture("_MainTex"), m_store->CurrentModel3DTexture);
  EXPECT_TRUE(material->IsKeywordEnabled("USE_SECOND_UV_SET"));
  EXPECT_FALSE(material->IsKeywordEnabled("USE_FIRST_UV_SET"));
  ASSERT_NE(mode->TalkingModel(), nullptr);

  // Seen through the mode's camera, the chick's body shows the blue of the painted page.
  auto* view = mode->_Container3D->GetTransform().Find("AnimalCamera")->Object().GetComponent<engine::Camera>();
  auto picture = std::make_shared<engine::RenderTexture>(64, 36, 24);
  auto render = [&] {
    view->targetTexture = picture;
    view->Render();
    view->targetTexture = nullptr;
    return picture->Pixels()[static_cast<size_t>(13 * 64 + 32)];
  };
  const engine::Color32 body = render();
  EXPECT_TRUE(body.b > body.r + 60 && body.b > body.g + 30) << int(body.r) << "," << int(body.g) << "," << int(body.b);

  // A drag turns it; two spreading fingers zoom in.
  const engine::Quaternion before = chick->GetTransform().LocalRotation();
  engine::PointerEventData drag;
  drag.delta = {200, 0};
  chick->GetComponent<MPRotationHandler>()->OnDrag(drag);
  EXPECT_GT(engine::Quaternion::Angle(before, chick->GetTransform().LocalRotation()), 45.0f);
  const float fov = view->fieldOfView;
  engine::Input::SetMultiTouchEnabled(true);
  // Beside the chick, so the fingers do not tap it.
  engine::Input::BeginTouch(1, {300, 150});
  engine::Input::BeginTouch(2, {500, 150});
  TickFrames(1);
  for (int i = 1; i <= 5; ++i) {
    engine::Input::MoveTouch(1, {300.0f - 40 * i, 150});
    engine::Input::MoveTouch(2, {500.0f + 40 * i, 150});
    TickFrames(1);
  }
  engine::Input::EndTouch(1);
  engine::Input::EndTouch(2);
  TickFrames(1);
  EXPECT_LT(view->fieldOfView, fov);
  EXPECT_GE(view->fieldOfView, 5.0f);

  // The run button's run loops its steps while the run plays, and the chick comes back where it started.
  // An animation the chick may be in ends first.
  for (int i = 0; i < 240 && chick->IsPerformingAnimation(); ++i) TickFrames(1);
  ASSERT_FALSE(chick->IsPerformingAnimation());
  const engine::Vector3 start = chick->GetTransform().LocalPosition();
  mode->Run();
  TickFrames(3);
  auto* sounds = chick->GetComponent<MPAnimationEventSounds>();
  ASSERT_TRUE(sounds && sounds->_AudioSource);
  EXPECT_TRUE(sounds->_AudioSource->IsPlaying());
  EXPECT_EQ(sounds->_AudioSource->clip, sounds->_Run);
  EXPECT_TRUE(chick->IsPerformingAnimation());
  for (int i = 0; i < 180 && chick->IsPerformingAnimation(); ++i) TickFrames(1);
  EXPECT_FALSE(chick->IsPerformingAnimation());
  EXPECT_LT((chick->GetTransform().LocalPosition() - start).Magnitude(), 1e-3f);

  // Two seconds on, the talking mode starts and the buttons show.
  TickSeconds(2.2f);
  EXPECT_TRUE(mode->_ActionButtonsAnimator->Object().GetTransform().Find("Content")->Object().ActiveSelf());
  EXPECT_TRUE(mode->_Close3DAnimalViewButtonAnimator->Object().GetTransform().Find("Content")->Object().ActiveSelf());

  // Back: the talking mode ends and the page returns; the container goes 4 s later, the chick stays.
  mode->OnBackClicked();
  EXPECT_EQ(m_store->CurrentUIState, MPUIState::Main);
  EXPECT_FALSE(mode->TalkingModel()->IsTalking());
  TickSeconds(4.2f);
  EXPECT_FALSE(mode->_Container3D->ActiveSelf());
  EXPECT_EQ(mode->ModelRenderer(), chick);
}

}  // namespace
}  // namespace vta::test
