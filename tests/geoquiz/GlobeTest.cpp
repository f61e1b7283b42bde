// The globe and its camera rig in the quiz scene: geographic conversion, drag and pinch, the opening
// circuit, the start stop, the advance of the current stop and the end of the tour, and the parallax.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/device/input/Input.h"
#include "engine/device/screen/Screen.h"
#include "engine/io/Files.h"
#include "engine/ui/controls/ScrollRect.h"
#include "engine/ui/events/EventSystem.h"
#include "framework/Toolkit/effects/MasterEffectsController.h"
#include "geoquiz/globe/CameraController.h"
#include "engine/device/input/GyroRotation.h"
#include "geoquiz/globe/PlanetRenderer.h"
#include "geoquiz/globe/WorldMap.h"
#include "engine/media/drawing/Camera.h"
#include "engine/media/images/RenderTexture.h"
#include "engine/render/RenderDevice.h"
#include "tests/geoquiz/GeoQuizFixture.h"

namespace vta::Planet {
namespace {

// Compares each axis on its own, so the tolerance is per component and not a distance.
void ExpectNear(engine::Vector3 a, engine::Vector3 b, float tolerance = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

class GlobeTest : public test::GeoQuizFixture {
 protected:
  // Every test starts in a freshly opened quiz with no progress file written beforehand.
  void SetUp() override {
    GeoQuizFixture::SetUp();
    OpenQuiz();
    planet = engine::FindObjectOfType<PlanetRenderer>();
    camera = engine::FindObjectOfType<CameraController>();
    ASSERT_TRUE(planet && camera);
  }
  // One drag step at the scroll view's velocity.
  engine::Vector2 DragStep(engine::Vector2 from, engine::Vector2 velocity) {
    // LateUpdate is called directly instead of ticking a frame, so exactly one step is applied to
    // the given velocity, starting from a known position.
    camera->EnableNavigation(from);
    camera->m_NavigationRect->SetVelocity(velocity);
    camera->LateUpdate();
    return camera->GeoPosition();
  }
  PlanetRenderer* planet = nullptr;
  CameraController* camera = nullptr;
};

TEST_F(GlobeTest, GeographicPositionsLieOnTheGlobe) {
  // The expected positions below are written for a radius of 5, so a globe of another size stops
  // the test here.
  const float r = planet->PlanetBounds().extents.z;
  ASSERT_FLOAT_EQ(r, 5.0f);
  // geo is latitude, then longitude in degrees. (0, 0) lies on +z, north on +y, and positive
  // longitudes turn towards -x. Altitude adds to the radius: 5 + 1 = 6 below the south pole, 5 +
  // 0.6 = 5.6 at longitude 180.
  const struct {
    engine::Vector2 geo;
    float altitude;
    engine::Vector3 world;
  } cases[] = {
      {{0, 0}, 0, {0, 0, 5}},    {{0, 90}, 0, {-5, 0, 0}}, {{0, -90}, 0, {5, 0, 0}},
      {{90, 0}, 0, {0, 5, 0}},   {{-90, 0}, 1, {0, -6, 0}}, {{0, 180}, 0.6f, {0, 0, -5.6f}},
      {{45, 0}, 0, {0, 5 * std::sqrt(0.5f), 5 * std::sqrt(0.5f)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.geo.x) + "," + std::to_string(c.geo.y));
    ExpectNear(planet->ConvertGeoPositionToWorld(c.geo, c.altitude), c.world);
  }
  ExpectNear(planet->CalculateNormal({0, 0, 5}), {0, 0, 1});
  // The globe's own transform applies: moved, scaled and turned a quarter about y.
  planet->m_PlanetTransform->SetPosition({10, 0, 0});
  planet->m_PlanetTransform->SetLocalScale({2, 2, 2});
  planet->m_PlanetTransform->SetRotation(engine::Quaternion::Euler(0, 90, 0));
  // Local (0, 0, 5) doubles to (0, 0, 10), the quarter turn takes it to (10, 0, 0), and the
  // globe's own position moves it to (20, 0, 0). The normal there points away from the moved
  // centre, along +x.
  ExpectNear(planet->ConvertGeoPositionToWorld({0, 0}, 0), {20, 0, 0});
  ExpectNear(planet->CalculateNormal({20, 0, 0}), {1, 0, 0});
}

// The globe wears a world map in the layout of its geographic positions: the route's land and sea
// waypoints fall on the map's land and sea, and the camera over a place sees that place's ground.
TEST_F(GlobeTest, TheMapOnTheGlobeAgreesWithTheRoute) {
  int agree = 0, total = 0;
  for (const PlanetRouteSegmentData& segment : store->PlanetSaveData.PlanetRoute)
    for (const RouteWaypoint& wp : segment.Waypoints) {
      ++total;
      // A waypoint agrees when map and route both say land or both say not land.
      agree += IsLandOnWorldMap(wp.Coordinate.x, wp.Coordinate.y) == (wp.Terrain == TerrainType::Land);
    }
  ASSERT_GT(total, 20);
  // At least 80 per cent in whole numbers: 24 of 30 passes with 240 >= 240, 23 of 30 fails with
  // 230.
  EXPECT_GE(agree * 10, total * 8) << agree << " of " << total << " waypoints";

  // The comparison with the route above needs no renderer and has already run; only the pixel
  // check is skipped.
  if (!engine::RenderDevice::Available()) GTEST_SKIP() << "no renderer";
  auto* view = engine::Find("Main Camera")->GetComponent<engine::Camera>();
  auto target = std::make_shared<engine::RenderTexture>(64, 36, 24);
  const struct {
    const char* place;
    engine::Vector2 geo;
    bool land;
  } places[] = {{"the Sahara", {23, 12}, true}, {"Brazil", {-10, -52}, true}, {"the Pacific", {0, -150}, false},
                {"the Atlantic", {30, -40}, false}};
  for (const auto& p : places) {
    SCOPED_TRACE(p.place);
    camera->Initialize(p.geo, 1.0f);
    camera->LateUpdate();
    // The camera draws into the small texture for this one render and is then given back its null
    // target.
    view->targetTexture = target;
    view->Render();
    view->targetTexture = nullptr;
    // Row 18, column 32 of a 64 by 36 image: the middle, where the camera looks at the place.
    const engine::Color32 c = target->Pixels()[static_cast<size_t>(18 * 64 + 32)];
    // Sea means blue is more than 40 above red and also above green. A pixel of 20, 60, 120 counts
    // as sea; land has to fail the test.
    EXPECT_EQ(c.b > c.r + 40 && c.b > c.g, !p.land) << int(c.r) << "," << int(c.g) << "," << int(c.b);
  }
}

TEST_F(GlobeTest, DraggingStopsAtTheLatitudeLimitsAndWrapsTheLongitude) {
  // The last case shows the scale: a velocity of (40, 20) moves longitude by -2 and latitude by
  // -1, one twentieth with the sign reversed. So 200 means 10 degrees: 65 would become 75 and
  // stops at 70, while 175 becomes 185 and wraps to -175.
  const struct {
    engine::Vector2 from, velocity, to;
  } cases[] = {
      {{65, 0}, {0, -200}, {70, 0}},   {{-65, 0}, {0, 200}, {-70, 0}},  {{0, 175}, {-200, 0}, {0, -175}},
      {{0, -175}, {200, 0}, {0, 175}}, {{10, 20}, {40, 20}, {9, 18}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.from.x) + "," + std::to_string(c.from.y));
    const engine::Vector2 to = DragStep(c.from, c.velocity);
    EXPECT_NEAR(to.x, c.to.x, 1e-4);
    EXPECT_NEAR(to.y, c.to.y, 1e-4);
    ExpectNear(camera->GetTransform().Position(), planet->ConvertGeoPositionToWorld(c.to, 0));
  }
}

TEST_F(GlobeTest, PinchingZoomsWithinItsRangeAndLeavesNoSpinBehind) {
  engine::Screen::SetDpi(200);
  camera->EnableNavigation({0, 0});
  // The rig reads the fingers themselves; the welcome pages' full-screen touch would take the lifted
  // fingers as a tap on the pages, so the canvas's event system sits this one out.
  if (auto* events = engine::EventSystem::Current()) events->Object().SetActive(false);
  engine::Input::BeginTouch(0, {800, 500});
  engine::Input::BeginTouch(1, {1100, 500});
  // One frame with both fingers down and still, before the first move.
  TickFrames(1);
  // Moves the fingers towards each other by "each" pixels and both sideways by "shift", so their
  // distance shrinks by 2 * each per frame; a negative value spreads them. The zoom must stay
  // within 0 to 1 after every frame, not just at the end.
  auto pinch = [&](float each, float shift, int frames) {
    for (int i = 0; i < frames; ++i) {
      const engine::Vector2 a = engine::Input::GetTouch(0).position, b = engine::Input::GetTouch(1).position;
      engine::Input::MoveTouch(0, {a.x + each + shift, a.y});
      engine::Input::MoveTouch(1, {b.x - each + shift, b.y});
      TickFrames(1);
      EXPECT_GE(camera->CurrentZoom(), 0.0f);
      EXPECT_LE(camera->CurrentZoom(), 1.0f);
    }
  };
  // Both fingers slide together and stay 300 px apart, which must not zoom.
  pinch(0, 15, 3);
  EXPECT_FLOAT_EQ(camera->CurrentZoom(), 0.0f);
  pinch(5, 0, 1);  // 10 px closer: d = 0.1, times 20 / 30 s
  EXPECT_NEAR(camera->CurrentZoom(), 0.1f * 20 / 30, 1e-3);
  // Closes the distance from 290 to 90 px, more than enough to reach the upper limit.
  pinch(20, 0, 5);
  EXPECT_FLOAT_EQ(camera->CurrentZoom(), 1.0f);
  ExpectNear(camera->m_CameraCorrection->LocalPosition(), CameraController::s_ZoomTarget);
  EXPECT_EQ(camera->CurrentNavState(), CameraState::Zoom);
  pinch(-10, 0, 4);
  EXPECT_LT(camera->CurrentZoom(), 1.0f);
  pinch(-30, 0, 5);
  EXPECT_FLOAT_EQ(camera->CurrentZoom(), 0.0f);
  // A drag after the pinch starts from rest, whatever spin the scroll view had.
  engine::Input::EndTouch(0);
  engine::Input::EndTouch(1);
  const engine::Vector2 before = camera->GeoPosition();
  // The scroll view is given a new velocity before each frame for as long as lifted touches are
  // still counted. None of it may reach the globe, so the position is compared exactly.
  for (int i = 0; i < 5 && engine::Input::TouchCount() > 0; ++i) {
    camera->m_NavigationRect->SetVelocity({300, 300});
    TickFrames(1);
  }
  EXPECT_EQ(camera->CurrentNavState(), CameraState::Scroll);
  EXPECT_EQ(camera->GeoPosition(), before);
}

TEST_F(GlobeTest, WithoutNavigationTheRigStaysAndFacesTheCentreWithNorthUp) {
  camera->DisableNavigation();
  // Navigation and target following are both off, so nothing but the test places the rig; only its
  // rotation may still change.
  camera->FollowTarget = false;
  camera->GetTransform().SetPosition({3, 1, 4});
  TickFrames(2);
  ExpectNear(camera->GetTransform().Position(), {3, 1, 4});
  // From (3, 1, 4) the way to the centre at the origin is (-3, -1, -4).
  ExpectNear(camera->GetTransform().Forward(), engine::Vector3(-3, -1, -4).Normalized());
  EXPECT_GT(engine::Vector3::Dot(camera->GetTransform().Up(), engine::Vector3::Up()), 0.5f);
}

TEST_F(GlobeTest, TheOpeningCircuitGoesRoundTheGlobeAndEnds) {
  camera->DisableNavigation();
  std::vector<float> longitudes;
  bool ended = false;
  camera->ShowGlobleCutscene(0, [&] { ended = true; });
  int lastIndex = -1;
  // Bounded at 1800 frames so that a circuit that never ends fails the test instead of hanging it.
  for (int i = 0; i < 30 * 60 && !ended; ++i) {
    TickFrames(1);
    // Starting from -1 makes the first frame record an entry. Later entries come when the index
    // changes, on reaching a point, so entry 1 belongs to the first point and entry 0 is not
    // checked.
    if (camera->CutsceneIndex() != lastIndex) {
      lastIndex = camera->CutsceneIndex();
      longitudes.push_back(camera->GeoPosition().y);
    }
  }
  ASSERT_TRUE(ended);
  EXPECT_FALSE(camera->CutsceneMode());
  EXPECT_EQ(camera->CutsceneIndex(), 4);
  // Each point is reached in turn: 0, 120, 240 and 0 again (read back as 360).
  ASSERT_GE(longitudes.size(), 4u);
  EXPECT_NEAR(longitudes[1], 0, 0.1);
  EXPECT_NEAR(longitudes[2], 120, 0.1);
  EXPECT_NEAR(longitudes[3], 240, 0.1);
  // Brings a full turn back to 0: 360 + 360 = 720, and the remainder is 0.
  EXPECT_NEAR(std::fmod(camera->GeoPosition().y + 360.0f, 360.0f), 0, 0.1);
  EXPECT_NEAR(camera->GeoPosition().x, 25, 0.1);
  ExpectNear(camera->GetTransform().Position(), planet->ConvertGeoPositionToWorld(camera->GeoPosition(), 0.6f), 1e-3f);
}

TEST_F(GlobeTest, TheStartStopIsTheFirstOfTheNearestStops) {
  std::vector<PlanetRouteSegmentData> route(4);
  const engine::Vector2 points[] = {{0, 20}, {10, 0}, {0, -10}, {0, 10}};
  for (int i = 0; i < 4; ++i) {
    route[static_cast<size_t>(i)].Id = i;
    route[static_cast<size_t>(i)].PointA = points[i];
  }
  store->PlanetSaveData.PlanetRoute = route;
  // From (0, 0) stops 1, 2 and 3 are all 10 degrees away, and the first of them wins. From (0, 15)
  // stops 0 and 3 tie at 5 degrees, giving 0. From (0, 12) stop 3 is alone at 2 degrees.
  camera->SetStartGeoLocation({0, 0});
  EXPECT_EQ(camera->FindClosestGeoLocationInRoute(), 1);
  camera->SetStartGeoLocation({0, 15});
  EXPECT_EQ(camera->FindClosestGeoLocationInRoute(), 0);
  camera->SetStartGeoLocation({0, 12});
  EXPECT_EQ(camera->FindClosestGeoLocationInRoute(), 3);
}

TEST_F(GlobeTest, ArrivingAdvancesTheStopWrapsAtTheEndAndEndsTheTourAtTheStart) {
  const int last = store->PlanetSaveData.PlanetRoute.back().Id;
  PlanetDatabase& db = *store->Database();
  // Arriving at the end of the last segment: the current stop wraps to the first; a new continent.
  db.SetStartWp(3);
  db.SetCurrentWp(last);
  Dispatch<PlanetStopReached>();
  EXPECT_EQ(db.CurrentWp(), 0);
  ASSERT_EQ(log.EventCount<PlanetChangedContinent>(), 1);
  EXPECT_EQ(log.Events<PlanetChangedContinent>()[0]->Continent, store->PlanetSaveData.PlanetRoute[0].Continent);
  EXPECT_TRUE(log.Events<PlanetChangedContinent>()[0]->InGame);
  // The camera saved the progress at that stop.
  EXPECT_NE(engine::Files::ReadText(ProgressFile())->find("\"m_CurrentWp\":0"), std::string::npos);

  // Back at the start stop: no continent change, no save by the camera, the finish panel 2 s later.
  db.SetStartWp(0);
  db.SetCurrentWp(last);
  // The file's text is kept to show that the second arrival writes nothing at once.
  const std::string before = engine::Files::ReadText(ProgressFile()).value_or("");
  Dispatch<PlanetStopReached>();
  EXPECT_EQ(db.CurrentWp(), 0);
  // Still the single event from the first arrival.
  EXPECT_EQ(log.EventCount<PlanetChangedContinent>(), 1);
  EXPECT_EQ(engine::Files::ReadText(ProgressFile()).value_or(""), before);
  // Checks at 1.9 s and 2.1 s enclose the delay: the panel must be neither early nor late.
  TickSeconds(1.9f);
  EXPECT_NE(store->CurrentUiState(), PlanetUIState::Restart);
  TickSeconds(0.2f);
  EXPECT_EQ(store->CurrentUiState(), PlanetUIState::Restart);
  EXPECT_TRUE(db.Finished());
  EXPECT_EQ(CountAnalytics("Planet/Finished Game/"), 1);
}

TEST_F(GlobeTest, AQuestionZoomsOutAndMufflesTheMusicAndTheGlobeZoomsBackAfterwards) {
  auto* effects = planet->m_MasterEffects.Get();
  auto* filter = engine::FindObjectOfType<engine::AudioLowPassFilter>();
  ASSERT_TRUE(effects && filter);
  // Starts from a known zero so that the timing below can be read as progress: 0.5 after 1 s and 1
  // after 2.1 s.
  effects->Interpolation = 0;
  Dispatch<PlanetChangeStateAct>(PlanetUIState::Question, PlanetGameState::Question);
  EXPECT_EQ(store->CurrentMascotState(), PlanetMascotState::Spaceship);
  TickSeconds(1.0f);
  EXPECT_NEAR(effects->Interpolation, 0.5f, 0.05f);
  TickSeconds(1.1f);
  EXPECT_NEAR(effects->Interpolation, 1.0f, 0.05f);
  EXPECT_FLOAT_EQ(filter->cutoffFrequency, 2000);
  Dispatch<PlanetChangeStateAct>(PlanetUIState::Planet, PlanetGameState::None);
  EXPECT_TRUE(planet->m_CameraAnimator->GetBool("Planet_ON"));
  TickSeconds(2.05f);
  EXPECT_LE(effects->Interpolation, 0.05f);
  // The zoom is back after about 2 s, but the music is still muffled at this point; the cut-off
  // has risen to 9000 only by the check at 2.3 s.
  EXPECT_FLOAT_EQ(filter->cutoffFrequency, 2000);
  TickSeconds(0.25f);
  EXPECT_FLOAT_EQ(filter->cutoffFrequency, 9000);
}

TEST_F(GlobeTest, TheParallaxGivesTheGyroscopeBackAsItFoundIt) {
  auto* gyro = engine::FindObjectOfType<engine::GyroRotation>();
  ASSERT_TRUE(gyro);
  for (bool wasOn : {false, true}) {
    SCOPED_TRACE(wasOn);
    // Switched off first, because enabling is what remembers the gyroscope's state. Setting wasOn
    // while the component is off makes that the state to be restored, and both values are tried.
    gyro->SetEnabled(false);
    engine::Input::SetGyroEnabled(wasOn);
    gyro->SetEnabled(true);
    EXPECT_TRUE(engine::Input::GyroEnabled());
    gyro->SetEnabled(false);
    EXPECT_EQ(engine::Input::GyroEnabled(), wasOn);
  }
  // At the base attitude the object is not turned.
  gyro->SetEnabled(true);
  // The attitude equals the base, so the difference to apply is no rotation at all.
  engine::Input::SetGyroAttitude(gyro->BaseGyroAttitude);
  TickFrames(1);
  EXPECT_TRUE(gyro->GetTransform().LocalRotation() == engine::Quaternion::Identity());
}

}  // namespace
}  // namespace vta::Planet
