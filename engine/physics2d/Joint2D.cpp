/*
 * Holds the settings of a joint whose Box2D side is made and destroyed by Physics2DWorld. m_joint
 * is null while there is no live body, so the setters store their value first; the world passes
 * force, frequency and damping on at its next step, while a new target goes to Box2D at once.
 */
#include "engine/physics2d/Joint2D.h"

#include <cmath>

#include "engine/physics2d/Physics2DWorld.h"
#include "engine/physics2d/Rigidbody2D.h"

namespace engine {

TargetJoint2D::~TargetJoint2D() {
  if (Physics2DWorld* w = Physics2DWorld::Find()) w->RemoveJoint(*this);
}

void TargetJoint2D::Awake() {
  if (!GetComponent<Rigidbody2D>()) Object().AddComponent<Rigidbody2D>();
}

void TargetJoint2D::OnEnable() { Physics2DWorld::Get().AddJoint(*this); }

void TargetJoint2D::OnDisable() {
  if (Physics2DWorld* w = Physics2DWorld::Find()) w->RemoveJoint(*this);
}

Rigidbody2D* TargetJoint2D::AttachedRigidbody() const {
  Rigidbody2D* rb = GetComponent<Rigidbody2D>();
  return rb && rb->InWorld() ? rb : nullptr;
}

void TargetJoint2D::SetAnchor(Vector2 local) {
  if (!std::isfinite(local.x) || !std::isfinite(local.y)) return;
  m_anchor = local;
  if (Physics2DWorld* w = Physics2DWorld::Find(); w && m_joint) {
    // The anchor is fixed when the joint is made: make it again around the new point.
    const Vector2 target = m_target;
    const bool autoTarget = autoConfigureTarget;
    // Off for the moment, or making the joint again would move the target onto the new anchor.
    autoConfigureTarget = false;
    w->RemoveJoint(*this);
    w->AddJoint(*this);
    autoConfigureTarget = autoTarget;
    SetTarget(target);
  }
}

void TargetJoint2D::SetTarget(Vector2 world) {
  if (!std::isfinite(world.x) || !std::isfinite(world.y)) return;
  m_target = world;
  if (m_joint) static_cast<b2MouseJoint*>(m_joint)->SetTarget(Physics2DWorld::ToB2(world));
}

void TargetJoint2D::SetMaxForce(float force) {
  // A non-finite value leaves the old one in place; a negative one becomes 0.
  if (std::isfinite(force)) m_maxForce = std::max(0.0f, force);
}

void TargetJoint2D::SetFrequency(float hertz) {
  if (std::isfinite(hertz)) m_frequency = std::max(0.0f, hertz);
}

void TargetJoint2D::SetDampingRatio(float ratio) {
  if (std::isfinite(ratio)) m_dampingRatio = std::max(0.0f, ratio);
}

}  // namespace engine
