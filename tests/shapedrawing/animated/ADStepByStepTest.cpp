// Step-by-step drawing on the shipped sheets: strokes assigned to steps and handed to the animated figure,
// limited and unlimited sheets, the Done button, repeatable sheets, the page arrows and the assignment.

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/media/drawing/LineRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/controls/Button.h"
#include "tests/shapedrawing/animated/AnimatedDrawingsFixture.h"

namespace vta::test {
namespace {

using namespace VTAnimatedDrawings;

// Shared start for the sheet tests: each opens the scene, draws with Line and reads the outcome
// from the sheet, the recorded events and the resulting figure. The helpers use the store, so they
// may be called only after Open has set it.
class ADStepByStepTest : public AnimatedDrawingsFixture {
 protected:
  bool DoneShown() const { return Holder().DoneButton->Object().ActiveSelf(); }
  // An active manager object is what these tests take as "the sheet accepts strokes".
  bool ManagerOn() const { return store->DrawingManager()->Object().ActiveSelf(); }
  static bool Same(const engine::Color& a, const engine::Color& b) { return a == b; }
};

TEST_F(ADStepByStepTest, EachStrokeIsTheNextStepAndTheLastOneBringsTheFigureToLife) {
  Open();
  ADDrawStepByStep* sheet = Sheet();
  ASSERT_TRUE(sheet);
  EXPECT_EQ(sheet->Name, "Fish");
  EXPECT_FALSE(DoneShown());
  EXPECT_TRUE(Holder().CenterStepImage->sprite) << "the first step's picture";
  // Evaluation is switched on before the first stroke, so that stroke is already judged and takes
  // the good-match colour checked below.
  store->_UseStepEvaluation = true;
  Line(2);
  auto strokes = sheet->SheetSceneObjects;
  ASSERT_EQ(strokes.size(), 1u);
  EXPECT_TRUE(Same(strokes[0]->GetComponent<engine::LineRenderer>()->startColor, sheet->GoodMatchColor));
  // The index counts from zero, so 1 means the first step is done and the second is awaited.
  EXPECT_EQ(sheet->CurrentStepIndex(), 1);
  // With the stroke at height 2 these make three, one for each of the steps Body, Tail and Eye;
  // the last one must finish the sheet without Done being pressed.
  Line(0);
  Line(-2);

  ASSERT_TRUE(sheet->IsDone);
  EXPECT_EQ(log.EventCount<ADDrawingComplete>(), 1);
  EXPECT_FALSE(ManagerOn()) << "a finished sheet that does not repeat takes no strokes";
  engine::SceneObject* figure = sheet->Result();
  ASSERT_TRUE(figure);
  EXPECT_TRUE(figure->GetComponent<ADStepMapper>());
  // Stroke k hangs under the figure's part for step k, named after the step, in the final colour.
  for (const char* part : {"Body", "Tail", "Eye"}) {
    SCOPED_TRACE(part);
    engine::Transform* stroke = figure->GetTransform().Find(std::string(part) + "/" + part);
    ASSERT_TRUE(stroke);
    EXPECT_TRUE(Same(stroke->Object().GetComponent<engine::LineRenderer>()->startColor, sheet->FinalColor));
  }
  // The three strokes now belong to the figure, so the list went from strokes to the figure alone.
  EXPECT_EQ(sheet->SheetSceneObjects.size(), 1u) << "only the figure stays listed";

  // The reset button returns the sheet to drawing and removes the figure with the strokes.
  engine::Ref<engine::SceneObject> kept(figure);
  // The Ref reads as empty once its object is destroyed, so it can still be tested after the
  // reset, when the raw figure pointer must not be used.
  Dispatch<ADReset>();
  TickFrames(1);
  EXPECT_FALSE(sheet->IsDone);
  EXPECT_FALSE(kept);
  EXPECT_TRUE(ManagerOn());
}

// The sheet has two steps, Head and Body, so two strokes complete it: the first becomes Head, the
// second Body. The same drawing is made with and without evaluation to show that only evaluation
// attaches strokes to the figure.
TEST_F(ADStepByStepTest, LimitedStepsAssignInDrawingOrder) {
  Open();
  GoTo(1);
  ADDrawStepByStep* sheet = Sheet();
  ASSERT_EQ(sheet->Name, "Snake");
  for (bool evaluation : {true, false}) {
    SCOPED_TRACE(evaluation);
    store->_UseStepEvaluation = evaluation;
    // The second pass starts on the sheet the first one finished, so the reset is needed to make
    // it accept strokes again.
    Dispatch<ADReset>();
    TickFrames(1);
    Line(2);
    Line(-1);
    ASSERT_TRUE(sheet->IsDone);
    engine::SceneObject* figure = sheet->Result();
    ASSERT_TRUE(figure);
    if (evaluation) {
      engine::Transform* head = figure->GetTransform().Find("Head/Head");
      ASSERT_TRUE(head);
      EXPECT_TRUE(Same(head->Object().GetComponent<engine::LineRenderer>()->startColor, sheet->FinalColor));
      EXPECT_TRUE(figure->GetTransform().Find("Body/Body"));
    } else {
      // Without evaluation the strokes stay where they were drawn.
      EXPECT_FALSE(figure->GetTransform().Find("Head/Head"));
      // Two strokes plus the figure: nothing was moved under the figure, so the strokes stay
      // listed beside it.
      EXPECT_EQ(sheet->SheetSceneObjects.size(), 3u);
    }
  }
}

TEST_F(ADStepByStepTest, UnlimitedSheetsFinishOnDoneAndRepeatOnTheNextTouch) {
  Open();
  GoTo(2);
  ADDrawStepByStep* sheet = Sheet();
  ASSERT_EQ(sheet->Name, "Doodle");
  EXPECT_TRUE(DoneShown()) << "shown before any stroke";
  Line(2);
  Line(1);
  Line(0);
  // Three strokes do not finish an unlimited sheet; it waits for Done.
  EXPECT_FALSE(sheet->IsDone);
  Holder().Done();
  Holder().Done();  // a second press while the first is processed does nothing
  EXPECT_FALSE(DoneShown());
  TickFrames(2);
  ASSERT_TRUE(sheet->IsDone);
  // One event for two presses shows that the second press did not complete the drawing again.
  EXPECT_EQ(log.EventCount<ADDrawingComplete>(), 1);
  EXPECT_FALSE(DoneShown());
  engine::SceneObject* result = sheet->Result();
  ASSERT_TRUE(result);
  EXPECT_EQ(result->Name(), "Doodle") << "no figure: an empty object named after the drawing";
  EXPECT_EQ(result->GetTransform().ChildCount(), 0u) << "unlimited strokes are not attached";
  EXPECT_TRUE(ManagerOn()) << "a repeatable sheet keeps drawing";

  // The next touch hides the result; the stroke then drawn starts a new drawing.
  PressAt({-2, -2});
  EXPECT_FALSE(result->ActiveSelf());
  engine::Ref<engine::SceneObject> old(result);
  // The stroke is moved by hand instead of with Stroke, because the hidden result has to be
  // checked between the press and the first move. Forty steps of 0.1 take x from -2 to 2.
  for (int i = 1; i <= 40; ++i) {
    engine::Input::SetMousePosition(Screen({-2.0f + 0.1f * static_cast<float>(i), -2}));
    TickFrames(1);
  }
  ReleaseMouse();
  TickFrames(1);
  EXPECT_FALSE(sheet->IsDone);
  EXPECT_FALSE(old);
  // The three earlier strokes went with the old result; only the new one is listed.
  EXPECT_EQ(sheet->SheetSceneObjects.size(), 1u);
}

TEST_F(ADStepByStepTest, PageArrowsWrapAroundAndASingleSheetIsNotReloaded) {
  Open();
  Holder().Previous();
  TickFrames(1);
  EXPECT_EQ(Holder().CurrentSheetIndex(), 2) << "the first sheet's previous is the last";
  Holder().Next();
  TickFrames(1);
  EXPECT_EQ(Holder().CurrentSheetIndex(), 0);
  EXPECT_EQ(log.EventCount<ADChangeDrawing>(), 2);

  Line(2);
  // With one name left, Next wraps from sheet 0 to sheet 0, the case in which the sheet must not
  // be loaded again.
  Holder().sheetsNames.resize(1);
  ADDrawStepByStep* sheet = Sheet();
  Holder().Next();
  TickFrames(1);
  EXPECT_EQ(log.EventCount<ADChangeDrawing>(), 3) << "the paper still turns";
  EXPECT_EQ(Sheet(), sheet) << "but the sheet keeps its drawing";
  EXPECT_EQ(sheet->SheetSceneObjects.size(), 1u);
  // An index past the shortened list throws instead of wrapping; only the arrows wrap.
  EXPECT_THROW(Holder().LoadSheet(1, false), std::out_of_range);
}

TEST_F(ADStepByStepTest, TheHostsSheetTemplatesComeFirst) {
  auto builder = std::make_shared<engine::TemplateBuilder>([](engine::SceneObject& root) {
    auto* sheet = root.AddComponent<ADDrawStepByStep>();
    sheet->Name = "Hosted";
    sheet->Type = StepByStepType::UnlimitedSteps;
    sheet->DrawObjectTemplate = StrokeTemplatePath;
    sheet->LineWidth = 0.3f;
    sheet->SheetDrawLocation = SheetDrawLocations::Right;
  });
  // Set before Open, because Open already loads the first sheet. The host answers for the first
  // sheet's name alone and returns an empty object for the others.
  VTExternal::VTExternalInterface::Instance().LoadResource = [builder](const std::string& name) -> VTExternal::HostObject {
    if (name == SheetNames[0]) return builder;
    return {};
  };
  Open();
  ASSERT_TRUE(Sheet());
  EXPECT_EQ(Sheet()->Name, "Hosted");
  // The sheet's own line width must reach the drawing manager when the sheet loads.
  EXPECT_FLOAT_EQ(store->DrawingManager()->WidthStart, 0.3f);
  // Drawing happens on the right, so the left half is covered.
  EXPECT_TRUE(Holder().LeftSheetCover->ActiveSelf());
  VTExternal::VTExternalInterface::Instance().LoadResource = nullptr;
}

TEST(ADHungarian, FindsTheCheapestOneToOneAssignment) {
  // A row holds one stroke's scores for each step, and expected[i] is the step given to stroke i.
  // Higher scores are better: in the third case 80 + 95 = 175 beats 90 + 10 = 100, although stroke
  // 0 alone would prefer step 0.
  struct Case {
    std::vector<std::vector<float>> scores;
    std::vector<int> expected;
  };
  const std::vector<Case> cases{
      {{{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}, {0, 1, 2}},          // equal scores keep the drawing order
      {{{10, 90, 0}, {80, 70, 0}, {0, 0, 60}}, {1, 0, 2}},     // each stroke to its best step
      {{{90, 80}, {95, 10}}, {1, 0}},                          // the best total, not the greedy first pick
      {{}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(ADDrawStepByStep::HungarianAlgorythm(c.scores), c.expected);
  // A step with default settings turns small values into high scores: 0.05 already earns the full
  // 100, 10 earns half, and 30 gets 0, not a negative score.
  ADStep step;
  EXPECT_FLOAT_EQ(step.ResultInterpolation(0.05f), 100);
  EXPECT_FLOAT_EQ(step.ResultInterpolation(10), 50);
  EXPECT_FLOAT_EQ(step.ResultInterpolation(30), 0);
}

}  // namespace
}  // namespace vta::test
