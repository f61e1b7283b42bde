#pragma once
// The live picture of a device camera on an interface image, upright and unmirrored whatever the camera's
// mounting, at the camera's aspect ratio; it also hands out the current picture as pixels. It sits on the
// raw image that shows the picture, beside an aspect-ratio fitter, under a parent rectangle that it
// mirrors for a front camera; the image is switched off while the camera has no picture yet. The back
// camera is the first of the platform's list and the front camera the last (one camera is both).

#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/device/capture/DeviceCamera.h"
#include "engine/math/Math.h"

namespace engine {
class AspectRatioFitter;
class RawImage;
class RectTransform;
}

namespace Tessant::StudioKit {

class DeviceCameraController : public engine::Component {
 public:
  // Finds the cameras, makes a live picture for the front and the back one, and makes the back one active
  // (not started). Without cameras it logs "No devices cameras found" and stays without an active camera.
  void Init();
  // Stops the active camera and shows the given one, when the picture belongs to that camera.
  void SetActiveCamera(std::shared_ptr<engine::DeviceCamera> cameraTextureToUse,
                       const engine::CameraDeviceInfo& cameraDeviceToUse);
  void StartCamera();
  // Stops the active camera and drops the pixel buffer.
  void StopCamera();
  // Makes the other camera active (not started); nothing with one camera.
  void SwitchCamera();
  // The current picture in the one buffer (refilled at every call), or null before the first usable frame.
  const std::vector<engine::Color32>* GetCameraFrame();
  int GetCameraWidth() const;
  int GetCameraHeight() const;
  const engine::CameraDeviceInfo* ActiveDevice() const { return m_hasActive ? &m_CameraDeviceActive : nullptr; }

  void Update() override;

 private:
  engine::Ref<engine::RawImage> m_Image;
  engine::Ref<engine::RectTransform> m_ParentRect;
  engine::Ref<engine::AspectRatioFitter> m_AspectRatioFitter;
  std::vector<engine::CameraDeviceInfo> m_CameraDevices;
  engine::CameraDeviceInfo m_CameraDeviceFront, m_CameraDeviceBack, m_CameraDeviceActive;
  std::shared_ptr<engine::DeviceCamera> m_CameraTextureFront, m_CameraTextureBack, m_CameraTextureActive;
  bool m_hasActive = false;
  float m_VectorRotation = 0.0f;
  engine::Rect m_RectDefault{0, 0, 1, 1};
  engine::Rect m_RectFixed{0, 1, 1, -1};
  engine::Vector3 m_ScaleDefault{1, 1, 1};
  engine::Vector3 m_ScaleFixed{-1, 1, 1};
  std::unique_ptr<std::vector<engine::Color32>> m_CameraPixels;
};

namespace Music {
// The music game's copy starts its camera by itself.
class DeviceCameraController : public StudioKit::DeviceCameraController {
 public:
  void Start() override {
    Init();
    StartCamera();
  }
};
}  // namespace Music

}  // namespace Tessant::StudioKit
