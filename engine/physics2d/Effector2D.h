#pragma once
// Effectors push the dynamic bodies that overlap the colliders of their object marked "used by effector"
// (usually triggers), before each step. A point effector pushes away from a source point (a negative
// magnitude pulls); an area effector pushes in one direction. Both may also slow the bodies they hold.

#include "engine/core/LayerMask.h"
#include "engine/core/SceneObject.h"

namespace engine {

enum class EffectorSelection2D { Rigidbody = 0, Collider = 1 };
enum class EffectorForceMode2D { Constant = 0, InverseLinear = 1, InverseSquared = 2 };

class Effector2D : public Component {
 public:
  // Layers of the colliders pushed (when useColliderMask is on).
  bool useColliderMask = true;
  int colliderMask = LayerMask::kEverything;
  float forceMagnitude = 0.0f;
  // A random amount in [0, variation] added to the magnitude at each push.
  float forceVariation = 0.0f;
  float drag = 0.0f;
  float angularDrag = 0.0f;
  // Where the force is applied: the body's centre of mass, or the touching collider's centre.
  EffectorSelection2D forceTarget = EffectorSelection2D::Rigidbody;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  friend class Physics2DWorld;
  // The force on a body whose force point is `target`, pushed from `source` (world space).
  virtual Vector2 ForceAt(Vector2 source, Vector2 target) const = 0;
  float Magnitude() const;
};

class PointEffector2D : public Effector2D {
 public:
  float distanceScale = 1.0f;
  EffectorForceMode2D forceMode = EffectorForceMode2D::Constant;
  // The point pushed from: the object's rigid body position, or the centre of the touching collider of
  // the effector (the object's position without a body).
  EffectorSelection2D forceSource = EffectorSelection2D::Rigidbody;

 protected:
  Vector2 ForceAt(Vector2 source, Vector2 target) const override;
};

class AreaEffector2D : public Effector2D {
 public:
  // Degrees counter-clockwise from the x axis; relative to the object's z rotation unless global.
  float forceAngle = 0.0f;
  bool useGlobalAngle = false;

 protected:
  Vector2 ForceAt(Vector2 source, Vector2 target) const override;
};

}  // namespace engine
