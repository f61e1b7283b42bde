/*
 * Keeps the settings of one 2D body in fields and forwards them to its Box2D body while it has
 * one. Setters that take floats or vectors refuse non-finite values before anything is stored, and
 * a setting made without a body stays in the fields. Velocity and pose are read from Box2D when
 * there is a body, otherwise from the fields or the transform. Enabling and disabling hand the
 * component to the world to join or leave, and changes of type, mass, centre or constraints end in
 * ApplyMass.
 */
#include "engine/physics2d/Rigidbody2D.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Physics2DWorld.h"

namespace engine {
namespace {

bool Finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

b2BodyType ToB2(RigidbodyType2D t) {
  switch (t) {
    case RigidbodyType2D::Kinematic: return b2_kinematicBody;
    case RigidbodyType2D::Static: return b2_staticBody;
    default: return b2_dynamicBody;
  }
}

// Non-finite input would poison the simulation; it is refused with an error.
bool Accept(bool ok, const Component& c, const char* what) {
  if (!ok) Log::Error(std::string("Rigidbody2D on '") + c.Object().Name() + "': " + what + " is not a finite number");
  return ok;
}

}  // namespace

Rigidbody2D::~Rigidbody2D() {
  // Find rather than Get, so that tearing down never creates a world. This can follow OnDisable,
  // so RemoveBody has to bear a body that has already left.
  if (Physics2DWorld* w = Physics2DWorld::Find()) w->RemoveBody(*this);
}

void Rigidbody2D::OnEnable() { Physics2DWorld::Get().AddBody(*this); }

void Rigidbody2D::OnDisable() {
  if (Physics2DWorld* w = Physics2DWorld::Find()) w->RemoveBody(*this);
}

// Has to run again after any Box2D call that resets the mass data from the fixtures, as SetType
// and SetFixedRotation do, or the given mass and centre would be lost.
void Rigidbody2D::ApplyMass() {
  if (!m_body) return;
  if (m_body->GetType() != b2_dynamicBody) {
    // Box2D gives such a body no mass, so the sum is kept only for Mass() to answer with under
    // auto mass.
    m_autoMass = 0;
    for (b2Fixture* f = m_body->GetFixtureList(); f; f = f->GetNext()) {
      b2MassData md;
      f->GetMassData(&md);
      m_autoMass += md.mass;
    }
    return;
  }
  // From the colliders' shapes and densities first, then scaled to the given mass.
  b2MassData md;
  float area = 0;
  b2Vec2 centroid(0, 0);
  float inertiaOrigin = 0;
  for (b2Fixture* f = m_body->GetFixtureList(); f; f = f->GetNext()) {
    if (f->GetDensity() <= 0) continue;
    f->GetMassData(&md);
    area += md.mass;
    centroid += md.mass * md.center;
    inertiaOrigin += md.I;
  }
  m_autoMass = area;
  if (area > 0) centroid *= 1.0f / area;
  // Box2D gives each fixture's inertia about the body's origin, so the parallel axis term is taken
  // off here and put back below for the final mass and centre. A 2 by 1 box of density 1 centred
  // at (1, 0) has mass 2 and 2.83 about the origin, 0.83 about its centroid. Given mass 4, that
  // scales to 1.67, and data.I becomes 1.67 + 4 = 5.67.
  const float inertiaCentroid = area > 0 ? inertiaOrigin - area * b2Dot(centroid, centroid) : 0.0f;
  float mass = m_useAutoMass ? area : m_mass;
  // No fixture with density under auto mass leaves 0 here; a dynamic body needs a positive mass.
  if (!(mass > 0)) mass = 1.0f;
  const float inertia = area > 0 ? inertiaCentroid * (mass / area) : 0.0f;
  const b2Vec2 center = m_customCenter ? Physics2DWorld::ToB2(m_centerOfMass) : centroid;
  b2MassData data;
  data.mass = mass;
  data.center = center;
  // Box2D takes the inertia about the body's origin; a body with none does not turn.
  data.I = inertia > 1e-6f * (1.0f + mass * b2Dot(center, center)) ? inertia + mass * b2Dot(center, center) : 0.0f;
  m_body->SetMassData(&data);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
  if (type == m_type) return;
  m_type = type;
  if (!m_body) return;
  // Has to come before SetType, which destroys the body's contacts: Disturb first finds any
  // touching pairs the last step left unfound, and it reads them from those contacts.
  if (Physics2DWorld* w = Physics2DWorld::Find()) w->Disturb();
  m_body->SetType(ToB2(type));
  ApplyMass();
}

void Rigidbody2D::SetSimulated(bool simulated) {
  m_simulated = simulated;
  if (!m_body) return;
  // Before SetEnabled for the same reason as in SetBodyType: disabling a body destroys its
  // contacts.
  if (Physics2DWorld* w = Physics2DWorld::Find()) w->Disturb();
  m_body->SetEnabled(simulated);
}

float Rigidbody2D::Mass() const { return m_useAutoMass ? m_autoMass : m_mass; }

void Rigidbody2D::SetMass(float mass) {
  if (!Accept(std::isfinite(mass), *this, "mass")) return;
  // Zero and negative masses become 0.0001. The value is kept under auto mass too, and counts
  // again once that is turned off.
  m_mass = std::max(1e-4f, mass);
  ApplyMass();
}

void Rigidbody2D::SetUseAutoMass(bool autoMass) {
  m_useAutoMass = autoMass;
  ApplyMass();
}

Vector2 Rigidbody2D::CenterOfMass() const {
  if (m_body && m_body->GetType() == b2_dynamicBody) return Physics2DWorld::FromB2(m_body->GetLocalCenter());
  return m_centerOfMass;
}

void Rigidbody2D::SetCenterOfMass(Vector2 local) {
  if (!Accept(Finite(local), *this, "centre of mass")) return;
  m_customCenter = true;
  m_centerOfMass = local;
  ApplyMass();
}

void Rigidbody2D::ResetCenterOfMass() {
  m_customCenter = false;
  m_centerOfMass = {};
  ApplyMass();
}

Vector2 Rigidbody2D::WorldCenterOfMass() const {
  if (m_body) return Physics2DWorld::FromB2(m_body->GetWorldCenter());
  const Vector3 p = GetTransform().TransformPoint({m_centerOfMass.x, m_centerOfMass.y, 0});
  return {p.x, p.y};
}

float Rigidbody2D::Inertia() const {
  // GetInertia is about the body's origin; taking off mass times the squared distance to the
  // centre leaves the inertia about the centre of mass.
  return m_body ? m_body->GetInertia() - m_body->GetMass() * b2Dot(m_body->GetLocalCenter(), m_body->GetLocalCenter()) : 0;
}

void Rigidbody2D::SetGravityScale(float scale) {
  if (!Accept(std::isfinite(scale), *this, "gravity scale")) return;
  m_gravityScale = scale;
  if (m_body) {
    m_body->SetGravityScale(scale);
    // A sleeping body is not integrated, so without this it would hang where it is under the new
    // gravity.
    m_body->SetAwake(true);
  }
}

void Rigidbody2D::SetDrag(float drag) {
  if (!Accept(std::isfinite(drag), *this, "drag")) return;
  m_drag = std::max(0.0f, drag);
  if (m_body) m_body->SetLinearDamping(m_drag);
}

void Rigidbody2D::SetAngularDrag(float drag) {
  if (!Accept(std::isfinite(drag), *this, "angular drag")) return;
  m_angularDrag = std::max(0.0f, drag);
  if (m_body) m_body->SetAngularDamping(m_angularDrag);
}

void Rigidbody2D::SetConstraints(int constraints) {
  // Bits outside the three flags are dropped: 12 becomes 4. Only the rotation flag is passed to
  // Box2D here; the position flags are just stored.
  m_constraints = constraints & RigidbodyConstraints2D::FreezeAll;
  if (!m_body) return;
  m_body->SetFixedRotation(FreezeRotation());
  ApplyMass();
}

void Rigidbody2D::SetFreezeRotation(bool freeze) {
  SetConstraints(freeze ? (m_constraints | RigidbodyConstraints2D::FreezeRotation)
                        : (m_constraints & ~RigidbodyConstraints2D::FreezeRotation));
}

void Rigidbody2D::SetUseFullKinematicContacts(bool on) {
  if (on == m_fullKinematicContacts) return;
  m_fullKinematicContacts = on;
  // No body moves or changes here, so a world at rest would otherwise not look at its kinematic
  // contacts again.
  if (Physics2DWorld* w = Physics2DWorld::Find()) w->Disturb();
}

void Rigidbody2D::SetContinuous(bool on) {
  m_continuous = on;
  if (m_body) m_body->SetBullet(on);
}

Vector2 Rigidbody2D::Velocity() const { return m_body ? Physics2DWorld::FromB2(m_body->GetLinearVelocity()) : m_velocity; }

void Rigidbody2D::SetVelocity(Vector2 velocity) {
  if (!Accept(Finite(velocity), *this, "velocity")) return;
  m_velocity = velocity;
  if (m_body) m_body->SetLinearVelocity(Physics2DWorld::ToB2(velocity));
}

float Rigidbody2D::AngularVelocity() const {
  return m_body ? m_body->GetAngularVelocity() * Mathf::Rad2Deg : m_angularVelocity;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
  if (!Accept(std::isfinite(degreesPerSecond), *this, "angular velocity")) return;
  m_angularVelocity = degreesPerSecond;
  if (m_body) m_body->SetAngularVelocity(degreesPerSecond * Mathf::Deg2Rad);
}

Vector2 Rigidbody2D::Position() const {
  if (m_body) return Physics2DWorld::FromB2(m_body->GetPosition());
  const Vector3 p = GetTransform().Position();
  return {p.x, p.y};
}

void Rigidbody2D::SetPosition(Vector2 position) {
  if (!Accept(Finite(position), *this, "position")) return;
  const Vector3 old = GetTransform().Position();
  // The transform keeps its depth, since the simulation knows only x and y. Body and transform are
  // both moved, so that Position() agrees with the transform at once.
  GetTransform().SetPosition({position.x, position.y, old.z});
  if (m_body) {
    m_body->SetTransform(Physics2DWorld::ToB2(position), m_body->GetAngle());
    // SetTransform does not wake a body, and one asleep would stay hanging at the new place.
    m_body->SetAwake(true);
  }
}

float Rigidbody2D::Rotation() const {
  if (m_body) return m_body->GetAngle() * Mathf::Rad2Deg;
  b2Vec2 p;
  float angle;
  Physics2DWorld::PoseOf(GetTransform(), p, angle);
  return angle * Mathf::Rad2Deg;
}

void Rigidbody2D::SetRotation(float degrees) {
  if (!Accept(std::isfinite(degrees), *this, "rotation")) return;
  // Read before the body is turned, as Rotation() comes from it. Only the difference is applied,
  // about the world's z axis, so any tilt of the object out of the plane is kept: from 30 to 90
  // degrees it turns by 60.
  const float delta = degrees - Rotation();
  GetTransform().SetRotation(Quaternion::AngleAxis(delta, Vector3::Forward()) * GetTransform().Rotation());
  if (m_body) {
    m_body->SetTransform(m_body->GetPosition(), degrees * Mathf::Deg2Rad);
    m_body->SetAwake(true);
  }
}

void Rigidbody2D::MovePosition(Vector2 position) {
  if (!Accept(Finite(position), *this, "position")) return;
  // Only noted here, so Position() does not change yet, and a later call before the step replaces
  // the target.
  m_hasMoveTarget = true;
  m_moveTarget = position;
}

void Rigidbody2D::MoveRotation(float degrees) {
  if (!Accept(std::isfinite(degrees), *this, "rotation")) return;
  m_hasRotationTarget = true;
  m_rotationTarget = degrees;
}

void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
  // With no body the call is dropped without an error. A force adds up until the next step and
  // acts over its duration, while an impulse changes the velocity at once; Box2D ignores both on
  // bodies that are not dynamic.
  if (!m_body || !Accept(Finite(force), *this, "force")) return;
  if (mode == ForceMode2D::Impulse) m_body->ApplyLinearImpulseToCenter(Physics2DWorld::ToB2(force), true);
  else m_body->ApplyForceToCenter(Physics2DWorld::ToB2(force), true);
}

void Rigidbody2D::AddForceAtPosition(Vector2 force, Vector2 worldPoint, ForceMode2D mode) {
  if (!m_body || !Accept(Finite(force) && Finite(worldPoint), *this, "force")) return;
  // Away from the centre of mass, the push also turns the body unless its rotation is fixed.
  if (mode == ForceMode2D::Impulse)
    m_body->ApplyLinearImpulse(Physics2DWorld::ToB2(force), Physics2DWorld::ToB2(worldPoint), true);
  else
    m_body->ApplyForce(Physics2DWorld::ToB2(force), Physics2DWorld::ToB2(worldPoint), true);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
  if (!m_body || !Accept(std::isfinite(torque), *this, "torque")) return;
  if (mode == ForceMode2D::Impulse) m_body->ApplyAngularImpulse(torque, true);
  else m_body->ApplyTorque(torque, true);
}

// Without a body this is false, so IsSleeping() answers true.
bool Rigidbody2D::IsAwake() const { return m_body && m_body->IsAwake(); }
void Rigidbody2D::WakeUp() {
  if (m_body) m_body->SetAwake(true);
}
void Rigidbody2D::Sleep() {
  if (m_body) m_body->SetAwake(false);
}

std::vector<Collider2D*> Rigidbody2D::AttachedColliders() const {
  std::vector<Collider2D*> out;
  if (!m_body) return out;
  // The search also reaches children that have a body of their own; their colliders name that body
  // and are left out.
  for (Collider2D* c : Object().GetComponentsInChildren<Collider2D>())
    if (c->AttachedRigidbody() == this) out.push_back(c);
  return out;
}

bool Rigidbody2D::OverlapPoint(Vector2 worldPoint) const {
  if (!m_body) return false;
  // Tests the exact shapes, triggers included, at the body's pose in Box2D; a transform moved by
  // hand counts only once the world has taken it over.
  for (b2Fixture* f = m_body->GetFixtureList(); f; f = f->GetNext())
    if (f->TestPoint(Physics2DWorld::ToB2(worldPoint))) return true;
  return false;
}

}  // namespace engine
