#pragma once
// Cameras: a perspective or orthographic view from the object's position and rotation (scale is ignored),
// drawn into a viewport rectangle of the screen or into a render texture.
//
// Coordinates: screen points in pixels from the bottom-left corner of the target, with z the distance in
// front of the camera in world units; viewport points normalised to [0, 1] over the camera's rectangle,
// with the same z.

#include <memory>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"
#include "engine/math/Ray.h"

namespace engine {

class RenderTexture;

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

class Camera : public Component {
 public:
  bool orthographic = false;
  float fieldOfView = 60.0f;  // vertical, degrees
  float orthographicSize = 5.0f;  // half the vertical extent, world units
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  Rect rect{0, 0, 1, 1};  // normalised viewport of the target
  float depth = 0;  // cameras draw in ascending depth
  int cullingMask = -1;
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  Color backgroundColor{0.19f, 0.3f, 0.47f, 0.0f};
  std::shared_ptr<RenderTexture> targetTexture;

  // Width / height of the pixel rectangle unless set explicitly.
  float Aspect() const;
  void SetAspect(float aspect) { m_aspect = aspect; }
  void ResetAspect() { m_aspect = 0; }

  // The camera's rectangle on its target, in pixels.
  Rect PixelRect() const;
  int PixelWidth() const;
  int PixelHeight() const;

  Vector3 WorldToScreenPoint(Vector3 world) const;
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  Vector3 WorldToViewportPoint(Vector3 world) const;
  Vector3 ViewportToWorldPoint(Vector3 viewport) const;
  Vector3 ScreenToViewportPoint(Vector3 screen) const;
  Vector3 ViewportToScreenPoint(Vector3 viewport) const;
  Ray ScreenPointToRay(Vector3 screen) const;

  // Draws what the camera sees into its target now (nothing without a render device).
  void Render();
  Ray ViewportPointToRay(Vector3 viewport) const;

  // In camera space: x right, y up, z forward.
  Vector3 WorldToCameraPoint(Vector3 world) const;
  Vector3 CameraToWorldPoint(Vector3 cameraSpace) const;

  // The first enabled camera tagged "MainCamera", or nullptr.
  static Camera* Main();
  // Every enabled camera, in ascending depth.
  static std::vector<Camera*> AllCameras();
  // The same into `out`, which keeps its capacity.
  static void AllCameras(std::vector<Camera*>& out);
  static Camera* Current() { return Main(); }

 private:
  float m_aspect = 0;
};

}  // namespace engine
