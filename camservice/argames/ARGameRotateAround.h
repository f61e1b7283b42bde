#pragma once
// The orbit camera of the fallback view, added to the scene camera's object: one finger turns the view
// about the target (yaw only, within MinRot..MaxRot), two fingers pinch the field of view (20..89.9). It
// can also back away from the target, never nearer than the distance it was given, so that what the child
// plays with stays inside the screen whatever its shape.

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"

namespace engine {
class Camera;
}

namespace vta {

class ARGameRotateAround : public engine::Component {
 public:
  static constexpr float MinFieldOfView = 20.0f;
  static constexpr float MaxFieldOfView = 89.9f;
  static constexpr float PinchFactor = 0.5f;
  // Horizontal moves of one finger up to this many pixels are ignored.
  static constexpr float DragThreshold = 0.01f;

  engine::Ref<engine::Transform> Target;
  float Distance = 0;
  float XAngle = 0;
  float YAngle = 0;
  float Speed = 0;
  float MinRot = 0;
  float MaxRot = 0;
  engine::Vector2 Input;
  bool CanRotate = false;
  engine::Ref<engine::Camera> Camera;

  void Initialize(engine::Transform* target, engine::Camera* camera, float distance, float xAngle, float yAngle,
                  float speed, float minRot, float maxRot);
  void Update() override;
  // Backs the camera away along its view until every point lies inside the screen with `margin` (a share
  // of each half of the view) to spare, at the field of view it started with (a pinch still zooms in); it
  // never comes nearer again, so the view does not breathe with what moves.
  void KeepInView(const std::vector<engine::Vector3>& points, float margin);

 private:
  // Puts the camera's object at `Distance` behind the target along rotation `r`, facing it.
  void Place(const engine::Quaternion& r);
  engine::Quaternion m_Rotation = engine::Quaternion::Identity();
  float m_FitFieldOfView = 60.0f;
};

}  // namespace vta
