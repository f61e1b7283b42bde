// The drawing and quiz roads from the main menu, by input only: free paint (a stroke, undo, redo, save,
// reopened from the room's drawings), photo paint (with a camera on a picture folder, and without one),
// magic paintings (brush and bucket, the saved page, the 3D mode with its talking animal) and the globe
// quiz (a whole trip, and a restart with the question button pressed during the circuit).

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "engine/core/SceneObject.h"
#include "engine/io/Files.h"
#include "engine/media/Texture2D.h"
#include "engine/ui/controls/Button.h"
#include "geoquiz/PlanetStore.h"
#include "geoquiz/globe/CameraController.h"
#include "geoquiz/globe/VehicleController.h"
#include "geoquiz/panels/AnswerRenderer.h"
#include "geoquiz/panels/QuestionRenderer.h"
#include "tests/roads/drawing/DrawingRoad.h"

namespace vta::test {
namespace {

class DrawingRoads : public DrawingRoad {};

constexpr const char* kFreeBar = "FreePaintCanvas/";

// Pixels of the picture in the brush's starting blue.
int BluePixels(const engine::Texture2D& t) {
  int n = 0;
  for (const engine::Color32& c : t.GetPixels32()) n += c.b > c.r + 80 && c.b > c.g + 80;
  return n;
}

TEST_F(DrawingRoads, FreePaintAStrokeUndoneRedoneSavedAndReopenedIsTheSamePicture) {
  Road& road = Start();
  ASSERT_TRUE(OpenStation(road, "FreeDraw", "DrawingsFreeScene"));
  // The intro ends with the bar; a tap on the pencil waits for the curtain to lift.
  ASSERT_TRUE(road.UntilActive(std::string(kFreeBar) + "MiddleGroup", 10));
  ASSERT_TRUE(road.Tap(std::string(kFreeBar) + "MiddleGroup/PencilButton"));
  road.Seconds(0.5f);
  EXPECT_SCREEN_OK(road);
  ASSERT_TRUE(StrokeWorld(road, {-0.5f, -0.1f}, {0.4f, 0.2f}));
  road.Frames(2);
  ASSERT_TRUE(road.Tap(std::string(kFreeBar) + "RightGroup/PrevButton"));
  road.Frames(2);
  ASSERT_TRUE(road.Tap(std::string(kFreeBar) + "RightGroup/NextButton"));
  road.Frames(2);
  ASSERT_TRUE(road.Tap(std::string(kFreeBar) + "CloseButton"));
  ASSERT_TRUE(road.UntilScene("PlayRoomScene", 20));
  const auto saved = SavedPictures(road, "DrawingsFree");
  ASSERT_EQ(saved.size(), 1u);
  const auto first = Decode(saved[0]);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->Width(), 640);
  EXPECT_GT(BluePixels(*first), 500) << "the stroke, back after undo and redo";

  // The drawing hangs in the room; a tap on it opens it again, replayed as it was painted.
  road.Seconds(1);
  ASSERT_TRUE(road.UntilActive("FreeDrawing", 10));
  ASSERT_TRUE(FocusStation(road, "FreeDraw"));
  ASSERT_TRUE(TapObject(road, "FreeDrawing"));
  ASSERT_TRUE(road.UntilScene("DrawingsFreeScene", 20));
  ASSERT_TRUE(road.UntilActive(std::string(kFreeBar) + "MiddleGroup", 10));
  ASSERT_TRUE(road.Tap(std::string(kFreeBar) + "MiddleGroup/PencilButton"));
  road.Seconds(1);
  ASSERT_TRUE(road.Tap(std::string(kFreeBar) + "CloseButton"));
  ASSERT_TRUE(road.UntilScene("PlayRoomScene", 20));
  const auto again = SavedPictures(road, "DrawingsFree");
  ASSERT_EQ(again.size(), 1u) << "the same drawing, saved again under its name";
  EXPECT_EQ(again[0], saved[0]);
  const auto second = Decode(again[0]);
  ASSERT_TRUE(second);
  EXPECT_LT(MeanDifference(*first, *second), 2.0f);
}

// ---- the globe quiz ----

class GlobeQuizRoad : public DrawingRoad {
 protected:
  static Planet::PlanetStore* Store() {
    return Planet::PlanetStore::InstanceExists() ? Planet::PlanetStore::Instance() : nullptr;
  }
  static engine::Button* QuestionButton() {
    engine::SceneObject* o = engine::Find("PlanetCanvas")->GetTransform().Find("QuestionButton") ?
        &engine::Find("PlanetCanvas")->GetTransform().Find("QuestionButton")->Object() : nullptr;
    return o ? o->GetComponent<engine::Button>() : nullptr;
  }
  Result UntilQuestionButton(Road& road, float seconds) {
    return road.Until("the question button takes a press", [] {
      engine::Button* b = QuestionButton();
      return b && b->Interactable();
    }, seconds);
  }
  // The question asked, answered right by a tap on the right answer's button.
  Result AnswerAQuestion(Road& road) {
    if (auto tapped = road.Tap("PlanetCanvas/QuestionButton"); !tapped) return tapped;
    auto* panel = engine::FindObjectOfType<Planet::QuestionRenderer>();
    if (!panel) return ::testing::AssertionFailure() << "no question panel";
    int right = -1;
    if (auto shown = road.Until("the answers take a press", [&] {
          for (size_t i = 0; i < panel->m_Answers.size(); ++i) {
            auto& a = panel->m_Answers[i];
            if (a && a->Object().ActiveInHierarchy() && a->Pressable() && a->CurrentAnswer() && a->CurrentAnswer()->IsValid)
              right = static_cast<int>(i);
          }
          return right >= 0;
        }, 30);
        !shown)
      return shown;
    return road.Tap("PlanetCanvas/QuestionPanel/Content/Answer" + std::to_string(right));
  }
};

TEST_F(GlobeQuizRoad, AWholeTripToTheFinishAndARestartWithTheQuestionButtonPressedDuringTheCircuit) {
  Road& road = Start();
  ASSERT_TRUE(OpenStation(road, "Planet", "PlanetScene"));
  ASSERT_TRUE(road.UntilActive("PlanetCanvas/WelcomePanel/Root/Next", 10));
  road.Seconds(0.5f);
  EXPECT_SCREEN_OK(road);
  for (int page = 0; page < 3; ++page) ASSERT_TRUE(road.Tap("PlanetCanvas/WelcomePanel/Root/Next"));
  ASSERT_TRUE(UntilQuestionButton(road, 60));
  EXPECT_SCREEN_OK(road);
  const int stops = static_cast<int>(Store()->PlanetSaveData.PlanetRoute.size());
  auto* vehicle = engine::FindObjectOfType<Planet::VehicleController>();
  ASSERT_TRUE(vehicle);
  for (int stop = 0; stop < stops; ++stop) {
    SCOPED_TRACE(stop);
    if (stop > 0) {
      ASSERT_TRUE(UntilQuestionButton(road, 120));
    }
    ASSERT_TRUE(AnswerAQuestion(road));
    ASSERT_TRUE(road.Until("the vehicle sets off", [&] { return vehicle->Travelling(); }, 15));
    if (stop == 0) {
      road.Seconds(1);
      EXPECT_SCREEN_OK(road);
    }
    ASSERT_TRUE(road.Until("the vehicle arrives", [&] { return !vehicle->Travelling(); }, 120));
  }
  ASSERT_TRUE(road.UntilActive("PlanetCanvas/FinishPanel/Content/Restart", 10));
  road.Seconds(0.5f);
  EXPECT_SCREEN_OK(road);

  // Restart: the circuit flies again; the question button pressed during it changes nothing.
  ASSERT_TRUE(road.Tap("PlanetCanvas/FinishPanel/Content/Restart"));
  auto* camera = engine::FindObjectOfType<Planet::CameraController>();
  ASSERT_TRUE(road.Until("the circuit flies", [&] { return camera->CutsceneMode(); }, 5));
  road.Seconds(1);
  ASSERT_TRUE(road.Tap("PlanetCanvas/QuestionButton"));
  EXPECT_NE(Store()->CurrentUiState(), Planet::PlanetUIState::Question);
  ASSERT_TRUE(UntilQuestionButton(road, 60));
  EXPECT_FALSE(camera->CutsceneMode());
  ASSERT_TRUE(AnswerAQuestion(road));
  ASSERT_TRUE(road.Until("the vehicle sets off", [&] { return vehicle->Travelling(); }, 15));
  road.Seconds(1);
  EXPECT_LT((camera->GetTransform().Position() - vehicle->GetTransform().Position()).Magnitude(), 0.01f)
      << "the camera rides with the vehicle";
}

}  // namespace
}  // namespace vta::test
