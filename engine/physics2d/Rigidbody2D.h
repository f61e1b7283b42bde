#pragma once
// A 2D rigid body: moves its object by the simulation and carries the colliders on its object and on its
// children. Dynamic bodies fall under gravity and are pushed by contacts; kinematic ones move only by their
// velocity or by their transform; static ones stay. Moving the transform of any body teleports it at the
// next step; after a step the simulation writes positions and z rotations back to the transforms.
//
// A kinematic body meets static and kinematic colliders through triggers; its solid contacts with them
// are reported only with full kinematic contacts on.

#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/physics2d/PoseStamp.h"

class b2Body;

namespace engine {

class Collider2D;
class Physics2DWorld;

enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };
enum class ForceMode2D { Force = 0, Impulse = 1 };

namespace RigidbodyConstraints2D {
inline constexpr int None = 0;
inline constexpr int FreezePositionX = 1;
inline constexpr int FreezePositionY = 2;
inline constexpr int FreezeRotation = 4;
inline constexpr int FreezePosition = FreezePositionX | FreezePositionY;
inline constexpr int FreezeAll = FreezePosition | FreezeRotation;
}  // namespace RigidbodyConstraints2D

class Rigidbody2D : public Component {
 public:
  ~Rigidbody2D() override;

  RigidbodyType2D BodyType() const { return m_type; }
  void SetBodyType(RigidbodyType2D type);
  bool IsKinematic() const { return m_type == RigidbodyType2D::Kinematic; }
  void SetIsKinematic(bool kinematic) { SetBodyType(kinematic ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic); }
  // A body that is not simulated neither moves nor touches nor answers queries.
  bool Simulated() const { return m_simulated; }
  void SetSimulated(bool simulated);

  // Mass of a dynamic body: the given one (default 1), or with auto mass the colliders' area times density.
  float Mass() const;
  void SetMass(float mass);
  bool UseAutoMass() const { return m_useAutoMass; }
  void SetUseAutoMass(bool autoMass);
  // Centre of mass in the body's local space: the colliders' centroid unless set.
  Vector2 CenterOfMass() const;
  void SetCenterOfMass(Vector2 local);
  void ResetCenterOfMass();
  Vector2 WorldCenterOfMass() const;
  float Inertia() const;

  float GravityScale() const { return m_gravityScale; }
  void SetGravityScale(float scale);
  float Drag() const { return m_drag; }
  void SetDrag(float drag);
  float AngularDrag() const { return m_angularDrag; }
  void SetAngularDrag(float drag);
  int Constraints() const { return m_constraints; }
  void SetConstraints(int constraints);
  bool FreezeRotation() const { return (m_constraints & RigidbodyConstraints2D::FreezeRotation) != 0; }
  void SetFreezeRotation(bool freeze);
  bool UseFullKinematicContacts() const { return m_fullKinematicContacts; }
  void SetUseFullKinematicContacts(bool on);
  // Continuous collision detection against other dynamic bodies too (fast, small bodies).
  bool Continuous() const { return m_continuous; }
  void SetContinuous(bool on);

  Vector2 Velocity() const;
  void SetVelocity(Vector2 velocity);
  // Degrees per second, counter-clockwise.
  float AngularVelocity() const;
  void SetAngularVelocity(float degreesPerSecond);

  // The body's position and z rotation (degrees); setting them moves the body and its transform at once.
  Vector2 Position() const;
  void SetPosition(Vector2 position);
  float Rotation() const;
  void SetRotation(float degrees);
  // Moves the body to the point at the next step: a kinematic body travels there with the velocity it
  // takes, others are placed there.
  void MovePosition(Vector2 position);
  void MoveRotation(float degrees);

  void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
  void AddForceAtPosition(Vector2 force, Vector2 worldPoint, ForceMode2D mode = ForceMode2D::Force);
  void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

  bool IsAwake() const;
  bool IsSleeping() const { return !IsAwake(); }
  void WakeUp();
  void Sleep();

  // Colliders that move with this body now.
  std::vector<Collider2D*> AttachedColliders() const;
  bool InWorld() const { return m_body != nullptr; }
  bool OverlapPoint(Vector2 worldPoint) const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class Physics2DWorld;
  void ApplyMass();

  RigidbodyType2D m_type = RigidbodyType2D::Dynamic;
  bool m_simulated = true;
  float m_mass = 1.0f;
  bool m_useAutoMass = false;
  bool m_customCenter = false;
  Vector2 m_centerOfMass;
  float m_autoMass = 0;
  float m_gravityScale = 1.0f;
  float m_drag = 0.0f;
  float m_angularDrag = 0.05f;
  int m_constraints = RigidbodyConstraints2D::None;
  bool m_fullKinematicContacts = false;
  bool m_continuous = false;
  Vector2 m_velocity;
  float m_angularVelocity = 0;

  b2Body* m_body = nullptr;
  PoseStamp m_stamp;  // the transform and the body as the world last brought them together
  bool m_hasMoveTarget = false;
  Vector2 m_moveTarget;
  bool m_hasRotationTarget = false;
  float m_rotationTarget = 0;
  bool m_clearVelocityAfterStep = false;
  bool m_asleepBeforeStep = false;  // slept when the step began
  Vector2 m_preStepVelocity;
  Vector2 m_frozenPosition;
};

}  // namespace engine
