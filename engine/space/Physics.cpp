/*
 * Forwards the static physics queries and settings to the world that is current at the moment of
 * the call. Nothing is cached here, so a setting such as gravity belongs to that world alone.
 * Overloads taking an origin and direction build a Ray and pass it to the Ray form. Sphere and box
 * queries share the world's Sweep and Overlap, where a leading bool picks the shape: false for a
 * sphere, true for a box.
 */
#include "engine/space/Physics.h"

#include "engine/space/Collider.h"
#include "engine/space/Rigidbody.h"
#include "engine/space/World.h"

namespace engine {

using physics3d::World;

// A default-constructed hit has no collider, so both accessors return null for it instead of
// dereferencing.
Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->AttachedRigidbody() : nullptr; }
Transform* RaycastHit::transform() const { return collider ? &collider->GetTransform() : nullptr; }

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask, Q triggers) {
  return World::Current().Raycast(ray, hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask, Q triggers) {
  return Raycast(Ray(origin, direction), hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask, Q triggers) {
  // Filled by the query and then dropped, as this overload only answers whether something was hit.
  RaycastHit hit;
  return Raycast(Ray(origin, direction), hit, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask, Q triggers) {
  return World::Current().RaycastAll(ray, maxDistance, layerMask, triggers);
}

bool Physics::SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance, int layerMask, Q triggers) {
  // The radius fills all three extents, so 0.5 is passed as {0.5, 0.5, 0.5}; the rotation is
  // identity because turning a sphere changes nothing.
  auto hits = World::Current().Sweep(false, ray.origin, {radius, radius, radius}, Quaternion::Identity(), ray.direction,
                                     maxDistance, layerMask, triggers, false);
  // On a miss the caller's hit keeps its old contents, so check the return value before reading
  // it.
  if (hits.empty()) return false;
  hit = hits.front();
  return true;
}

bool Physics::SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit, float maxDistance,
                         int layerMask, Q triggers) {
  return SphereCast(Ray(origin, direction), radius, hit, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::BoxCastAll(Vector3 center, Vector3 halfExtents, Vector3 direction,
                                            const Quaternion& orientation, float maxDistance, int layerMask,
                                            Q triggers) {
  return World::Current().Sweep(true, center, halfExtents, orientation, direction, maxDistance, layerMask, triggers,
                                true);
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 position, float radius, int layerMask, Q triggers) {
  return World::Current().Overlap(false, position, {radius, radius, radius}, Quaternion::Identity(), layerMask,
                                  triggers);
}

std::vector<Collider*> Physics::OverlapBox(Vector3 center, Vector3 halfExtents, const Quaternion& orientation,
                                           int layerMask, Q triggers) {
  return World::Current().Overlap(true, center, halfExtents, orientation, layerMask, triggers);
}

bool Physics::CheckSphere(Vector3 position, float radius, int layerMask, Q triggers) {
  // Collects the whole overlap list just to test whether it is empty. The mask is passed on
  // explicitly because the defaults differ: kDefaultMask here, kEverything in OverlapSphere.
  return !OverlapSphere(position, radius, layerMask, triggers).empty();
}

Vector3 Physics::Gravity() { return World::Current().gravity; }
void Physics::SetGravity(Vector3 gravity) { World::Current().gravity = gravity; }
bool Physics::QueriesHitTriggers() { return World::Current().queriesHitTriggers; }
void Physics::SetQueriesHitTriggers(bool hit) { World::Current().queriesHitTriggers = hit; }
void Physics::IgnoreLayerCollision(int a, int b, bool ignore) { World::Current().IgnoreLayerCollision(a, b, ignore); }
// The world stores the opposite sense, so the answer is negated: a pair that does not collide is
// reported as ignored.
bool Physics::GetIgnoreLayerCollision(int a, int b) { return !World::Current().LayersCollide(a, b); }
void Physics::SyncTransforms() { World::Current().Sync(); }
void Physics::Simulate(float step) { World::Current().Step(step); }

}  // namespace engine
