/*
 * Answers queries and changes settings on the one Physics2DWorld. The shape and ray queries first
 * bring moved transforms over through Synced, collect candidates, filter them by layer and trigger
 * setting, and list a collider once however many fixtures it has. The single forms take the front
 * of the matching All form: for rays that is the nearest hit, for overlaps simply the first one
 * found. Non-finite points and negative sizes give an empty result.
 */
#include "engine/physics2d/Physics2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Physics2DWorld.h"
#include "engine/physics2d/Rigidbody2D.h"

namespace engine {
namespace {

// Box2D needs a finite end point, so an infinite distance is cut to this.
constexpr float kLongestRay = 1e6f;

bool Finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
bool ValidLayer(int layer) { return layer >= 0 && layer < 32; }

Physics2DWorld& Synced() {
  Physics2DWorld& w = Physics2DWorld::Get();
  w.SyncTransforms();
  return w;
}

// Every collider whose shapes pass `test`, among those whose boxes meet `box`.
template <class Test>
std::vector<Collider2D*> Overlaps(const b2AABB& box, int layerMask, Test&& test) {
  Physics2DWorld& w = Synced();
  struct Query : b2QueryCallback {
    std::vector<b2Fixture*> found;
    bool ReportFixture(b2Fixture* f) override {
      found.push_back(f);
      // True asks Box2D to go on to the next fixture.
      return true;
    }
  } query;
  w.World().QueryAABB(&query, box);
  std::vector<Collider2D*> out;
  for (b2Fixture* f : query.found) {
    if (!w.Accepts(f, layerMask) || !test(f)) continue;
    Collider2D* c = Physics2DWorld::ColliderOf(f);
    // A collider may own several fixtures, such as the pieces of a concave outline; it is listed
    // once, at the first that passes.
    if (std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
  }
  return out;
}

std::vector<Collider2D*> OverlapShape(const b2Shape& shape, const b2Transform& xf, int layerMask) {
  b2AABB box;
  shape.ComputeAABB(&box, xf, 0);
  return Overlaps(box, layerMask, [&](b2Fixture* f) {
    // Boxes can meet where the shapes inside them do not, so the exact test decides.
    return b2TestOverlap(&shape, 0, f->GetShape(), 0, xf, f->GetBody()->GetTransform());
  });
}

}  // namespace

Rigidbody2D* RaycastHit2D::Rigidbody() const {
  Collider2D* c = collider.Get();
  return c ? c->AttachedRigidbody() : nullptr;
}

Transform* RaycastHit2D::GetTransform() const {
  Collider2D* c = collider.Get();
  return c ? &c->GetTransform() : nullptr;
}

SceneObject* Collision2D::GameObject() const {
  Collider2D* c = m_collider.Get();
  return c ? &c->Object() : nullptr;
}

// ---- settings ---------------------------------------------------------------------------------------

Vector2 Physics2D::Gravity() { return Physics2DWorld::FromB2(Physics2DWorld::Get().World().GetGravity()); }

void Physics2D::SetGravity(Vector2 gravity) {
  if (!Finite(gravity)) return;
  Physics2DWorld& w = Physics2DWorld::Get();
  // Going on with an unchanged value would wake every body each time, and none could stay asleep.
  if (w.World().GetGravity() == Physics2DWorld::ToB2(gravity)) return;  // set every step by tilt controls
  w.World().SetGravity(Physics2DWorld::ToB2(gravity));
  // A sleeping body would not feel the new gravity until something else woke it.
  for (b2Body* b = w.World().GetBodyList(); b; b = b->GetNext()) b->SetAwake(true);
}

bool Physics2D::QueriesHitTriggers() { return Physics2DWorld::Get().queriesHitTriggers; }
void Physics2D::SetQueriesHitTriggers(bool on) { Physics2DWorld::Get().queriesHitTriggers = on; }
bool Physics2D::QueriesStartInColliders() { return Physics2DWorld::Get().queriesStartInColliders; }
void Physics2D::SetQueriesStartInColliders(bool on) { Physics2DWorld::Get().queriesStartInColliders = on; }

void Physics2D::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
  if (!ValidLayer(layer1) || !ValidLayer(layer2)) return;
  Physics2DWorld& w = Physics2DWorld::Get();
  // Both directions are written to keep the matrix symmetric: for layers 3 and 5, bit 5 of mask 3
  // and bit 3 of mask 5. Two equal layers write the same bit twice, which does no harm.
  for (auto [a, b] : {std::pair{layer1, layer2}, std::pair{layer2, layer1}}) {
    if (ignore) w.layerMasks[a] &= ~(1 << b);
    else w.layerMasks[a] |= 1 << b;
  }
  // Contacts that already exist were let through or refused under the old matrix, so they have to
  // be asked about again.
  w.RefilterAll();
}

bool Physics2D::GetIgnoreLayerCollision(int layer1, int layer2) {
  if (!ValidLayer(layer1) || !ValidLayer(layer2)) return false;
  return !Physics2DWorld::Get().LayersCollide(layer1, layer2);
}

int Physics2D::GetLayerCollisionMask(int layer) {
  return ValidLayer(layer) ? Physics2DWorld::Get().layerMasks[layer] : 0;
}

void Physics2D::SetLayerCollisionMask(int layer, int mask) {
  if (!ValidLayer(layer)) return;
  Physics2DWorld& w = Physics2DWorld::Get();
  // The matrix stays symmetric: each other layer keeps this one exactly when this one keeps it.
  for (int other = 0; other < 32; ++other) {
    const bool collide = (mask & (1 << other)) != 0;
    if (collide) {
      w.layerMasks[layer] |= 1 << other;
      w.layerMasks[other] |= 1 << layer;
    } else {
      w.layerMasks[layer] &= ~(1 << other);
      w.layerMasks[other] &= ~(1 << layer);
    }
  }
  w.RefilterAll();
}

void Physics2D::SyncTransforms() { Physics2DWorld::Get().SyncTransforms(); }

void Physics2D::Simulate(float step) { Physics2DWorld::Get().Step(step); }

// ---- overlaps ---------------------------------------------------------------------------------------

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vector2 point, int layerMask) {
  if (!Finite(point)) return {};
  b2AABB box;
  // A tiny box round the point finds the candidates; TestPoint then uses the exact point.
  box.lowerBound = Physics2DWorld::ToB2(point) - b2Vec2(1e-4f, 1e-4f);
  box.upperBound = Physics2DWorld::ToB2(point) + b2Vec2(1e-4f, 1e-4f);
  return Overlaps(box, layerMask, [&](b2Fixture* f) { return f->TestPoint(Physics2DWorld::ToB2(point)); });
}

Collider2D* Physics2D::OverlapPoint(Vector2 point, int layerMask) {
  auto all = OverlapPointAll(point, layerMask);
  return all.empty() ? nullptr : all.front();
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vector2 center, float radius, int layerMask) {
  if (!Finite(center) || !std::isfinite(radius) || radius < 0) return {};
  // A circle without a radius covers just its centre, so it is asked as a point.
  if (radius == 0) return OverlapPointAll(center, layerMask);
  b2CircleShape circle;
  circle.m_radius = radius;
  b2Transform xf;
  xf.Set(Physics2DWorld::ToB2(center), 0);
  return OverlapShape(circle, xf, layerMask);
}

Collider2D* Physics2D::OverlapCircle(Vector2 center, float radius, int layerMask) {
  auto all = OverlapCircleAll(center, radius, layerMask);
  return all.empty() ? nullptr : all.front();
}

std::vector<Collider2D*> Physics2D::OverlapAreaAll(Vector2 cornerA, Vector2 cornerB, int layerMask) {
  if (!Finite(cornerA) || !Finite(cornerB)) return {};
  // Half sizes from absolute differences, so the corners may come in any order: (4,1) and (0,3)
  // give 2 and 1.
  const float hx = std::fabs(cornerB.x - cornerA.x) * 0.5f, hy = std::fabs(cornerB.y - cornerA.y) * 0.5f;
  // A box thinner than Box2D's slop is too thin for a polygon, so its centre alone is tested.
  if (hx < b2_linearSlop || hy < b2_linearSlop) return OverlapPointAll((cornerA + cornerB) * 0.5f, layerMask);
  b2PolygonShape box;
  box.SetAsBox(hx, hy);
  b2Transform xf;
  xf.Set(Physics2DWorld::ToB2((cornerA + cornerB) * 0.5f), 0);
  return OverlapShape(box, xf, layerMask);
}

Collider2D* Physics2D::OverlapArea(Vector2 cornerA, Vector2 cornerB, int layerMask) {
  auto all = OverlapAreaAll(cornerA, cornerB, layerMask);
  return all.empty() ? nullptr : all.front();
}

// ---- rays -------------------------------------------------------------------------------------------

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vector2 origin, Vector2 direction, float distance, int layerMask) {
  std::vector<RaycastHit2D> hits;
  if (!Finite(origin) || !Finite(direction) || std::isnan(distance) || distance < 0) return hits;
  const Vector2 dir = direction.Normalized();
  const float length = std::min(distance, kLongestRay);
  Physics2DWorld& w = Synced();
  // With no direction or no length there is nothing to cast, so the origin is tested even when the
  // setting is off.
  const bool startInside = w.queriesStartInColliders || dir.SqrMagnitude() == 0 || length == 0;
  if (startInside) {
    // Box2D reports no hit for a ray that starts inside a circle or polygon, so these colliders
    // are found by a point test. Their distance stays 0, which puts them first after sorting.
    for (Collider2D* c : OverlapPointAll(origin, layerMask)) {
      RaycastHit2D hit;
      hit.collider = c;
      hit.point = origin;
      hit.normal = -dir;
      hits.push_back(hit);
    }
  }
  if (dir.SqrMagnitude() == 0 || length == 0) return hits;

  struct Cast : b2RayCastCallback {
    Physics2DWorld* world;
    int mask;
    std::vector<std::pair<b2Fixture*, b2RayCastOutput>> found;
    float ReportFixture(b2Fixture* f, const b2Vec2& /*point*/, const b2Vec2& normal, float fraction) override {
      if (world->Accepts(f, mask)) found.push_back({f, {normal, fraction}});
      // Returning the fraction would clip the ray at this hit, and 0 would end it.
      return 1.0f;  // every fixture along the whole ray
    }
  } cast;
  cast.world = &w;
  cast.mask = layerMask;
  const b2Vec2 p1 = Physics2DWorld::ToB2(origin);
  const b2Vec2 p2 = Physics2DWorld::ToB2(origin + dir * length);
  w.World().RayCast(&cast, p1, p2);
  // Box2D reports fixtures in no set order, so the nearest hit of each collider is kept as they
  // come: fixtures at 7 and then 4 leave only the hit at 4. A collider already hit at the origin
  // keeps its distance of 0.
  for (auto& [f, out] : cast.found) {
    Collider2D* c = Physics2DWorld::ColliderOf(f);
    const float d = out.fraction * length;
    auto same = std::find_if(hits.begin(), hits.end(), [&](const RaycastHit2D& h) { return h.collider.Get() == c; });
    if (same != hits.end()) {
      if (same->distance <= d) continue;
      hits.erase(same);
    }
    RaycastHit2D hit;
    hit.collider = c;
    hit.distance = d;
    hit.point = origin + dir * d;
    hit.normal = Physics2DWorld::FromB2(out.normal);
    hits.push_back(hit);
  }
  // A stable sort, so that hits at the same distance, such as several at the origin, keep the
  // order they were found in.
  std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit2D& a, const RaycastHit2D& b) { return a.distance < b.distance; });
  // Relative to the length really cast: after an infinite distance that is kLongestRay, so a hit
  // at 50 has a fraction of 0.00005.
  for (RaycastHit2D& h : hits) h.fraction = length > 0 ? h.distance / length : 0;
  return hits;
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask) {
  auto all = RaycastAll(origin, direction, distance, layerMask);
  return all.empty() ? RaycastHit2D{} : all.front();
}

RaycastHit2D Physics2D::Linecast(Vector2 start, Vector2 end, int layerMask) {
  return Raycast(start, end - start, (end - start).Magnitude(), layerMask);
}

std::vector<RaycastHit2D> Physics2D::GetRayIntersectionAll(const Ray& ray, float distance, int layerMask) {
  std::vector<RaycastHit2D> hits;
  // A ray running within one plane of constant z would make the division below blow up.
  if (std::isnan(distance) || distance < 0 || std::fabs(ray.direction.z) < 1e-6f) return hits;
  Physics2DWorld& w = Synced();
  // Each listed collider is tried in turn, since Box2D's own tree knows nothing of z.
  for (Collider2D* c : w.ColliderList()) {
    if (!c->InWorld()) continue;
    const int layer = c->Object().Layer();
    if (!ValidLayer(layer) || !(layerMask & (1 << layer))) continue;
    if (c->IsTrigger() && !w.queriesHitTriggers) continue;
    // The ray parameter where z equals the object's: from z = -10 with a direction z of 1, an
    // object at z = 0 gives t = 10.
    const float t = (c->GetTransform().Position().z - ray.origin.z) / ray.direction.z;
    // Written with a negation so that a NaN is dropped together with planes behind the origin.
    if (!(t >= 0) || t > distance) continue;
    const Vector3 p = ray.GetPoint(t);
    if (!c->OverlapPoint({p.x, p.y})) continue;
    RaycastHit2D hit;
    hit.collider = c;
    hit.point = {p.x, p.y};
    hit.normal = Vector2{-ray.direction.x, -ray.direction.y}.Normalized();
    hit.distance = t;
    hit.fraction = std::isinf(distance) ? 0 : (distance > 0 ? t / distance : 0);
    hits.push_back(hit);
  }
  std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit2D& a, const RaycastHit2D& b) { return a.distance < b.distance; });
  return hits;
}

RaycastHit2D Physics2D::GetRayIntersection(const Ray& ray, float distance, int layerMask) {
  auto all = GetRayIntersectionAll(ray, distance, layerMask);
  return all.empty() ? RaycastHit2D{} : all.front();
}

}  // namespace engine
