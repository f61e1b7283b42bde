#pragma once
// 3D colliders: the shapes the physics world tests rays, sweeps, overlaps and contacts against.
//
// A collider takes its object's world position, rotation and scale; `center` is an offset in the object's
// local space. A collider is in the world while it is enabled and its object is active. Without a rigid
// body on the same object it is static (it may still be moved by its transform); with one it is moved by
// the simulation (dynamic) or by its transform (kinematic). A trigger reports overlaps and never pushes.

#include <memory>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Ray.h"
#include "engine/core/SceneObject.h"

namespace engine {

class Mesh;
class Rigidbody;
struct RaycastHit;

namespace physics3d {
class World;
struct Entry;
}  // namespace physics3d

// What a collider's shape is, in world units once scale is applied; the world rebuilds its shape when
// this changes.
struct ColliderShape {
  enum class Kind { Box, Sphere, Capsule, Mesh };
  Kind kind = Kind::Box;
  Vector3 halfExtents;  // box
  float radius = 0;     // sphere, capsule
  float height = 0;     // capsule, end to end
  int axis = 1;         // capsule: 0 x, 1 y, 2 z
  const Mesh* mesh = nullptr;
  bool convex = false;
  Vector3 scale = Vector3::One();  // mesh vertices
  bool operator==(const ColliderShape&) const = default;
};

class Collider : public Component {
 public:
  ~Collider() override;

  bool isTrigger = false;
  Vector3 center;

  // The rigid body on the same object, or null.
  Rigidbody* AttachedRigidbody() const;
  // The world-space box around the shape (a zero box at the object when not in the world).
  Bounds GetBounds() const;
  // A ray against this collider alone.
  bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const;
  // The shape as the world builds it, scale applied.
  virtual ColliderShape Shape() const = 0;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class physics3d::World;
  physics3d::World* m_world = nullptr;
  physics3d::Entry* m_entry = nullptr;
};

class BoxCollider : public Collider {
 public:
  Vector3 size = Vector3::One();
  ColliderShape Shape() const override;
};

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;
  ColliderShape Shape() const override;
};

class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;
  float height = 2.0f;
  int direction = 1;  // the axis along the height: 0 x, 1 y, 2 z
  ColliderShape Shape() const override;
};

// A triangle mesh; static or kinematic unless convex (dynamic bodies need a convex mesh: the world uses
// the mesh's convex hull for them).
class MeshCollider : public Collider {
 public:
  std::shared_ptr<Mesh> sharedMesh;
  bool convex = false;
  ColliderShape Shape() const override;
};

}  // namespace engine
