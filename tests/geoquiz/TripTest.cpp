// A whole tour of the shipped route played headless: the opening circuit, a question at every stop, the
// vehicle between stops, the finish panel back at the start stop, and leaving the quiz.

#include <gtest/gtest.h>

#include <set>

#include "engine/io/Files.h"
#include "engine/ui/controls/Button.h"
#include "geoquiz/globe/CameraController.h"
#include "geoquiz/globe/RouteRenderer.h"
#include "geoquiz/globe/VehicleController.h"
#include "geoquiz/panels/AnswerRenderer.h"
#include "geoquiz/panels/FinishRestartRenderer.h"
#include "geoquiz/panels/QuestionButtonRenderer.h"
#include "geoquiz/panels/QuestionRenderer.h"
#include "tests/geoquiz/GeoQuizFixture.h"
#include "tests/support/UiDriver.h"

namespace vta::Planet {
namespace {

class TripTest : public test::GeoQuizFixture {
 protected:
  // Runs frames until `done` holds; false when it did not within `seconds` of game time.
  template <class F>
  bool RunUntil(F done, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 30); ++i) {
      if (done()) return true;
      TickFrames(1);
    }
    return done();
  }
  // Opens the quiz and finds the parts a trip goes through.
  bool OpenTrip() {
    OpenQuiz();
    test::EnsureEventSystem();
    button = engine::FindObjectOfType<QuestionButtonRenderer>();
    panel = engine::FindObjectOfType<QuestionRenderer>();
    camera = engine::FindObjectOfType<CameraController>();
    vehicle = engine::FindObjectOfType<VehicleController>();
    route = engine::FindObjectOfType<RouteRenderer>();
    finish = engine::FindObjectOfType<FinishRestartRenderer>();
    return button && panel && camera && vehicle && route && finish;
  }
  QuestionButtonRenderer* button = nullptr;
  QuestionRenderer* panel = nullptr;
  CameraController* camera = nullptr;
  VehicleController* vehicle = nullptr;
  RouteRenderer* route = nullptr;
  FinishRestartRenderer* finish = nullptr;

  bool AnswerRight(QuestionRenderer* questions) {
    for (auto& a : questions->m_Answers)
      if (a->Object().ActiveInHierarchy() && a->Pressable() && a->CurrentAnswer()->IsValid) {
        a->PickAnswer();
        return true;
      }
    return false;
  }
};

TEST_F(TripTest, AWholeTourPlaysToTheFinishPanelAndClosesOnce) {
  ASSERT_TRUE(OpenTrip());
  const int stops = static_cast<int>(store->PlanetSaveData.PlanetRoute.size());

  test::Tap("PlanetCanvas/WelcomePanel/Root/Touch");
  // The child is in Great Britain: the tour starts in London, the route's first stop.
  EXPECT_EQ(store->Database()->StartWp(), 0);
  ASSERT_TRUE(RunUntil([&] { return button->m_Button->Interactable(); }, 60));
  EXPECT_TRUE(camera->AllowNavigation());
  EXPECT_EQ(log.EventCount<PlanetShowButtonsEvt>(), 1);

  std::set<VehicleType> vehicles;
  for (int stop = 0; stop < stops; ++stop) {
    SCOPED_TRACE(stop);
    ASSERT_TRUE(RunUntil([&] { return button->m_Button->Interactable(); }, 10));
    button->m_Button->onClick.Invoke();
    ASSERT_TRUE(RunUntil([&] { return AnswerRight(panel); }, 30));
    ASSERT_TRUE(RunUntil([&] { return vehicle->Travelling(); }, 10));
    ASSERT_TRUE(RunUntil([&] {
      vehicles.insert(vehicle->CurrentVehicle());
      return !vehicle->Travelling();
    }, 120));
    EXPECT_EQ(store->Database()->CurrentWp(), (stop + 1) % stops);
  }
  // Back at the start stop: no question button, the finish panel 2 s later.
  EXPECT_EQ(log.EventCount<PlanetStopReachedEvt>(), stops);
  EXPECT_TRUE(route->CompletedSegments().empty());
  EXPECT_EQ(vehicles, (std::set<VehicleType>{VehicleType::Car, VehicleType::Boat, VehicleType::Airplane}));
  ASSERT_TRUE(RunUntil([&] { return store->CurrentUiState() == PlanetUIState::Restart; }, 3));
  EXPECT_FALSE(button->m_Button->Interactable());
  EXPECT_EQ(CountAnalytics("Planet/Finished Game/"), 1);
  EXPECT_EQ(CountAnalytics("Planet/Finished Half Game/"), 1);
  EXPECT_EQ(stars.size(), 2u);
  EXPECT_TRUE(finish->Shown());

  // Progress is kept for the next visit when the app goes to the background.
  store->OnApplicationPause(true);
  const std::string saved = engine::Files::ReadText(ProgressFile()).value_or("");
  EXPECT_NE(saved.find(R"("m_StartWp":0,"m_CurrentWp":0,)"), std::string::npos) << saved;
  EXPECT_NE(saved.find(R"("m_Finished":true})"), std::string::npos) << saved;

  finish->m_ExitButton->onClick.Invoke();
  finish->m_ExitButton->onClick.Invoke();
  EXPECT_EQ(closed, std::vector<std::string>{""});
  store = nullptr;
}

// A restarted tour flies its circuit again; the question button waits for the rig to land, so a press
// during the circuit neither stops it nor takes the camera off its way, and the tour goes on after it.
TEST_F(TripTest, ARestartWithTheQuestionButtonPressedDuringTheCircuitGoesOn) {
  engine::Files::CreateDirectories(ChildFolder());
  engine::Files::WriteText(ProgressFile(), R"({"m_Finished":true})");
  ASSERT_TRUE(OpenTrip());
  ASSERT_EQ(store->CurrentUiState(), PlanetUIState::Restart);
  ASSERT_TRUE(RunUntil([&] { return finish->Shown(); }, 3));
  finish->m_RestartButton->onClick.Invoke();
  ASSERT_TRUE(RunUntil([&] { return camera->CutsceneMode(); }, 3));
  for (int i = 0; i < 4; ++i) {
    TickSeconds(1.0f);
    test::Tap("PlanetCanvas/QuestionButton");
    EXPECT_NE(store->CurrentUiState(), PlanetUIState::Question) << "no question during the circuit";
  }
  ASSERT_TRUE(RunUntil([&] { return !camera->CutsceneMode() && button->m_Button->Interactable(); }, 60));
  EXPECT_TRUE(camera->AllowNavigation());
  button->m_Button->onClick.Invoke();
  ASSERT_TRUE(RunUntil([&] { return AnswerRight(panel); }, 30));
  ASSERT_TRUE(RunUntil([&] { return vehicle->Travelling(); }, 10));
  TickSeconds(1.0f);
  EXPECT_LT((camera->GetTransform().Position() - vehicle->GetTransform().Position()).Magnitude(), 0.01f)
      << "the camera rides with the vehicle";
  ASSERT_TRUE(RunUntil([&] { return !vehicle->Travelling(); }, 120));
  EXPECT_EQ(store->Database()->CurrentWp(), (store->Database()->StartWp() + 1) % static_cast<int>(store->PlanetSaveData.PlanetRoute.size()));
}

}  // namespace
}  // namespace vta::Planet
