/*
 * Keeps a Box2D world and the scene in agreement. On each physics phase Step brings moved
 * transforms over, drives joints, move targets and effectors, runs the solver, writes poses back,
 * and lets Report compare what touches now with the last pairs to send enter, stay and exit.
 * Components register here as raw pointers, so they must be removed before they go away. Stamps
 * and flags such as m_synced, m_pairsUnfound and m_resting skip work when nothing changed; code
 * that alters bodies, colliders or joints calls Unsettle first to end those shortcuts.
 */
#include "engine/physics2d/Physics2DWorld.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>

#include "engine/core/EngineState.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Effector2D.h"
#include "engine/physics2d/Joint2D.h"
#include "engine/physics2d/Rigidbody2D.h"

namespace engine {
namespace {


// Differences below these count as rounding, not as a move, so that a pose copied one way does not
// come back as a change the other way.
constexpr float kPositionTolerance = 1e-5f;
constexpr float kAngleTolerance = 1e-5f;

bool Finite(b2Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// An angle difference brought into [-pi, pi]: what std::remainder gives, without its call for the
// differences already there (a step turns a body by far less).
float WrappedAngle(float d) { return std::fabs(d) <= Mathf::PI ? d : std::remainder(d, 2.0f * Mathf::PI); }

// Box2D's float arithmetic overflows (and then aborts) far out; positions and shapes beyond this are
// refused rather than handed to it.
constexpr float kRange = 1e6f;
bool InRange(b2Vec2 v) { return Finite(v) && std::fabs(v.x) <= kRange && std::fabs(v.y) <= kRange; }

// Whether contacts are told to the components of `object` now.
bool Heard(const SceneObject* object) {
  // Applies to exits too: an object that is inactive or being destroyed is not told that a contact
  // ended.
  return object->IsAlive() && !object->IsDestroying() && object->ActiveInHierarchy();
}

// Calls `fn` on each of `handlers` still there and enabled. One destroyed or disabled by an earlier call
// is skipped; the list is copied first, since a handler may change the components.
template <class Handler, class F>
void Notify(const std::vector<std::pair<Component*, Handler*>>& handlers, F&& fn) {
  const std::vector<std::pair<Component*, Handler*>> targets = handlers;
  for (auto [component, handler] : targets) {
    if (!component->IsAlive() || !component->IsActiveAndEnabled()) continue;
    Guarded([&] { fn(*handler); });
  }
}

Collider2D* Live(Collider2D* c) { return c && c->IsAlive() ? c : nullptr; }

PoseStamp::Pose PoseOfBody(const b2Body& body) { return {body.GetPosition().x, body.GetPosition().y, body.GetAngle()}; }

// Places `body` at the pose of `t` when the transform moved away from it, unless both are as they were when
// last brought together. True when the body was moved.
bool SyncPose(b2Body& body, const Transform& t, PoseStamp& stamp) {
  // Both the transform and the body are compared with the stamp, so a change on either side leads
  // to a fresh look at the pose.
  if (stamp.Matches(t, PoseOfBody(body))) return false;
  b2Vec2 pos;
  float angle;
  Physics2DWorld::PoseOf(t, pos, angle);
  bool moved = false;
  // A pose out of range leaves the body where it is. The stamp then records that the two do not
  // agree, which keeps PlacementMoved from taking its shortcut.
  const bool agreed = InRange(pos) && std::isfinite(angle);
  if (agreed) {
    const b2Vec2 p = body.GetPosition();
    if (std::fabs(p.x - pos.x) > kPositionTolerance || std::fabs(p.y - pos.y) > kPositionTolerance ||
        std::fabs(WrappedAngle(body.GetAngle() - angle)) > kAngleTolerance) {
      body.SetTransform(pos, angle);
      moved = true;
    }
  }
  // Taken after the move, so that the stamp holds the pose the body has now.
  stamp.Take(t, PoseOfBody(body), {pos.x, pos.y, angle}, agreed);
  return moved;
}

// A convex polygon that Box2D accepts: points welded, at most eight, with a real area.
bool MakePolygon(std::vector<b2Vec2> points, b2PolygonShape& shape) {
  std::vector<b2Vec2> welded;
  for (b2Vec2 p : points) {
    if (!Finite(p)) return false;
    bool unique = true;
    // Each point is compared with all kept ones, not just its neighbour, so a repeat further round
    // the outline is dropped as well.
    for (b2Vec2 q : welded)
      if (b2DistanceSquared(p, q) < b2_linearSlop * b2_linearSlop) unique = false;
    if (unique) welded.push_back(p);
  }
  // Too many corners are refused, not cut down, since leaving some out would change the shape.
  if (welded.size() < 3 || welded.size() > static_cast<size_t>(b2_maxPolygonVertices)) return false;
  float area2 = 0;
  for (size_t i = 0; i < welded.size(); ++i) area2 += b2Cross(welded[i], welded[(i + 1) % welded.size()]);
  // This is twice the area, so the limit is an area of 1e-5. The sign is ignored because Set
  // builds its own hull and accepts either winding.
  if (std::fabs(area2) < 2e-5f) return false;
  shape.Set(welded.data(), static_cast<int32>(welded.size()));
  return true;
}

}  // namespace

// ---- the world's life -------------------------------------------------------------------------------

Physics2DWorld& Physics2DWorld::Get() {
  return EngineState<Physics2DWorld>();
}

// May return null. Components that are going away use this instead of Get, so that they need no
// world to leave.
Physics2DWorld* Physics2DWorld::Find() { return CurrentState().Find<Physics2DWorld>(); }

Physics2DWorld::Physics2DWorld() : m_world(b2Vec2(0.0f, -9.81f)) {
  // All 32 bits set: each layer starts out colliding with each other one.
  for (int& m : layerMasks) m = -1;
  m_world.SetContactFilter(this);
  m_world.SetContactListener(&m_contactWatch);
  b2BodyDef ground;
  // A static body at the origin without fixtures, there only to be the fixed side of the target
  // joints.
  m_ground = m_world.CreateBody(&ground);
  Engine& engine = Engine::Current();
  // The step length is read at each call, so a changed fixed delta counts from the next step on.
  m_hook = engine.AddHook(FramePhase::Physics, [this] { Step(Engine::Current().TimeData().fixedDelta); });
}

Physics2DWorld::~Physics2DWorld() = default;

Collider2D* Physics2DWorld::ColliderOf(const b2Fixture* f) {
  // The pointer was stored by BuildFixtures when the fixture was made.
  return f ? reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(f)->GetUserData().pointer) : nullptr;
}

void Physics2DWorld::PoseOf(const Transform& t, b2Vec2& position, float& angle) {
  const Vector3 p = t.Position();
  // The angle is that of the turned x axis seen in the xy plane, so it is defined for a tilted
  // object too. A quarter turn about z sends x to (0,1), which gives pi/2.
  const Vector3 right = t.Rotation() * Vector3::Right();
  position.Set(p.x, p.y);
  angle = std::atan2(right.y, right.x);
}

// ---- settings ---------------------------------------------------------------------------------------

bool Physics2DWorld::LayersCollide(int a, int b) const {
  // A layer outside 0 to 31 has no row or bit in the matrix, so it collides with everything; this
  // also keeps the shift and the index in range.
  if (a < 0 || a > 31 || b < 0 || b > 31) return true;
  return (layerMasks[a] & (1 << b)) != 0;
}

void Physics2DWorld::RefilterAll() {
  Unsettle();
  // Refilter marks the contacts of a fixture, and Box2D then asks ShouldCollide again for them in
  // its next step.
  for (Collider2D* c : m_colliders)
    for (b2Fixture* f : c->m_fixtures) f->Refilter();
}

bool Physics2DWorld::ShouldCollide(b2Fixture* fa, b2Fixture* fb) {
  Collider2D* a = ColliderOf(fa);
  Collider2D* b = ColliderOf(fb);
  // A fixture without a collider meets nothing, and the fixtures of one collider never meet each
  // other.
  if (!a || !b || a == b) return false;
  // The layer matrix alone decides; the category and mask bits of Box2D's own filter are not
  // looked at.
  return LayersCollide(a->Object().Layer(), b->Object().Layer());
}

bool Physics2DWorld::Accepts(const b2Fixture* f, int layerMask) const {
  Collider2D* c = ColliderOf(f);
  if (!c || !c->IsAlive()) return false;
  if (f->IsSensor() && !queriesHitTriggers) return false;
  const int layer = c->Object().Layer();
  // Unlike LayersCollide, a layer outside 0 to 31 is refused here, since no bit of a mask can name
  // it.
  return layer >= 0 && layer < 32 && (layerMask & (1 << layer)) != 0;
}

// ---- bodies -----------------------------------------------------------------------------------------

void Physics2DWorld::AddBody(Rigidbody2D& rb) {
  if (rb.m_body) return;
  Unsettle();
  b2BodyDef def;
  def.type = rb.m_type == RigidbodyType2D::Dynamic     ? b2_dynamicBody
             : rb.m_type == RigidbodyType2D::Kinematic ? b2_kinematicBody
                                                       : b2_staticBody;
  PoseOf(rb.GetTransform(), def.position, def.angle);
  // A body is made even for an unusable pose, because everything in m_bodies is taken to have a
  // non-null m_body.
  if (!InRange(def.position) || !std::isfinite(def.angle)) {
    Log::Error("Rigidbody2D on '" + rb.Object().Name() + "' lies outside the simulation's range; placed at the origin");
    def.position.SetZero();
    def.angle = 0;
  }
  // These are the velocities set before the body existed or saved by RemoveBody, so turning a body
  // off and on keeps its motion.
  def.linearVelocity = ToB2(rb.m_velocity);
  def.angularVelocity = rb.m_angularVelocity * Mathf::Deg2Rad;
  def.gravityScale = rb.m_gravityScale;
  def.linearDamping = rb.m_drag;
  def.angularDamping = rb.m_angularDrag;
  def.fixedRotation = rb.FreezeRotation();
  def.bullet = rb.m_continuous;
  def.enabled = rb.m_simulated;
  def.userData.pointer = reinterpret_cast<uintptr_t>(&rb);
  rb.m_body = m_world.CreateBody(&def);
  // A new body has nothing in common with the old stamp; cleared, it makes the next sync compare
  // the poses afresh.
  rb.m_stamp.Clear();
  m_bodies.push_back(&rb);

  // Colliders below that now belong to this body move onto it.
  for (Collider2D* c : rb.Object().GetComponentsInChildren<Collider2D>()) {
    // FindOwner stops at the nearest body, so colliders under a nested body stay with that one. It
    // accepts only bodies whose m_body is set, which is why this comes after CreateBody.
    if (c->m_listed && FindOwner(*c) == &rb) BuildFixtures(*c, &rb);
  }
  // Done here as well as in BuildFixtures, since a body without colliders never gets there.
  rb.ApplyMass();
  // Joints enabled before their body was ready are still waiting in the list.
  for (TargetJoint2D* j : m_joints)
    if (!j->m_joint && j->AttachedRigidbody() == &rb) MakeJoint(*j);
}

void Physics2DWorld::RemoveBody(Rigidbody2D& rb) {
  if (!rb.m_body) return;
  Unsettle();
  // Read before the body is destroyed, and turned back to degrees, the unit the component uses.
  rb.m_velocity = FromB2(rb.m_body->GetLinearVelocity());
  rb.m_angularVelocity = rb.m_body->GetAngularVelocity() * Mathf::Rad2Deg;
  // Box2D destroys a body's joints together with it, which would leave m_joint dangling. The joint
  // stays in m_joints and is made again when a body returns.
  for (TargetJoint2D* j : m_joints)
    if (j->m_joint && j->m_joint->GetBodyB() == rb.m_body) DropJoint(*j);
  std::vector<Collider2D*> owned;
  for (Collider2D* c : m_colliders) {
    if (c->m_owner != &rb) continue;
    c->m_fixtures.clear();  // they go with the body
    c->m_owner = nullptr;
    owned.push_back(c);
  }
  m_world.DestroyBody(rb.m_body);
  rb.m_body = nullptr;
  std::erase(m_bodies, &rb);
  // Only now, with m_body null, does FindOwner pass over this body. The colliders go to the next
  // body up the hierarchy, or get a static one of their own.
  for (Collider2D* c : owned) BuildFixtures(*c, FindOwner(*c));
}

void Physics2DWorld::WriteBack(Rigidbody2D& rb) {
  b2Body* body = rb.m_body;
  // The solver does not move static or disabled bodies, so their transforms have the say.
  if (!body || body->GetType() == b2_staticBody || !body->IsEnabled()) return;
  Transform& t = rb.GetTransform();
  const PoseStamp::Pose now = PoseOfBody(*body);
  // A body whose position became NaN or infinite must not spoil the transform.
  if (!std::isfinite(now.x) || !std::isfinite(now.y)) return;
  // The transform's pose as the world last read or wrote it, unless it was moved since.
  PoseStamp::Pose shown = rb.m_stamp.pose();
  // The transform was changed since the stamp was taken, so its pose is worked out again instead
  // of trusting the stored one.
  if (!rb.m_stamp.Holds(t)) {
    b2Vec2 pos;
    PoseOf(t, pos, shown.angle);
    shown.x = pos.x, shown.y = pos.y;
  }
  if (std::fabs(now.x - shown.x) > kPositionTolerance || std::fabs(now.y - shown.y) > kPositionTolerance) {
    // The simulation knows nothing of depth, so z keeps its value.
    t.SetPosition({now.x, now.y, t.Position().z});
    shown.x = now.x, shown.y = now.y;
  }
  const float wrapped = WrappedAngle(now.angle - shown.angle);
  if (std::fabs(wrapped) > kAngleTolerance) {
    // A rotation in the plane is set whole, so that rounding does not add up step after step.
    const Quaternion rotation = t.Rotation();
    if (rotation.x == 0 && rotation.y == 0) {
      t.SetRotation(Quaternion::AngleAxis(now.angle * Mathf::Rad2Deg, Vector3::Forward()));
      shown.angle = now.angle;
    } else {
      // A tilted transform cannot be set from one angle without losing the tilt, so it is turned
      // about the z axis by the difference. The angle is then read back, as the turned x axis need
      // not show exactly the body's angle.
      t.SetRotation(Quaternion::AngleAxis(wrapped * Mathf::Rad2Deg, Vector3::Forward()) * rotation);
      b2Vec2 pos;
      PoseOf(t, pos, shown.angle);
    }
  }
  // Stamps both sides as agreeing, so that the next sync does not take this write for a move made
  // by the user.
  rb.m_stamp.Take(t, now, shown, true);
}

// ---- colliders --------------------------------------------------------------------------------------

Physics2DWorld::Event Physics2DWorld::ExitOf(const Pair& pair) {
  // An exit carries no points and no velocities. Either collider may be null here when it no
  // longer exists.
  return {Phase::Exit, pair.a.Get(), pair.b.Get(), pair.trigger, 0, 0, {}, {}, nullptr};
}

// The smaller id comes first, so both orders name the same pair: 7 with 3 and 3 with 7 give {3,
// 7}.
Physics2DWorld::PairKey Physics2DWorld::KeyOf(const Collider2D& a, const Collider2D& b) {
  return a.m_id < b.m_id ? PairKey{a.m_id, b.m_id} : PairKey{b.m_id, a.m_id};
}

// Walks up from the collider's own object and takes the first body that is in the simulation. A
// body component without an m_body is passed over, so a parent's body can take the collider
// instead.
Rigidbody2D* Physics2DWorld::FindOwner(Collider2D& c) const {
  for (Transform* t = &c.GetTransform(); t; t = t->Parent()) {
    for (auto& component : t->Object().Components()) {
      auto* rb = dynamic_cast<Rigidbody2D*>(component.get());
      if (rb && rb->m_body) return rb;
    }
  }
  return nullptr;
}

void Physics2DWorld::AddCollider(Collider2D& c) {
  if (c.m_listed) return;
  // Ids start at 1, with 0 meaning none yet, and are kept when a collider leaves and returns. They
  // set the order of pairs, and with it the order of reports.
  if (c.m_id == 0) c.m_id = ++m_nextId;
  c.m_listed = true;
  m_colliders.push_back(&c);
  BuildFixtures(c, FindOwner(c));
}

void Physics2DWorld::RemoveCollider(Collider2D& c, bool sendExits) {
  if (!c.m_listed) return;
  // Kept aside because DropFixtures clears m_owner, and the mass has to be worked out again
  // without these fixtures.
  Rigidbody2D* owner = c.m_owner;
  DropFixtures(c);
  if (owner) owner->ApplyMass();
  c.m_listed = false;
  std::erase(m_colliders, &c);

  std::vector<Event> exits;
  // The pairs are removed even when no exits are to be sent. Erasing keeps the rest in key order,
  // which Touching and Report depend on.
  std::erase_if(m_pairs, [&](const Pair& pair) {
    if (pair.key.a != c.m_id && pair.key.b != c.m_id) return false;
    exits.push_back(ExitOf(pair));
    return true;
  });
  if (!sendExits) return;
  // Only the other side hears: this one is going away.
  for (Event& e : exits) e.silent = &c;
  // Sent last, when the collider is already out of the lists, so a handler that asks what touches
  // no longer finds it.
  Deliver(exits, {});
}

void Physics2DWorld::RebuildCollider(Collider2D& c) {
  if (!c.m_listed) return;
  BuildFixtures(c, FindOwner(c));
}

void Physics2DWorld::DropFixtures(Collider2D& c) {
  Unsettle();
  c.m_heardAt = ~uint64_t{0};  // its body may change
  // A value taken to match no tree version, so NobodyListens asks the colliders again.
  m_quietAt = ~uint64_t{0};
  // A body of its own takes its fixtures along when destroyed. On a shared body they are removed
  // one by one, so that body must still exist at this point.
  if (c.m_ownBody) {
    m_world.DestroyBody(c.m_ownBody);
    c.m_ownBody = nullptr;
  } else {
    for (b2Fixture* f : c.m_fixtures) f->GetBody()->DestroyFixture(f);
  }
  c.m_fixtures.clear();
  c.m_owner = nullptr;
}

// Describes where the collider sits on its body by six numbers: its origin, then its x and y axes,
// all in the body's space. The axes carry scale, turn and shear. A collider 2 to the right of an
// unturned body, at scale 3, gives {2, 0, 3, 0, 0, 3}.
void Physics2DWorld::ComputePlacement(const Collider2D& c, const b2Body& body, float out[6]) const {
  const Transform& t = c.GetTransform();
  const Vector3 o = t.TransformPoint({0, 0, 0});
  const Vector3 ex = t.TransformPoint({1, 0, 0});
  const Vector3 ey = t.TransformPoint({0, 1, 0});
  const b2Transform& xf = body.GetTransform();
  const b2Vec2 lo = b2MulT(xf, b2Vec2(o.x, o.y));
  // The axes are directions, so only the body's rotation is undone; the position was already taken
  // off by subtracting the origin.
  const b2Vec2 lx = b2MulT(xf.q, b2Vec2(ex.x - o.x, ex.y - o.y));
  const b2Vec2 ly = b2MulT(xf.q, b2Vec2(ey.x - o.x, ey.y - o.y));
  out[0] = lo.x, out[1] = lo.y, out[2] = lx.x, out[3] = lx.y, out[4] = ly.x, out[5] = ly.y;
}

bool Physics2DWorld::PlacementChanged(Collider2D& c) const {
  b2Body* body = c.m_ownBody ? c.m_ownBody : (c.m_owner ? c.m_owner->m_body : nullptr);
  if (!body) return false;
  float now[6];
  ComputePlacement(c, *body, now);
  // Compared with the placement the fixtures were built for, so slow drift adds up until it passes
  // the limit and leads to a rebuild.
  for (int i = 0; i < 6; ++i)
    if (std::fabs(now[i] - c.m_placement[i]) > 1e-4f) return true;
  return false;
}

// Called once the bodies were brought to their transforms: while a body sits at its transform's pose, the
// placement follows from what ReadPlacement reads.
bool Physics2DWorld::PlacementMoved(Collider2D& c) {
  // The transform the body follows: its owner's, or the collider's own when it has a static body
  // to itself.
  const Transform* bodyTransform = c.m_owner ? &c.m_owner->GetTransform() : &c.GetTransform();
  const PoseStamp& bodyStamp = c.m_owner ? c.m_owner->m_stamp : c.m_ownBodyStamp;
  std::vector<float>& now = m_placementScratch;
  // When body and transform disagree, equal transform values do not prove an equal placement, so
  // the six numbers are worked out in full.
  if (!bodyStamp.Agreed() || !PoseStamp::ReadPlacement(c.GetTransform(), *bodyTransform, now)) {
    c.m_placementStamp.clear();
    return PlacementChanged(c);
  }
  // The same inputs as at the last look give the same placement, so the matrix work is saved.
  if (now == c.m_placementStamp) return false;
  if (PlacementChanged(c)) return true;
  // Kept only when nothing needs rebuilding; the swap reuses the storage of the old stamp.
  c.m_placementStamp.swap(now);
  return false;
}

void Physics2DWorld::BuildFixtures(Collider2D& c, Rigidbody2D* owner) {
  DropFixtures(c);  // unsettles the world: the next sync looks at the new placement again
  b2Body* body = nullptr;
  // With an owner the shapes become part of its body. Otherwise the collider gets a body of its
  // own, static by Box2D's default, whose user data stays empty so that it is never taken for a
  // Rigidbody2D.
  if (owner) {
    body = owner->m_body;
    c.m_owner = owner;
  } else {
    b2BodyDef def;
    PoseOf(c.GetTransform(), def.position, def.angle);
    if (!InRange(def.position) || !std::isfinite(def.angle)) {
      def.position.SetZero();
      def.angle = 0;
    }
    body = c.m_ownBody = m_world.CreateBody(&def);
    c.m_ownBodyStamp.Clear();
  }
  // Fixtures are fixed to their body, so scale and offset are worked into the shape points here. A
  // later change of either calls for a rebuild.
  ComputePlacement(c, *body, c.m_placement);
  // The body may not have been brought to its transform yet: the next look tells.
  c.m_placementStamp.clear();
  c.m_builtLayer = c.Object().Layer();
  const float* m = c.m_placement;
  // Takes a point from the collider's space to the body's. With the placement {2, 0, 3, 0, 0, 3}
  // the point (1,1) lands on (2 + 3, 0 + 3) = (5,3).
  auto place = [m](Vector2 p) { return b2Vec2(m[0] + m[2] * p.x + m[4] * p.y, m[1] + m[3] * p.x + m[5] * p.y); };
  // The length of each axis is the scale along it, however the collider is turned.
  const float scaleX = std::sqrt(m[2] * m[2] + m[3] * m[3]);
  const float scaleY = std::sqrt(m[4] * m[4] + m[5] * m[5]);

  b2FixtureDef def;
  def.density = std::max(0.0f, c.m_density);
  // Without a material the friction is 0.4 and there is no bounce.
  def.friction = c.m_material ? std::max(0.0f, c.m_material->friction) : 0.4f;
  def.restitution = c.m_material ? std::max(0.0f, c.m_material->bounciness) : 0.0f;
  def.isSensor = c.m_isTrigger;
  def.userData.pointer = reinterpret_cast<uintptr_t>(&c);

  std::vector<Collider2D::Shape> shapes;
  c.BuildShapes(shapes);
  bool outOfRange = false;
  for (const Collider2D::Shape& s : shapes) {
    // One bad shape is left out and the others are still built. A NaN radius fails this comparison
    // too.
    bool inRange = s.radius <= kRange;
    for (Vector2 p : s.points) inRange = inRange && InRange(place(p));
    if (!inRange) {
      outOfRange = true;
      continue;
    }
    switch (s.kind) {
      case Collider2D::Shape::Kind::Circle: {
        b2CircleShape circle;
        if (s.points.empty()) break;
        circle.m_p = place(s.points.front());
        // Box2D has no ellipse, so under uneven scale the circle takes the larger one: radius 1 at
        // scales 2 and 3 becomes 3.
        circle.m_radius = s.radius * std::max(scaleX, scaleY);
        // Checked again after scaling, which may have made the radius vanish or overflow.
        if (!std::isfinite(circle.m_radius) || circle.m_radius < 1e-4f || circle.m_radius > kRange) break;
        def.shape = &circle;
        c.m_fixtures.push_back(body->CreateFixture(&def));
        break;
      }
      case Collider2D::Shape::Kind::Polygon: {
        std::vector<b2Vec2> pts;
        for (Vector2 p : s.points) pts.push_back(place(p));
        b2PolygonShape poly;
        // A flat polygon or one with too many corners adds no fixture and is not logged.
        if (!MakePolygon(pts, poly)) break;
        def.shape = &poly;
        c.m_fixtures.push_back(body->CreateFixture(&def));
        break;
      }
      case Collider2D::Shape::Kind::Edges: {
        // Each pair of neighbours makes an edge, so 4 points give 3 edges. The line is not closed:
        // a loop has to repeat its first point at the end. The start value also copes with an
        // empty list.
        for (size_t i = 0; i + 1 < s.points.size(); ++i) {
          const b2Vec2 a = place(s.points[i]), b = place(s.points[i + 1]);
          // Box2D cannot use an edge shorter than its slop.
          if (!Finite(a) || !Finite(b) || b2DistanceSquared(a, b) < b2_linearSlop * b2_linearSlop) continue;
          b2EdgeShape edge;
          // Two-sided, so that bodies are stopped from either side of the line.
          edge.SetTwoSided(a, b);
          edge.m_radius = std::max(b2_polygonRadius, s.radius);
          def.shape = &edge;
          c.m_fixtures.push_back(body->CreateFixture(&def));
        }
        break;
      }
    }
  }
  if (outOfRange)
    Log::Error("Collider2D on '" + c.Object().Name() + "': a shape lies outside the simulation's range and is left out");
  // Mass and centre of mass follow from the fixtures, which have just changed.
  if (owner) owner->ApplyMass();
}

// ---- joints and effectors ---------------------------------------------------------------------------

void Physics2DWorld::AddJoint(TargetJoint2D& j) {
  Unsettle();
  // Listed even when it cannot be made yet: AddBody and Step try again once the body exists.
  if (std::find(m_joints.begin(), m_joints.end(), &j) == m_joints.end()) m_joints.push_back(&j);
  if (!j.m_joint) MakeJoint(j);
}

void Physics2DWorld::RemoveJoint(TargetJoint2D& j) {
  Unsettle();
  DropJoint(j);
  std::erase(m_joints, &j);
}

void Physics2DWorld::MakeJoint(TargetJoint2D& j) {
  Rigidbody2D* rb = j.AttachedRigidbody();
  if (!rb || !rb->m_body || j.m_joint) return;
  b2MouseJointDef def;
  def.bodyA = m_ground;
  def.bodyB = rb->m_body;
  // Box2D takes this point as the place on the body to hold, so it has to be the anchor at first.
  // The real target is set after the joint exists; given here, it would be held as the anchor
  // instead.
  def.target = rb->m_body->GetWorldPoint(ToB2(j.m_anchor));
  def.maxForce = std::max(0.0f, j.m_maxForce);
  // Stiffness and damping depend on the body's mass as well as on the frequency and the ratio.
  b2LinearStiffness(def.stiffness, def.damping, std::max(0.0f, j.m_frequency), std::max(0.0f, j.m_dampingRatio),
                    def.bodyA, def.bodyB);
  j.m_joint = m_world.CreateJoint(&def);
  if (j.autoConfigureTarget) {
    // Stores the anchor's present place as the target, so a new joint starts without a pull.
    j.m_target = FromB2(def.target);
  } else if (Finite(ToB2(j.m_target))) {
    static_cast<b2MouseJoint*>(j.m_joint)->SetTarget(ToB2(j.m_target));
  }
}

void Physics2DWorld::DropJoint(TargetJoint2D& j) {
  if (!j.m_joint) return;
  // The joint leaves Box2D but not m_joints, which is what lets it be made again later.
  m_world.DestroyJoint(j.m_joint);
  j.m_joint = nullptr;
}

void Physics2DWorld::AddEffector(Effector2D& e) {
  Unsettle();
  if (std::find(m_effectors.begin(), m_effectors.end(), &e) == m_effectors.end()) m_effectors.push_back(&e);
}

void Physics2DWorld::RemoveEffector(Effector2D& e) {
  Unsettle();
  std::erase(m_effectors, &e);
}

void Physics2DWorld::ApplyEffectors(float dt) {
  // A copy, so that a change to m_effectors during the pass cannot upset the loop.
  for (Effector2D* e : std::vector<Effector2D*>(m_effectors)) {
    if (!e->IsActiveAndEnabled()) continue;
    // Bodies this effector has already pushed in this step. One that touches through several
    // fixtures gets a single push, from the first contact that passes the checks.
    std::set<b2Body*> pushed;
    for (Collider2D* c : e->Object().GetComponents<Collider2D>()) {
      if (!c->m_usedByEffector || !c->InWorld()) continue;
      for (b2Fixture* f : c->m_fixtures) {
        for (b2ContactEdge* edge = f->GetBody()->GetContactList(); edge; edge = edge->next) {
          b2Contact* k = edge->contact;
          if (!k->IsTouching()) continue;
          // The contact list belongs to the whole body, so contacts of its other fixtures turn up
          // too and are skipped.
          b2Fixture* other = k->GetFixtureA() == f ? k->GetFixtureB() : (k->GetFixtureB() == f ? k->GetFixtureA() : nullptr);
          if (!other) continue;
          b2Body* ob = other->GetBody();
          if (ob->GetType() != b2_dynamicBody) continue;
          Collider2D* oc = ColliderOf(other);
          if (!oc) continue;
          const int layer = oc->Object().Layer();
          if (e->useColliderMask && !(layer >= 0 && layer < 32 && (e->colliderMask & (1 << layer)))) continue;
          // Comes after the layer check, so that a fixture on a masked-out layer does not use up
          // the body's one push.
          if (!pushed.insert(ob).second) continue;
          const b2Vec2 target = e->forceTarget == EffectorSelection2D::Collider ? other->GetAABB(0).GetCenter()
                                                                                : ob->GetWorldCenter();
          b2Vec2 source = f->GetAABB(0).GetCenter();
          if (auto* point = dynamic_cast<PointEffector2D*>(e); point && point->forceSource == EffectorSelection2D::Rigidbody) {
            Rigidbody2D* own = c->AttachedRigidbody();
            // Without a live body the object's own position is the source.
            source = own && own->m_body ? own->m_body->GetPosition()
                                        : b2Vec2(e->GetTransform().Position().x, e->GetTransform().Position().y);
          }
          const b2Vec2 force = ToB2(e->ForceAt(FromB2(source), FromB2(target)));
          // Applied at the target point, so a push off the centre of mass also turns the body;
          // true wakes it if it sleeps.
          if (Finite(force)) ob->ApplyForce(force, target, true);
          // Dividing by 1 + dt * drag slows a body without ever turning it back, however large the
          // drag: with dt 0.02 and drag 5 the velocity is divided by 1.1.
          if (e->drag > 0) ob->SetLinearVelocity((1.0f / (1.0f + dt * e->drag)) * ob->GetLinearVelocity());
          if (e->angularDrag > 0) ob->SetAngularVelocity(ob->GetAngularVelocity() / (1.0f + dt * e->angularDrag));
        }
      }
    }
  }
}

// ---- stepping ---------------------------------------------------------------------------------------

void Physics2DWorld::SyncTransforms() {
  // Nothing written since the bodies and their transforms last agreed: nothing to bring over.
  if (m_synced && SceneStamp() == m_syncedStamp) return;
  m_synced = true;  // until a collider is rebuilt below: its new placement is looked at once more
  // Bodies come first, because a collider's placement is measured against the pose of its body.
  for (Rigidbody2D* rb : m_bodies)
    if (SyncPose(*rb->m_body, rb->GetTransform(), rb->m_stamp) && rb->m_body->GetType() != b2_staticBody)
      rb->m_body->SetAwake(true);
  // Owners change by themselves (bodies added and removed rebuild their colliders) but for colliders
  // that moved under another body or out from under one.
  const bool reparented = m_hierarchySeen != Transform::HierarchyStamp();
  m_hierarchySeen = Transform::HierarchyStamp();
  for (size_t i = 0; i < m_colliders.size(); ++i) {
    Collider2D* c = m_colliders[i];
    // A collider with its own static body follows its transform by moving that body, with no need
    // to rebuild its fixtures.
    if (c->m_ownBody) SyncPose(*c->m_ownBody, c->GetTransform(), c->m_ownBodyStamp);
    // Walking up the parents is done only after the hierarchy changed; otherwise the known owner
    // still holds.
    if (Rigidbody2D* owner = reparented ? FindOwner(*c) : c->m_owner; owner != c->m_owner || PlacementMoved(*c)) {
      BuildFixtures(*c, owner);
    } else if (c->Object().Layer() != c->m_builtLayer) {
      // The shapes are as they were, so a change of layer needs only a new filtering, not a
      // rebuild.
      c->m_builtLayer = c->Object().Layer();
      for (b2Fixture* f : c->m_fixtures) f->Refilter();
    }
  }
  // Taken last, when everything up to this stamp has been looked at. If a rebuild cleared
  // m_synced, the next call looks again all the same.
  m_syncedStamp = SceneStamp();
}

void Physics2DWorld::NoteRest() {
  // At rest when nothing is awake to move and no one hears the contacts that go on; what the reports
  // set off (a body woken, a transform moved, a collider added) ends the rest again.
  m_resting = m_synced && m_reported && !m_heard && m_joints.empty() && m_effectors.empty();
  // Stops at the first body that is both awake and enabled.
  for (size_t i = 0; m_resting && i < m_bodies.size(); ++i)
    m_resting = !(m_bodies[i]->m_body->IsAwake() && m_bodies[i]->m_body->IsEnabled());
  m_restingStamp = SceneStamp();
}

bool Physics2DWorld::StillResting() const {
  if (!m_resting || m_contactWatch.changed || SceneStamp() != m_restingStamp) return false;
  for (const Rigidbody2D* rb : m_bodies) {
    const b2Body* body = rb->m_body;
    // A move or rotation asked for wakes nothing by itself until Step uses it, so it has to be
    // checked apart.
    if (rb->m_hasMoveTarget || rb->m_hasRotationTarget || (body->IsAwake() && body->IsEnabled())) return false;
  }
  return true;
}

Vector2 Physics2DWorld::PreStepVelocity(const Collider2D* c) const {
  if (!c || !c->m_owner) return {};
  // The velocity from before the solver ran, since afterwards the collision has already changed
  // it. A collider without a body counts as standing still.
  return c->m_owner->m_preStepVelocity;
}

void Physics2DWorld::Step(float dt) {
  // Negated so that a NaN is refused along with zero and negative steps.
  if (!(dt > 0)) return;
  // Someone hears contacts now, and the last step left its pairs to be found: they are found as that
  // step left them, so that this step tells what begins apart from what goes on.
  if (m_pairsUnfound) {
    m_tree = Engine::Current().TreeVersion();
    // NobodyListens caches its answer by m_tree, so the version has to be brought up to date
    // first.
    if (!NobodyListens()) FindPairs();
  }
  if (StillResting()) {
    // Asleep, the bodies stay where they are and their contacts as they were.
    m_world.Step(dt, 8, 3);
    // With no contact begun or ended there is nothing to report, and the poses need no write-back.
    if (!m_contactWatch.changed) return;
    // Report reads these for its events, and this short path has not set them yet.
    for (Rigidbody2D* rb : m_bodies) rb->m_preStepVelocity = FromB2(rb->m_body->GetLinearVelocity());
    Report();
    return;
  }
  SyncTransforms();
  for (TargetJoint2D* j : m_joints) {
    // Tried again for joints whose body was not ready when they were added.
    if (!j->m_joint) MakeJoint(*j);
    if (!j->m_joint) continue;
    auto* mouse = static_cast<b2MouseJoint*>(j->m_joint);
    float stiffness = 0, damping = 0;
    // Worked out anew each step, so changed settings and a changed mass take effect without making
    // the joint again.
    b2LinearStiffness(stiffness, damping, std::max(0.0f, j->m_frequency), std::max(0.0f, j->m_dampingRatio),
                      mouse->GetBodyA(), mouse->GetBodyB());
    mouse->SetStiffness(stiffness);
    mouse->SetDamping(damping);
    mouse->SetMaxForce(std::max(0.0f, j->m_maxForce));
  }
  // Remembers whether an enabled kinematic body took part. Box2D's contact listener says nothing
  // of its touches with static and kinematic bodies, so Report may not skip its work then.
  m_kinematic = false;
  for (Rigidbody2D* rb : m_bodies) {
    b2Body* body = rb->m_body;
    m_kinematic = m_kinematic || (body->GetType() == b2_kinematicBody && body->IsEnabled());
    rb->m_preStepVelocity = FromB2(body->GetLinearVelocity());
    rb->m_clearVelocityAfterStep = false;
    rb->m_asleepBeforeStep = !body->IsAwake();
    if (rb->m_hasMoveTarget) {
      rb->m_hasMoveTarget = false;
      const b2Vec2 target = ToB2(rb->m_moveTarget);
      // Box2D limits a step's travel; a longer move is a placement.
      if (body->GetType() == b2_kinematicBody && (target - body->GetPosition()).Length() < 0.9f * b2_maxTranslation) {
        // The velocity that covers the gap in just this step: 0.1 to go in 0.02 seconds gives 5.
        // Moved by the solver, the body pushes what is in its way, which SetTransform would not
        // do.
        body->SetLinearVelocity((1.0f / dt) * (target - body->GetPosition()));
        rb->m_clearVelocityAfterStep = true;
      } else {
        body->SetTransform(target, body->GetAngle());
      }
    }
    if (rb->m_hasRotationTarget) {
      rb->m_hasRotationTarget = false;
      const float target = rb->m_rotationTarget * Mathf::Deg2Rad;
      if (body->GetType() == b2_kinematicBody) {
        // The remainder picks the short way round: from 350 to 10 degrees it turns by 20, not back
        // by 340.
        body->SetAngularVelocity(std::remainder(target - body->GetAngle(), 2.0f * Mathf::PI) / dt);
        rb->m_clearVelocityAfterStep = true;
      } else {
        body->SetTransform(body->GetPosition(), target);
      }
    }
    // Read after the move targets were handled, so a body placed elsewhere in this step is held at
    // its new position.
    rb->m_frozenPosition = FromB2(body->GetPosition());
    const int frozen = rb->m_constraints & RigidbodyConstraints2D::FreezePosition;
    if (frozen) {
      b2Vec2 v = body->GetLinearVelocity();
      // Stopped before the solver runs, so that a frozen axis carries no momentum into collisions.
      if (frozen & RigidbodyConstraints2D::FreezePositionX) v.x = 0;
      if (frozen & RigidbodyConstraints2D::FreezePositionY) v.y = 0;
      body->SetLinearVelocity(v);
    }
  }
  // Works from the contacts the last step left, and has to come before the solver, which uses up
  // the applied forces.
  ApplyEffectors(dt);

  // The 8 and 3 are the velocity and position iterations: more make stacks stiffer and cost more
  // time.
  m_world.Step(dt, 8, 3);

  // A copy: what a transform's change sets off may add or remove bodies.
  m_stepBodies.assign(m_bodies.begin(), m_bodies.end());
  for (Rigidbody2D* rb : m_stepBodies) {
    b2Body* body = rb->m_body;
    // A body that slept through the step did not move: its transform is as it was written.
    if (rb->m_asleepBeforeStep && !body->IsAwake() && !rb->m_clearVelocityAfterStep && rb->m_stamp.Holds(rb->GetTransform()))
      continue;
    const int frozen = rb->m_constraints & RigidbodyConstraints2D::FreezePosition;
    if (frozen) {
      // Impulses during the step may still have pushed the body along a frozen axis, so its old
      // coordinate is put back.
      b2Vec2 p = body->GetPosition();
      b2Vec2 v = body->GetLinearVelocity();
      if (frozen & RigidbodyConstraints2D::FreezePositionX) p.x = rb->m_frozenPosition.x, v.x = 0;
      if (frozen & RigidbodyConstraints2D::FreezePositionY) p.y = rb->m_frozenPosition.y, v.y = 0;
      body->SetTransform(p, body->GetAngle());
      body->SetLinearVelocity(v);
    }
    // The speed only served to reach the target in this step; left on, a kinematic body would
    // travel on at it.
    if (rb->m_clearVelocityAfterStep) {
      body->SetLinearVelocity(ToB2(rb->m_preStepVelocity));
      body->SetAngularVelocity(0);
    }
    WriteBack(*rb);
  }
  // What the write-back wrote agrees with the bodies.
  if (m_synced) m_syncedStamp = SceneStamp();
  // Comes last, so that handlers see the transforms as they are after the step.
  Report();
}

void Physics2DWorld::Report() {
  // No contact began or ended, none of those that go on is heard, and kinematic bodies (whose touches
  // are looked for apart) took no part: the pairs are as they were, with nothing to tell.
  m_tree = Engine::Current().TreeVersion();
  if (m_reported && !m_contactWatch.changed && !m_heard && !m_kinematic && m_tree == m_reportedTree) {
    NoteRest();
    return;
  }
  // No one to tell (and no kinematic body, whose touches depend on where it is): the pairs are found
  // only when asked for, or before anything changes what touches.
  if (!m_kinematic && NobodyListens()) {
    // Only a note that the pairs are out of date. FindPairs makes up for it when Touching or
    // TouchingOf asks, or when a listener appears.
    m_pairsUnfound = true;
    m_contactWatch.changed = false;
    m_reported = true;
    // Cleared because no one listens; a stale true would keep the world from coming to rest.
    m_heard = false;
    m_reportedTree = m_tree;
    NoteRest();
    return;
  }
  if (m_pairsUnfound) FindPairs();  // the engine's tree changed during the step
  // What touches now, by collider pair in key order. Each touching pair tells its enter or stay (after
  // the exit of the pair it replaces when a trigger turned solid or back), then the pairs that no longer
  // touch tell their exits, in key order.
  std::vector<Touch> touches = std::move(m_touches);
  // The buffers move into locals, so a handler that starts another step or removes a collider does
  // not disturb the lists being read. They are handed back at the end to reuse their storage.
  std::vector<ContactPoint2D> points = std::move(m_points);
  std::vector<Event> events = std::move(m_events);
  std::vector<Pair> old = std::move(m_pairs);
  std::vector<Pair> next = std::move(m_spare);
  touches.clear(), points.clear(), events.clear(), next.clear();
  // Cleared before any handler runs, so that changes the handlers cause are noticed in the next
  // step.
  m_contactWatch.changed = false;
  FindTouches(touches, points, true);

  // Both lists are in key order, so one walk through them matches old to new. With old pairs 1-2
  // and 1-3 and touches 1-3 and 2-4, it gives a stay for 1-3, an enter for 2-4 and then an exit
  // for 1-2.
  size_t j = 0;
  bool heard = false;  // a component listens to a pair that touches
  for (const Touch& t : touches) {
    while (j < old.size() && old[j].key < t.key) ++j;
    Pair* known = j < old.size() && old[j].key == t.key ? &old[j] : nullptr;
    const Vector2 va = PreStepVelocity(t.a), vb = PreStepVelocity(t.b);
    const bool listened = Listened(*t.a, t.trigger) || Listened(*t.b, t.trigger);
    heard = heard || listened;
    // A pair that changed between solid and trigger is not the same contact to its listeners, so
    // it falls through to an exit of the old kind and an enter of the new.
    if (known && known->trigger == t.trigger) {
      // A pair that goes on touching is told of only where a component listens.
      if (listened) events.push_back({Phase::Stay, t.a, t.b, t.trigger, t.first, t.count, va, vb});
      next.push_back(std::move(*known));
      continue;
    }
    if (known) events.push_back(ExitOf(*known));
    // Unlike a stay, an enter is queued whether or not anyone listens; Deliver finds no handlers
    // if no one does.
    events.push_back({Phase::Enter, t.a, t.b, t.trigger, t.first, t.count, va, vb});
    next.push_back({t.key, t.a, t.b, t.trigger});
  }
  j = 0;
  for (const Pair& pair : old) {
    while (j < touches.size() && touches[j].key < pair.key) ++j;
    // Still touching, so this pair was already dealt with above, even if its kind changed.
    if (j < touches.size() && touches[j].key == pair.key) continue;
    events.push_back(ExitOf(pair));
  }
  // Stored before delivery, so handlers that ask what touches see the new state, and
  // RemoveCollider finds the right pairs.
  m_pairs = std::move(next);
  old.clear();
  m_spare = std::move(old);

  m_reported = true;
  // While someone hears a pair that touches, each step owes a stay, so neither Report nor the
  // resting path may skip it.
  m_heard = heard;
  m_reportedTree = m_tree;
  NoteRest();

  Deliver(events, points);
  m_touches = std::move(touches);
  m_points = std::move(points);
  m_events = std::move(events);
}

bool Physics2DWorld::NobodyListens() {
  // Asked once per version of the engine's tree, then answered from the stored result.
  if (m_quietAt != m_tree) {
    m_quiet = std::none_of(m_colliders.begin(), m_colliders.end(),
                           [this](Collider2D* c) { return Listened(*c, false) || Listened(*c, true); });
    m_quietAt = m_tree;
  }
  return m_quiet;
}

void Physics2DWorld::FindPairs() {
  // Cleared first, so that the search is not started a second time.
  m_pairsUnfound = false;
  std::vector<Touch> touches = std::move(m_touches);
  std::vector<ContactPoint2D> points = std::move(m_points);
  touches.clear(), points.clear();
  // No points are needed: this only sets the pairs the next report compares with, and sends no
  // events.
  FindTouches(touches, points, false);
  m_pairs.clear();
  for (const Touch& t : touches) m_pairs.push_back({t.key, t.a, t.b, t.trigger});
  m_touches = std::move(touches);
  m_points = std::move(points);
}

void Physics2DWorld::FindTouches(std::vector<Touch>& touches, std::vector<ContactPoint2D>& points, bool withPoints) {
  for (b2Contact* k = m_world.GetContactList(); k; k = k->GetNext()) {
    // Box2D keeps a contact as soon as the boxes meet; this tells whether the shapes do.
    if (!k->IsTouching()) continue;
    Collider2D* ca = ColliderOf(k->GetFixtureA());
    Collider2D* cb = ColliderOf(k->GetFixtureB());
    if (!ca || !cb || ca == cb) continue;
    // One sensor is enough to make the contact a trigger.
    const bool trigger = k->GetFixtureA()->IsSensor() || k->GetFixtureB()->IsSensor();
    // The points of this contact run from here to the end of the list; AddTouch takes the count
    // from that.
    const size_t first = points.size();
    // The contact points are worked out only for a pair whose collisions someone hears.
    if (withPoints && !trigger && (Listened(*ca, false) || Listened(*cb, false))) {
      b2WorldManifold wm;
      k->GetWorldManifold(&wm);
      const b2Manifold* manifold = k->GetManifold();
      for (int i = 0; i < manifold->pointCount; ++i) {
        ContactPoint2D p;
        p.point = FromB2(wm.points[i]);
        // Box2D's normal points from fixture A to fixture B; AddTouch turns it if the colliders
        // are stored the other way round.
        p.normal = FromB2(wm.normal);
        p.separation = wm.separations[i];
        p.normalImpulse = manifold->points[i].normalImpulse;
        p.tangentImpulse = manifold->points[i].tangentImpulse;
        points.push_back(p);
      }
    }
    AddTouch(touches, points, ca, cb, trigger, first);
  }
  FindKinematicTouches(touches, points);
  MergeTouches(touches, points);
}

void Physics2DWorld::AddTouch(std::vector<Touch>& touches, std::vector<ContactPoint2D>& points, Collider2D* ca,
                              Collider2D* cb, bool trigger, size_t first) {
  // The collider with the smaller id becomes a. The normals are turned along with the swap, so
  // that they point from a to b in every touch.
  const bool flip = ca->m_id > cb->m_id;
  if (flip)
    for (size_t i = first; i < points.size(); ++i) points[i].normal = -points[i].normal;
  // The last value is the order of finding, which the sort in MergeTouches uses to settle equal
  // keys.
  touches.push_back({KeyOf(*ca, *cb), flip ? cb : ca, flip ? ca : cb, trigger, static_cast<uint32_t>(first),
                     static_cast<uint32_t>(points.size() - first), static_cast<uint32_t>(touches.size())});
}

void Physics2DWorld::MergeTouches(std::vector<Touch>& touches, std::vector<ContactPoint2D>& points) {
  // A pair met through several shapes (a concave outline's pieces) is one touch with all their points,
  // in the order they were found.
  std::sort(touches.begin(), touches.end(),
            [](const Touch& x, const Touch& y) { return x.key != y.key ? x.key < y.key : x.order < y.order; });
  // Merged touches are written over the front of the same list; out never gets ahead of i, so
  // nothing unread is lost.
  size_t out = 0;
  for (size_t i = 0; i < touches.size();) {
    size_t end = i + 1;
    while (end < touches.size() && touches[end].key == touches[i].key) ++end;
    Touch merged = touches[i];
    if (end - i > 1) {
      // The points of a pair may lie apart in the list, but a touch can name only one run, so they
      // are copied to the end. With 10 points there and touches of 2 and 1, the merged one starts
      // at 10 and counts 3.
      merged.first = static_cast<uint32_t>(points.size());
      for (size_t r = i; r < end; ++r) {
        // If any of the shapes that meet is a trigger, the whole pair counts as one.
        merged.trigger = merged.trigger || touches[r].trigger;
        for (uint32_t k = 0; k < touches[r].count; ++k) {
          // Copied out first, since push_back may move the storage it is read from.
          const ContactPoint2D p = points[touches[r].first + k];
          points.push_back(p);
        }
      }
      merged.count = static_cast<uint32_t>(points.size() - merged.first);
    }
    touches[out++] = merged;
    i = end;
  }
  touches.resize(out);
}

void Physics2DWorld::FindKinematicTouches(std::vector<Touch>& touches, std::vector<ContactPoint2D>& points) {
  // Box2D leaves pairs without a dynamic body alone; a kinematic body still meets triggers (and, with full
  // kinematic contacts, solid colliders) that are static or kinematic.
  for (Rigidbody2D* rb : m_bodies) {
    b2Body* body = rb->m_body;
    if (body->GetType() != b2_kinematicBody || !body->IsEnabled()) continue;
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
      struct Query : b2QueryCallback {
        std::vector<b2Fixture*> found;
        bool ReportFixture(b2Fixture* g) override {
          found.push_back(g);
          return true;
        }
      } query;
      // The box is only a rough guide, so b2TestOverlap checks the true shapes below.
      m_world.QueryAABB(&query, f->GetAABB(0));
      for (b2Fixture* g : query.found) {
        b2Body* other = g->GetBody();
        // Pairs with a dynamic body are in Box2D's contact list already and would be counted
        // twice. That list was filtered by ShouldCollide; here it has to be called by hand.
        if (other == body || other->GetType() == b2_dynamicBody || !ShouldCollide(f, g)) continue;
        if (other->GetType() == b2_kinematicBody && other < body) continue;  // that body's pass finds the pair
        const bool trigger = f->IsSensor() || g->IsSensor();
        // Null for a collider's own static body, whose user data is empty.
        auto* otherRb = reinterpret_cast<Rigidbody2D*>(other->GetUserData().pointer);
        const bool full = rb->m_fullKinematicContacts || (otherRb && otherRb->m_fullKinematicContacts);
        // Two solid colliders count only if one of the bodies asks for full kinematic contacts.
        if (!trigger && !full) continue;
        if (!b2TestOverlap(f->GetShape(), 0, g->GetShape(), 0, body->GetTransform(), other->GetTransform())) continue;
        const size_t first = points.size();
        // Box2D makes no manifold for such a pair, so one point is made up halfway between the
        // closest points of the two shapes. Its impulses are left unset, since nothing was solved.
        if (!trigger) {
          b2DistanceInput in;
          in.proxyA.Set(f->GetShape(), 0);
          in.proxyB.Set(g->GetShape(), 0);
          in.transformA = body->GetTransform();
          in.transformB = other->GetTransform();
          in.useRadii = true;
          b2SimplexCache cache;
          cache.count = 0;
          b2DistanceOutput out;
          b2Distance(&out, &cache, &in);
          ContactPoint2D p;
          p.point = FromB2(0.5f * (out.pointA + out.pointB));
          // The line between the centres of mass stands in for the surface normal, pointing from
          // this body to the other.
          b2Vec2 n = other->GetWorldCenter() - body->GetWorldCenter();
          n.Normalize();
          p.normal = FromB2(n);
          points.push_back(p);
        }
        AddTouch(touches, points, ColliderOf(f), ColliderOf(g), trigger, first);
      }
    }
  }
}

bool Physics2DWorld::Listened(Collider2D& c, bool trigger) const {
  // The answer is kept until the engine's tree changes or DropFixtures resets it, since this is
  // asked for each touch in each step.
  if (c.m_heardAt != m_tree) {
    Rigidbody2D* body = c.AttachedRigidbody();
    // The second place stays null when the body is on the collider's own object, so that object is
    // not asked twice.
    const SceneObject* objects[2] = {&c.Object(), body && &body->Object() != &c.Object() ? &body->Object() : nullptr};
    c.m_hearsCollisions = c.m_hearsTriggers = false;
    for (int i = 0; i < 2; ++i) {
      if (!objects[i]) continue;
      const Collider2D::Handlers& h = HandlersOf(c, i, *objects[i]);
      c.m_hearsCollisions = c.m_hearsCollisions || !h.collision.empty();
      c.m_hearsTriggers = c.m_hearsTriggers || !h.trigger.empty();
    }
    c.m_heardAt = m_tree;
  }
  return trigger ? c.m_hearsTriggers : c.m_hearsCollisions;
}

const Collider2D::Handlers& Physics2DWorld::HandlersOf(Collider2D& c, int index, const SceneObject& object) {
  Collider2D::Handlers& h = c.m_handlers[index];
  // The list is good while it is for the same object and that object's components are unchanged.
  // It lives in the collider, and a later call may refill it, which is why Notify works on a copy.
  if (h.object == &object && h.stamp == object.ComponentsStamp()) return h;
  h.object = &object;
  h.stamp = object.ComponentsStamp();
  h.collision.clear();
  h.trigger.clear();
  for (auto& component : object.Components()) {
    if (!component->IsAlive()) continue;
    // One component may take both kinds of contact and is then in both lists. The handler pointer
    // is stored beside it to save the cast at each event.
    if (auto* handler = dynamic_cast<ICollision2DHandler*>(component.get())) h.collision.emplace_back(component.get(), handler);
    if (auto* handler = dynamic_cast<ITrigger2DHandler*>(component.get())) h.trigger.emplace_back(component.get(), handler);
  }
  return h;
}

void Physics2DWorld::Deliver(const std::vector<Event>& events, const std::vector<ContactPoint2D>& points) {
  for (const Event& e : events) {
    // Each event is told twice, once from either side, with self and other exchanged.
    for (int side = 0; side < 2; ++side) {
      // Looked up for each event, because a handler called for an earlier one may have destroyed a
      // collider.
      Collider2D* self = Live(side == 0 ? e.a : e.b);
      Collider2D* other = Live(side == 0 ? e.b : e.a);
      if (!self || self == e.silent) continue;
      // Enter and stay need both sides still in the world (a handler may have removed one).
      if (e.phase != Phase::Exit && (!other || !self->m_listed || !other->m_listed)) continue;
      // The collider's own object hears first, then its body's object when that is another one.
      Rigidbody2D* body = self->AttachedRigidbody();
      SceneObject* listeners[2] = {&self->Object(), body && &body->Object() != &self->Object() ? &body->Object() : nullptr};
      if (e.trigger) {
        // Trigger handlers get a reference, so no exit can be told when the other side is gone. A
        // collision exit is still told below, with a null collider.
        if (!other) continue;
        for (int i = 0; i < 2; ++i) {
          if (!listeners[i]) continue;
          const auto& handlers = HandlersOf(*self, i, *listeners[i]).trigger;
          if (handlers.empty() || !Heard(listeners[i])) continue;
          Notify(handlers, [&](ITrigger2DHandler& h) {
            // Checked before each handler, as the one before may have destroyed the other
            // collider.
            Collider2D* live = Live(side == 0 ? e.b : e.a);
            if (!live) return;
            if (e.phase == Phase::Enter) h.OnTriggerEnter2D(*live);
            else if (e.phase == Phase::Stay) h.OnTriggerStay2D(*live);
            else h.OnTriggerExit2D(*live);
          });
        }
        continue;
      }
      // Made for the first handler, and shared by both objects' handlers.
      std::optional<Collision2D> col;
      for (int i = 0; i < 2; ++i) {
        if (!listeners[i]) continue;
        const auto& handlers = HandlersOf(*self, i, *listeners[i]).collision;
        if (handlers.empty() || !Heard(listeners[i])) continue;
        if (!col) {
          col.emplace();
          col->m_collider = other;
          col->m_otherCollider = self;
          col->m_rigidbody = other ? other->AttachedRigidbody() : nullptr;
          col->m_otherRigidbody = self->AttachedRigidbody();
          // Copies this event's run out of the shared list; for an exit the count is 0 and the
          // list stays empty.
          col->contacts.assign(points.begin() + e.first, points.begin() + e.first + e.count);
          // Listeners get normals that point from the other collider towards themselves. For b
          // that is already so; for a they are turned.
          if (side == 0)
            for (ContactPoint2D& p : col->contacts) p.normal = -p.normal;  // points were from a towards b
          // The listener's velocity minus the other's: falling at (0,-5) onto a still floor gives
          // (0,-5), and the floor's side gets (0,5).
          col->relativeVelocity = side == 0 ? e.velocityA - e.velocityB : e.velocityB - e.velocityA;
        }
        Notify(handlers, [&](ICollision2DHandler& h) {
          if (e.phase == Phase::Enter) h.OnCollisionEnter2D(*col);
          else if (e.phase == Phase::Stay) h.OnCollisionStay2D(*col);
          else h.OnCollisionExit2D(*col);
        });
      }
    }
  }
}

// ---- contact queries --------------------------------------------------------------------------------

bool Physics2DWorld::Touching(const Collider2D& a, const Collider2D& b) {
  if (m_pairsUnfound) FindPairs();
  const PairKey key = KeyOf(a, b);
  // A binary search, which relies on m_pairs being in key order.
  auto it = std::lower_bound(m_pairs.begin(), m_pairs.end(), key, [](const Pair& p, const PairKey& k) { return p.key < k; });
  return it != m_pairs.end() && it->key == key;
}

std::vector<Collider2D*> Physics2DWorld::TouchingOf(const Collider2D& c) {
  if (m_pairsUnfound) FindPairs();
  std::vector<Collider2D*> out;
  for (const Pair& pair : m_pairs) {
    // The id may be on either side of the key and only the first side is sorted, so all pairs are
    // looked through.
    if (pair.key.a == c.m_id) {
      // A collider that no longer exists gives null and is left out.
      if (Collider2D* o = pair.b.Get()) out.push_back(o);
    } else if (pair.key.b == c.m_id) {
      if (Collider2D* o = pair.a.Get()) out.push_back(o);
    }
  }
  return out;
}

}  // namespace engine
