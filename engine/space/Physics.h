#pragma once
// 3D physics queries and settings of the current engine's world: rays, sphere and box sweeps, overlaps,
// gravity and the layer collision matrix. Contacts and trigger overlaps are reported to components of
// both objects after each physics step (Component::OnTriggerEnter and the rest), never from inside the
// solver, so a handler may move or destroy objects and query the world.

#include <limits>
#include <vector>

#include "engine/core/LayerMask.h"
#include "engine/math/Ray.h"
#include "engine/core/Ref.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
  Collider* collider = nullptr;
  Vector3 point;
  Vector3 normal;
  float distance = 0;
  Rigidbody* rigidbody() const;
  Transform* transform() const;
};

struct ContactPoint {
  Vector3 point;
  Vector3 normal;  // pointing from the other collider towards this one
  float separation = 0;
};

// What a collision handler is told: the other collider, its body and the contact points.
struct Collision {
  Ref<Collider> collider;
  Ref<Rigidbody> rigidbody;
  std::vector<ContactPoint> contacts;
  Vector3 relativeVelocity;
};

enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

class Physics {
 public:
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();
  static constexpr int kDefaultMask = LayerMask::kDefaultRaycastLayers;
  using Q = QueryTriggerInteraction;

  // The nearest hit along the ray within maxDistance.
  static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity, int layerMask = kDefaultMask,
                      Q triggers = Q::UseGlobal);
  static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = kInfinity,
                      int layerMask = kDefaultMask, Q triggers = Q::UseGlobal);
  static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = kInfinity, int layerMask = kDefaultMask,
                      Q triggers = Q::UseGlobal);
  // Every hit along the ray, nearest first.
  static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfinity,
                                            int layerMask = kDefaultMask, Q triggers = Q::UseGlobal);
  // A sphere swept along the ray: the first collider it would touch (colliders it starts inside are missed).
  static bool SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance = kInfinity,
                         int layerMask = kDefaultMask, Q triggers = Q::UseGlobal);
  static bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit,
                         float maxDistance = kInfinity, int layerMask = kDefaultMask, Q triggers = Q::UseGlobal);
  // A box swept along a direction: every collider it touches, nearest first.
  static std::vector<RaycastHit> BoxCastAll(Vector3 center, Vector3 halfExtents, Vector3 direction,
                                            const Quaternion& orientation = Quaternion::Identity(),
                                            float maxDistance = kInfinity, int layerMask = kDefaultMask,
                                            Q triggers = Q::UseGlobal);
  static std::vector<Collider*> OverlapSphere(Vector3 position, float radius, int layerMask = LayerMask::kEverything,
                                              Q triggers = Q::UseGlobal);
  static std::vector<Collider*> OverlapBox(Vector3 center, Vector3 halfExtents,
                                           const Quaternion& orientation = Quaternion::Identity(),
                                           int layerMask = LayerMask::kEverything, Q triggers = Q::UseGlobal);
  static bool CheckSphere(Vector3 position, float radius, int layerMask = kDefaultMask, Q triggers = Q::UseGlobal);

  static Vector3 Gravity();
  static void SetGravity(Vector3 gravity);
  // Whether queries given UseGlobal hit triggers (true by default).
  static bool QueriesHitTriggers();
  static void SetQueriesHitTriggers(bool hit);
  // The layer collision matrix: pairs of layers whose colliders never touch (queries are not affected).
  static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layer1, int layer2);
  // Brings the world up to date with moved, added and changed colliders (queries do this themselves).
  static void SyncTransforms();
  // Runs one step of the simulation now, with its contact reports (the frame loop steps on its own).
  static void Simulate(float step);
};

}  // namespace engine
