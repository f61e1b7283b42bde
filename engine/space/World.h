#pragma once
// The engine's 3D physics world on Bullet (private to engine/space: components and the Physics facade
// reach it; Bullet's headers stay in World.cpp).

#include <memory>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/space/Physics.h"

namespace engine {

class Collider;
class Engine;
class Rigidbody;

namespace physics3d {

struct Entry;

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The current engine's world, made (and hooked into its physics step) on first use.
  static World& Current();

  void Add(Collider& collider);
  void Remove(Collider& collider);

  void Sync();
  void Step(float dt);

  bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int mask, QueryTriggerInteraction q);
  std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance, int mask, QueryTriggerInteraction q);
  bool RaycastOne(const Collider& collider, const Ray& ray, RaycastHit& hit, float maxDistance);
  // Sweeps a sphere (halfExtents.x = radius, box false) or a box; all = every hit, else the nearest.
  std::vector<RaycastHit> Sweep(bool box, Vector3 center, Vector3 halfExtents, const Quaternion& orientation,
                                Vector3 direction, float maxDistance, int mask, QueryTriggerInteraction q, bool all);
  std::vector<Collider*> Overlap(bool box, Vector3 center, Vector3 halfExtents, const Quaternion& orientation,
                                 int mask, QueryTriggerInteraction q);
  Bounds BoundsOf(const Collider& collider);

  Vector3 gravity{0, -9.81f, 0};
  bool queriesHitTriggers = true;
  void IgnoreLayerCollision(int a, int b, bool ignore);
  bool LayersCollide(int a, int b) const { return (m_layerMasks[a & 31] >> (b & 31)) & 1; }

  // The world's record of the collider on the body's object, or null.
  static Entry* EntryFor(const Rigidbody& body);

 private:
  struct Impl;
  std::unique_ptr<Impl> m_impl;
  int m_layerMasks[32];
  void ReportContacts();
};

}  // namespace physics3d
}  // namespace engine
