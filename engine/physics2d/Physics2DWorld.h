#pragma once
// The Box2D world behind the 2D physics components, one per running engine, made on first use. Private to
// engine/physics2d: nothing outside it includes this header.

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <array>
#include <cstdint>
#include <vector>

#include "engine/math/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Collision2D.h"

namespace engine {

class Collider2D;
class Effector2D;
class Rigidbody2D;
class TargetJoint2D;
class Transform;

class Physics2DWorld : public b2ContactFilter {
 public:
  // The running engine's world (made now when missing), or the existing one / nullptr.
  static Physics2DWorld& Get();
  static Physics2DWorld* Find();

  Physics2DWorld();
  ~Physics2DWorld() override;

  static b2Vec2 ToB2(Vector2 v) { return {v.x, v.y}; }
  static Vector2 FromB2(b2Vec2 v) { return {v.x, v.y}; }
  static Collider2D* ColliderOf(const b2Fixture* f);
  // Position and z angle (radians) of a transform.
  static void PoseOf(const Transform& t, b2Vec2& position, float& angle);

  b2World& World() { return m_world; }

  void AddBody(Rigidbody2D& body);
  void RemoveBody(Rigidbody2D& body);
  void AddCollider(Collider2D& collider);
  // `sendExits`: the colliders it touched hear OnCollisionExit2D / OnTriggerExit2D now.
  void RemoveCollider(Collider2D& collider, bool sendExits);
  void RebuildCollider(Collider2D& collider);
  void AddJoint(TargetJoint2D& joint);
  void RemoveJoint(TargetJoint2D& joint);
  void AddEffector(Effector2D& effector);
  void RemoveEffector(Effector2D& effector);

  // Settings.
  int layerMasks[32];
  bool queriesHitTriggers = true;
  bool queriesStartInColliders = true;
  bool LayersCollide(int a, int b) const;
  void RefilterAll();

  // Whether two colliders touched after the last step; every collider touching `c`.
  bool Touching(const Collider2D& a, const Collider2D& b);
  std::vector<Collider2D*> TouchingOf(const Collider2D& c);

  // Pushes moved transforms, changed layers and changed placements into the world.
  void SyncTransforms();
  void Step(float dt);
  // Something changed that the next step's look for a world at rest does not see (a body's type, whether
  // it is simulated, a trigger turned solid): that step walks the whole world.
  void Disturb() { Unsettle(); }

  // Whether queries with this mask see the fixture.
  bool Accepts(const b2Fixture* f, int layerMask) const;
  std::vector<Collider2D*> ColliderList() const { return m_colliders; }

  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;

 private:
  struct PairKey {
    uint64_t a, b;
    auto operator<=>(const PairKey&) const = default;
  };
  // Two colliders that touched after the last step, by key.
  struct Pair {
    PairKey key;
    Ref<Collider2D> a, b;  // a has the lower id
    bool trigger = false;
  };
  // Two colliders touching after this step; their contact points (normals from a towards b) are
  // m_points[first, first + count).
  struct Touch {
    PairKey key;
    Collider2D* a = nullptr;
    Collider2D* b = nullptr;
    bool trigger = false;
    uint32_t first = 0, count = 0;
    uint32_t order = 0;  // in the order found
  };
  enum class Phase { Enter, Stay, Exit };
  // A contact report; a collider destroyed before its turn hears nothing and is told of as gone. Points
  // as in Touch.
  struct Event {
    Phase phase;
    Collider2D* a = nullptr;
    Collider2D* b = nullptr;
    bool trigger = false;
    uint32_t first = 0, count = 0;
    Vector2 velocityA, velocityB;
    const Collider2D* silent = nullptr;  // the side that hears nothing (it is being removed)
  };

  // Tells whether a contact began or ended touching (in a step, or as a body or a shape went away).
  struct ContactWatch : b2ContactListener {
    bool changed = true;
    void BeginContact(b2Contact*) override { changed = true; }
    void EndContact(b2Contact*) override { changed = true; }
  };

  // Before anything that may change what touches: the pairs as the last step left them are found first.
  void Unsettle() {
    m_resting = false;
    m_synced = false;
    m_reported = false;
    if (m_pairsUnfound) FindPairs();
  }
  // Whether the world is still as the last step left it at rest: nothing awake, nothing moved or changed
  // by hand, nothing added or removed, no contact begun or ended, nobody to hear a contact go on.
  bool StillResting() const;
  // After the bodies moved: what touches now, and the reports of what began, went on and ended.
  void Report();
  // Whether no collider has a component to hear its contacts (with the engine's tree at m_tree).
  bool NobodyListens();
  // The touching pairs of a step whose report found no one to tell (m_pairsUnfound), found now from the
  // contacts as that step left them.
  void FindPairs();
  // Whether the world is left at rest by this step (see StillResting), taken before its reports.
  void NoteRest();
  static PairKey KeyOf(const Collider2D& a, const Collider2D& b);
  static Event ExitOf(const Pair& pair);
  Rigidbody2D* FindOwner(Collider2D& c) const;
  void BuildFixtures(Collider2D& c, Rigidbody2D* owner);
  void DropFixtures(Collider2D& c);
  void MakeJoint(TargetJoint2D& joint);
  void DropJoint(TargetJoint2D& joint);
  bool PlacementChanged(Collider2D& c) const;
  // Whether the collider's placement on its body changed, looked at only when what it comes from did.
  bool PlacementMoved(Collider2D& c);
  void ComputePlacement(const Collider2D& c, const b2Body& body, float out[6]) const;
  void ApplyEffectors(float dt);
  // `withPoints`: the contact points of each pair someone hears its collisions of.
  void FindTouches(std::vector<Touch>& touches, std::vector<ContactPoint2D>& points, bool withPoints);
  void FindKinematicTouches(std::vector<Touch>& touches, std::vector<ContactPoint2D>& points);
  // Adds a touch of two colliders; its points (normals from ca towards cb) are `points` from `first` on.
  static void AddTouch(std::vector<Touch>& touches, std::vector<ContactPoint2D>& points, Collider2D* ca,
                       Collider2D* cb, bool trigger, size_t first);
  static void MergeTouches(std::vector<Touch>& touches, std::vector<ContactPoint2D>& points);
  void WriteBack(Rigidbody2D& rb);
  void Deliver(const std::vector<Event>& events, const std::vector<ContactPoint2D>& points);
  // The collider's handlers of contacts among the components of `object` (its own object for index 0,
  // its body's for 1), found again when they changed.
  static const Collider2D::Handlers& HandlersOf(Collider2D& c, int index, const SceneObject& object);
  // Whether a component of the collider's object, or of its body's, hears its collisions (or triggers).
  bool Listened(Collider2D& c, bool trigger) const;
  Vector2 PreStepVelocity(const Collider2D* c) const;

  b2World m_world;
  b2Body* m_ground = nullptr;
  std::vector<Rigidbody2D*> m_bodies;
  std::vector<Collider2D*> m_colliders;
  std::vector<TargetJoint2D*> m_joints;
  std::vector<Effector2D*> m_effectors;
  std::vector<Pair> m_pairs;  // sorted by key
  // The last step's pairs are left to be found when asked for, or before what may change them: no one
  // was there to hear them (see FindPairs).
  bool m_pairsUnfound = false;
  // Whether no collider was heard, with the engine's tree at m_quietAt.
  uint64_t m_quietAt = ~uint64_t{0};
  bool m_quiet = false;
  // The last step's touches, points, reports and pairs, kept for their storage.
  std::vector<Touch> m_touches;
  std::vector<ContactPoint2D> m_points;
  std::vector<Event> m_events;
  std::vector<Pair> m_spare;
  std::vector<Rigidbody2D*> m_stepBodies;  // the bodies written back after a step
  uint64_t m_hierarchySeen = 0;
  ContactWatch m_contactWatch;
  // The bodies and colliders agree with their transforms as they stood at m_syncedStamp (a SceneStamp).
  bool m_synced = false;
  uint64_t m_syncedStamp = 0;
  // The last step left every body asleep with no one listening to its contacts, at m_restingStamp.
  bool m_resting = false;
  uint64_t m_restingStamp = 0;
  // The last report found the touching pairs (none of them heard unless m_heard) with the engine's tree
  // at m_reportedTree; while no contact begins or ends they stay the same.
  bool m_reported = false;
  bool m_heard = true;
  uint64_t m_reportedTree = 0;
  uint64_t m_tree = 0;  // the engine's tree version as this step's report began
  bool m_kinematic = true;  // a simulated kinematic body took part in the step
  std::vector<float> m_placementScratch;
  uint64_t m_nextId = 0;
  int m_hook = 0;
};

}  // namespace engine
