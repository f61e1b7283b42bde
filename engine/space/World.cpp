/*
 * Mirrors colliders and rigidbodies into a Bullet world, steps it and answers rays, sweeps and
 * overlaps. Add only makes an Entry; Sync later builds or refreshes its Bullet body from the
 * transform, shape, layer and rigidbody, and the queries call it first so they see moves made
 * since the last step. Step runs Sync, hands over pending forces, simulates, writes dynamic poses
 * back to the transforms and then reports contacts. Entries are pointed to by both collider and
 * Bullet body, so each keeps one address while listed. Velocity accessors use the live dynamic
 * body, else stored values.
 */
#include "engine/space/World.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <map>
#include <unordered_map>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/media/drawing/Mesh.h"
#include "engine/space/Collider.h"
#include "engine/space/Rigidbody.h"

namespace engine::physics3d {

namespace {

// Rays and sweeps given no end stop this far away.
constexpr float kFarAway = 1e5f;
// Manifold points closer than this count as touching.
constexpr float kTouching = 0.005f;
// Collision skin given to hulls and triangle meshes in place of Bullet's larger default.
constexpr float kMeshMargin = 0.01f;

btVector3 Bt(Vector3 v) { return {v.x, v.y, v.z}; }
Vector3 Ev(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion Bt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
Quaternion Eq(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

}  // namespace

// Static bodies have no active rigidbody, kinematic ones follow their transform, and dynamic ones
// are moved by Bullet and write their transform back.
enum class Mode { Static, Kinematic, Dynamic };

// One collider's record. Shape, mode, rigidbody, layer, mask and trigger hold what the Bullet body
// was last built or filed with, so that Sync can tell what changed.
struct Entry {
  Collider* collider = nullptr;
  Ref<Collider> ref;
  uint64_t id = 0;
  // Own place in Impl::entries, kept up to date by Remove so that removal needs no search.
  size_t index = 0;
  ColliderShape shape;
  Mode mode = Mode::Static;
  Rigidbody* rigidbody = nullptr;
  int layer = 0;
  int mask = -1;
  bool trigger = false;
  Vector3 position;  // the pose last given to or taken from Bullet
  Quaternion rotation;
  // Body points at shape and shape at triangles, none owning the next. Members die in reverse
  // order, so the body goes first.
  std::unique_ptr<btTriangleMesh> triangles;
  std::unique_ptr<btCollisionShape> btShape;
  std::unique_ptr<btRigidBody> body;
};

// Bullet keeps plain pointers to the dispatcher, broadphase, solver and configuration, so they are
// declared before the world and outlive it.
struct World::Impl {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  std::vector<std::unique_ptr<Entry>> entries;
  uint64_t nextId = 1;

  // What one touching pair looked like at the end of a step. Refs are used because a collider may
  // be gone by the time its event is delivered.
  struct PairState {
    Ref<Collider> a, b;
    bool trigger = false;
    std::vector<ContactPoint> contacts;  // as seen from a
    Vector3 relativeVelocity;
  };
  // Pairs touching after the last step, keyed by entry ids with the smaller first. ReportContacts
  // compares it with the new set to tell enter, stay and exit apart.
  std::map<std::pair<uint64_t, uint64_t>, PairState> touching;
};

namespace {

// Relies on Sync having set the user pointer to the Entry; objects without one, such as an overlap
// probe, give null.
Entry* EntryOf(const btCollisionObject* o) { return o ? static_cast<Entry*>(o->getUserPointer()) : nullptr; }

// The world's own setting counts only for UseGlobal; any value other than Collide and UseGlobal
// leaves triggers out.
bool HitsTriggers(QueryTriggerInteraction q, bool global) {
  return q == QueryTriggerInteraction::Collide || (q == QueryTriggerInteraction::UseGlobal && global);
}

// Queries filter by the collider's layer and trigger flag only (never by the bodies' collision groups).
bool Accept(const btBroadphaseProxy* proxy, int mask, bool triggers) {
  // Layer 3 with mask 8 passes, since 8 >> 3 leaves bit 0 set; the default mask -1 passes all 32
  // layers.
  const Entry* e = EntryOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  if (!e || !e->ref) return false;
  if (!((mask >> e->layer) & 1)) return false;
  return triggers || !e->trigger;
}

struct ClosestRay : btCollisionWorld::ClosestRayResultCallback {
  ClosestRay(const btVector3& a, const btVector3& b, int m, bool t) : ClosestRayResultCallback(a, b), mask(m), triggers(t) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override { return Accept(proxy, mask, triggers); }
  int mask;
  bool triggers;
};

// Bullet does not shorten the ray after a hit here, so hits arrive in no useful order and
// RaycastAll sorts them.
struct AllRays : btCollisionWorld::AllHitsRayResultCallback {
  AllRays(const btVector3& a, const btVector3& b, int m, bool t) : AllHitsRayResultCallback(a, b), mask(m), triggers(t) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override { return Accept(proxy, mask, triggers); }
  int mask;
  bool triggers;
};

// Collects sweep hits itself, because Bullet's ready-made convex callback keeps only the closest
// one.
struct SweepHits : btCollisionWorld::ConvexResultCallback {
  SweepHits(int m, bool t, bool a) : mask(m), triggers(t), all(a) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override { return Accept(proxy, mask, triggers); }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    Hit h;
    h.object = r.m_hitCollisionObject;
    h.fraction = r.m_hitFraction;
    // Bullet fills this field with a world-space point in spite of its name, so unlike the normal
    // it needs no turning.
    h.point = r.m_hitPointLocal;
    h.normal = normalInWorldSpace ? r.m_hitNormalLocal
                                  : h.object->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    hits.push_back(h);
    // Shortening the sweep makes Bullet drop anything farther, but nearer hits found later are
    // still appended. The list can therefore hold several even when one is wanted, and Sweep cuts
    // it down.
    if (!all) m_closestHitFraction = r.m_hitFraction;
    return m_closestHitFraction;
  }
  struct Hit {
    const btCollisionObject* object;
    btScalar fraction;
    btVector3 point, normal;
  };
  std::vector<Hit> hits;
  int mask;
  bool triggers;
  bool all;
};

// Gathers each object the probe touches once, however many contact points the pair has.
struct OverlapHits : btCollisionWorld::ContactResultCallback {
  OverlapHits(const btCollisionObject* self, int m, bool t) : probe(self), mask(m), triggers(t) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override { return Accept(proxy, mask, triggers); }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                           const btCollisionObjectWrapper* w1, int, int) override {
    // Bullet also reports points that are near but apart. A distance of -0.02 is an overlap and
    // passes; 0.001 is a gap and is dropped.
    if (cp.getDistance() > 1e-4f) return 0;
    // Bullet may put the probe on either side of the pair.
    const btCollisionObject* other = w0->getCollisionObject() == probe ? w1->getCollisionObject() : w0->getCollisionObject();
    if (std::find(found.begin(), found.end(), other) == found.end()) found.push_back(other);
    return 0;
  }
  const btCollisionObject* probe;
  std::vector<const btCollisionObject*> found;
  int mask;
  bool triggers;
};

// The collider's pose: the object's position and rotation, moved by the scaled local centre.
void PoseOf(const Collider& c, Vector3& position, Quaternion& rotation) {
  // With the object at y = 3, scale 2, no rotation and a local centre of (0, 1, 0), the pose lies
  // at y = 3 + 2 * 1 = 5. Step undoes the same sum when it writes a body back.
  const Transform& t = c.GetTransform();
  rotation = t.Rotation();
  position = t.Position() + rotation * Vector3::Scale(t.LossyScale(), c.center);
}

btTransform BtPose(Vector3 p, const Quaternion& q) { return btTransform(Bt(q), Bt(p)); }

Mode ModeOf(const Rigidbody* rb) {
  if (!rb) return Mode::Static;
  return rb->isKinematic ? Mode::Kinematic : Mode::Dynamic;
}

// Returns null for a mesh that can't be used, which leaves the collider without a body. For a
// triangle mesh, `tris` receives the data the shape points into, and the caller must keep it as
// long as the shape.
std::unique_ptr<btCollisionShape> MakeShape(const ColliderShape& s, Mode mode, std::unique_ptr<btTriangleMesh>& tris) {
  using K = ColliderShape::Kind;
  switch (s.kind) {
    case K::Box: return std::make_unique<btBoxShape>(Bt(s.halfExtents));
    case K::Sphere: return std::make_unique<btSphereShape>(s.radius);
    case K::Capsule: {
      // Bullet wants the length between the cap centres, not the full height: height 2 and radius
      // 0.5 give 1. A capsule shorter than its caps becomes a sphere instead of getting a negative
      // length.
      float cyl = std::max(0.0f, s.height - 2 * s.radius);
      if (s.axis == 0) return std::make_unique<btCapsuleShapeX>(s.radius, cyl);
      if (s.axis == 2) return std::make_unique<btCapsuleShapeZ>(s.radius, cyl);
      return std::make_unique<btCapsuleShape>(s.radius, cyl);
    }
    case K::Mesh: {
      if (!s.mesh || s.mesh->triangles.empty() || !s.mesh->IsValid()) return nullptr;
      const Mesh& m = *s.mesh;
      // Bullet's triangle mesh shape is for bodies that forces don't move, so a dynamic body gets
      // the convex hull even if the collider isn't marked convex. Hollows are then filled in.
      if (s.convex || mode == Mode::Dynamic) {
        auto hull = std::make_unique<btConvexHullShape>();
        // Passing false puts off the bounding box, which is worked out once after the last point
        // instead of once per vertex.
        for (const Vector3& v : m.vertices) hull->addPoint(Bt(Vector3::Scale(v, s.scale)), false);
        hull->recalcLocalAabb();
        hull->setMargin(kMeshMargin);
        return hull;
      }
      tris = std::make_unique<btTriangleMesh>();
      // Whole triples only: 7 indices make two triangles and the last index is left out.
      for (size_t i = 0; i + 2 < m.triangles.size(); i += 3)
        tris->addTriangle(Bt(Vector3::Scale(m.vertices[m.triangles[i]], s.scale)),
                          Bt(Vector3::Scale(m.vertices[m.triangles[i + 1]], s.scale)),
                          Bt(Vector3::Scale(m.vertices[m.triangles[i + 2]], s.scale)));
      auto shape = std::make_unique<btBvhTriangleMeshShape>(tris.get(), true);
      shape->setMargin(kMeshMargin);
      return shape;
    }
  }
  return nullptr;
}

// Callers pass the hit fraction times the ray length as distance: 0.2 of a ray of length 50 gives
// 10. The collider stays unset if the object has no entry.
RaycastHit MakeHit(const btCollisionObject* o, const btVector3& point, const btVector3& normal, float distance) {
  RaycastHit h;
  if (Entry* e = EntryOf(o)) h.collider = e->collider;
  h.point = Ev(point);
  h.normal = Ev(normal).Normalized();
  h.distance = distance;
  return h;
}

// Calls one side's handlers for a pair; phase 0 is enter, 1 stay, 2 exit. Nothing is sent once
// either collider is gone, and `collision` may be null only for triggers.
void Deliver(const Ref<Collider>& self, const Ref<Collider>& other, bool trigger, int phase,
             const Collision* collision) {
  if (!self || !other) return;
  // Handlers may add or destroy components, so the list is copied as refs first, and each ref and
  // the other collider are checked again just before the call.
  std::vector<Ref<Component>> targets;
  for (const auto& c : self->Object().Components()) targets.emplace_back(c.get());
  for (Ref<Component>& ref : targets) {
    Component* c = ref.Get();
    if (!c || !c->IsActiveAndEnabled() || !other) continue;
    Guarded([&] {
      if (trigger) {
        if (phase == 0) c->OnTriggerEnter(*other);
        else if (phase == 1) c->OnTriggerStay(*other);
        else c->OnTriggerExit(*other);
      } else {
        if (phase == 0) c->OnCollisionEnter(*collision);
        else if (phase == 1) c->OnCollisionStay(*collision);
        else c->OnCollisionExit(*collision);
      }
    });
  }
}

}  // namespace

World::World() : m_impl(std::make_unique<Impl>()) {
  // All bits set: every layer collides with every other until IgnoreLayerCollision clears a bit.
  std::fill(std::begin(m_layerMasks), std::end(m_layerMasks), -1);
  m_impl->world.setGravity(Bt(gravity));
}

// Entries are declared after the Bullet world and so die before it; their bodies must leave it
// first or it would hold dangling pointers. Colliders may live on, so their links back are cleared
// too.
World::~World() {
  for (auto& e : m_impl->entries) {
    if (e->body) m_impl->world.removeRigidBody(e->body.get());
    if (e->collider) {
      e->collider->m_world = nullptr;
      e->collider->m_entry = nullptr;
    }
  }
}

World& World::Current() {
  Engine& engine = Engine::Current();
  return engine.Facility<World>([](Engine& owner, World& world) {
    // The hook keeps a reference, so the world must stay at this address as long as the hook can
    // run.
    owner.AddHook(FramePhase::Physics, [&world] { world.Step(Time::FixedDeltaTime()); });
  });
}

// Adding twice does nothing. No Bullet body exists until the next Sync, which reads the collider's
// settings as they are then.
void World::Add(Collider& collider) {
  if (collider.m_entry) return;
  auto e = std::make_unique<Entry>();
  e->collider = &collider;
  e->ref = Ref<Collider>(&collider);
  // Ids are not reused, so a new collider can't be mistaken for a removed one in the touching
  // pairs.
  e->id = m_impl->nextId++;
  e->index = m_impl->entries.size();
  collider.m_world = this;
  collider.m_entry = e.get();
  m_impl->entries.push_back(std::move(e));
}

namespace {

// The body must leave the world while still alive, which also drops its contacts; then each object
// goes before the one it points at.
void RemoveBody(btDiscreteDynamicsWorld& world, Entry& e) {
  if (e.body) world.removeRigidBody(e.body.get());
  e.body.reset();
  e.btShape.reset();
  e.triangles.reset();
}

}  // namespace

// Also forgets the collider's touching pairs, so the other side gets no exit event for them. It
// reorders the entries and must not run inside a loop over them; contact handlers run after those
// loops have ended.
void World::Remove(Collider& collider) {
  Entry* e = collider.m_entry;
  if (!e) return;
  RemoveBody(m_impl->world, *e);
  for (auto it = m_impl->touching.begin(); it != m_impl->touching.end();)
    it = (it->first.first == e->id || it->first.second == e->id) ? m_impl->touching.erase(it) : std::next(it);
  auto& list = m_impl->entries;
  size_t i = e->index;
  collider.m_world = nullptr;
  collider.m_entry = nullptr;
  // The last entry fills the gap, so removal is quick at the cost of order. Removing index 1 of 4
  // moves entry 3 to index 1, and its stored index must follow.
  std::swap(list[i], list.back());
  list[i]->index = i;
  list.pop_back();
}

// Both masks change because Bullet lets two bodies collide only if each one's mask holds the
// other's group. Layers wrap at 32, so 33 means 1. Bodies take up the new mask at the next Sync.
void World::IgnoreLayerCollision(int a, int b, bool ignore) {
  a &= 31;
  b &= 31;
  if (ignore) {
    m_layerMasks[a] &= ~(1 << b);
    m_layerMasks[b] &= ~(1 << a);
  } else {
    m_layerMasks[a] |= 1 << b;
    m_layerMasks[b] |= 1 << a;
  }
}

// Brings Bullet in line with the scene in order of cost: rebuild the body if its shape, mode or
// rigidbody changed, file it again if only its layer, mask or trigger flag did, then refresh its
// settings and pose. Cheap when nothing changed, so queries can call it every time.
void World::Sync() {
  btDiscreteDynamicsWorld& world = m_impl->world;
  if (!(Ev(world.getGravity()) == gravity)) world.setGravity(Bt(gravity));
  for (auto& ptr : m_impl->entries) {
    Entry& e = *ptr;
    Collider& c = *e.collider;
    Rigidbody* rb = c.AttachedRigidbody();
    // A switched-off rigidbody counts as none, which turns the collider static until it is enabled
    // again.
    if (rb && !rb->IsActiveAndEnabled()) rb = nullptr;
    Mode mode = ModeOf(rb);
    ColliderShape shape = c.Shape();
    int layer = c.Object().Layer() & 31;
    // A missing body also asks for a rebuild, so a mesh that gave no shape is tried again at each
    // Sync.
    bool rebuild = !e.body || !(shape == e.shape) || mode != e.mode || rb != e.rigidbody;
    bool refilter = layer != e.layer || m_layerMasks[layer] != e.mask || c.isTrigger != e.trigger;
    Vector3 position;
    Quaternion rotation;
    PoseOf(c, position, rotation);

    if (rebuild) {
      // Changing shape mustn't stop a moving object, so its linear velocity is carried over.
      // Without an old body, the velocity set on the rigidbody before its first Sync is used.
      Vector3 keepVelocity = e.body ? Ev(e.body->getLinearVelocity()) : (rb ? rb->m_velocity : Vector3::Zero());
      RemoveBody(world, e);
      e.shape = shape;
      e.mode = mode;
      e.rigidbody = rb;
      e.btShape = MakeShape(shape, mode, e.triangles);
      if (!e.btShape) continue;  // an empty or broken mesh: nothing to collide with
      // Bullet takes mass 0 to mean a body that can't be moved, so dynamic bodies get at least
      // 1e-4 and the others exactly 0.
      float mass = mode == Mode::Dynamic ? std::max(rb->mass, 1e-4f) : 0.0f;
      btVector3 inertia(0, 0, 0);
      if (mass > 0) e.btShape->calculateLocalInertia(mass, inertia);
      btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, e.btShape.get(), inertia);
      info.m_startWorldTransform = BtPose(position, rotation);
      e.body = std::make_unique<btRigidBody>(info);
      // Lets EntryOf find the way back from any contact or hit; valid because the entry is held by
      // pointer and stays put when the list grows.
      e.body->setUserPointer(&e);
      if (mode == Mode::Kinematic)
        e.body->setCollisionFlags(e.body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
      if (mode == Mode::Dynamic) e.body->setLinearVelocity(Bt(keepVelocity));
      refilter = true;
    }
    if (refilter) {
      // Bullet reads group and mask only when a body is added, so a change means taking it out and
      // adding it again. A body just built isn't in the world yet.
      if (!rebuild) world.removeRigidBody(e.body.get());
      e.layer = layer;
      e.mask = m_layerMasks[layer];
      e.trigger = c.isTrigger;
      // Trigger bodies are still tested for contact but push nothing. Clearing the flag first lets
      // a collider stop being a trigger.
      int flags = e.body->getCollisionFlags() & ~btCollisionObject::CF_NO_CONTACT_RESPONSE;
      if (e.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
      e.body->setCollisionFlags(flags);
      world.addRigidBody(e.body.get(), 1 << layer, e.mask);
      // Moving bodies stay awake so that every step tests them; static ones sleep until moved.
      e.body->forceActivationState(mode == Mode::Static ? ISLAND_SLEEPING : DISABLE_DEACTIVATION);
      e.position = position;
      e.rotation = rotation;
    }
    if (mode == Mode::Dynamic) {
      // Set at each Sync, so changes to drag, constraints or gravity use take effect without a
      // rebuild.
      e.body->setDamping(std::max(0.0f, rb->drag), std::max(0.0f, rb->angularDrag));
      // A frozen axis gets factor 0: FreezePositionY alone gives (1, 0, 1), so the solver can't
      // move the body up or down.
      auto factor = [&](int bit) { return (rb->constraints & bit) ? 0.0f : 1.0f; };
      e.body->setLinearFactor({factor(FreezePositionX), factor(FreezePositionY), factor(FreezePositionZ)});
      e.body->setAngularFactor({factor(FreezeRotationX), factor(FreezeRotationY), factor(FreezeRotationZ)});
      // Must follow both addRigidBody and the world's setGravity, since each of them overwrites
      // the body's own gravity.
      e.body->setGravity(rb->useGravity ? Bt(gravity) : btVector3(0, 0, 0));
    }
    if (!(position == e.position) || !(rotation == e.rotation)) {
      // Moved by its transform (or teleported, for a dynamic body).
      e.body->setWorldTransform(BtPose(position, rotation));
      // A kinematic body keeps its old interpolation pose, from which Bullet works out the
      // velocity it pushes others with. For the rest a jump must not count as motion, so both
      // poses are set alike.
      if (mode != Mode::Kinematic) e.body->setInterpolationWorldTransform(e.body->getWorldTransform());
      if (mode == Mode::Static) e.body->activate(true);
      // Queries can run without a step in between, and would miss the body at its new place if its
      // box in the broadphase were stale.
      world.updateSingleAabb(e.body.get());
      e.position = position;
      e.rotation = rotation;
    }
  }
}

// Does nothing for a zero or negative step. The order matters: Sync makes the bodies that the
// forces need, and contacts are reported last, when the transforms already show the new poses.
void World::Step(float dt) {
  if (m_impl->entries.empty() || dt <= 0) return;
  Sync();
  for (auto& ptr : m_impl->entries) {
    Entry& e = *ptr;
    if (e.mode != Mode::Dynamic || !e.body || !e.rigidbody) continue;
    Rigidbody& rb = *e.rigidbody;
    if (!(rb.m_pendingForce == Vector3::Zero())) e.body->applyCentralForce(Bt(rb.m_pendingForce));
    if (!(rb.m_pendingVelocityChange == Vector3::Zero()))
      e.body->setLinearVelocity(e.body->getLinearVelocity() + Bt(rb.m_pendingVelocityChange));
    // Cleared once handed over, so that a push acts on one step only.
    rb.m_pendingForce = rb.m_pendingVelocityChange = Vector3::Zero();
  }
  // Zero substeps makes Bullet take a single step of exactly dt, with no leftover time carried
  // over or interpolated.
  m_impl->world.stepSimulation(dt, 0);
  for (auto& ptr : m_impl->entries) {
    Entry& e = *ptr;
    // Static and kinematic objects are led by their transforms, so nothing is written back for
    // them.
    if (e.mode != Mode::Dynamic || !e.body) continue;
    const btTransform& t = e.body->getWorldTransform();
    Quaternion rotation = Eq(t.getRotation());
    Transform& tr = e.collider->GetTransform();
    // Bullet's origin is the collider's centre, so the scaled centre comes off again: origin y =
    // 5, centre y = 1 and scale 2 put the object at y = 3.
    Vector3 position = Ev(t.getOrigin()) - rotation * Vector3::Scale(tr.LossyScale(), e.collider->center);
    tr.SetRotation(rotation);
    tr.SetPosition(position);
    // Read back through the transform instead of kept from Bullet, so that rounding in between
    // doesn't look like a teleport to the next Sync.
    PoseOf(*e.collider, e.position, e.rotation);
    if (e.rigidbody) {
      e.rigidbody->m_velocity = Ev(e.body->getLinearVelocity());
      e.rigidbody->m_angularVelocity = Ev(e.body->getAngularVelocity());
    }
  }
  ReportContacts();
}

// Builds the set of pairs touching now, compares it with the last step's set, and only then calls
// handlers.
void World::ReportContacts() {
  std::map<std::pair<uint64_t, uint64_t>, Impl::PairState> now;
  btDispatcher& dispatcher = *m_impl->world.getDispatcher();
  for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    Entry* a = EntryOf(m->getBody0());
    Entry* b = EntryOf(m->getBody1());
    if (!a || !b || !a->ref || !b->ref) continue;
    // Reports need a body that moves: triggers a rigid body on either side, contacts a dynamic one.
    bool trigger = a->trigger || b->trigger;
    if (trigger ? (a->mode == Mode::Static && b->mode == Mode::Static)
                : (a->mode != Mode::Dynamic && b->mode != Mode::Dynamic))
      continue;
    // Bullet may list a pair either way round; putting the smaller id first gives it the same key
    // at every step.
    if (a->id > b->id) std::swap(a, b);
    bool flipped = EntryOf(m->getBody0()) != a;
    Impl::PairState s;
    for (int p = 0; p < m->getNumContacts(); ++p) {
      const btManifoldPoint& pt = m->getContactPoint(p);
      // A manifold can exist while two bodies are merely close. A gap of 0.002 counts as touching,
      // 0.01 doesn't, and a pair with no such point is left out.
      if (pt.getDistance() > kTouching) continue;
      // Bullet's normal points from body 1 towards body 0; contacts are told as seen from `a`.
      btVector3 n = flipped ? -pt.m_normalWorldOnB : pt.m_normalWorldOnB;
      s.contacts.push_back({Ev(pt.getPositionWorldOnB()), Ev(n), pt.getDistance()});
    }
    if (s.contacts.empty()) continue;
    s.a = a->ref;
    s.b = b->ref;
    s.trigger = trigger;
    // Read after the solver ran, so this is the speed after the bounce. It is the other side's
    // motion seen from `a`: `a` falling at 2 beside a resting `b` gives 2 upwards.
    btVector3 va = a->body->getLinearVelocity(), vb = b->body->getLinearVelocity();
    s.relativeVelocity = Ev(vb - va);
    auto key = std::make_pair(a->id, b->id);
    auto [it, fresh] = now.emplace(key, std::move(s));
    if (!fresh && !trigger) {
      // Several manifolds for one pair (mesh parts): merge their points.
      auto& more = s.contacts;
      it->second.contacts.insert(it->second.contacts.end(), more.begin(), more.end());
    }
  }

  struct Event {
    Impl::PairState state;
    int phase;
  };
  // Events are copied out and `touching` replaced before any handler runs, because a handler that
  // removes a collider changes that map through Remove.
  std::vector<Event> events;
  for (auto& [key, state] : m_impl->touching)
    if (!now.count(key)) events.push_back({state, 2});
  // A pair in both sets stays (1), one only in the new set enters (0), and one only in the old set
  // was queued above as an exit (2) with its last known contacts.
  for (auto& [key, state] : now) events.push_back({state, m_impl->touching.count(key) ? 1 : 0});
  m_impl->touching = std::move(now);

  for (Event& ev : events) {
    Impl::PairState& s = ev.state;
    if (s.trigger) {
      Deliver(s.a, s.b, true, ev.phase, nullptr);
      Deliver(s.b, s.a, true, ev.phase, nullptr);
      continue;
    }
    Collision toA, toB;
    toA.collider = s.b;
    // An earlier handler in this loop may have destroyed the collider, so the ref is checked
    // before use.
    toA.rigidbody = Ref<Rigidbody>(s.b ? s.b->AttachedRigidbody() : nullptr);
    toA.contacts = s.contacts;
    toA.relativeVelocity = s.relativeVelocity;
    toB.collider = s.a;
    toB.rigidbody = Ref<Rigidbody>(s.a ? s.a->AttachedRigidbody() : nullptr);
    // The other side sees the same points with normals and relative velocity turned round.
    for (ContactPoint p : s.contacts) toB.contacts.push_back({p.point, -p.normal, p.separation});
    toB.relativeVelocity = -s.relativeVelocity;
    Deliver(s.a, s.b, false, ev.phase, &toA);
    Deliver(s.b, s.a, false, ev.phase, &toB);
  }
}

bool World::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int mask, QueryTriggerInteraction q) {
  Sync();
  float length = std::min(maxDistance, kFarAway);
  // Written as a negation so that a NaN length is refused along with zero and negative ones; an
  // infinite length was already cut to kFarAway.
  if (!(length > 0)) return false;
  btVector3 from = Bt(ray.origin), to = Bt(ray.GetPoint(length));
  ClosestRay cb(from, to, mask, HitsTriggers(q, queriesHitTriggers));
  m_impl->world.rayTest(from, to, cb);
  if (!cb.hasHit()) return false;
  hit = MakeHit(cb.m_collisionObject, cb.m_hitPointWorld, cb.m_hitNormalWorld, cb.m_closestHitFraction * length);
  return hit.collider != nullptr;
}

std::vector<RaycastHit> World::RaycastAll(const Ray& ray, float maxDistance, int mask, QueryTriggerInteraction q) {
  Sync();
  std::vector<RaycastHit> hits;
  float length = std::min(maxDistance, kFarAway);
  if (!(length > 0)) return hits;
  btVector3 from = Bt(ray.origin), to = Bt(ray.GetPoint(length));
  AllRays cb(from, to, mask, HitsTriggers(q, queriesHitTriggers));
  m_impl->world.rayTest(from, to, cb);
  for (int i = 0; i < cb.m_collisionObjects.size(); ++i)
    hits.push_back(MakeHit(cb.m_collisionObjects[i], cb.m_hitPointWorld[i], cb.m_hitNormalWorld[i],
                           cb.m_hitFractions[i] * length));
  std::sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  return hits;
}

// Tests this one collider directly, past the broadphase, so its layer and trigger flag don't
// matter. False if it has no body.
bool World::RaycastOne(const Collider& collider, const Ray& ray, RaycastHit& hit, float maxDistance) {
  Sync();
  Entry* e = collider.m_entry;
  if (!e || !e->body) return false;
  float length = std::min(maxDistance, kFarAway);
  if (!(length > 0)) return false;
  btVector3 from = Bt(ray.origin), to = Bt(ray.GetPoint(length));
  btCollisionWorld::ClosestRayResultCallback cb(from, to);
  btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from), btTransform(btQuaternion::getIdentity(), to),
                                  e->body.get(), e->btShape.get(), e->body->getWorldTransform(), cb);
  if (!cb.hasHit()) return false;
  hit = MakeHit(e->body.get(), cb.m_hitPointWorld, cb.m_hitNormalWorld, cb.m_closestHitFraction * length);
  return true;
}

std::vector<RaycastHit> World::Sweep(bool box, Vector3 center, Vector3 halfExtents, const Quaternion& orientation,
                                     Vector3 direction, float maxDistance, int mask, QueryTriggerInteraction q,
                                     bool all) {
  Sync();
  std::vector<RaycastHit> hits;
  float length = std::min(maxDistance, kFarAway);
  // A zero direction gives no hits, since the sweep would have no way to go.
  Vector3 dir = direction.Normalized();
  if (!(length > 0) || dir == Vector3::Zero()) return hits;
  std::unique_ptr<btConvexShape> shape;
  if (box) shape = std::make_unique<btBoxShape>(Bt(halfExtents));
  else shape = std::make_unique<btSphereShape>(halfExtents.x);
  SweepHits cb(mask, HitsTriggers(q, queriesHitTriggers), all);
  m_impl->world.convexSweepTest(shape.get(), BtPose(center, orientation), BtPose(center + dir * length, orientation), cb);
  for (const auto& h : cb.hits) hits.push_back(MakeHit(h.object, h.point, h.normal, h.fraction * length));
  std::sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  // Closer hits may have been added after farther ones, so after sorting only the first is the
  // nearest.
  if (!all && hits.size() > 1) hits.resize(1);
  return hits;
}

std::vector<Collider*> World::Overlap(bool box, Vector3 center, Vector3 halfExtents, const Quaternion& orientation,
                                      int mask, QueryTriggerInteraction q) {
  Sync();
  std::unique_ptr<btCollisionShape> shape;
  if (box) shape = std::make_unique<btBoxShape>(Bt(halfExtents));
  else shape = std::make_unique<btSphereShape>(halfExtents.x);
  // The probe is never added to the world; contactTest takes it as it is, and only for this call.
  // The shape is declared before it and so outlives it.
  btCollisionObject probe;
  probe.setCollisionShape(shape.get());
  probe.setWorldTransform(BtPose(center, orientation));
  OverlapHits cb(&probe, mask, HitsTriggers(q, queriesHitTriggers));
  m_impl->world.contactTest(&probe, cb);
  std::vector<Collider*> out;
  for (const btCollisionObject* o : cb.found)
    if (Entry* e = EntryOf(o)) out.push_back(e->collider);
  return out;
}

// Gives a box of no size at the object's position if there is no body. Otherwise it encloses the
// turned shape and its margin, so it can be larger than the shape itself.
Bounds World::BoundsOf(const Collider& collider) {
  Sync();
  Entry* e = collider.m_entry;
  Bounds b(collider.GetTransform().Position(), Vector3::Zero());
  if (!e || !e->body) return b;
  btVector3 lo, hi;
  e->btShape->getAabb(e->body->getWorldTransform(), lo, hi);
  b.SetMinMax(Ev(lo), Ev(hi));
  return b;
}

Entry* World::EntryFor(const Rigidbody& rb) {
  const Collider* c = rb.GetComponent<Collider>();
  return c ? c->m_entry : nullptr;
}

}  // namespace engine::physics3d

namespace engine {

using physics3d::Bt;
using physics3d::Entry;
using physics3d::Ev;
using physics3d::World;

namespace {

// Null if the object has no collider, or if the last Sync left it without a dynamic body; callers
// then use the stored velocity.
btRigidBody* DynamicBody(const Rigidbody& rb) {
  Entry* e = World::EntryFor(rb);
  return e && e->body && e->mode == physics3d::Mode::Dynamic ? e->body.get() : nullptr;
}

}  // namespace

Vector3 Rigidbody::Velocity() const {
  btRigidBody* b = DynamicBody(*this);
  return b ? Ev(b->getLinearVelocity()) : m_velocity;
}

void Rigidbody::SetVelocity(Vector3 v) {
  // Stored even if there is no body yet, because Sync starts a new dynamic body with this
  // velocity.
  m_velocity = v;
  if (btRigidBody* b = DynamicBody(*this)) {
    b->setLinearVelocity(Bt(v));
    b->activate(true);
  }
}

Vector3 Rigidbody::AngularVelocity() const {
  btRigidBody* b = DynamicBody(*this);
  return b ? Ev(b->getAngularVelocity()) : m_angularVelocity;
}

void Rigidbody::SetAngularVelocity(Vector3 v) {
  m_angularVelocity = v;
  if (btRigidBody* b = DynamicBody(*this)) {
    b->setAngularVelocity(Bt(v));
    b->activate(true);
  }
}

// Forces add up until the next Step and don't show in Velocity before it. With mass 2 and a step
// of 0.02, Force 10 adds 10 / 2 * 0.02 = 0.1 to the speed, Acceleration 10 adds 0.2 and Impulse 10
// adds 5. Kinematic bodies ignore them.
void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
  if (isKinematic) return;
  switch (mode) {
    case ForceMode::Force: m_pendingForce += force; break;
    case ForceMode::Acceleration: m_pendingForce += force * mass; break;
    case ForceMode::Impulse: m_pendingVelocityChange += force / std::max(mass, 1e-4f); break;
    case ForceMode::VelocityChange: m_pendingVelocityChange += force; break;
  }
}

// Only the transform moves now; Bullet learns of it at the next Sync, where a kinematic body gains
// pushing speed and a dynamic one is teleported.
void Rigidbody::MovePosition(Vector3 position) { GetTransform().SetPosition(position); }
void Rigidbody::MoveRotation(const Quaternion& rotation) { GetTransform().SetRotation(rotation); }
Vector3 Rigidbody::Position() const { return GetTransform().Position(); }

}  // namespace engine
