#pragma once
// The 2D simulation's settings and queries. The simulation steps on the engine's fixed step, after the
// components' FixedUpdate; contacts are reported after each step (Collision2D.h).
//
// Queries see the transforms as they are now (moved transforms are pushed into the simulation first).
// Layer masks select colliders by their object's layer; triggers are found unless queriesHitTriggers is
// off. A ray that starts inside a collider hits it at its origin (distance 0, normal against the ray)
// unless queriesStartInColliders is off; a ray with no direction or no length tests its origin only.

#include <limits>
#include <vector>

#include "engine/core/LayerMask.h"
#include "engine/math/Math.h"
#include "engine/math/Ray.h"
#include "engine/core/Ref.h"

namespace engine {

class Collider2D;
class Rigidbody2D;
class Transform;

struct RaycastHit2D {
  Ref<Collider2D> collider;
  Vector2 point;
  Vector2 normal;
  float distance = 0;
  float fraction = 0;

  Collider2D* Collider() const { return collider.Get(); }
  Rigidbody2D* Rigidbody() const;
  Transform* GetTransform() const;
  explicit operator bool() const { return collider.Get() != nullptr; }
};

class Physics2D {
 public:
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  // Default (0, -9.81).
  static Vector2 Gravity();
  static void SetGravity(Vector2 gravity);
  static bool QueriesHitTriggers();
  static void SetQueriesHitTriggers(bool on);
  static bool QueriesStartInColliders();
  static void SetQueriesStartInColliders(bool on);

  // The layer collision matrix: every pair of layers collides until told otherwise.
  static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layer1, int layer2);
  // The layers that `layer` collides with.
  static int GetLayerCollisionMask(int layer);
  static void SetLayerCollisionMask(int layer, int mask);

  // The first collider along the ray, or an empty hit.
  static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = kInfinity,
                              int layerMask = LayerMask::kDefaultRaycastLayers);
  // Every collider along the ray, nearest first.
  static std::vector<RaycastHit2D> RaycastAll(Vector2 origin, Vector2 direction, float distance = kInfinity,
                                              int layerMask = LayerMask::kDefaultRaycastLayers);
  static RaycastHit2D Linecast(Vector2 start, Vector2 end, int layerMask = LayerMask::kDefaultRaycastLayers);

  // Colliders covering a point, overlapping a circle, or overlapping the box between two corners. The
  // single forms return the first found, or nullptr.
  static Collider2D* OverlapPoint(Vector2 point, int layerMask = LayerMask::kDefaultRaycastLayers);
  static std::vector<Collider2D*> OverlapPointAll(Vector2 point, int layerMask = LayerMask::kDefaultRaycastLayers);
  static Collider2D* OverlapCircle(Vector2 center, float radius, int layerMask = LayerMask::kDefaultRaycastLayers);
  static std::vector<Collider2D*> OverlapCircleAll(Vector2 center, float radius,
                                                   int layerMask = LayerMask::kDefaultRaycastLayers);
  static Collider2D* OverlapArea(Vector2 cornerA, Vector2 cornerB, int layerMask = LayerMask::kDefaultRaycastLayers);
  static std::vector<Collider2D*> OverlapAreaAll(Vector2 cornerA, Vector2 cornerB,
                                                 int layerMask = LayerMask::kDefaultRaycastLayers);

  // A 3D ray (from a camera) against the 2D colliders, each lying in the plane z = its object's z.
  // Nearest first along the ray; distance is along the 3D ray, point is where it meets the collider.
  static RaycastHit2D GetRayIntersection(const Ray& ray, float distance = kInfinity,
                                         int layerMask = LayerMask::kDefaultRaycastLayers);
  static std::vector<RaycastHit2D> GetRayIntersectionAll(const Ray& ray, float distance = kInfinity,
                                                         int layerMask = LayerMask::kDefaultRaycastLayers);

  // Pushes moved transforms into the simulation now (queries and steps do it themselves).
  static void SyncTransforms();
  // Runs one step of `step` seconds now, with its contact reports (the frame loop steps on its own).
  static void Simulate(float step);
};

}  // namespace engine
