#pragma once
// What a 2D contact tells the components involved, and the interfaces of the components that listen.
//
// Contacts are reported after each physics step (never from inside the solver), to the components of the
// collider's object and, when the collider sits on a child, of its rigid body's object: enter on the first
// step two colliders touch, stay on each later step they still touch, exit on the first step they no longer
// do (also when one of them is disabled, destroyed or leaves the simulation). A handler may move, disable
// or destroy either body; what it destroys receives nothing further.

#include <vector>

#include "engine/math/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class Collider2D;
class Rigidbody2D;
class SceneObject;

struct ContactPoint2D {
  Vector2 point;
  Vector2 normal;  // points from the other collider towards this one
  float separation = 0;  // negative while the shapes overlap
  float normalImpulse = 0;
  float tangentImpulse = 0;
};

class Collision2D {
 public:
  // The other side of the contact, and this side. Null once destroyed.
  Collider2D* Collider() const { return m_collider.Get(); }
  Collider2D* OtherCollider() const { return m_otherCollider.Get(); }
  Rigidbody2D* Rigidbody() const { return m_rigidbody.Get(); }
  Rigidbody2D* OtherRigidbody() const { return m_otherRigidbody.Get(); }
  // The other collider's object.
  SceneObject* GameObject() const;

  std::vector<ContactPoint2D> contacts;
  // Velocity of this side minus that of the other, as they were before the step.
  Vector2 relativeVelocity;

  int ContactCount() const { return static_cast<int>(contacts.size()); }
  const ContactPoint2D& GetContact(int index) const { return contacts.at(static_cast<size_t>(index)); }

 private:
  friend class Physics2DWorld;
  Ref<Collider2D> m_collider;
  Ref<Collider2D> m_otherCollider;
  Ref<Rigidbody2D> m_rigidbody;
  Ref<Rigidbody2D> m_otherRigidbody;
};

// Solid contacts (neither collider is a trigger).
class ICollision2DHandler {
 public:
  virtual ~ICollision2DHandler() = default;
  virtual void OnCollisionEnter2D(Collision2D& /*collision*/) {}
  virtual void OnCollisionStay2D(Collision2D& /*collision*/) {}
  virtual void OnCollisionExit2D(Collision2D& /*collision*/) {}
};

// Overlaps where at least one collider is a trigger; `other` is the collider on the other side.
class ITrigger2DHandler {
 public:
  virtual ~ITrigger2DHandler() = default;
  virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
  virtual void OnTriggerStay2D(Collider2D& /*other*/) {}
  virtual void OnTriggerExit2D(Collider2D& /*other*/) {}
};

}  // namespace engine
