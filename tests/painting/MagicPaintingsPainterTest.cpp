// The colouring-page painter on real render textures: the brush confined to the area where a stroke
// began, the bucket filling a whole area in one pass, the rubber painting white, each tool refusing the
// other's events, replays of fills, the page cache and starting a page over.

#include <gtest/gtest.h>

#include "engine/media/drawing/Material.h"
#include "engine/media/drawing/Mesh.h"
#include "engine/media/images/RenderTexture.h"
#include "engine/media/images/Texture2D.h"
#include "engine/ui/events/EventData.h"
#include "painting/magicpaintings/MPPaintingRenderer.h"
#include "painting/magicpaintings/MPStore.h"
#include "tests/painting/PaintTestSupport.h"

namespace vta::test {
namespace {

using namespace VTMagicPaintings;

// The area map and the paint canvas both use this size, so one map pixel answers for one canvas
// pixel.
constexpr int kW = 40;
constexpr int kH = 20;
// The area map: the left half is area 0.5, the right half area 1, columns 19 and 20 are the line between.
constexpr uint8_t kLeft = 128;
// Areas are told apart by the map's alpha: 128 / 255 is about 0.5 and 255 / 255 is 1. Alpha 0
// belongs to no area.
constexpr uint8_t kRight = 255;

// Writes the area value into alpha and leaves the colour black. Columns 0 to 18 are left, 21 to 39
// right, 19 and 20 zero, so each area is 19 columns wide.
std::shared_ptr<engine::Texture2D> AreaMap() {
  auto map = std::make_shared<engine::Texture2D>(kW, kH);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      map->SetPixel32(x, y, engine::Color32(0, 0, 0, x < 19 ? kLeft : x > 20 ? kRight : 0));
  // Smooth filtering would blend neighbours: halfway between 255 and 0 lies about 128, which would
  // read as the left area along the edge of the right one.
  map->filterMode = engine::FilterMode::Point;
  map->Apply();
  return map;
}

// The world x of a canvas column's centre (the page quad spans -0.5..0.5).
float X(int column) { return (column + 0.5f) / kW - 0.5f; }

// Feeds pointer events straight to a painter on a unit quad and reads single pixels back from its
// canvas. The store holds the tool, the colour and the recorded steps, so each test checks the
// painting and its history together.
class MagicPaintingsPainterTest : public RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    if (IsSkipped()) return;
    m_host.savePath = DataDir() + "/ContentManager/MagicPaintings/";
    m_host.Install();
    auto* object = engine::SceneObject::Create("MPStore");
    m_store = object->AddComponent<MPStore>();
    auto& settings = *m_store->Settings;
    for (const char* name : {"Cat", "Dog", "Owl"}) {
      auto page = std::make_shared<MPDrawing>();
      page->Name = name;
      settings.Gallery->Drawings.push_back(page);
    }
    settings.PaintCanvasSize = engine::Vector2(kW, kH);
    auto brush = std::make_shared<engine::Texture2D>(4, 4);
    // A solid, opaque brush with point filtering leaves no soft edges, so painted pixels can be
    // compared with exact colours.
    brush->Fill(engine::Color32(255, 255, 255, 255));
    brush->filterMode = engine::FilterMode::Point;
    brush->Apply();
    settings.BrushTexture = brush;
    TickFrames(2);
    // The page must be current before the painter is made, because MakePainter loads whatever the
    // store has as its current drawing.
    MPDispatcher::Instance().Dispatch(std::make_shared<MPLoadDrawing>(0));
    m_store->CurrentColor = engine::Color(1, 0, 0, 1);
    m_painter = &MakePainter();
  }

  // Assigns the area maps before loading the drawing. To get a painter for another page, change
  // the store's page first. The scene object owns the painter.
  MPPaintingRenderer& MakePainter() {
    auto* quad = engine::SceneObject::Create("Page");
    quad->AddComponent<engine::MeshFilter>()->sharedMesh = engine::Mesh::Quad(1, 1);
    quad->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(std::make_shared<engine::Material>("Unlit/Texture"));
    auto* painter = quad->AddComponent<MPPaintingRenderer>();
    painter->AreasTexture = AreaMap();
    painter->FreeAreaTexture = AreaMap();
    painter->LoadDrawing(m_store->CurrentDrawing, m_store->Settings);
    return *painter;
  }

  // Aims the event at the object m_painter points to at that moment, so replacing the painter
  // redirects later events. With y at 0 the hit is at the middle of the quad, which is row 10 of
  // 20, the row Pixel reads by default.
  engine::PointerEventData At(float x, float y = 0) {
    engine::PointerEventData e;
    e.pointerId = 0;
    e.pointerCurrentRaycast.gameObject = &m_painter->Object();
    e.pointerCurrentRaycast.worldPosition = engine::Vector3(x, y, 0);
    return e;
  }
  // Sends one press, four evenly spaced drags and one release, six events in all. From column 2 to
  // column 8 the drags land at 3.5, 5, 6.5 and 8.
  void Stroke(float from, float to) {
    auto down = At(from);
    m_painter->OnPointerDown(down);
    for (int i = 1; i <= 4; ++i) {
      auto drag = At(from + (to - from) * static_cast<float>(i) / 4);
      m_painter->OnDrag(drag);
    }
    auto up = At(to);
    m_painter->OnPointerUp(up);
  }
  // Sends a click without a press or release, which the bucket takes as a fill and the brush
  // refuses.
  void Tap(float x) {
    auto e = At(x);
    m_painter->OnPointerClick(e);
  }
  // Leaves the page blank and its history empty, so step counts after this start from zero.
  void SelectBucket() {
    MPDispatcher::Instance().Dispatch(std::make_shared<MPSelectTool>(MPTool::Bucket));
    m_painter->ResetDrawing();
  }
  engine::Color32 Pixel(int x, int y = 10) const {
    auto canvas = m_painter->GetRenderTexture(false);
    // With no canvas the result is transparent black, which equals none of the colours tested, so
    // a missing canvas cannot pass for a white one.
    return canvas ? canvas->GetPixel32(x, y) : engine::Color32(0, 0, 0, 0);
  }
  size_t Steps() const { return m_store->PaintRecorder()->Steps().size(); }

  RecordingHost m_host;
  MPStore* m_store = nullptr;
  MPPaintingRenderer* m_painter = nullptr;
};

const engine::Color32 kRed(255, 0, 0, 255), kWhite(255, 255, 255, 255), kBlue(0, 0, 255, 255);

TEST_F(MagicPaintingsPainterTest, BrushStaysInTheAreaWhereTheStrokeBegan) {
  // The canvas does not exist until something is painted.
  EXPECT_EQ(m_painter->GetRenderTexture(false), nullptr);
  Stroke(X(10), X(30));
  ASSERT_NE(m_painter->GetRenderTexture(false), nullptr);
  EXPECT_EQ(Pixel(10), kRed);
  // Column 18 is the last of the left area, so the colour reaches right up to the line and stops.
  EXPECT_EQ(Pixel(18), kRed);
  EXPECT_EQ(Pixel(20), kWhite);  // the line
  EXPECT_EQ(Pixel(30), kWhite);  // the other area
  EXPECT_EQ(m_store->PaintRecorder()->StartingSteps().size(), 1u);
  EXPECT_EQ(m_host.Count("Started Drawing"), 1);
  EXPECT_EQ(m_host.events[0].label, "Cat");

  // A stroke that begins on the line paints nothing at its pointer down and opens no stroke there.
  const size_t before = Steps();
  auto down = At(X(20));
  m_painter->OnPointerDown(down);
  EXPECT_EQ(Steps(), before);
  auto up = At(X(20));
  m_painter->OnPointerUp(up);

  // With the rubber the brush paints white, still inside its area.
  MPDispatcher::Instance().Dispatch(std::make_shared<MPSelectRubber>());
  Stroke(X(5), X(25));
  EXPECT_EQ(Pixel(10), kWhite);
  EXPECT_EQ(Pixel(30), kWhite);
  // The release is recorded as well, which closes the stroke in the history.
  EXPECT_TRUE(m_store->PaintRecorder()->Steps().back().Event == PaintEvent::PointerUp);
}

TEST_F(MagicPaintingsPainterTest, BucketFillsTheWholeAreaAndRecordsOneStep) {
  SelectBucket();
  Tap(X(3));
  EXPECT_EQ(Pixel(0, 0), kRed);
  // The two opposite corners of the area are far from the tap at column 3, so reaching both shows
  // that the fill does not depend on brush size.
  EXPECT_EQ(Pixel(18, 19), kRed);
  EXPECT_EQ(Pixel(19), kWhite);
  EXPECT_EQ(Pixel(30), kWhite);
  ASSERT_EQ(Steps(), 1u);
  // The reference is used before the next tap, which may add to the step list.
  const MPRecordedStep& fill = m_store->PaintRecorder()->Steps()[0];
  EXPECT_EQ(fill.Event, PaintEvent::PointerClick);
  EXPECT_EQ(fill.Color, engine::Color(1, 0, 0, 1));

  Tap(X(20));  // on the line
  EXPECT_EQ(Steps(), 1u);
  // The bucket refuses brush events.
  Stroke(X(25), X(35));
  EXPECT_EQ(Pixel(30), kWhite);
  EXPECT_EQ(Steps(), 1u);

  // Choosing the rubber keeps the bucket, so the next tap still fills, now in white. The step
  // stores white and the rubber flag although the store's colour was set to red.
  MPDispatcher::Instance().Dispatch(std::make_shared<MPSelectRubber>());
  Tap(X(3));
  EXPECT_EQ(Pixel(5), kWhite);
  ASSERT_EQ(Steps(), 2u);
  EXPECT_EQ(m_store->PaintRecorder()->Steps()[1].Color, engine::Color::White());
  EXPECT_TRUE(m_store->PaintRecorder()->Steps()[1].Rubber);
  // Fills do not report the start of a drawing; in the brush test above a stroke did.
  EXPECT_EQ(m_host.Count("Started Drawing"), 0);
}

TEST_F(MagicPaintingsPainterTest, BrushRefusesTapsAndChangingToolStartsThePageOver) {
  Tap(X(3));
  EXPECT_EQ(m_painter->GetRenderTexture(false), nullptr);
  EXPECT_EQ(Steps(), 0u);
  Stroke(X(2), X(8));
  EXPECT_EQ(Pixel(5), kRed);
  SelectBucket();
  // White, not transparent, means that the canvas still exists and has been cleared.
  EXPECT_EQ(Pixel(5), kWhite);
  EXPECT_FALSE(m_store->CanPlay());
}

TEST_F(MagicPaintingsPainterTest, InstantReplayLimitsFillsPerFrameAndSlowReplayWaitsAfterEachFill) {
  SelectBucket();
  for (int i = 0; i < 60; ++i) {
    // Even taps are red and odd ones blue. The last, number 59, is blue, so a blue result shows
    // that the replay reached the end.
    m_store->CurrentColor = i % 2 ? engine::Color(0, 0, 1, 1) : engine::Color(1, 0, 0, 1);
    Tap(X(3));
  }
  ASSERT_EQ(Steps(), 60u);
  // The first 25 fills run inside this call, the next 25 in the first frame and the last 10 in the
  // second.
  m_painter->ReplayDrawing(true, false);
  EXPECT_TRUE(m_store->IsReplaying);
  TickFrames(1);
  EXPECT_TRUE(m_store->IsReplaying);  // 25, then 25 more
  TickFrames(1);
  EXPECT_FALSE(m_store->IsReplaying);  // the last 10
  EXPECT_EQ(Pixel(5), kBlue);

  // A slow replay of two fills: 1 s before the first, 1 s after it.
  MPDispatcher::Instance().Dispatch(std::make_shared<MPSelectTool>(MPTool::Brush));
  SelectBucket();
  m_store->CurrentColor = engine::Color(1, 0, 0, 1);
  Tap(X(3));
  m_store->CurrentColor = engine::Color(0, 0, 1, 1);
  Tap(X(30));
  // The replay blanks the page at once. The first fill comes at 1 s and the second at 2 s, so the
  // checks at 1.5 s and 2.5 s fall clearly between and after them.
  m_painter->ReplayDrawing(false, false);
  EXPECT_EQ(Pixel(5), kWhite);
  TickSeconds(1.5f);
  EXPECT_EQ(Pixel(5), kRed);
  EXPECT_EQ(Pixel(30), kWhite);
  TickSeconds(1.0f);
  EXPECT_EQ(Pixel(30), kBlue);
  EXPECT_FALSE(m_store->IsReplaying);
}

TEST_F(MagicPaintingsPainterTest, InstantReplayOfStrokeStepsRunsFiftyAFrame) {
  for (int i = 0; i < 10; ++i) Stroke(X(2), X(8));  // 6 steps each
  ASSERT_EQ(Steps(), 60u);
  m_painter->ReplayDrawing(true, false);
  // Fifty steps run in the call and ten in this frame. Sixty fills needed one frame more.
  TickFrames(1);
  EXPECT_FALSE(m_store->IsReplaying);
  EXPECT_EQ(Pixel(5), kRed);
}

TEST_F(MagicPaintingsPainterTest, ALeftPageComesBackFromTheCacheWithoutItsHistory) {
  Stroke(X(2), X(8));
  auto canvas = m_painter->GetRenderTexture(false);
  // Unloading hands the canvas to the cache, so it has to come before the painter is destroyed.
  m_painter->UnloadDrawing();
  engine::Destroy(&m_painter->Object());
  MPDispatcher::Instance().Dispatch(std::make_shared<MPGallerySelectNextDrawing>());
  TickFrames(1);
  m_painter = &MakePainter();
  // The next page has never been painted, and it must not pick up the canvas of the page just
  // left.
  EXPECT_EQ(m_painter->GetRenderTexture(false), nullptr);
  engine::Destroy(&m_painter->Object());
  MPDispatcher::Instance().Dispatch(std::make_shared<MPGallerySelectPrevDrawing>());
  TickFrames(1);
  m_painter = &MakePainter();
  EXPECT_EQ(m_painter->GetRenderTexture(false), canvas);
  EXPECT_EQ(m_painter->DrawingTexture(), canvas);
  EXPECT_EQ(Pixel(5), kRed);
  // The cache brings back the picture but not the steps that made it, so there is nothing to play.
  EXPECT_FALSE(m_store->CanPlay());
  // Playing the new history redraws it over the page picture: the cached painting is gone.
  Stroke(X(25), X(30));
  MPDispatcher::Instance().Dispatch(std::make_shared<MPReplayDrawing>());
  m_painter->ReplayDrawing(true, false);
  TickFrames(1);
  // Column 5 was red in the cached painting. The replay starts from a blank page and knows just
  // the new stroke, so that colour does not return.
  EXPECT_EQ(Pixel(5), kWhite);
  EXPECT_EQ(Pixel(27), kRed);
}

}  // namespace
}  // namespace vta::test
