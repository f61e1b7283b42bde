#pragma once
// The AR runtime as the app sees it, played by a stand-in: no device here tracks the world, so the
// session's world (planes, feature points, the camera's pose) is what a test or the settings put in it.
//
// - Availability and installation are awaitable operations that finish in the next frame. The setting
//   "ar.availability" gives the answer: "unsupported" (the default), "needsInstall" or "ready"; an
//   installation takes "ar.installSeconds" of unscaled time (default 0: it ends in the next frame), ends
//   with "ar.installSucceeds" (default true) and makes the runtime ready when it does.
// - "ar.floorBelow" (metres, 0: none) puts a tracked floor that far under the camera when the session
//   starts, and "ar.cameraPitch" (degrees, default 0) turns the camera that much down towards it.
// - While the session runs (Run), every new picture of its device camera (engine/device/capture/DeviceCamera.h, the
//   first camera of "camera.source") raises OnFrameReceived on the main thread; the latest picture is
//   the CPU image, converted asynchronously to RGB24 at a chosen size.
// - Ray casts go from a screen point through the session camera (its pose, a 60 degree vertical field of
//   view over the screen) against the planes (inside their bounds, or on their infinite extension for
//   PlaneEstimated) and the feature points (within 5 cm of the ray), nearest hit first.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/core/Signal.h"
#include "engine/math/Math.h"
#include "engine/math/Ray.h"

namespace engine {

class DeviceCamera;

enum class ARAvailability { Unsupported, NeedsInstall, Installing, Ready };

enum class TrackableType : uint32_t {
  None = 0,
  PlaneWithinPolygon = 1,
  PlaneWithinBounds = 2,
  PlaneEstimated = 4,
  FeaturePoint = 8,
  Planes = 7,
  All = 15,
};
constexpr TrackableType operator|(TrackableType a, TrackableType b) {
  return static_cast<TrackableType>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr bool Has(TrackableType set, TrackableType one) {
  return (static_cast<uint32_t>(set) & static_cast<uint32_t>(one)) != 0;
}

// A detected flat surface: a rectangle of half sizes `extents` (local x and z) around `center`, facing
// `rotation * up`.
struct ARPlane {
  int id = 0;
  Vector3 center;
  Quaternion rotation = Quaternion::Identity();
  Vector2 extents{0.5f, 0.5f};
};

struct ARRaycastHit {
  Vector3 position;
  float distance = 0;
  TrackableType hitType = TrackableType::None;
  int trackableId = 0;  // the plane's id; -1 for a feature point
};

struct ARPose {
  Vector3 position;
  Quaternion rotation = Quaternion::Identity();
};

// An RGB24 picture, top row first.
struct ARCameraImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;
  // The same picture as RGBA32 bytes (alpha 255), the layout Texture2D::LoadRawTextureData takes.
  std::vector<uint8_t> ToRGBA32() const;
};

// An availability check or an installation.
class ARSessionOperation : public AsyncOperation {
 public:
  bool IsDone() const override { return m_done; }
  // The runtime's state once done.
  ARAvailability Result() const { return m_result; }

 private:
  friend class ARSession;
  bool m_done = false;
  ARAvailability m_result = ARAvailability::Unsupported;
};

// The conversion of a CPU image.
class ARImageConversion : public AsyncOperation {
 public:
  bool IsDone() const override { return m_done; }
  bool Succeeded() const { return m_succeeded; }
  const ARCameraImage& Image() const { return m_image; }

 private:
  friend class ARSession;
  bool m_done = false;
  bool m_succeeded = false;
  ARCameraImage m_image;
};

class ARSession {
 public:
  static ARAvailability State();
  static std::shared_ptr<ARSessionOperation> CheckAvailability();
  static std::shared_ptr<ARSessionOperation> Install();

  // Starts tracking (and the camera) when the runtime is ready; false otherwise.
  static bool Run();
  static void Stop();
  static bool IsRunning();

  static std::vector<ARPlane> Planes();
  static std::vector<ARRaycastHit> Raycast(Vector2 screenPoint, TrackableType types = TrackableType::All);
  static std::vector<ARRaycastHit> Raycast(const Ray& ray, TrackableType types = TrackableType::All);
  static ARPose CameraPose();
  static Ray ScreenPointToRay(Vector2 screenPoint);

  // The session's device camera while it runs (its picture as a texture, its size, turn and mirroring),
  // for a view that shows what the camera sees behind the AR scene; null while stopped.
  static DeviceCamera* SessionCamera();
  // Raised on the main thread for each new camera picture while running.
  static Signal<>& OnFrameReceived();
  // The latest camera picture's size; false before the first one.
  static bool TryGetLatestImageSize(int& width, int& height);
  // Converts the latest picture to `width` x `height` RGB24 (nearest pixel), mirrored left to right when
  // `mirrorY`; done in the next frame, failed when there was no picture.
  static std::shared_ptr<ARImageConversion> ConvertLatestImage(int width, int height, bool mirrorY);

  // The scripted world.
  static void AddPlane(const ARPlane& plane);
  static void RemovePlane(int id);
  static void AddFeaturePoint(Vector3 point);
  static void SetCameraPose(const ARPose& pose);
  static void Reset();

  // Once per frame: finishes the operations asked for and raises the frame event.
  static void Tick();
};

}  // namespace engine
