/*
 * Registers colliders with the current physics world and turns their settings into shapes in world
 * units. Enabling adds a collider; disabling or destroying removes it, and bounds and ray queries
 * are passed to the world while m_world is set. The shapes take the object's lossy scale, with its
 * signs removed for all but meshes, so mirrored objects still get positive sizes.
 */
#include "engine/space/Collider.h"

#include <cmath>

#include "engine/media/drawing/Mesh.h"
#include "engine/space/Physics.h"
#include "engine/space/Rigidbody.h"
#include "engine/space/World.h"

namespace engine {

namespace {

Vector3 AbsScale(const Component& c) {
  Vector3 s = c.GetTransform().LossyScale();
  return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
}

float MaxOf(Vector3 v) { return std::max(v.x, std::max(v.y, v.z)); }

}  // namespace

Collider::~Collider() {
  if (m_world) m_world->Remove(*this);
}

void Collider::OnEnable() { physics3d::World::Current().Add(*this); }

void Collider::OnDisable() {
  if (m_world) m_world->Remove(*this);
}

Rigidbody* Collider::AttachedRigidbody() const { return GetComponent<Rigidbody>(); }

Bounds Collider::GetBounds() const {
  if (!m_world) return Bounds(GetTransform().Position(), Vector3::Zero());
  return m_world->BoundsOf(*this);
}

bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
  return m_world && m_world->RaycastOne(*this, ray, hit, maxDistance);
}

ColliderShape BoxCollider::Shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Box;
  s.halfExtents = Vector3::Scale(size, AbsScale(*this)) * 0.5f;
  return s;
}

ColliderShape SphereCollider::Shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Sphere;
  // A sphere cannot become an ellipsoid, so the largest axis scale wins: radius 0.5 under scale
  // (1, 3, 2) gives 1.5.
  s.radius = std::fabs(radius) * MaxOf(AbsScale(*this));
  return s;
}

ColliderShape CapsuleCollider::Shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Capsule;
  Vector3 scale = AbsScale(*this);
  float axisScale[3] = {scale.x, scale.y, scale.z};
  s.axis = direction >= 0 && direction <= 2 ? direction : 1;
  float across = 0;
  for (int i = 0; i < 3; ++i)
    if (i != s.axis) across = std::max(across, axisScale[i]);
  s.radius = std::fabs(radius) * across;
  // The height runs end to end, caps included, so it cannot be less than two radii: radius 0.5 and
  // height 2 under a uniform scale, with the across scale raised to 3, give radius 1.5 and height
  // 3, a sphere.
  s.height = std::max(std::fabs(height) * axisScale[s.axis], 2 * s.radius);
  return s;
}

ColliderShape MeshCollider::Shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Mesh;
  s.mesh = sharedMesh.get();
  s.convex = convex;
  s.scale = GetTransform().LossyScale();
  return s;
}

}  // namespace engine
