/*
 * Orbits a camera around a target and moves it back when needed. Initialize stores the limits and
 * places the camera; from then on Update reads touches, where one finger changes the yaw and two
 * fingers change the field of view. Every change of angle or distance ends in Place, which derives
 * the position from the rotation, so KeepInView can reuse the last rotation with a larger
 * Distance.
 */
#include "camservice/argames/ARGameRotateAround.h"

#include <algorithm>
#include <cmath>

#include "engine/device/input/Input.h"
#include "engine/media/drawing/Camera.h"

namespace vta {

void ARGameRotateAround::Initialize(engine::Transform* target, engine::Camera* camera, float distance, float xAngle,
                                    float yAngle, float speed, float minRot, float maxRot) {
  Target = target;
  Camera = camera;
  Distance = distance;
  XAngle = xAngle;
  YAngle = yAngle;
  Speed = speed;
  MinRot = minRot;
  MaxRot = maxRot;
  // Kept apart from the live field of view, which a pinch changes, so KeepInView measures against
  // a fixed value.
  if (camera) m_FitFieldOfView = camera->fieldOfView;
  Place(engine::Quaternion::Euler(xAngle, yAngle, 0.0f));
  CanRotate = true;
}

void ARGameRotateAround::Place(const engine::Quaternion& r) {
  if (!Target) return;
  m_Rotation = r;
  engine::Transform& t = GetTransform();
  // With no rotation and Distance 5, the camera stands 5 behind the target on z and looks towards
  // it.
  t.SetLocalPosition(Target->Position() - r * engine::Vector3::Forward() * Distance);
  t.SetLocalRotation(r);
}

void ARGameRotateAround::Update() {
  if (!Target || !CanRotate) return;
  const int touches = engine::Input::TouchCount();
  if (touches == 2) {
    const engine::Touch a = engine::Input::GetTouch(0);
    const engine::Touch b = engine::Input::GetTouch(1);
    // The gap between the fingers before this move; spreading from 100 to 120 pixels gives -20 x
    // 0.5, a field of view 10 degrees narrower.
    const float previous = engine::Vector2::Distance(a.position - a.deltaPosition, b.position - b.deltaPosition);
    const float current = engine::Vector2::Distance(a.position, b.position);
    if (Camera)
      Camera->fieldOfView = engine::Mathf::Clamp(Camera->fieldOfView + (previous - current) * PinchFactor,
                                                 MinFieldOfView, MaxFieldOfView);
  } else if (touches == 1) {
    const float dx = engine::Input::GetTouch(0).deltaPosition.x;
    if (std::fabs(dx) > DragThreshold) {
      Input = Input + engine::Vector2(dx, 0.0f) * Speed;
      Place(engine::Quaternion::Euler(XAngle, engine::Mathf::Clamp(Input.x + YAngle, MinRot, MaxRot), 0.0f));
    }
  }
}

void ARGameRotateAround::KeepInView(const std::vector<engine::Vector3>& points, float margin) {
  if (!Target || !Camera || points.empty()) return;
  const float halfHeight = std::tan(m_FitFieldOfView * 0.5f * engine::Mathf::Deg2Rad) * (1.0f - margin);
  const float halfWidth = halfHeight * Camera->Aspect();
  if (halfHeight <= 0.0f || halfWidth <= 0.0f) return;
  // In the camera's frame a point at (x, y, z) from the target is seen at depth Distance + z; it is inside
  // the view once that depth reaches |x| / halfWidth and |y| / halfHeight.
  const engine::Quaternion toCamera = engine::Quaternion::Inverse(m_Rotation);
  float needed = Distance;
  for (const engine::Vector3& point : points) {
    const engine::Vector3 p = toCamera * (point - Target->Position());
    // Solves Distance + z >= |x| / halfWidth for the distance: x = 2, halfWidth = 0.5 and z = 1
    // need 4 - 1 = 3. Starting from the current Distance keeps the result from shrinking.
    needed = std::max(needed, std::max(std::fabs(p.x) / halfWidth, std::fabs(p.y) / halfHeight) - p.z);
  }
  if (std::fabs(needed - Distance) < 1e-3f) return;
  Distance = needed;
  Place(m_Rotation);
}

}  // namespace vta
