#pragma once
// A target joint pulls a point of its object's rigid body towards a world target, like a spring of the
// given frequency and damping ratio limited to a maximum force. It needs a Rigidbody2D on its object and
// adds one (dynamic) when there is none. Disabling the component releases the body.

#include "engine/core/SceneObject.h"

class b2Joint;

namespace engine {

class Physics2DWorld;
class Rigidbody2D;

class TargetJoint2D : public Component {
 public:
  ~TargetJoint2D() override;

  // The pulled point in the body's local space.
  Vector2 Anchor() const { return m_anchor; }
  void SetAnchor(Vector2 local);
  // Where the anchor is pulled, in world space.
  Vector2 Target() const { return m_target; }
  void SetTarget(Vector2 world);
  // When on, the target is placed at the anchor's world position each time the joint is made.
  bool autoConfigureTarget = true;
  float MaxForce() const { return m_maxForce; }
  void SetMaxForce(float force);
  float Frequency() const { return m_frequency; }
  void SetFrequency(float hertz);
  float DampingRatio() const { return m_dampingRatio; }
  void SetDampingRatio(float ratio);

  Rigidbody2D* AttachedRigidbody() const;
  bool InWorld() const { return m_joint != nullptr; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class Physics2DWorld;
  Vector2 m_anchor;
  Vector2 m_target;
  float m_maxForce = 1000.0f;
  float m_frequency = 5.0f;
  float m_dampingRatio = 1.0f;
  b2Joint* m_joint = nullptr;
  bool m_wanted = false;  // enabled: the world makes the joint whenever the body exists
};

}  // namespace engine
