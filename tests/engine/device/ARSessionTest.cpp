// The AR session stand-in: awaitable availability and installation, ray casts against a scripted world,
// camera-frame events and CPU images from the device camera's test feed.

#include <gtest/gtest.h>

#include "engine/device/capture/ARSession.h"
#include "engine/device/capture/DeviceCamera.h"
#include "engine/device/screen/Screen.h"
#include "engine/io/Settings.h"
#include "engine/media/images/Texture2D.h"
#include "tests/support/EngineFixture.h"

namespace {

using namespace engine;

// Drives the static ARSession through settings, planes and points placed by hand, and pictures
// pushed through the device camera's test feed. Work that takes time on a real device comes back
// as an operation that is still pending when the call returns and finishes on a later frame, so
// the tests start it, tick, and only then read its result. Ray casts and the session's state are
// answered at once, without a tick. Settings have to be written before the ARSession call that
// depends on them.
class ARSessionTest : public vta::test::EngineFixture {
 protected:
  // Holds operations to finishing one frame after the call: one that is done at once fails here
  // just as one that needs two frames does.
  ARAvailability Await(const std::shared_ptr<ARSessionOperation>& op) {
    EXPECT_FALSE(op->IsDone());
    TickFrames(1);
    EXPECT_TRUE(op->IsDone());
    return op->Result();
  }
};

TEST_F(ARSessionTest, AvailabilityAndInstallationFollowTheSettings) {
  // With no setting written the device counts as unsupported, and an install attempt cannot change
  // that.
  EXPECT_EQ(Await(ARSession::CheckAvailability()), ARAvailability::Unsupported);
  EXPECT_FALSE(ARSession::Run());
  EXPECT_EQ(Await(ARSession::Install()), ARAvailability::Unsupported);

  Settings::Set("ar.availability", "needsInstall");
  Settings::Set("ar.installSucceeds", "false");
  EXPECT_EQ(Await(ARSession::CheckAvailability()), ARAvailability::NeedsInstall);
  // The operation is kept in a variable because Installing can be seen only between this call and
  // the next frame; the failed install then falls back to NeedsInstall.
  auto failed = ARSession::Install();
  EXPECT_EQ(ARSession::State(), ARAvailability::Installing);
  EXPECT_EQ(Await(failed), ARAvailability::NeedsInstall);
  EXPECT_FALSE(ARSession::Run());

  Settings::Set("ar.installSucceeds", "true");
  EXPECT_EQ(Await(ARSession::Install()), ARAvailability::Ready);
  // The setting still says needsInstall here, so a finished install has to outweigh it in later
  // checks.
  EXPECT_EQ(Await(ARSession::CheckAvailability()), ARAvailability::Ready);
  EXPECT_TRUE(ARSession::Run());
  EXPECT_TRUE(ARSession::IsRunning());
}

// The settings' world: a floor under the camera, seen from the screen's centre when the camera looks down.
TEST_F(ARSessionTest, TheSettingsPutAFloorUnderACameraLookingDown) {
  Settings::Set("ar.availability", "ready");
  Settings::Set("ar.floorBelow", "1.5");
  Settings::Set("ar.cameraPitch", "45");
  ASSERT_TRUE(ARSession::Run());
  // The floor is there as soon as Run returns, with no frame in between.
  ASSERT_EQ(ARSession::Planes().size(), 1u);
  const Vector2 centre(static_cast<float>(Screen::Width()) * 0.5f, static_cast<float>(Screen::Height()) * 0.5f);
  const auto hits = ARSession::Raycast(centre);
  ASSERT_FALSE(hits.empty());
  // The camera stands at height 0, so a floor 1.5 below it lies at y = -1.5.
  EXPECT_NEAR(hits[0].position.y, -1.5f, 1e-3f);
  EXPECT_NEAR(hits[0].position.z, 1.5f, 1e-2f);  // 45 degrees down: as far ahead as below
}

TEST_F(ARSessionTest, RaysHitPlanesAndFeaturePointsNearestFirst) {
  // The last value reaches from the centre to each edge: the floor spans -0.5 to 0.5, which is why
  // a ray at x = 0.4 still lands inside it.
  ARSession::AddPlane({1, Vector3(0, 0, 0), Quaternion::Identity(), Vector2(0.5f, 0.5f)});   // floor
  ARSession::AddPlane({2, Vector3(0, 0.5f, 0), Quaternion::Identity(), Vector2(0.2f, 0.2f)});  // table
  ARSession::AddFeaturePoint(Vector3(1.0f, 0.25f, 0.0f));
  const Vector3 down(0, -1, 0);
  struct Case {
    Vector3 origin;
    TrackableType types;
    std::vector<std::pair<int, TrackableType>> hits;  // trackable, kind, nearest first
  };
  // At x = 0.4 the ray is inside the floor (0.5) but past the table's edge (0.2), so the table is
  // only estimated, yet it stays first because it is nearer. Asking for bounds alone drops it and
  // labels the floor hit with the kind asked for. At x = 1 the ray passes 0.02 beside the feature
  // point and still hits it, at distance 0.75 between the table at 0.5 and the floor at 1; its id
  // is -1 as it belongs to no plane.
  const Case cases[] = {
      {{0, 1, 0}, TrackableType::All,
       {{2, TrackableType::PlaneWithinPolygon}, {1, TrackableType::PlaneWithinPolygon}}},
      {{0.4f, 1, 0}, TrackableType::All, {{2, TrackableType::PlaneEstimated}, {1, TrackableType::PlaneWithinPolygon}}},
      {{0.4f, 1, 0}, TrackableType::PlaneWithinBounds, {{1, TrackableType::PlaneWithinBounds}}},
      {{1.0f, 1, 0.02f}, TrackableType::All,
       {{2, TrackableType::PlaneEstimated}, {-1, TrackableType::FeaturePoint}, {1, TrackableType::PlaneEstimated}}},
      {{1.0f, 1, 0.02f}, TrackableType::PlaneWithinPolygon, {}},
      {{0, -1, 0}, TrackableType::All, {}},  // both planes are behind a ray pointing down from below
  };
  for (const Case& c : cases) {
    const auto hits = ARSession::Raycast(Ray(c.origin, down), c.types);
    // Stops the test on a wrong count, since the loop below uses the same index for both lists.
    ASSERT_EQ(hits.size(), c.hits.size()) << c.origin.x << "," << c.origin.y;
    for (size_t i = 0; i < hits.size(); ++i) {
      EXPECT_EQ(hits[i].trackableId, c.hits[i].first) << c.origin.x << " hit " << i;
      EXPECT_EQ(hits[i].hitType, c.hits[i].second) << c.origin.x << " hit " << i;
    }
  }
  const auto floor = ARSession::Raycast(Ray(Vector3(0.1f, 2, 0.15f), down), TrackableType::PlaneWithinPolygon);
  ASSERT_EQ(floor.size(), 2u);
  // From height 2 the table at 0.5 is 1.5 away and the floor 2.0, so the floor is the second hit.
  EXPECT_NEAR(floor[1].distance, 2.0f, 1e-4);
  EXPECT_NEAR(floor[1].position.x, 0.1f, 1e-4);
  EXPECT_NEAR(floor[1].position.z, 0.15f, 1e-4);

  // From the screen's centre the ray follows the camera pose.
  const Quaternion lookDown = Quaternion::Euler(90, 0, 0);
  ARSession::SetCameraPose({Vector3(0, 1.5f, 0), lookDown});
  const Vector2 centre(Screen::Width() / 2.0f, Screen::Height() / 2.0f);
  const Vector3 forward = lookDown * Vector3::Forward();
  const Ray ray = ARSession::ScreenPointToRay(centre);
  EXPECT_NEAR(Vector3::Dot(ray.direction, forward), 1.0f, 1e-4);
  // The distance expected below holds only if the camera looks straight down.
  ASSERT_NEAR(forward.y, -1.0f, 1e-4);
  const auto fromScreen = ARSession::Raycast(centre, TrackableType::Planes);
  ASSERT_EQ(fromScreen.size(), 2u);
  // Camera at height 1.5, table at 0.5: 1.0 apart.
  EXPECT_NEAR(fromScreen[0].distance, 1.0f, 1e-4);
  // The argument is the id given to AddPlane, not a position in the list.
  ARSession::RemovePlane(2);
  EXPECT_EQ(ARSession::Planes().size(), 1u);
}

TEST_F(ARSessionTest, CameraPicturesRaiseFrameEventsAndConvertToMirroredRgb) {
  Settings::Set("ar.availability", "ready");
  Settings::Set("camera.source", "test");
  ASSERT_TRUE(ARSession::Run());
  int frames = 0;
  ARSession::OnFrameReceived().Connect([&] { ++frames; });
  // Asked for before there is any picture, the conversion still finishes, as a failure, so a
  // caller waiting for it is not left hanging.
  auto early = ARSession::ConvertLatestImage(2, 1, false);
  TickFrames(2);
  EXPECT_EQ(frames, 0);
  EXPECT_TRUE(early->IsDone());
  EXPECT_FALSE(early->Succeeded());
  int w = 0, h = 0;
  EXPECT_FALSE(ARSession::TryGetLatestImageSize(w, h));

  // 6 x 3: the left half red, the right half blue; the bottom row green.
  ImageCodec::Image picture;
  picture.width = 6;
  picture.height = 3;
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 6; ++x) {
      // Rows are written top first, so y = 2 is the bottom one, and its green replaces both red
      // and blue.
      const bool bottom = y == 2, left = x < 3;
      picture.rgba.insert(picture.rgba.end(), {uint8_t(!bottom && left ? 255 : 0), uint8_t(bottom ? 255 : 0),
                                               uint8_t(!bottom && !left ? 255 : 0), 255});
    }
  DeviceCamera::PushTestFrame(picture);
  TickFrames(1);
  EXPECT_EQ(frames, 1);
  // The event belongs to a new picture, not to an engine frame: two more ticks without a push
  // leave the count at 1.
  TickFrames(2);
  EXPECT_EQ(frames, 1);
  ASSERT_TRUE(ARSession::TryGetLatestImageSize(w, h));
  EXPECT_EQ(w, 6);
  EXPECT_EQ(h, 3);

  auto third = ARSession::ConvertLatestImage(2, 1, false);
  // Both conversions are pending together, and the single tick below finishes the two of them.
  auto mirrored = ARSession::ConvertLatestImage(2, 3, true);
  EXPECT_FALSE(third->IsDone());
  TickFrames(1);
  ASSERT_TRUE(third->Succeeded());
  // Pure red and pure blue show that pixels are picked from the source: averaging the three rows
  // would have mixed in green.
  EXPECT_EQ(third->Image().rgb, (std::vector<uint8_t>{255, 0, 0, 0, 0, 255}));
  ASSERT_TRUE(mirrored->Succeeded());
  const auto& m = mirrored->Image();
  ASSERT_EQ(m.rgb.size(), 2u * 3u * 3u);
  // Mirroring swaps left and right only: the first row turns from red, blue to blue, red, while
  // the green row stays last.
  EXPECT_EQ(std::vector<uint8_t>(m.rgb.begin(), m.rgb.begin() + 6), (std::vector<uint8_t>{0, 0, 255, 255, 0, 0}));
  EXPECT_EQ(std::vector<uint8_t>(m.rgb.end() - 6, m.rgb.end()), (std::vector<uint8_t>{0, 255, 0, 0, 255, 0}));
  ARSession::Stop();
  EXPECT_FALSE(ARSession::IsRunning());
}

}  // namespace
