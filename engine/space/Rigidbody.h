#pragma once
// A rigid body: makes the collider on the same object dynamic (moved by gravity, forces and contacts)
// or kinematic (moved only by its transform or MovePosition, pushing dynamic bodies out of the way).

#include "engine/core/SceneObject.h"

namespace engine {

namespace physics3d {
class World;
}

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

enum RigidbodyConstraints : int {
  RigidbodyConstraintsNone = 0,
  FreezePositionX = 1 << 1,
  FreezePositionY = 1 << 2,
  FreezePositionZ = 1 << 3,
  FreezeRotationX = 1 << 4,
  FreezeRotationY = 1 << 5,
  FreezeRotationZ = 1 << 6,
  FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
  FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
  FreezeAll = FreezePosition | FreezeRotation,
};

class Rigidbody : public Component {
 public:
  float mass = 1.0f;
  float drag = 0.0f;
  float angularDrag = 0.05f;
  bool useGravity = true;
  bool isKinematic = false;
  int constraints = RigidbodyConstraintsNone;

  Vector3 Velocity() const;
  void SetVelocity(Vector3 v);
  Vector3 AngularVelocity() const;
  void SetAngularVelocity(Vector3 v);
  void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
  // Kinematic bodies: moved there at the next physics step; dynamic ones are placed at once.
  void MovePosition(Vector3 position);
  void MoveRotation(const Quaternion& rotation);
  Vector3 Position() const;

 private:
  friend class physics3d::World;
  Vector3 m_velocity;
  Vector3 m_angularVelocity;
  Vector3 m_pendingForce;       // accumulated as a velocity change per second of force
  Vector3 m_pendingVelocityChange;
};

}  // namespace engine
