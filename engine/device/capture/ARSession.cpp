/*
 * Plays an AR session out of state kept per engine. Requests for checks, installations and picture
 * conversions are only queued; Tick, hooked into the render phase, completes them and then raises
 * the frame signal. Run opens a device camera, whose pictures feed the conversions and that
 * signal. Ray casts need no running camera: they work on the stored planes, points and pose.
 */
#include "engine/device/capture/ARSession.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/EngineState.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/device/capture/DeviceCamera.h"
#include "engine/device/screen/Screen.h"
#include "engine/io/Settings.h"
#include "engine/media/images/Texture2D.h"

namespace engine {

std::vector<uint8_t> ARCameraImage::ToRGBA32() const {
  std::vector<uint8_t> rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  // Three source bytes become four. Both bounds are checked, so an `rgb` buffer shorter than the
  // size promises leaves the remaining pixels zero instead of reading past its end.
  for (size_t i = 0, j = 0; i + 2 < rgb.size() && j + 3 < rgba.size(); i += 3, j += 4) {
    rgba[j] = rgb[i];
    rgba[j + 1] = rgb[i + 1];
    rgba[j + 2] = rgb[i + 2];
    rgba[j + 3] = 255;
  }
  return rgba;
}
namespace {

constexpr float kVerticalFovDegrees = 60.0f;
constexpr float kFeaturePointRadius = 0.05f;
// The floor of "ar.floorBelow".
constexpr int kFloorPlaneId = 9000;

// A conversion waiting for the next Tick. The operation is shared with the caller, who polls it
// for the result.
struct PendingConversion {
  std::shared_ptr<ARImageConversion> op;
  int width, height;
  bool mirror;
};

struct ARState {
  std::optional<ARAvailability> state;  // set once checked or installed; else from the setting
  std::vector<std::shared_ptr<ARSessionOperation>> checks;
  // Installations with the unscaled time at which they end.
  std::vector<std::pair<std::shared_ptr<ARSessionOperation>, float>> installs;
  std::vector<PendingConversion> conversions;
  std::vector<ARPlane> planes;
  std::vector<Vector3> points;
  ARPose pose;
  std::unique_ptr<DeviceCamera> camera;
  Signal<> frameReceived;
  // The engine that Tick is hooked into; S compares it with the current one to hook just once.
  Engine* engine = nullptr;
};

ARState& S();

// Missing or unknown text means unsupported.
ARAvailability FromSetting() {
  const std::string text = Settings::GetString("ar.availability", "unsupported");
  if (text == "ready") return ARAvailability::Ready;
  if (text == "needsInstall") return ARAvailability::NeedsInstall;
  return ARAvailability::Unsupported;
}

ARCameraImage Convert(const DeviceCamera& camera, int width, int height, bool mirror) {
  ARCameraImage out;
  const std::vector<Color32> pixels = camera.GetPixels32();  // bottom row first
  const int sw = camera.Width(), sh = camera.Height();
  out.width = width;
  out.height = height;
  out.rgb.resize(static_cast<size_t>(width) * height * 3);
  for (int y = 0; y < height; ++y) {
    // Picks the nearest source row and flips the order. Shrinking 4 rows to 2, y = 0 takes row 3
    // and y = 1 takes row 3 - 2 = 1. The caller must rule out zero sizes, since `height` and
    // `width` are divisors.
    const int sy = sh - 1 - std::min(sh - 1, y * sh / height);  // top row first out of bottom-first rows
    for (int x = 0; x < width; ++x) {
      int sx = std::min(sw - 1, x * sw / width);
      if (mirror) sx = sw - 1 - sx;
      const Color32 c = pixels[static_cast<size_t>(sy) * sw + sx];
      uint8_t* d = &out.rgb[(static_cast<size_t>(y) * width + x) * 3];
      d[0] = c.r;
      d[1] = c.g;
      d[2] = c.b;
    }
  }
  return out;
}

}  // namespace

void ARSession::Tick() {
  ARState& s = S();
  // Each queue is taken out before its loop, so that requests added meanwhile wait for the next
  // Tick. The clear is needed because a moved-from vector has unspecified contents.
  auto checks = std::move(s.checks);
  s.checks.clear();
  for (auto& op : checks) {
    op->m_done = true;
    op->m_result = ARSession::State();
  }
  auto installs = std::move(s.installs);
  s.installs.clear();
  for (auto& [op, endsAt] : installs) {
    // An installation whose time is not up goes back into the queue, which is why the loop must
    // run over the moved-out list.
    if (Time::UnscaledElapsed() < endsAt) {
      s.installs.emplace_back(op, endsAt);
      continue;
    }
    // A failed installation returns to NeedsInstall, so Install can be tried again.
    s.state = Settings::GetBool("ar.installSucceeds", true) ? ARAvailability::Ready : ARAvailability::NeedsInstall;
    op->m_done = true;
    op->m_result = *s.state;
  }
  auto conversions = std::move(s.conversions);
  s.conversions.clear();
  for (auto& c : conversions) {
    // The operation ends even when there is no picture or the size is not positive; `m_succeeded`
    // then stays false, and waiting callers are still released.
    c.op->m_done = true;
    if (s.camera && !s.camera->GetPixels32().empty() && c.width > 0 && c.height > 0) {
      c.op->m_image = Convert(*s.camera, c.width, c.height, c.mirror);
      c.op->m_succeeded = true;
    }
  }
  // Raised last, so handlers find this frame's operations already finished.
  if (s.camera && s.camera->DidUpdateThisFrame()) s.frameReceived();
}

namespace {

// Hands out the state and makes sure Tick runs. Without an engine the state is still usable, but
// queued operations are not completed until a later call finds an engine and adds the hook.
ARState& S() {
  ARState& s = EngineState<ARState>();
  if (Engine::Exists() && s.engine != &Engine::Current()) {
    s.engine = &Engine::Current();
    // After the frame's updates (and the cameras' pictures, taken at its start), once per frame.
    s.engine->AddHook(FramePhase::Render, [] { ARSession::Tick(); });
  }
  return s;
}

}  // namespace

ARAvailability ARSession::State() {
  ARState& s = S();
  // A state set by Install or Tick hides the setting until Reset.
  return s.state ? *s.state : FromSetting();
}

std::shared_ptr<ARSessionOperation> ARSession::CheckAvailability() {
  auto op = std::make_shared<ARSessionOperation>();
  S().checks.push_back(op);
  return op;
}

std::shared_ptr<ARSessionOperation> ARSession::Install() {
  ARState& s = S();
  auto op = std::make_shared<ARSessionOperation>();
  if (State() == ARAvailability::Ready || State() == ARAvailability::Unsupported) {
    // Nothing to install: the answer is the state as it is.
    s.checks.push_back(op);
    return op;
  }
  s.state = ARAvailability::Installing;
  // With 0 seconds the end time is now, so the next Tick completes it.
  s.installs.emplace_back(op, Time::UnscaledElapsed() + static_cast<float>(Settings::GetDouble("ar.installSeconds", 0.0)));
  return op;
}

// Running again while a camera exists changes nothing. With no device listed the session still
// starts, on a camera named "Camera" that has no picture to deliver.
bool ARSession::Run() {
  ARState& s = S();
  if (State() != ARAvailability::Ready) return false;
  if (s.camera) return true;
  const auto devices = DeviceCamera::Devices();
  s.camera = std::make_unique<DeviceCamera>(devices.empty() ? std::string("Camera") : devices.front().name);
  s.camera->Play();
  // The world the settings describe: a floor under the camera, and the camera looking down at it.
  const double below = Settings::GetDouble("ar.floorBelow", 0.0);
  if (below > 0.0) {
    ARPlane floor;
    floor.id = kFloorPlaneId;
    // The height is measured from the world's origin: 1.5 puts the centre at y = -1.5. The half
    // sizes of 5 make a floor of 10 by 10. AddPlane replaces by id, so running again after Stop
    // does not stack a second floor.
    floor.center = Vector3(0, -static_cast<float>(below), 0);
    floor.extents = Vector2(5.0f, 5.0f);
    AddPlane(floor);
  }
  const double pitch = Settings::GetDouble("ar.cameraPitch", 0.0);
  // Zero leaves the pose as it is, so one given through SetCameraPose survives.
  if (pitch != 0.0) s.pose.rotation = Quaternion::Euler(static_cast<float>(pitch), 0.0f, 0.0f);
  return true;
}

// Only the camera goes; planes, points and pose stay for the next Run.
void ARSession::Stop() { S().camera.reset(); }
bool ARSession::IsRunning() { return S().camera != nullptr; }
DeviceCamera* ARSession::SessionCamera() { return S().camera.get(); }
std::vector<ARPlane> ARSession::Planes() { return S().planes; }
ARPose ARSession::CameraPose() { return S().pose; }

Ray ARSession::ScreenPointToRay(Vector2 screenPoint) {
  // At least 1, because both sizes are divisors below.
  const float w = static_cast<float>(std::max(1, Screen::Width()));
  const float h = static_cast<float>(std::max(1, Screen::Height()));
  const float tanHalf = std::tan(kVerticalFovDegrees * 0.5f * Mathf::Deg2Rad);
  // Maps the screen to -1..1 and scales it to the view's edge at depth 1. On a 1000 x 500 screen
  // the point (1000, 250) gives x = 1 * 0.577 * 2 = 1.155 and y = 0; the middle gives (0, 0, 1).
  const Vector3 local((screenPoint.x / w * 2.0f - 1.0f) * tanHalf * (w / h), (screenPoint.y / h * 2.0f - 1.0f) * tanHalf,
                      1.0f);
  const ARPose& pose = S().pose;
  return Ray(pose.position, pose.rotation * local);
}

std::vector<ARRaycastHit> ARSession::Raycast(Vector2 screenPoint, TrackableType types) {
  return Raycast(ScreenPointToRay(screenPoint), types);
}

std::vector<ARRaycastHit> ARSession::Raycast(const Ray& ray, TrackableType types) {
  std::vector<ARRaycastHit> hits;
  for (const ARPlane& plane : S().planes) {
    const Vector3 normal = plane.rotation * Vector3::Up();
    const float facing = Vector3::Dot(normal, ray.direction);
    // A ray almost parallel to the plane has no usable crossing, and the division below would blow
    // up.
    if (std::fabs(facing) < 1e-6f) continue;
    // From the origin straight down to a level plane at y = -1.5, this is -1.5 / -1 = 1.5.
    // Negative results lie behind the ray.
    const float distance = Vector3::Dot(plane.center - ray.origin, normal) / facing;
    if (distance < 0) continue;
    const Vector3 point = ray.GetPoint(distance);
    // In the plane's own space the surface is flat in x and z, so `extents.y` limits z.
    const Vector3 local = Quaternion::Inverse(plane.rotation) * (point - plane.center);
    const bool inside = std::fabs(local.x) <= plane.extents.x && std::fabs(local.z) <= plane.extents.y;
    TrackableType type = TrackableType::None;
    // A plane gives at most one hit, with the most specific type asked for. Polygon and bounds
    // share the same rectangle; a point outside it counts only as PlaneEstimated.
    if (inside && Has(types, TrackableType::PlaneWithinPolygon))
      type = TrackableType::PlaneWithinPolygon;
    else if (inside && Has(types, TrackableType::PlaneWithinBounds))
      type = TrackableType::PlaneWithinBounds;
    else if (Has(types, TrackableType::PlaneEstimated))
      type = TrackableType::PlaneEstimated;
    if (type != TrackableType::None) hits.push_back({point, distance, type, plane.id});
  }
  if (Has(types, TrackableType::FeaturePoint)) {
    for (const Vector3& p : S().points) {
      // Projects the point onto the ray to find the nearest place on it; the gap there decides the
      // hit.
      const float along = Vector3::Dot(p - ray.origin, ray.direction);
      if (along < 0) continue;
      if ((ray.GetPoint(along) - p).Magnitude() <= kFeaturePointRadius)
        hits.push_back({p, along, TrackableType::FeaturePoint, -1});
    }
  }
  std::sort(hits.begin(), hits.end(), [](const ARRaycastHit& a, const ARRaycastHit& b) { return a.distance < b.distance; });
  return hits;
}

Signal<>& ARSession::OnFrameReceived() { return S().frameReceived; }

bool ARSession::TryGetLatestImageSize(int& width, int& height) {
  ARState& s = S();
  if (!s.camera || s.camera->GetPixels32().empty()) return false;
  width = s.camera->Width();
  height = s.camera->Height();
  return true;
}

std::shared_ptr<ARImageConversion> ARSession::ConvertLatestImage(int width, int height, bool mirrorY) {
  auto op = std::make_shared<ARImageConversion>();
  // The picture is not captured here: Tick converts whichever one the camera holds by then.
  S().conversions.push_back({op, width, height, mirrorY});
  return op;
}

void ARSession::AddPlane(const ARPlane& plane) {
  // Removing first keeps ids unique, so adding a known id updates that plane.
  RemovePlane(plane.id);
  S().planes.push_back(plane);
}

void ARSession::RemovePlane(int id) {
  std::erase_if(S().planes, [id](const ARPlane& p) { return p.id == id; });
}

void ARSession::AddFeaturePoint(Vector3 point) { S().points.push_back(point); }
void ARSession::SetCameraPose(const ARPose& pose) { S().pose = pose; }

void ARSession::Reset() {
  ARState& s = S();
  s.state.reset();
  s.checks.clear();
  s.installs.clear();
  s.conversions.clear();
  s.planes.clear();
  s.points.clear();
  s.pose = {};
  s.camera.reset();
  s.frameReceived.DisconnectAll();
  s.engine = nullptr;
}

}  // namespace engine
