// The Free paint painter drawing for real into its render texture: stamps along strokes, pen and rubber,
// strokes that leave the canvas, replays that give back the live picture, and the steps it records.

#include <gtest/gtest.h>

#include "engine/io/Files.h"
#include "painting/engine/Bezier.h"
#include "tests/painting/PaintTestSupport.h"

namespace vta::test {
namespace {

using VTPaintEngine::PaintEvent;

// Strokes painted without setting CurrentColor are expected in this colour.
constexpr engine::Color32 kBlue(0, 0, 255, 255);
constexpr engine::Color32 kClear(0, 0, 0, 0);

// At t = 0.5 the weights are 0.25, 0.5 and 0.25, which gives (1, 0.5). At t = 2 the point stays at
// the end b, while the derivative 2(1-t)(c-a) + 2t(b-c) runs on to (-2,-2) + (4,-4) = (2,-6); a
// clamped one would repeat the (2,-2) of t = 1.
TEST(BezierTest, PointClampsItsParameterAndDerivativeDoesNot) {
  const engine::Vector3 a(0, 0, 0), c(1, 1, 0), b(2, 0, 0);
  EXPECT_EQ(VTPaintEngine::Bezier::GetPoint(a, c, b, 0.5f), engine::Vector3(1, 0.5f, 0));
  EXPECT_EQ(VTPaintEngine::Bezier::GetPoint(a, c, b, 2.0f), b);
  EXPECT_EQ(VTPaintEngine::Bezier::GetFirstDerivative(a, c, b, 1), engine::Vector3(2, -2, 0));
  EXPECT_EQ(VTPaintEngine::Bezier::GetFirstDerivative(a, c, b, 2), engine::Vector3(2, -6, 0));
}

class PainterTest : public PaintFixture {
 protected:
  // The store comes first because the painter works over it. A skipped test leaves both pointers
  // null, so nothing may touch them then.
  void SetUp() override {
    PaintFixture::SetUp();
    if (IsSkipped()) return;
    MakeStore();
    MakePainter();
  }
  const std::vector<VTPaintEngine::RecordedStep>& Steps() { return m_store->PaintRecorder()->Steps(); }
};

TEST_F(PainterTest, ATapRecordsTwoStepsAndLeavesOneStampAtTheTouchPoint) {
  Down(0, 0);
  Up();
  ASSERT_EQ(Steps().size(), 2u);
  EXPECT_EQ(Steps()[0].Event, PaintEvent::PointerDown);
  EXPECT_EQ(Steps()[1].Event, PaintEvent::PointerUp);
  EXPECT_TRUE(PixelNear(*m_canvas, 96, 54, kBlue));
  // The line width is 4, so a stamp centred on column 96 ends before column 100.
  EXPECT_TRUE(PixelNear(*m_canvas, 96 + 4, 54, kClear));
  EXPECT_EQ(m_host.Count("Started Drawing"), 1);
  // A second stroke after the first does not report again.
  Down(0.2f, 0);
  Up();
  EXPECT_EQ(m_host.Count("Started Drawing"), 1);
}

TEST_F(PainterTest, AScriptedStrokeGivesTheRecordingWithItsKeys) {
  m_store->CurrentColor = engine::Color(1, 0, 0, 1);
  Down(0, 0);
  Drag(0.25f, 0);
  Up();
  const std::string name = m_store->CurrentDrawingName;
  // Only the PointerDown step carries the stroke's colour; the later steps hold zeros. The drag
  // step stores its end point 0.25 as StartPoint and, as ControlPoint, a point 0.1 further along
  // the direction of travel, 0.35, which shapes the next segment. The drawing name is spliced in
  // because only its prefix is fixed here.
  EXPECT_EQ(m_store->PaintRecorder()->ToJson(),
            "{\"_Steps\":["
            "{\"Event\":0,\"StartPoint\":{\"x\":0,\"y\":0,\"z\":0},\"ControlPoint\":{\"x\":0,\"y\":0,\"z\":0},"
            "\"Color\":{\"r\":1,\"g\":0,\"b\":0,\"a\":1},\"Rubber\":false,\"Outside\":false},"
            "{\"Event\":1,\"StartPoint\":{\"x\":0.25,\"y\":0,\"z\":0},\"ControlPoint\":{\"x\":0.35,\"y\":0,\"z\":0},"
            "\"Color\":{\"r\":0,\"g\":0,\"b\":0,\"a\":0},\"Rubber\":false,\"Outside\":false},"
            "{\"Event\":2,\"StartPoint\":{\"x\":0,\"y\":0,\"z\":0},\"ControlPoint\":{\"x\":0,\"y\":0,\"z\":0},"
            "\"Color\":{\"r\":0,\"g\":0,\"b\":0,\"a\":0},\"Rubber\":false,\"Outside\":false}],"
            "\"_StartingSteps\":[0],\"_ChildID\":\"7\",\"_CurrentDrawingName\":\"" + name + "\"}");
  EXPECT_EQ(name.rfind("FP_", 0), 0u);
  // The segment is stamped along its chord but not at its end point.
  EXPECT_TRUE(PixelNear(*m_canvas, 96 + 24, 54, engine::Color32(255, 0, 0, 255)));
}

TEST_F(PainterTest, ADragAtThePreviousPointStampsOnceAndStartsTheNextSegmentStraight) {
  Down(0, 0);
  Drag(0.1f, 0);
  Drag(0.1f, 0);
  ASSERT_EQ(Steps().size(), 3u);
  // A drag of no length has no direction, so the control point falls on the joint itself instead
  // of 0.1 ahead of it.
  EXPECT_EQ(Steps()[2].ControlPoint, engine::Vector3(0.1f, 0, 0));
  // The next segment runs straight up from the joint: nothing is stamped to its right.
  Drag(0.1f, 0.3f);
  Up();
  EXPECT_TRUE(PixelNear(*m_canvas, 115, 54 + 20, kBlue));
  // Column 115 is the joint, 0.6 * 192. Had the control point stayed 0.1 to the right, the curve
  // would pass some 6 pixels to the right of the joint at this height, which is just the pixel
  // tested here.
  EXPECT_TRUE(PixelNear(*m_canvas, 115 + 6, 54 + 20, kClear));
}

TEST_F(PainterTest, ADragsStampsDrawnTogetherGiveThePictureOfEachStampLaidAlone) {
  // A see-through colour shows how often each pixel was stamped; the second and third drags bend.
  m_store->CurrentColor = engine::Color(0, 0.6f, 0.2f, 0.45f);
  engine::RenderTexture alone(kWidth, kHeight);
  alone.Clear(kClear);
  const auto brush = m_store->Settings->BrushTexture;
  auto stampAlone = [&](engine::Vector3 p) {
    // The texture is made active only for this one stamp and released again, so the painter's own
    // drawing in between does not end up in it.
    engine::RenderTexture::SetActive(&alone);
    m_painter->DrawToRenderTexture(alone, p, *brush, m_store->Settings->LineWidth);
    engine::RenderTexture::SetActive(nullptr);
  };
  Down(-0.4f, -0.2f);
  stampAlone(engine::Vector3(-0.4f, -0.2f, 0));
  for (const engine::Vector3 c : {engine::Vector3(-0.1f, -0.1f, 0), engine::Vector3(0.1f, 0.25f, 0),
                                  engine::Vector3(0.35f, 0.1f, 0)}) {
    // Both points are read before Drag, which moves them on to the next segment.
    const engine::Vector3 start = m_painter->m_StartPoint, control = m_painter->m_ControlPoint;
    // The step in t is the longest allowed gap divided by the chord: a chord of four gaps gives
    // stamps at t = 0, 0.25, 0.5 and 0.75. The end point is left out because the next segment
    // stamps it as its own t = 0. The final comparison is exact, so a change to the painter's
    // spacing has to be made here as well.
    const float increment = 1.0f / (engine::Vector3::Distance(start, c) / VTFreePaint::FPPaintingRenderer::MaxDistBetweenPoints);
    for (float t = 0; t < 1.0f; t += increment) stampAlone(VTPaintEngine::Bezier::GetPoint(start, control, c, t));
    Drag(c.x, c.y);
  }
  Up();
  const auto pixels = alone.Pixels();
  EXPECT_EQ(CanvasPixels(), std::vector<engine::Color32>(pixels.begin(), pixels.end()));
  // Guards against two empty pictures passing as equal; this point is the joint of the first two
  // drags.
  EXPECT_NE(CanvasAt(-0.1f, -0.1f), kClear);
}

TEST_F(PainterTest, AStrokeThatLeavesTheCanvasDrawsNoLineAcrossTheGap) {
  Down(-0.4f, 0);
  Drag(-0.3f, 0);
  DragOutside();
  DragOutside();
  Drag(0.3f, 0);
  Drag(0.4f, 0);
  Up();
  int outside = 0;
  // Outside is a bool, so the sum counts the steps recorded off the canvas.
  for (const auto& step : Steps()) outside += step.Outside;
  EXPECT_EQ(outside, 2);
  // Column 27 lies near the middle of the first segment (-0.4 to -0.3) and column 163 near the
  // middle of the last (0.3 to 0.4). The drag that returns at 0.3 must not be joined to -0.3, or
  // column 96 would be painted.
  EXPECT_TRUE(PixelNear(*m_canvas, static_cast<int>(0.15f * kWidth) - 1, 54, kBlue));  // before leaving
  EXPECT_TRUE(PixelNear(*m_canvas, 96, 54, kClear));                                    // the gap
  EXPECT_TRUE(PixelNear(*m_canvas, static_cast<int>(0.85f * kWidth), 54, kBlue));       // after coming back
}

TEST_F(PainterTest, OnlyTheFirstFingerPaintsAndNothingIsRecordedDuringAReplay) {
  Down(0, 0, 1);
  Down(0.2f, 0.2f, 2);
  Drag(0.3f, 0.3f, 2);
  // Lifting the second finger must not end the first one's stroke; the two steps counted below are
  // the Down and Up of pointer 1.
  Up(2);
  Up(1);
  EXPECT_EQ(Steps().size(), 2u);
  EXPECT_TRUE(PixelNear(*m_canvas, static_cast<int>(0.7f * kWidth), static_cast<int>(0.7f * kHeight), kClear));

  m_store->IsReplaying = true;
  Down(0.2f, 0.2f);
  Up();
  EXPECT_EQ(Steps().size(), 2u);
}

TEST_F(PainterTest, TheRubberRemovesPaintAndLeavesTheCanvasTransparent) {
  Stroke({{-0.3f, 0}, {0.3f, 0}});
  ASSERT_TRUE(PixelNear(*m_canvas, 96, 54, kBlue));
  m_store->IsRubberSelected = true;
  Stroke({{-0.1f, 0}, {0.1f, 0}});
  EXPECT_TRUE(PixelNear(*m_canvas, 96, 54, kClear));
  // Column 48 is x = -0.25, inside the blue stroke but beyond the rubbed part from -0.1 to 0.1.
  EXPECT_TRUE(PixelNear(*m_canvas, static_cast<int>(0.25f * kWidth), 54, kBlue));
  // The first stroke takes steps 0 to 2, so the second entry of StartingSteps is 3, the rubber's
  // PointerDown.
  EXPECT_TRUE(m_store->PaintRecorder()->Steps()[m_store->PaintRecorder()->StartingSteps()[1]].Rubber);
}

TEST_F(PainterTest, ReplayingTheRecordingReproducesTheLiveCanvasPixelForPixel) {
  m_store->CurrentColor = engine::Color(1, 0.5f, 0, 1);
  // The strokes together cover bends, a see-through colour, a gap outside the canvas and the
  // rubber. They make 16 steps, few enough for an instant replay to finish within the call, so no
  // frames are ticked before comparing.
  Stroke({{-0.4f, -0.3f}, {-0.2f, 0.1f}, {0.1f, 0.2f}, {0.3f, -0.1f}});
  m_store->CurrentColor = engine::Color(0, 0.6f, 0.2f, 0.7f);
  Stroke({{-0.3f, 0.3f}, {-0.1f, 0.2f}});
  Down(-0.2f, -0.2f);
  DragOutside();
  Drag(0.2f, -0.3f);
  Drag(0.25f, -0.2f);
  Up();
  m_store->IsRubberSelected = true;
  Stroke({{-0.35f, -0.2f}, {0.0f, 0.15f}});
  const auto live = CanvasPixels();

  m_painter->ReplayDrawing(true, false);
  EXPECT_EQ(CanvasPixels(), live);

  // The same from the file the recording is saved to.
  m_store->PaintRecorder()->Save();
  auto loaded = VTPaintEngine::RecordingData::Load(m_store->PaintRecorder()->FilePath);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->ToJson(), m_store->PaintRecorder()->ToJson());
  *m_store->PaintRecorder() = *loaded;
  m_painter->ReplayDrawing(true, true);
  // With the second argument true the picture differs from the live one. This proves the canvas
  // has changed, so the last comparison cannot pass on pixels left from the earlier replay.
  ASSERT_NE(CanvasPixels(), live);
  m_painter->ReplayDrawing(true, false);
  EXPECT_EQ(CanvasPixels(), live);
}

TEST_F(PainterTest, AnInstantReplayDrawsFiftyStepsAFrame) {
  // One stroke of 120 steps: down, 118 drags, up.
  Down(-0.45f, 0);
  // The points lie 0.0075 * 192 = 1.44 pixels apart, closer than the brush is wide, so the line
  // has no holes. The last one is at x = 0.435, still on the canvas.
  for (int i = 1; i <= 118; ++i) Drag(-0.45f + 0.0075f * static_cast<float>(i), 0);
  Up();
  ASSERT_EQ(Steps().size(), 120u);
  const auto live = CanvasPixels();
  m_painter->ReplayDrawing(true, false);
  EXPECT_TRUE(m_store->IsReplaying);
  // Steps 0 to 49 are drawn: the line ends near step 49's point.
  EXPECT_TRUE(PixelNear(*m_canvas, static_cast<int>((0.05f + 0.0075f * 47) * kWidth), 54, kBlue));
  // Step 49 ends at column 80 and its stamp reaches about two pixels further, so column 84, where
  // step 52 lies, must still be empty.
  EXPECT_TRUE(PixelNear(*m_canvas, static_cast<int>((0.05f + 0.0075f * 52) * kWidth), 54, kClear));
  // The call drew steps 0 to 49; this frame draws 50 to 99 and the next one the last 20, after
  // which the replay ends.
  TickFrames(1);
  EXPECT_TRUE(m_store->IsReplaying);
  TickFrames(1);
  EXPECT_FALSE(m_store->IsReplaying);
  EXPECT_EQ(CanvasPixels(), live);

  // A short history replays completely within the call.
  m_store->OnDispatch(std::make_shared<VTFreePaint::FPNewSheet>());
  Down(0, 0);
  Up();
  m_painter->ReplayDrawing(true, false);
  EXPECT_FALSE(m_store->IsReplaying);
}

TEST_F(PainterTest, ASlowReplayWaitsASecondThenPlaysStrokeAfterStrokeWithPauses) {
  Down(-0.3f, 0);
  Up();
  Down(0.3f, 0);
  Up();
  m_painter->ReplayDrawing(false, false);
  const int left = static_cast<int>(0.2f * kWidth), right = static_cast<int>(0.8f * kWidth);
  // The canvas is already empty during the opening second, although both taps were on it before
  // the replay.
  TickSeconds(0.9f);
  EXPECT_TRUE(PixelNear(*m_canvas, left, 54, kClear));
  TickSeconds(0.25f);  // 1.15 s
  EXPECT_TRUE(PixelNear(*m_canvas, left, 54, kBlue));
  EXPECT_TRUE(PixelNear(*m_canvas, right, 54, kClear));
  EXPECT_TRUE(m_store->IsReplaying);
  TickSeconds(0.5f);  // 1.65 s: past the half second after the first PointerUp
  EXPECT_TRUE(PixelNear(*m_canvas, right, 54, kBlue));
  // Gives the replay time to finish after its last stroke before the flag is checked.
  TickFrames(2);
  EXPECT_FALSE(m_store->IsReplaying);
}

}  // namespace
}  // namespace vta::test
