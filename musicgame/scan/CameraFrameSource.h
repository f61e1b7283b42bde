#pragma once
// A device camera as a source of OpenCV frames, on the scene object of the component that reads them.
// Initialize opens the requested camera (back or front facing) and starts it; once the camera delivers
// its first picture, onInitialized is raised and every frame with a new picture can be read as an
// upright RGBA matrix. Dispose closes the camera (onDisposed). A camera that cannot be found or opened
// raises onErrorOccurred with its error code.
//
// This header brings in OpenCV's core: include it only where frames are handled.

#include <memory>
#include <opencv2/core.hpp>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/Signal.h"

namespace engine {
class DeviceCamera;
}

namespace Tessant::Gnombles {

class CameraFrameSource : public engine::Component {
 public:
  enum ErrorCode { CAMERA_DEVICE_NOT_EXIST = 0, TIMEOUT = 1 };

  // Settings: the facing asked for, and how long (seconds) to wait for the first picture.
  bool requestedIsFrontFacing = false;
  float timeoutSeconds = 10.0f;
  // Android front cameras give dark pictures at high frame rates; asking for it keeps the rate moderate
  // on such devices (nothing to do elsewhere).
  bool avoidAndroidFrontCameraLowLightIssue = false;
  // Frames are mirrored left to right (a camera that faces the user).
  bool flipHorizontal = false;

  engine::Signal<> onInitialized;
  engine::Signal<> onDisposed;
  engine::Signal<int> onErrorOccurred;

  // Opens and starts the camera of the requested facing (the first camera when none faces that way).
  void Initialize();
  void Play();
  void Pause();
  void Stop();
  // Closes the camera; raises onDisposed when one was open.
  void Dispose();

  bool IsInitialized() const { return m_initialized; }
  bool IsPlaying() const;
  // True in the frame a new picture arrived.
  bool DidUpdateThisFrame() const;
  bool IsFrontFacing() const { return m_frontFacing; }
  const std::string& DeviceName() const { return m_deviceName; }
  // The current picture, upright, RGBA, mirrored when flipHorizontal is set; empty before the first one.
  // The matrix is the source's own buffer, refilled by the next call.
  cv::Mat GetMat();

  void Update() override;
  void OnDestroy() override;

 private:
  std::shared_ptr<engine::DeviceCamera> m_camera;
  std::string m_deviceName;
  bool m_frontFacing = false;
  bool m_initialized = false;
  bool m_waiting = false;
  float m_waited = 0.0f;
  cv::Mat m_frame;
};

}  // namespace Tessant::Gnombles
