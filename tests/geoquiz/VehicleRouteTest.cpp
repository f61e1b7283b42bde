// The vehicle between stops and the route line: the vehicle of a segment, the coast switch, the speed
// profile, the completed stretch and its markers, and the scrolling textures.

#include <gtest/gtest.h>

#include "engine/render/Shader.h"

#include "engine/audio/AudioSource.h"
#include "engine/io/Files.h"
#include "engine/media/drawing/Material.h"
#include "engine/media/drawing/Mesh.h"
#include "geoquiz/globe/PlanetRenderer.h"
#include "geoquiz/globe/PlanetStopRenderer.h"
#include "geoquiz/globe/RouteRenderer.h"
#include "geoquiz/globe/VehicleController.h"
#include "tests/geoquiz/GeoQuizFixture.h"

namespace vta::Planet {
namespace {

// The fixture opens the quiz for each test, takes the planet, vehicle and route line from the
// running scene, and feeds the last two hand-built or shipped segments. A vehicle test calls
// Initialize with a segment and reads back the chosen kind, its sound clip or its speed curve. A
// route test calls Initialize with a segment list and a start index, then UpdateRouteRenderer with
// the current stop, and compares the completed set with the values passed to the shader. The
// restart test instead sends an event and follows its effect through the progress file, the
// database and the route.
class VehicleRouteTest : public test::GeoQuizFixture {
 protected:
  // OpenQuiz comes before the lookups because the three objects exist only in the opened scene.
  // The assertion guards the clip assignments below it, and a fatal failure in SetUp makes gtest
  // skip the test body.
  void SetUp() override {
    GeoQuizFixture::SetUp();
    OpenQuiz();
    planet = engine::FindObjectOfType<PlanetRenderer>();
    vehicle = engine::FindObjectOfType<VehicleController>();
    route = engine::FindObjectOfType<RouteRenderer>();
    ASSERT_TRUE(planet && vehicle && route);
    // Two separate clips let the coast test tell, by comparing handles, which sound the vehicle
    // has chosen.
    vehicle->m_CarAudioClip = engine::AudioClip::Create("car", 4410, 1, 44100, false);
    vehicle->m_BoatAudioClip = engine::AudioClip::Create("boat", 4410, 1, 44100, false);
  }
  // Waypoints keep the order of the points, and their positions come from the scene's own planet,
  // so distances match the globe in use. The default of 100 keeps these segments below the plane's
  // distance; a test that wants a plane passes a tiny value such as 0.01.
  PlanetRouteSegmentData Segment(std::vector<std::pair<engine::Vector2, TerrainType>> points, float minAirplane = 100) {
    PlanetRouteSegmentData segment;
    segment.MinDistanceAirplane = minAirplane;
    for (const auto& [geo, terrain] : points) {
      RouteWaypoint wp;
      wp.Coordinate = geo;
      wp.Position = planet->ConvertGeoPositionToWorld(geo, 0);
      wp.Terrain = terrain;
      segment.Waypoints.push_back(wp);
    }
    return segment;
  }
  // Straight line from the first waypoint to the last, ignoring those between. The segment must
  // have at least one waypoint, or front and back are undefined.
  float Chord(const PlanetRouteSegmentData& s) {
    return engine::Vector3::Distance(s.Waypoints.front().Position, s.Waypoints.back().Position);
  }
  PlanetRenderer* planet = nullptr;
  VehicleController* vehicle = nullptr;
  RouteRenderer* route = nullptr;
};

// Both segments end on land, so the Car and Boat results rest on the terrain of the first
// waypoint. The water in the middle of the land segment must not turn it into a boat.
TEST_F(VehicleRouteTest, TheSegmentChoosesCarBoatOrPlane) {
  const auto L = TerrainType::Land;
  const auto W = TerrainType::Water;
  PlanetRouteSegmentData land = Segment({{{0, 0}, L}, {{0, 5}, W}, {{0, 10}, L}});
  PlanetRouteSegmentData sea = Segment({{{0, 0}, W}, {{0, 10}, L}});
  const struct {
    const char* name;
    PlanetRouteSegmentData segment;
    float minAirplane;
    VehicleType expected;
  } cases[] = {
      {"land, short", land, Chord(land) + 0.01f, VehicleType::Car},
      {"sea, short", sea, Chord(sea) + 0.01f, VehicleType::Boat},
      {"exactly the plane's distance", land, Chord(land), VehicleType::Airplane},
      {"sea, long", sea, Chord(sea) - 0.01f, VehicleType::Airplane},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PlanetRouteSegmentData segment = c.segment;
    // The threshold is set around the chord itself: chord + 0.01 keeps the car or boat, while a
    // threshold equal to the chord already gives the plane, so the comparison is inclusive.
    segment.MinDistanceAirplane = c.minAirplane;
    vehicle->Initialize(segment);
    EXPECT_EQ(vehicle->CurrentVehicle(), c.expected);
    // The vehicle shows the look of its kind only.
    TickFrames(2);
    // The order must follow the values of VehicleType, because the loop compares the index here
    // with the enum cast to int.
    const char* looks[] = {"Car", "Boat", "Airplane"};
    for (int kind = 0; kind < 3; ++kind)
      EXPECT_EQ(vehicle->GetTransform().Find(looks[kind])->Object().ActiveSelf(), kind == static_cast<int>(c.expected))
          << looks[kind];
  }
}

TEST_F(VehicleRouteTest, ACarBecomesABoatAtTheCoastAndACarAgainAshore) {
  const auto L = TerrainType::Land;
  const auto W = TerrainType::Water;
  vehicle->Initialize(Segment({{{0, 0}, L}, {{0, 1}, W}, {{0, 2}, L}}));
  ASSERT_EQ(vehicle->CurrentVehicle(), VehicleType::Car);
  // The argument is a waypoint index: 1 is the water point, so the car turns into a boat, and 2 is
  // land again. The sound clip has to change along with the kind.
  vehicle->UpdateVehicle(1);
  EXPECT_EQ(vehicle->CurrentVehicle(), VehicleType::Boat);
  EXPECT_EQ(vehicle->m_AudioSource->clip, vehicle->m_BoatAudioClip);
  vehicle->UpdateVehicle(2);
  EXPECT_EQ(vehicle->CurrentVehicle(), VehicleType::Car);
  EXPECT_EQ(vehicle->m_AudioSource->clip, vehicle->m_CarAudioClip);
  // A plane stays a plane over land and sea.
  vehicle->Initialize(Segment({{{0, 0}, L}, {{0, 1}, W}, {{0, 2}, L}}, 0.01f));
  // Confirms that 0.01 really lies under this chord; otherwise the two updates below would
  // exercise a car and prove nothing about planes.
  ASSERT_EQ(vehicle->CurrentVehicle(), VehicleType::Airplane);
  vehicle->UpdateVehicle(1);
  vehicle->UpdateVehicle(2);
  EXPECT_EQ(vehicle->CurrentVehicle(), VehicleType::Airplane);
}

// The first terrain and the plane threshold pick the vehicle in Initialize, which therefore runs
// before CreateSpeedCurve. The curve is read by distance travelled, not by a 0 to 1 fraction: on a
// segment of length 10 the car would peak at 4, the boat at 5 and the plane at 3.3.
TEST_F(VehicleRouteTest, TheSpeedProfilePeaksWhereEachVehicleReachesTopSpeed) {
  const auto L = TerrainType::Land;
  const auto W = TerrainType::Water;
  const struct {
    const char* name;
    TerrainType first;
    float minAirplane;
    float peakAt;
  } cases[] = {{"car", L, 100, 0.4f}, {"boat", W, 100, 0.5f}, {"plane", L, 0.01f, 0.33f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PlanetRouteSegmentData segment = Segment({{{0, 0}, c.first}, {{0, 8}, c.first}, {{0, 16}, c.first}}, c.minAirplane);
    vehicle->Initialize(segment);
    vehicle->CreateSpeedCurve();
    // The length comes from the vehicle's own measure, so the sample points below fall on the same
    // scale as the curve.
    const float length = vehicle->GetSegmentDistance(segment.Waypoints, 0);
    EXPECT_NEAR(vehicle->SpeedCurve.Evaluate(0), 0.1f, 1e-5);
    EXPECT_NEAR(vehicle->SpeedCurve.Evaluate(length * c.peakAt), 1.0f, 1e-5);
    EXPECT_NEAR(vehicle->SpeedCurve.Evaluate(length), 0.1f, 1e-5);
    // Beyond the end the curve holds its last value instead of extrapolating, so an overshoot
    // still yields 0.1.
    EXPECT_NEAR(vehicle->SpeedCurve.Evaluate(length * 2), 0.1f, 1e-5);
    for (int i = 0; i <= 100; ++i) EXPECT_GT(vehicle->SpeedCurve.Evaluate(length * static_cast<float>(i) / 100), 0.0f);
  }
}

// The route line's shader reads the travelled stretch along the ribbon's u, which runs by distance from
// the route's first waypoint (0) to its last (1).
TEST_F(VehicleRouteTest, TheRouteLineIsDrawnByItsOwnShaderAlongTheRoute) {
  auto* line = engine::FindObjectOfType<RouteRenderer>();
  ASSERT_TRUE(line);
  auto material = line->m_RouteRenderer->GetMaterial();
  ASSERT_TRUE(material);
  EXPECT_TRUE(engine::Shader::Exists(material->Shader()));
  // UpdateRouteRenderer passes the start of the stretch under this name; a shader that did not
  // mention it would draw without regard to the start stop.
  EXPECT_EQ(engine::Shader::Find(material->Shader()).fragment.find("_RouteStart") != std::string::npos, true);
  const auto& uv = line->GetComponent<engine::MeshFilter>()->sharedMesh->uv;
  ASSERT_FALSE(uv.empty());
  EXPECT_FLOAT_EQ(uv.front().x, 0);
  EXPECT_NEAR(uv.back().x, 1, 1e-4f);
  // Compares every fourth vertex with the one four before it, 4 with 0, then 8 with 4. Equal
  // values pass, and starting at 4 keeps the unsigned index from wrapping below zero.
  for (size_t i = 4; i < uv.size(); i += 4) EXPECT_GE(uv[i].x, uv[i - 4].x);
}

// Equal segments make the expected fractions plain: start stop 7 of 10 gives 0.7. With the current
// stop at 1 the completed set is 7, 8, 9 and 0, so EndPoint is 0.4: it is the length of the
// stretch, not a position on the route.
TEST_F(VehicleRouteTest, TheCompletedStretchRunsFromTheStartStopAndWrapsPastTheEnd) {
  // Ten equal segments along the equator.
  std::vector<PlanetRouteSegmentData> ten;
  for (int i = 0; i < 10; ++i) {
    PlanetRouteSegmentData segment = Segment({{{0, i * 10.0f}, TerrainType::Land}, {{0, i * 10.0f + 10}, TerrainType::Land}});
    // The id equals the position in the list, so the expected sets read the same by either.
    segment.Id = i;
    ten.push_back(segment);
  }
  route->Initialize(ten, 7);
  const struct {
    int current;
    std::set<int> completed;
  } cases[] = {{7, {}}, {9, {7, 8}}, {0, {7, 8, 9}}, {1, {7, 8, 9, 0}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.current);
    route->UpdateRouteRenderer(c.current);
    EXPECT_EQ(route->CompletedSegments(), c.completed);
    EXPECT_NEAR(route->StartPoint(), 0.7f, 1e-4);
    EXPECT_NEAR(route->EndPoint(), static_cast<float>(c.completed.size()) / 10, 1e-4);
    const engine::MaterialPropertyBlock& block = route->m_RouteRenderer->PropertyBlock();
    // A property that was never set reads as -1, which no expected value comes near. A fallback of
    // 0 would hide the gap in the first case, where the length is 0.
    EXPECT_NEAR(block.GetFloat("_RouteLength").value_or(-1), route->EndPoint(), 1e-5);
    EXPECT_NEAR(block.GetFloat("_RouteStart").value_or(-1), 0.7f, 1e-5);
  }
}

TEST_F(VehicleRouteTest, TheStopMarkersShowTheCompletedStretch) {
  route->Initialize(store->PlanetSaveData.PlanetRoute, 2);
  route->UpdateRouteRenderer(5);
  // Counts the markers that should be complete, not those that are. Without the final check for 3
  // (stops 2, 3 and 4) the loop would also pass on a scene with no markers.
  int completed = 0;
  for (PlanetStopRenderer* stop : engine::FindObjectsOfType<PlanetStopRenderer>()) {
    SCOPED_TRACE(stop->SegmentId);
    const bool expected = stop->SegmentId >= 2 && stop->SegmentId < 5;
    EXPECT_EQ(stop->IsCompleted(), expected);
    completed += expected ? 1 : 0;
  }
  EXPECT_EQ(completed, 3);
  // The vehicle's progress in segment 5 marks its stop at once.
  route->UpdateSegment(0.5f, 5);
  for (PlanetStopRenderer* stop : engine::FindObjectsOfType<PlanetStopRenderer>()) {
    if (stop->SegmentId == 5) {
      EXPECT_TRUE(stop->IsCompleted());
    }
  }
  // The drawn length reaches into the segment under way, ahead of EndPoint.
  EXPECT_GT(route->m_RouteRenderer->PropertyBlock().GetFloat("_RouteLength").value_or(-1), route->EndPoint());
}

// Offsets must stay above -1 and at most 0. The lowest value seen has to fall below -0.9, since a
// texture that never moved would satisfy the bounds as well.
TEST_F(VehicleRouteTest, TheRouteTexturesScrollWithinOneTurn) {
  float lowest = 0;
  for (int i = 0; i < 200; ++i) {
    TickFrames(1);
    EXPECT_GT(route->CompletedOffset().y, -1.0f);
    EXPECT_LE(route->CompletedOffset().y, 0.0f);
    EXPECT_GT(route->NotCompletedOffset().y, -1.0f);
    lowest = std::min(lowest, route->CompletedOffset().y);
  }
  EXPECT_LT(lowest, -0.9f);
  EXPECT_EQ(route->m_RouteRenderer->GetMaterial()->GetTextureOffset("_CompletedTex"), route->CompletedOffset());
}

// Start and current stop are set to 4 so that the final 0 can't be a leftover, and one answered
// question gives the restart something to clear. No frame runs after the dispatch, so the file,
// the database and the route must all be updated before it returns.
TEST_F(VehicleRouteTest, ARestartStartsTheTourOverAndReportsIt) {
  // The reference is taken once and read again after the restart, so the restart has to reset this
  // database in place, not replace it.
  PlanetDatabase& db = *store->Database();
  db.SetStartWp(4);
  db.SetCurrentWp(4);
  db.RegisterAnsweredLocalQuestion("x");
  Dispatch<PlanetRestartGame>();
  // The file as the restart wrote it, before the new tour chose its start stop.
  EXPECT_EQ(engine::Files::ReadText(ProgressFile()).value_or(""),
            R"({"m_StartWp":4,"m_CurrentWp":4,"m_AnsweredRemoteQuestions":[],"m_AnsweredLocalQuestions":[],"m_Finished":true})");
  EXPECT_TRUE(db.Finished());
  EXPECT_FALSE(db.HasQuestionsAnswered());
  EXPECT_EQ(CountAnalytics("Planet/Restarted Game/"), 1);
  EXPECT_EQ(store->CurrentUiState(), PlanetUIState::Planet);
  EXPECT_EQ(store->CurrentGameState(), PlanetGameState::NewGame);
  // The camera chose the stop nearest the child's country again: London.
  EXPECT_EQ(db.StartWp(), 0);
  EXPECT_EQ(route->StartIndex(), 0);
}

}  // namespace
}  // namespace vta::Planet
