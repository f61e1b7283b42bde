/*
 * Converts points between world, camera, viewport and screen space, and finds cameras by tag or in
 * drawing order. World points go through the camera's position and rotation into camera space, are
 * scaled by the view's half extents into the viewport, and then by PixelRect into pixels; the
 * reverse path undoes the same steps. Depth along the view direction is carried through unchanged
 * as z, which is what makes the way back possible.
 */
#include "engine/media/drawing/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/device/screen/Screen.h"
#include "engine/media/images/RenderTexture.h"
#include "engine/render/RenderPipeline.h"

namespace engine {
namespace {
// Half extents of the view at distance 1 (perspective) or absolute (orthographic).
Vector2 HalfExtents(const Camera& cam) {
  // A vertical field of view of 60 degrees gives tan(30) = 0.577 as half height; at aspect 2 the
  // half width is 1.155.
  float halfH = cam.orthographic ? cam.orthographicSize : std::tan(cam.fieldOfView * 0.5f * Mathf::Deg2Rad);
  return {halfH * cam.Aspect(), halfH};
}
}  // namespace

Rect Camera::PixelRect() const {
  float w = targetTexture ? static_cast<float>(targetTexture->Width()) : static_cast<float>(Screen::Width());
  float h = targetTexture ? static_cast<float>(targetTexture->Height()) : static_cast<float>(Screen::Height());
  // The edges are clamped, not the size, so a rectangle hanging over the target is cut off: x =
  // -0.25 with width 1 covers 0 to 0.75, or 600 pixels of 800.
  float x0 = Mathf::Clamp01(rect.x), y0 = Mathf::Clamp01(rect.y);
  float x1 = Mathf::Clamp01(rect.x + rect.width), y1 = Mathf::Clamp01(rect.y + rect.height);
  return Rect(x0 * w, y0 * h, (x1 - x0) * w, (y1 - y0) * h);
}

int Camera::PixelWidth() const { return static_cast<int>(std::lround(PixelRect().width)); }
int Camera::PixelHeight() const { return static_cast<int>(std::lround(PixelRect().height)); }

float Camera::Aspect() const {
  // Zero or less means no explicit aspect, so it follows the pixel rectangle; a rectangle without
  // height gives 1 instead of a division by zero.
  if (m_aspect > 0) return m_aspect;
  Rect r = PixelRect();
  return r.height > 0 ? r.width / r.height : 1.0f;
}

void Camera::Render() { RenderPipeline::RenderCamera(*this); }

Vector3 Camera::WorldToCameraPoint(Vector3 world) const {
  // Undoes the translation first and then the rotation, the reverse order of CameraToWorldPoint.
  // Scale takes no part, so distances stay in world units.
  const Transform& t = GetTransform();
  return Quaternion::Inverse(t.Rotation()) * (world - t.Position());
}

Vector3 Camera::CameraToWorldPoint(Vector3 cameraSpace) const {
  const Transform& t = GetTransform();
  return t.Position() + t.Rotation() * cameraSpace;
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
  Vector3 c = WorldToCameraPoint(world);
  Vector2 half = HalfExtents(*this);
  if (orthographic) return {0.5f + c.x / (2 * half.x), 0.5f + c.y / (2 * half.y), c.z};
  // Points on the camera plane have no projection; they are placed at infinity on their side.
  float z = std::fabs(c.z) < 1e-7f ? (c.z < 0 ? -1e-7f : 1e-7f) : c.z;
  // With a 90 degree view and aspect 1, camera point (1, 0, 2) lands at x = 0.5 + 1 / (2 * 1 * 2)
  // = 0.75. The z returned is the true depth, not the adjusted divisor; it is negative behind the
  // camera, where x and y come out mirrored, so callers must check it.
  return {0.5f + c.x / (2 * half.x * z), 0.5f + c.y / (2 * half.y * z), c.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
  Vector2 half = HalfExtents(*this);
  float sx = (viewport.x - 0.5f) * 2 * half.x, sy = (viewport.y - 0.5f) * 2 * half.y;
  if (orthographic) return CameraToWorldPoint({sx, sy, viewport.z});
  // The half extents hold at distance 1, so they grow with z: viewport x 0.75 at depth 2 gives
  // back 0.5 * 2 = 1. At depth 0 every viewport point falls on the camera's position.
  return CameraToWorldPoint({sx * viewport.z, sy * viewport.z, viewport.z});
}

Vector3 Camera::ScreenToViewportPoint(Vector3 screen) const {
  Rect r = PixelRect();
  return {r.width > 0 ? (screen.x - r.x) / r.width : 0.0f, r.height > 0 ? (screen.y - r.y) / r.height : 0.0f,
          screen.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 viewport) const {
  Rect r = PixelRect();
  return {r.x + viewport.x * r.width, r.y + viewport.y * r.height, viewport.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }
Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

Ray Camera::ViewportPointToRay(Vector3 viewport) const {
  // The incoming z is ignored: rays start on the near plane. Perspective rays fan out from the
  // camera's position, while orthographic ones all run along its forward direction.
  Vector3 nearPoint = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane});
  if (orthographic) return Ray(nearPoint, GetTransform().Forward());
  return Ray(nearPoint, nearPoint - GetTransform().Position());
}

Ray Camera::ScreenPointToRay(Vector3 screen) const { return ViewportPointToRay(ScreenToViewportPoint(screen)); }

Camera* Camera::Main() {
  // Takes the first match in the order of the search, not the one with the lowest depth.
  for (Camera* c : FindObjectsOfType<Camera>())
    if (c->Object().CompareTag("MainCamera")) return c;
  return nullptr;
}

std::vector<Camera*> Camera::AllCameras() {
  std::vector<Camera*> all;
  AllCameras(all);
  return all;
}

void Camera::AllCameras(std::vector<Camera*>& out) {
  FindObjectsOfType(out);
  // A few cameras: sorted in place, ties kept in order, without the buffer a stable sort takes.
  for (size_t i = 1; i < out.size(); ++i)
    for (size_t j = i; j > 0 && out[j]->depth < out[j - 1]->depth; --j) std::swap(out[j], out[j - 1]);
}

}  // namespace engine
