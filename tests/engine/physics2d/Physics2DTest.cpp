// 2D physics through the engine's frame loop: bounces with a material's restitution, contact reports and
// their order, handlers that destroy bodies, concave outlines, the layer matrix, queries with masks,
// effectors and joints, and taps on colliders through the UI event system.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/media/drawing/Camera.h"
#include "engine/core/LayerMask.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/events/EventHandlers.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Collision2D.h"
#include "engine/physics2d/Effector2D.h"
#include "engine/physics2d/Joint2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics2d/Physics2DRaycaster.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/UiDriver.h"

using namespace engine;

namespace {

// Records the contacts its object hears as "enter", "stay", "exit" (a run of stays as one entry), each
// prefixed with "trigger " for overlaps, and can act on them.
class ContactLog : public Component, public ICollision2DHandler, public ITrigger2DHandler {
 public:
  std::vector<std::string> entries;
  std::vector<Collision2D> collisions;  // every enter
  std::function<void(Collision2D&)> onEnter;
  std::function<void(Collider2D&)> onTriggerEnter;

  void OnCollisionEnter2D(Collision2D& c) override {
    Add("enter");
    collisions.push_back(c);
    if (onEnter) onEnter(c);
  }
  void OnCollisionStay2D(Collision2D&) override { Add("stay"); }
  void OnCollisionExit2D(Collision2D&) override { Add("exit"); }
  void OnTriggerEnter2D(Collider2D& other) override {
    Add("trigger enter");
    if (onTriggerEnter) onTriggerEnter(other);
  }
  void OnTriggerStay2D(Collider2D&) override { Add("trigger stay"); }
  void OnTriggerExit2D(Collider2D&) override { Add("trigger exit"); }

 private:
  void Add(const std::string& e) {
    if (e.ends_with("stay") && !entries.empty() && entries.back() == e) return;
    entries.push_back(e);
  }
};

// Records the overlaps its object hears, and nothing of its solid contacts.
class TriggerLog : public Component, public ITrigger2DHandler {
 public:
  std::vector<std::string> entries;
  void OnTriggerEnter2D(Collider2D&) override { entries.push_back("trigger enter"); }
  void OnTriggerExit2D(Collider2D&) override { entries.push_back("trigger exit"); }
};

class Physics2DTest : public vta::test::EngineFixture {
 protected:
  SceneObject* Box(const std::string& name, Vector2 pos, Vector2 size, const RigidbodyType2D* type = nullptr) {
    SceneObject* o = SceneObject::Create(name);
    o->GetTransform().SetPosition({pos.x, pos.y, 0});
    o->AddComponent<BoxCollider2D>()->SetSize(size);
    if (type) o->AddComponent<Rigidbody2D>()->SetBodyType(*type);
    return o;
  }
  SceneObject* Ball(const std::string& name, Vector2 pos, float radius = 0.5f) {
    SceneObject* o = SceneObject::Create(name);
    o->GetTransform().SetPosition({pos.x, pos.y, 0});
    o->AddComponent<CircleCollider2D>()->SetRadius(radius);
    o->AddComponent<Rigidbody2D>();
    return o;
  }
  static Rigidbody2D& Body(SceneObject* o) { return *o->GetComponent<Rigidbody2D>(); }
  static float Y(SceneObject* o) { return o->GetTransform().Position().y; }
};

TEST_F(Physics2DTest, BallBouncesOffABoxWithItsMaterialsRestitution) {
  for (float bounciness : {0.0f, 0.5f, 0.8f, 1.0f}) {
    SCOPED_TRACE(bounciness);
    Physics2D::SetGravity({0, 0});
    SceneObject* floor = Box("Floor", {0, 0}, {10, 1});
    SceneObject* ball = Ball("Ball", {0, 3});
    auto material = std::make_shared<PhysicsMaterial2D>();
    material->bounciness = bounciness;
    ball->GetComponent<Collider2D>()->SetSharedMaterial(material);
    auto* log = ball->AddComponent<ContactLog>();
    Body(ball).SetVelocity({0, -5});

    TickSeconds(1.0f);
    ASSERT_FALSE(log->collisions.empty());
    const Collision2D& hit = log->collisions.front();
    EXPECT_EQ(hit.Collider(), floor->GetComponent<Collider2D>());
    EXPECT_EQ(hit.OtherCollider(), ball->GetComponent<Collider2D>());
    ASSERT_GE(hit.ContactCount(), 1);
    EXPECT_NEAR(hit.GetContact(0).normal.y, 1.0f, 1e-3f);  // from the floor towards the ball
    EXPECT_NEAR(hit.GetContact(0).point.y, 0.5f, 0.1f);
    EXPECT_NEAR(hit.relativeVelocity.y, -5.0f, 0.05f);
    // Box2D keeps a tiny gap (linear slop), so a dead ball rests within a few millimetres.
    EXPECT_NEAR(Body(ball).Velocity().y, 5.0f * bounciness, 0.05f);
    if (bounciness == 0.0f) {
      EXPECT_NEAR(Y(ball), 1.0f, 0.02f);
    }

    Destroy(floor);
    Destroy(ball);
    TickFrames(1);
  }
}

TEST_F(Physics2DTest, ContactsEnterStayAndExitOnceEachInOrder) {
  struct Case {
    const char* name;
    RigidbodyType2D mover;
    bool trigger;
    std::vector<std::string> expected;
    bool colliderOnChild = false;  // the body's object hears its child collider's contacts too
  };
  const std::vector<Case> cases = {
      {"dynamic through a trigger", RigidbodyType2D::Dynamic, true, {"trigger enter", "trigger stay", "trigger exit"}},
      {"body whose collider is on a child", RigidbodyType2D::Dynamic, true,
       {"trigger enter", "trigger stay", "trigger exit"}, true},
      {"kinematic through a trigger", RigidbodyType2D::Kinematic, true, {"trigger enter", "trigger stay", "trigger exit"}},
      {"kinematic through a solid box", RigidbodyType2D::Kinematic, false, {}},
  };
  Physics2D::SetGravity({0, 0});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneObject* zone = Box("Zone", {0, 0}, {2, 2});
    zone->GetComponent<Collider2D>()->SetIsTrigger(c.trigger);
    auto* zoneLog = zone->AddComponent<ContactLog>();
    SceneObject* mover = Ball("Mover", {-3, 0}, 0.25f);
    if (c.colliderOnChild) {
      DestroyImmediate(mover->GetComponent<Collider2D>());
      SceneObject* child = SceneObject::Create("Shape", &mover->GetTransform());
      child->GetTransform().SetLocalPosition({0, 0, 0});
      child->AddComponent<CircleCollider2D>()->SetRadius(0.25f);
    }
    Body(mover).SetBodyType(c.mover);
    auto* moverLog = mover->AddComponent<ContactLog>();
    Body(mover).SetVelocity({4, 0});

    TickSeconds(2.5f);
    EXPECT_GT(mover->GetTransform().Position().x, 3.0f);
    EXPECT_EQ(moverLog->entries, c.expected);
    EXPECT_EQ(zoneLog->entries, c.expected);

    Destroy(zone);
    Destroy(mover);
    TickFrames(1);
  }
}

TEST_F(Physics2DTest, RestingContactStaysUntilTheBodyIsLiftedAway) {
  SceneObject* floor = Box("Floor", {0, 0}, {10, 1});
  SceneObject* ball = Ball("Ball", {0, 1.2f});
  auto* log = ball->AddComponent<ContactLog>();
  auto* floorLog = floor->AddComponent<ContactLog>();
  TickSeconds(1.0f);
  EXPECT_EQ(log->entries, (std::vector<std::string>{"enter", "stay"}));
  EXPECT_TRUE(ball->GetComponent<Collider2D>()->IsTouching(*floor->GetComponent<Collider2D>()));

  ball->GetTransform().SetPosition({0, 5, 0});  // teleported by its transform
  TickFrames(2);
  EXPECT_EQ(log->entries, (std::vector<std::string>{"enter", "stay", "exit"}));
  EXPECT_EQ(floorLog->entries, log->entries);
  EXPECT_FALSE(ball->GetComponent<Collider2D>()->IsTouching(*floor->GetComponent<Collider2D>()));
}

// A world whose bodies all sleep, with no one hearing their contacts, is stepped without a look at each
// body and contact. Whatever changes it still counts: the sleeping ball (hearing only overlaps) on the
// floor, a pad off to the side that hears its own contacts, and each change made once all sleep.
TEST_F(Physics2DTest, AWorldAtRestStillAnswersWhatChangesIt) {
  using Entries = std::vector<std::string>;
  struct World {
    SceneObject *floor, *ball, *pad;
    ContactLog* padLog;
    TriggerLog* ballLog;
  };
  auto touching = [](SceneObject* a, SceneObject* b) {
    return a->GetComponent<Collider2D>()->IsTouching(*b->GetComponent<Collider2D>());
  };
  LayerMask::SetLayerName(9, "Layer9");
  Physics2D::IgnoreLayerCollision(0, 9);
  struct Case {
    const char* name;
    std::function<void(World&)> change;
    std::function<void(World&)> check;
  };
  const std::vector<Case> cases = {
      {"moved by its transform over the pad", [](World& w) { w.ball->GetTransform().SetPosition({20, 2, 0}); },
       [&](World& w) {
         EXPECT_NEAR(Y(w.ball), 1.0f, 0.05f);
         EXPECT_TRUE(touching(w.ball, w.pad));
         EXPECT_FALSE(touching(w.ball, w.floor));
         EXPECT_EQ(w.padLog->entries, (Entries{"enter", "stay"}));
       }},
      {"a ball added over the pad", [&](World&) { Ball("Dropped", {20, 2}); },
       [&](World& w) {
         EXPECT_NEAR(Y(Find("Dropped")), 1.0f, 0.05f);
         EXPECT_EQ(w.padLog->entries, (Entries{"enter", "stay"}));
         EXPECT_TRUE(touching(w.ball, w.floor));
       }},
      {"pushed up", [&](World& w) { Body(w.ball).AddForce({0, 15}, ForceMode2D::Impulse); },
       [&](World& w) {
         EXPECT_GT(Y(w.ball), 1.2f);
         EXPECT_FALSE(touching(w.ball, w.floor));
       }},
      {"put on a layer that ignores the floor's", [](World& w) { w.ball->SetLayer(9); },
       [&](World& w) { EXPECT_FALSE(touching(w.ball, w.floor)); }},
      {"no longer simulated", [](World& w) { Body(w.ball).SetSimulated(false); },
       [&](World& w) { EXPECT_FALSE(touching(w.ball, w.floor)); }},
      {"the floor made a trigger", [](World& w) { w.floor->GetComponent<Collider2D>()->SetIsTrigger(true); },
       [&](World& w) { EXPECT_EQ(w.ballLog->entries, (Entries{"trigger enter"})); }},
      {"heard from now on", [](World& w) { w.ball->AddComponent<ContactLog>(); },
       [&](World& w) { EXPECT_EQ(w.ball->GetComponent<ContactLog>()->entries, (Entries{"stay"})); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World w;
    w.floor = Box("Floor", {0, 0}, {10, 1});
    w.pad = Box("Pad", {20, 0}, {4, 1});
    w.padLog = w.pad->AddComponent<ContactLog>();
    w.ball = Ball("Ball", {0, 1.2f});
    w.ballLog = w.ball->AddComponent<TriggerLog>();
    for (int frame = 0; frame < 150 && !Body(w.ball).IsSleeping(); ++frame) TickFrames(1);
    ASSERT_TRUE(Body(w.ball).IsSleeping());
    TickFrames(3);
    ASSERT_TRUE(touching(w.ball, w.floor));

    c.change(w);
    TickSeconds(1.5f);
    c.check(w);
    for (const char* name : {"Floor", "Pad", "Ball", "Dropped"})
      if (SceneObject* o = Find(name)) Destroy(o);
    TickFrames(1);
  }
}

// With no one to hear contacts, the steps leave their touching pairs to be found when asked for. What
// touches is still right when asked, and a component that comes to listen, or a collider that goes,
// finds the pairs as the last step left them: a pair that went on touching stays, one that ended enters
// afresh, and the collider that goes is told of as gone.
TEST_F(Physics2DTest, UnheardContactsAreFoundAsTheyStandWhenAskedFor) {
  using Entries = std::vector<std::string>;
  auto touching = [](SceneObject* a, SceneObject* b) {
    return a->GetComponent<Collider2D>()->IsTouching(*b->GetComponent<Collider2D>());
  };
  struct Case {
    const char* name;
    std::function<void(SceneObject* floor, SceneObject* ball)> unheard;  // before the ball's log comes
    std::function<void(SceneObject* floor, SceneObject* ball)> heard;    // right after it came
    Entries entries;
    bool touchingAfter;
  };
  const std::vector<Case> cases = {
      {"heard from now on", nullptr, nullptr, {"stay"}, true},
      {"heard as the floor's collider goes", nullptr,
       [](SceneObject* floor, SceneObject*) { floor->GetComponent<Collider2D>()->SetEnabled(false); }, {"exit"}, false},
      // A step looks at the contacts as the step before left the bodies: pushed away, the ball still
      // touches after one step, and the next one, the first it hears, ends the touch.
      {"heard as a push ends the touch",
       [&](SceneObject*, SceneObject* ball) {
         Body(ball).AddForce({0, 4}, ForceMode2D::Impulse);
         TickFrames(1, Eng().TimeData().fixedDelta);
       },
       nullptr, {"exit", "enter", "stay"}, true},
      {"asked on the floor and in the air, then heard as it lands",
       [&](SceneObject* floor, SceneObject* ball) {
         ASSERT_TRUE(touching(ball, floor));
         ASSERT_TRUE(ball->GetComponent<Collider2D>()->IsTouchingLayers());
         Body(ball).AddForce({0, 4}, ForceMode2D::Impulse);
         TickSeconds(0.3f);
         ASSERT_FALSE(touching(ball, floor));
         ASSERT_FALSE(ball->GetComponent<Collider2D>()->IsTouchingLayers());
       },
       nullptr, {"enter", "stay"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneObject* floor = Box("Floor", {0, 0}, {10, 1});
    SceneObject* ball = Ball("Ball", {0, 1.5f});
    TickSeconds(1.0f);
    if (c.unheard) c.unheard(floor, ball);
    auto* log = ball->AddComponent<ContactLog>();
    if (c.heard) c.heard(floor, ball);
    TickSeconds(1.5f);
    EXPECT_EQ(log->entries, c.entries);
    EXPECT_EQ(touching(ball, floor), c.touchingAfter);
    EXPECT_EQ(ball->GetComponent<Collider2D>()->IsTouchingLayers(), c.touchingAfter);
    Destroy(floor);
    Destroy(ball);
    TickFrames(1);
  }
}

// Handlers are found once per change of an object's components: one added during a contact hears from
// then on, one disabled or destroyed hears no more.
TEST_F(Physics2DTest, HandlersAddedOrRemovedDuringAContactHearFromThenOn) {
  SceneObject* floor = Box("Floor", {0, 0}, {10, 1});
  SceneObject* ball = SceneObject::Create("Ball");
  ball->GetTransform().SetPosition({0, 1.2f, 0});
  ball->AddComponent<Rigidbody2D>();
  SceneObject* shape = SceneObject::Create("Shape", &ball->GetTransform());
  shape->AddComponent<CircleCollider2D>();
  auto* early = shape->AddComponent<ContactLog>();
  auto* doomed = ball->AddComponent<ContactLog>();
  TickSeconds(1.0f);
  EXPECT_EQ(early->entries, (std::vector<std::string>{"enter", "stay"}));
  EXPECT_EQ(doomed->entries, early->entries);

  auto* lateShape = shape->AddComponent<ContactLog>();
  auto* lateBody = ball->AddComponent<ContactLog>();
  early->SetEnabled(false);
  DestroyImmediate(doomed);
  TickSeconds(0.5f);
  ball->GetTransform().SetPosition({0, 5, 0});
  TickFrames(2);
  for (ContactLog* log : {lateShape, lateBody}) EXPECT_EQ(log->entries, (std::vector<std::string>{"stay", "exit"}));
  EXPECT_EQ(early->entries, (std::vector<std::string>{"enter", "stay"}));
  EXPECT_FALSE(shape->GetComponent<Collider2D>()->IsTouching(*floor->GetComponent<Collider2D>()));
}

TEST_F(Physics2DTest, HandlersMayDestroyEitherBodyDuringAContact) {
  using Entries = std::vector<std::string>;
  struct Case {
    const char* name;
    std::function<void(Collision2D&, SceneObject* self)> act;
    bool blockSurvives;
    bool ballSurvives;
    Entries blockHeard;  // stays left out: how many depends on where the frame's steps fall
    Entries ballHeard = {"enter", "exit"};
  };
  auto withoutStays = [](Entries e) {
    std::erase(e, "stay");
    return e;
  };
  const std::vector<Case> cases = {
      {"destroy the other at the end of the frame", [](Collision2D& c, SceneObject*) { Destroy(c.GameObject()); },
       false, true, {"enter"}},
      {"destroy the other now", [](Collision2D& c, SceneObject*) { DestroyImmediate(c.GameObject()); }, false, true,
       {"enter"}},
      {"destroy itself now", [](Collision2D&, SceneObject* self) { DestroyImmediate(self); }, true, false,
       {"enter", "exit"}},
      {"remove the other's collider", [](Collision2D& c, SceneObject*) { DestroyImmediate(c.Collider()); }, true, true,
       {"enter"}},
      // The block's collider stays as a static one: the ball, which does not bounce, rests against it.
      {"remove the other's body", [](Collision2D& c, SceneObject*) { DestroyImmediate(c.Rigidbody()); }, true, true,
       {"enter"}, {"enter"}},
  };
  Physics2D::SetGravity({0, 0});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RigidbodyType2D dynamic = RigidbodyType2D::Dynamic;
    SceneObject* block = Box("Block", {0, 0}, {1, 1}, &dynamic);
    auto* blockLog = block->AddComponent<ContactLog>();
    SceneObject* ball = Ball("Ball", {-3, 0}, 0.25f);
    auto* ballLog = ball->AddComponent<ContactLog>();
    ballLog->onEnter = [&](Collision2D& col) { c.act(col, ball); };
    Ref<SceneObject> blockRef(block), ballRef(ball);
    Body(ball).SetVelocity({5, 0});

    TickSeconds(1.5f);
    EXPECT_EQ(static_cast<bool>(blockRef), c.blockSurvives);
    EXPECT_EQ(static_cast<bool>(ballRef), c.ballSurvives);
    if (ballRef) {
      EXPECT_EQ(ballLog->collisions.size(), 1u);
      EXPECT_EQ(withoutStays(ballLog->entries), c.ballHeard);
    }
    if (blockRef) {
      EXPECT_EQ(withoutStays(blockLog->entries), c.blockHeard);
    }
    // The simulation goes on: a new ball falls onto a new floor.
    Physics2D::SetGravity({0, -9.81f});
    SceneObject* floor = Box("Floor", {20, 0}, {4, 1});
    SceneObject* probe = Ball("Probe", {20, 2});
    TickSeconds(1.0f);
    EXPECT_NEAR(Y(probe), 1.0f, 0.05f);
    Physics2D::SetGravity({0, 0});
    for (Ref<SceneObject> o : {blockRef, ballRef, Ref<SceneObject>(floor), Ref<SceneObject>(probe)})
      if (o) Destroy(o.Get());
    TickFrames(1);
  }
}

TEST_F(Physics2DTest, ConcaveOutlineCollidesOnItsConcaveSide) {
  // A cup: outer walls from -2 to 2, inner floor at y = 0.5, rim at y = 3.
  SceneObject* cup = SceneObject::Create("Cup");
  auto* poly = cup->AddComponent<PolygonCollider2D>();
  poly->SetPoints({{-2, 0}, {2, 0}, {2, 3}, {1, 3}, {1, 0.5f}, {-1, 0.5f}, {-1, 3}, {-2, 3}});
  EXPECT_GT(poly->ShapeCount(), 1);
  SceneObject* ball = Ball("Ball", {0, 5}, 0.3f);
  TickSeconds(2.0f);
  EXPECT_NEAR(Y(ball), 0.8f, 0.03f);  // inside, on the inner floor: not on the outline's hull at y = 3
  EXPECT_NEAR(ball->GetTransform().Position().x, 0.0f, 0.05f);

  // The same cup given clockwise, and moved by its transform: the pieces follow.
  poly->SetPoints({{-2, 3}, {-1, 3}, {-1, 0.5f}, {1, 0.5f}, {1, 3}, {2, 3}, {2, 0}, {-2, 0}});
  cup->GetTransform().SetPosition({10, 0, 0});
  ball->GetTransform().SetPosition({10, 5, 0});
  Body(ball).SetVelocity({0, 0});
  TickSeconds(2.0f);
  EXPECT_NEAR(Y(ball), 0.8f, 0.03f);
  EXPECT_NEAR(ball->GetTransform().Position().x, 10.0f, 0.05f);
}

TEST_F(Physics2DTest, LayerPairsSetToIgnoreNeverCollide) {
  LayerMask::SetLayerName(9, "Layer9");
  LayerMask::SetLayerName(12, "Layer12");
  const int drawn = LayerMask::NameToLayer("Layer9");
  const int finished = LayerMask::NameToLayer("Layer12");
  ASSERT_EQ(drawn, 9);
  Physics2D::IgnoreLayerCollision(drawn, drawn);
  EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(drawn, drawn));
  EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(drawn, finished));

  struct Case {
    const char* name;
    int floorLayer, ballLayer;
    int ballLayerAfterStart;  // -1: unchanged
    bool lands;
  };
  const std::vector<Case> cases = {
      {"ignored pair", drawn, drawn, -1, false},
      {"colliding pair", drawn, finished, -1, true},
      {"moved into a colliding layer", drawn, drawn, finished, true},
      {"moved into an ignored layer", drawn, finished, drawn, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneObject* floor = Box("Floor", {0, 0}, {10, 1});
    floor->SetLayer(c.floorLayer);
    SceneObject* ball = Ball("Ball", {0, 3});
    ball->SetLayer(c.ballLayer);
    auto* log = ball->AddComponent<ContactLog>();
    TickFrames(1);
    if (c.ballLayerAfterStart >= 0) ball->SetLayer(c.ballLayerAfterStart);
    TickSeconds(1.5f);
    EXPECT_EQ(Y(ball) > 0.9f, c.lands) << Y(ball);
    EXPECT_EQ(log->entries.empty(), !c.lands);
    Destroy(floor);
    Destroy(ball);
    TickFrames(1);
  }
}

TEST_F(Physics2DTest, RaysAndPointQueriesHonourMasksAndTriggers) {
  SceneObject* near = Box("Near", {2, 0}, {1, 1});
  near->SetLayer(8);
  SceneObject* far = Box("Far", {5, 0}, {1, 1});
  far->SetLayer(10);
  SceneObject* sensor = Box("Sensor", {8, 0}, {1, 1});
  sensor->GetComponent<Collider2D>()->SetIsTrigger(true);
  SceneObject* hidden = Box("Hidden", {11, 0}, {1, 1});
  hidden->SetLayer(2);  // "Ignore Raycast"

  RaycastHit2D hit = Physics2D::Raycast({0, 0}, {1, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(&hit.Collider()->Object(), near);
  EXPECT_NEAR(hit.distance, 1.5f, 0.02f);
  EXPECT_NEAR(hit.point.x, 1.5f, 0.02f);
  EXPECT_NEAR(hit.normal.x, -1.0f, 1e-3f);

  hit = Physics2D::Raycast({0, 0}, {1, 0}, Physics2D::kInfinity, 1 << 10);
  ASSERT_TRUE(hit);
  EXPECT_EQ(&hit.Collider()->Object(), far);
  EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, 3.0f, 1 << 10)) << "beyond the distance";
  EXPECT_FALSE(Physics2D::Raycast({0, 0}, {-1, 0}));

  std::vector<std::string> names;
  for (const RaycastHit2D& h : Physics2D::RaycastAll({0, 0}, {1, 0})) names.push_back(h.Collider()->Object().Name());
  EXPECT_EQ(names, (std::vector<std::string>{"Near", "Far", "Sensor"}));  // never the ignored layer
  EXPECT_EQ(Physics2D::RaycastAll({0, 0}, {1, 0}, 20, LayerMask::kEverything).size(), 4u);
  Physics2D::SetQueriesHitTriggers(false);
  EXPECT_EQ(Physics2D::RaycastAll({0, 0}, {1, 0}).size(), 2u);
  EXPECT_EQ(Physics2D::OverlapPoint({8, 0}), nullptr);
  Physics2D::SetQueriesHitTriggers(true);

  // Points, and rays with no direction, test what covers them.
  EXPECT_EQ(&Physics2D::OverlapPoint({2.2f, 0.3f})->Object(), near);
  EXPECT_EQ(Physics2D::OverlapPoint({2.2f, 0.3f}, 1 << 10), nullptr);
  EXPECT_EQ(Physics2D::OverlapPoint({3.0f, 0.0f}), nullptr);
  EXPECT_EQ(Physics2D::OverlapPoint({11, 0}), nullptr);
  EXPECT_EQ(Physics2D::OverlapPoint({11, 0}, LayerMask::kEverything)->Object().Name(), "Hidden");
  hit = Physics2D::Raycast({5.2f, 0.1f}, {0, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(&hit.Collider()->Object(), far);
  EXPECT_EQ(hit.distance, 0.0f);
  EXPECT_FALSE(Physics2D::Raycast({3.5f, 0}, {0, 0}));
  // A ray starting inside a collider reports it first, unless told otherwise.
  hit = Physics2D::Raycast({2, 0}, {1, 0});
  EXPECT_EQ(&hit.Collider()->Object(), near);
  Physics2D::SetQueriesStartInColliders(false);
  hit = Physics2D::Raycast({2, 0}, {1, 0});
  EXPECT_EQ(&hit.Collider()->Object(), far);
  Physics2D::SetQueriesStartInColliders(true);

  // Areas and circles; a moved transform is seen at once.
  EXPECT_EQ(Physics2D::OverlapCircleAll({3.5f, 0}, 1.1f).size(), 2u);
  EXPECT_EQ(Physics2D::OverlapAreaAll({1, -1}, {6, 1}, 1 << 8).size(), 1u);
  near->GetTransform().SetPosition({2, 10, 0});
  EXPECT_EQ(Physics2D::OverlapPoint({2, 0}), nullptr);
  EXPECT_EQ(&Physics2D::OverlapPoint({2, 10})->Object(), near);
  // Nonsense input finds nothing rather than failing.
  EXPECT_FALSE(Physics2D::Raycast({NAN, 0}, {1, 0}));
  EXPECT_TRUE(Physics2D::OverlapCircleAll({0, 0}, -1).empty());
}

TEST_F(Physics2DTest, BodyTypesMassAndTransformsFollowTheSimulation) {
  Physics2D::SetGravity({0, 0});
  SceneObject* o = Ball("Body", {0, 0});
  Rigidbody2D& rb = Body(o);
  rb.SetBodyType(RigidbodyType2D::Kinematic);
  rb.SetMass(3);
  rb.SetCenterOfMass({0.25f, 0});
  rb.SetBodyType(RigidbodyType2D::Dynamic);
  EXPECT_FLOAT_EQ(rb.Mass(), 3.0f);
  EXPECT_NEAR(rb.CenterOfMass().x, 0.25f, 1e-5f);
  rb.SetUseAutoMass(true);
  EXPECT_NEAR(rb.Mass(), Mathf::PI * 0.25f, 1e-3f);  // area of the circle at density 1

  rb.SetAngularDrag(0);
  rb.SetAngularVelocity(90);
  rb.SetVelocity({1, 0});
  TickSeconds(1.0f);
  EXPECT_NEAR(o->GetTransform().EulerAngles().z, 90.0f, 1.0f);
  EXPECT_NEAR(rb.Rotation(), 90.0f, 1.0f);
  // The centre of mass travels in a straight line; the body's origin circles around it.
  EXPECT_NEAR(rb.WorldCenterOfMass().x, 0.25f + 1.0f, 0.02f);

  o->GetTransform().SetPosition({7, 7, 0});
  TickFrames(1);
  EXPECT_GT(rb.Position().x, 7.0f);
  EXPECT_NEAR(rb.Position().y, 7.0f, 0.1f);

  rb.SetConstraints(RigidbodyConstraints2D::FreezePositionX);
  rb.SetVelocity({5, 5});
  const float x = o->GetTransform().Position().x;
  TickSeconds(0.5f);
  EXPECT_NEAR(o->GetTransform().Position().x, x, 0.05f);  // the centre of mass may still turn about it
  EXPECT_GT(o->GetTransform().Position().y, 8.5f);

  // A collider put under a body joins it, and leaves it when taken out again.
  SceneObject* wing = Box("Wing", {30, 0}, {1, 0.2f});
  SceneObject* carrier = Ball("Carrier", {30, 0});
  wing->GetTransform().SetParent(&carrier->GetTransform());
  Body(carrier).SetVelocity({0, 2});
  TickSeconds(0.5f);
  EXPECT_EQ(wing->GetComponent<Collider2D>()->AttachedRigidbody(), &Body(carrier));
  EXPECT_NEAR(wing->GetComponent<Collider2D>()->GetBounds().center.y, 1.0f, 0.05f);
  wing->GetTransform().SetParent(nullptr);
  TickSeconds(0.5f);
  EXPECT_EQ(wing->GetComponent<Collider2D>()->AttachedRigidbody(), nullptr);
  EXPECT_NEAR(wing->GetComponent<Collider2D>()->GetBounds().center.y, 1.0f, 0.05f);
  EXPECT_GT(Y(carrier), 1.5f);

  rb.SetSimulated(false);
  const Vector3 frozen = o->GetTransform().Position();
  TickSeconds(0.5f);
  EXPECT_EQ(o->GetTransform().Position(), frozen);
  EXPECT_EQ(Physics2D::OverlapPoint({frozen.x, frozen.y}), nullptr);
  // Nonsense is refused with an error and changes nothing.
  rb.SetVelocity({NAN, 0});
  EXPECT_EQ(CountLogged(LogLevel::Error, "velocity"), 1);
}

// The shapes follow what places them: the scale of the body's object or of a parent, a static
// collider's moved parent, and the collider's own object moved on the body.
TEST_F(Physics2DTest, CollidersFollowScaleAndPlaceOnTheirBody) {
  struct Case {
    const char* name;
    bool dynamic;
    bool onChild;  // the collider sits on a child of the object that is scaled or holds the body
    std::function<void(SceneObject* top, SceneObject* shape)> act;
    Vector2 center, size;
  };
  const std::vector<Case> cases = {
      {"body's own object scaled", true, false, [](SceneObject* top, SceneObject*) { top->GetTransform().SetLocalScale({2, 3, 1}); },
       {0, 0}, {2, 3}},
      {"parent of a static collider scaled", false, true,
       [](SceneObject* top, SceneObject*) { top->GetTransform().SetLocalScale({2, 2, 1}); }, {2, 0}, {2, 2}},
      {"parent of a static collider moved", false, true,
       [](SceneObject* top, SceneObject*) { top->GetTransform().SetPosition({3, 0, 0}); }, {4, 0}, {1, 1}},
      {"collider's object moved on its body", true, true,
       [](SceneObject*, SceneObject* shape) { shape->GetTransform().SetLocalPosition({1, 1.5f, 0}); }, {1, 1.5f}, {1, 1}},
      {"collider's object turned on its body", true, true,
       [](SceneObject*, SceneObject* shape) { shape->GetTransform().SetLocalEulerAngles({0, 0, 45}); }, {1, 0},
       {1.414f, 1.414f}},
  };
  Physics2D::SetGravity({0, 0});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneObject* top = SceneObject::Create("Top");
    if (c.dynamic) top->AddComponent<Rigidbody2D>();
    SceneObject* shape = c.onChild ? SceneObject::Create("Shape", &top->GetTransform()) : top;
    if (c.onChild) shape->GetTransform().SetLocalPosition({1, 0, 0});
    shape->AddComponent<BoxCollider2D>();
    TickFrames(2);
    c.act(top, shape);
    TickFrames(2);
    const Bounds b = shape->GetComponent<Collider2D>()->GetBounds();
    EXPECT_NEAR(b.center.x, c.center.x, 0.02f);
    EXPECT_NEAR(b.center.y, c.center.y, 0.02f);
    EXPECT_NEAR(b.Size().x, c.size.x, 0.05f);
    EXPECT_NEAR(b.Size().y, c.size.y, 0.05f);
    Destroy(top);
    TickFrames(1);
  }
  // A collider added before its body followed the body's moved object lies where the object went.
  SceneObject* moved = SceneObject::Create("Moved");
  moved->AddComponent<Rigidbody2D>();
  moved->GetTransform().SetPosition({5, 0, 0});
  SceneObject* part = SceneObject::Create("Part", &moved->GetTransform());
  part->AddComponent<CircleCollider2D>();
  TickFrames(2);
  EXPECT_NEAR(part->GetComponent<Collider2D>()->GetBounds().center.x, 5.0f, 0.02f);
}

TEST_F(Physics2DTest, ShapesAndPlacesTheSimulationCannotHoldAreLeftOut) {
  // Sizes and positions come from downloaded documents; absurd ones must not bring the simulation down.
  struct Case {
    const char* name;
    std::function<void(SceneObject*)> spoil;
    bool placedAtOrigin = false;  // a body out of range starts over at the origin, with an error
  };
  const std::vector<Case> cases = {
      {"huge box", [](SceneObject* o) { o->AddComponent<BoxCollider2D>()->SetSize({1e30f, 1e30f}); }},
      {"huge circle", [](SceneObject* o) { o->AddComponent<CircleCollider2D>()->SetRadius(1e30f); }},
      {"outline with a far point",
       [](SceneObject* o) { o->AddComponent<PolygonCollider2D>()->SetPoints({{0, 0}, {1, 0}, {1e30f, 1}}); }},
      {"object far away", [](SceneObject* o) {
         o->GetTransform().SetPosition({3e30f, 0, 0});
         o->AddComponent<BoxCollider2D>();
       }, true},
      {"collinear outline", [](SceneObject* o) { o->AddComponent<PolygonCollider2D>()->SetPoints({{0, 0}, {1, 0}, {2, 0}}); }},
      {"edge of one point", [](SceneObject* o) { o->AddComponent<EdgeCollider2D>()->SetPoints({{0, 0}, {0, 0}}); }},
  };
  SceneObject* floor = Box("Floor", {0, -5}, {100, 1});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneObject* o = SceneObject::Create("Spoilt");
    c.spoil(o);
    o->AddComponent<Rigidbody2D>();
    TickSeconds(0.5f);
    if (c.placedAtOrigin) {
      EXPECT_NEAR(o->GetTransform().Position().x, 0.0f, 1e-3f);
      EXPECT_GT(CountLogged(LogLevel::Error, "outside the simulation's range"), 0);
    } else {
      EXPECT_EQ(o->GetComponent<Collider2D>()->ShapeCount(), 0);
      EXPECT_TRUE(Physics2D::OverlapPoint({0, 0}) == nullptr);
    }
    ClearLogged();
    Destroy(o);
    TickFrames(1);
  }
  // The world still works.
  SceneObject* ball = Ball("Ball", {0, 0});
  TickSeconds(1.5f);
  EXPECT_NEAR(Y(ball), -4.0f, 0.05f);
  EXPECT_TRUE(floor->GetComponent<Collider2D>()->IsTouching(*ball->GetComponent<Collider2D>()));
}

TEST_F(Physics2DTest, KinematicBodiesMoveByVelocityAndMovePosition) {
  SceneObject* o = Ball("Mover", {0, 0});
  Rigidbody2D& rb = Body(o);
  rb.SetBodyType(RigidbodyType2D::Kinematic);
  TickSeconds(1.0f);
  EXPECT_EQ(Y(o), 0.0f) << "gravity moves no kinematic body";
  for (Vector2 target : {Vector2{0.5f, 0.25f}, Vector2{4, 3}}) {  // a short travel, and one past a step's reach
    rb.MovePosition(target);
    TickFrames(2);
    EXPECT_NEAR(o->GetTransform().Position().x, target.x, 1e-3f);
    EXPECT_NEAR(Y(o), target.y, 1e-3f);
    EXPECT_EQ(rb.Velocity(), Vector2(0, 0));
  }
}

TEST_F(Physics2DTest, EffectorsAndTargetJointsPushAndPullBodies) {
  Physics2D::SetGravity({0, 0});
  // A point effector pushes away from its centre, only what its mask allows.
  SceneObject* blast = SceneObject::Create("Blast");
  auto* zone = blast->AddComponent<CircleCollider2D>();
  zone->SetRadius(3);
  zone->SetIsTrigger(true);
  zone->SetUsedByEffector(true);
  auto* point = blast->AddComponent<PointEffector2D>();
  point->forceMagnitude = 20;
  point->colliderMask = ~(1 << 11);
  SceneObject* pushed = Ball("Pushed", {1, 0}, 0.2f);
  SceneObject* spared = Ball("Spared", {-1, 0}, 0.2f);
  spared->SetLayer(11);
  TickSeconds(0.5f);
  EXPECT_GT(Body(pushed).Velocity().x, 1.0f);
  EXPECT_EQ(Body(spared).Velocity(), Vector2(0, 0));
  Destroy(blast);

  // An area effector pushes along its angle, turned with its object unless the angle is global.
  SceneObject* wind = SceneObject::Create("Wind");
  wind->GetTransform().SetPosition({20, 0, 0});
  wind->GetTransform().SetEulerAngles({0, 0, 90});
  auto* area = wind->AddComponent<BoxCollider2D>();
  area->SetSize({4, 4});
  area->SetIsTrigger(true);
  area->SetUsedByEffector(true);
  auto* effector = wind->AddComponent<AreaEffector2D>();
  effector->forceMagnitude = 10;
  SceneObject* leaf = Ball("Leaf", {20, 0}, 0.2f);
  TickSeconds(0.2f);
  EXPECT_GT(Body(leaf).Velocity().y, 0.5f);
  EXPECT_NEAR(Body(leaf).Velocity().x, 0.0f, 1e-3f);

  // A target joint drags its body to the target and lets go when disabled.
  Physics2D::SetGravity({0, -9.81f});
  SceneObject* pointer = SceneObject::Create("MousePointer");
  pointer->GetTransform().SetPosition({-20, 0, 0});
  pointer->AddComponent<CircleCollider2D>()->SetRadius(0.1f);
  auto* joint = pointer->AddComponent<TargetJoint2D>();
  ASSERT_NE(pointer->GetComponent<Rigidbody2D>(), nullptr);
  joint->autoConfigureTarget = false;
  joint->SetTarget({-18, 1});
  TickSeconds(2.0f);
  EXPECT_NEAR(pointer->GetTransform().Position().x, -18.0f, 0.05f);
  EXPECT_NEAR(pointer->GetTransform().Position().y, 1.0f, 0.1f);
  joint->SetEnabled(false);
  TickSeconds(0.5f);
  EXPECT_LT(pointer->GetTransform().Position().y, 0.0f);
}

// Receives clicks of the event system.
class Clickable : public Component, public IPointerClickHandler {
 public:
  int clicks = 0;
  void OnPointerClick(PointerEventData&) override { ++clicks; }
};

TEST_F(Physics2DTest, TapOnA2DColliderReachesItsPointerHandler) {
  vta::test::EnsureEventSystem();
  SceneObject* camObject = SceneObject::Create("Main Camera");
  camObject->SetTag("MainCamera");
  camObject->GetTransform().SetPosition({0, 0, -10});
  auto* camera = camObject->AddComponent<Camera>();
  camera->orthographic = true;
  camera->cullingMask = ~(1 << 9);
  camObject->AddComponent<Physics2DRaycaster>();

  // The handler sits on the parent; the collider on a child passes the events up.
  SceneObject* mole = SceneObject::Create("Mole");
  mole->GetTransform().SetPosition({2, 1, 1});
  auto* handler = mole->AddComponent<Clickable>();
  SceneObject* body = SceneObject::Create("Body", &mole->GetTransform());
  body->GetTransform().SetLocalPosition({0, 0, 0});
  body->AddComponent<BoxCollider2D>()->SetSize({1, 1});
  SceneObject* unseen = Box("Unseen", {-2, -1}, {1, 1});
  unseen->SetLayer(9);
  auto* unseenHandler = unseen->AddComponent<Clickable>();
  TickFrames(1);

  auto screen = [&](Vector2 world) {
    const Vector3 s = camera->WorldToScreenPoint({world.x, world.y, 0});
    return Vector2{s.x, s.y};
  };
  vta::test::TapAt(screen({2.3f, 1.2f}));
  EXPECT_EQ(handler->clicks, 1);
  vta::test::TapAt(screen({0, 0}));
  EXPECT_EQ(handler->clicks, 1);
  vta::test::TapAt(screen({-2, -1}));
  EXPECT_EQ(unseenHandler->clicks, 0) << "the camera does not show its layer";
  body->SetActive(false);
  vta::test::TapAt(screen({2.3f, 1.2f}));
  EXPECT_EQ(handler->clicks, 1);
}

}  // namespace
