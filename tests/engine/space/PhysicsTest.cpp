/*
 * Drives the physics world through rays, sweeps, overlaps, falling bodies and taps, and checks
 * what is hit and which messages arrive. Make places a named collider, and tests mostly identify
 * results by that name. ContactLog, added beside a collider, turns its messages into lines whose
 * number and order can be compared. Time passes either by direct Simulate calls, when a test sets
 * each position itself, or by ticking frames of the fixture.
 */
#include "engine/space/Physics.h"

#include <gtest/gtest.h>

#include "engine/media/drawing/Camera.h"
#include "engine/device/input/Input.h"
#include "engine/device/screen/Screen.h"
#include "engine/space/Collider.h"
#include "engine/space/PhysicsRaycaster.h"
#include "engine/space/Rigidbody.h"
#include "engine/ui/events/EventHandlers.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/UiDriver.h"

namespace engine {
namespace {

using vta::test::EngineFixture;

// Records the trigger and contact messages its object receives, as "Enter:Other" lines.
class ContactLog : public Component {
 public:
  std::vector<std::string> lines;
  // Runs after the line is logged, so the handler may destroy the other object: its name has been
  // read by then.
  std::function<void(Collider&)> onEnter;
  void OnTriggerEnter(Collider& other) override { Add("TriggerEnter", other); if (onEnter) onEnter(other); }
  void OnTriggerStay(Collider& other) override { Add("TriggerStay", other); }
  void OnTriggerExit(Collider& other) override { Add("TriggerExit", other); }
  void OnCollisionEnter(const Collision& c) override {
    // Kept from the enter message alone; later stay messages leave it as it was.
    lastContacts = c.contacts;
    if (c.collider) Add("CollisionEnter", *c.collider);
    if (onEnter && c.collider) onEnter(*c.collider);
  }
  void OnCollisionStay(const Collision& c) override { if (c.collider) Add("CollisionStay", *c.collider); }
  void OnCollisionExit(const Collision& c) override { if (c.collider) Add("CollisionExit", *c.collider); }
  // Matches whole lines, so the message and the other object's name must both be right.
  int Count(const std::string& line) const { return static_cast<int>(std::count(lines.begin(), lines.end(), line)); }
  std::vector<ContactPoint> lastContacts;

 private:
  void Add(const char* what, Collider& other) { lines.push_back(std::string(what) + ":" + other.Object().Name()); }
};

template <class C = BoxCollider>
C* Make(const std::string& name, Vector3 position, int layer = 0) {
  // The layer is set before the collider is added, so the collider starts out on it.
  SceneObject* o = SceneObject::Create(name);
  o->GetTransform().SetPosition(position);
  o->SetLayer(layer);
  return o->AddComponent<C>();
}

class PhysicsTest : public EngineFixture {};

TEST_F(PhysicsTest, ScreenTapHitsTheNearestBoxThroughAPerspectiveCameraAndMissesMaskedOnes) {
  SceneObject* camObj = SceneObject::Create("Camera");
  auto* cam = camObj->AddComponent<Camera>();
  camObj->GetTransform().SetPosition({0, 0, -10});
  Make("Far", {0, 0, 5});
  Make("Near", {0, 0, 0});
  Make("Masked", {0, 0, -5}, 9);
  Make("Aside", {4, 0, 0});

  Vector2 centre(Screen::Width() / 2.0f, Screen::Height() / 2.0f);
  Ray ray = cam->ScreenPointToRay({centre.x, centre.y, 0});
  RaycastHit hit;
  // Clears bit 9 in the mask, which drops the box on layer 9 although it stands nearest to the
  // camera.
  ASSERT_TRUE(Physics::Raycast(ray, hit, Physics::kInfinity, ~(1 << 9)));
  EXPECT_EQ(hit.collider->Object().Name(), "Near");
  // The ray starts on the near plane (0.3 in front of the camera at z = -10); the face lies at z = -0.5.
  EXPECT_NEAR(hit.distance, 9.2f, 1e-3f);
  EXPECT_EQ(hit.normal, Vector3(0, 0, -1));
  EXPECT_EQ(hit.point, Vector3(0, 0, -0.5f));

  // Every layer: the masked box stands in front.
  ASSERT_TRUE(Physics::Raycast(ray, hit, Physics::kInfinity, LayerMask::kEverything));
  EXPECT_EQ(hit.collider->Object().Name(), "Masked");
  // Short of every box, nothing.
  EXPECT_FALSE(Physics::Raycast(ray, hit, 4.0f));

  std::vector<std::string> order;
  // Hits come nearest first, not in order of creation: the boxes were made as Far, Near, Masked.
  for (const RaycastHit& h : Physics::RaycastAll(ray, 100, LayerMask::kEverything))
    order.push_back(h.collider->Object().Name());
  EXPECT_EQ(order, (std::vector<std::string>{"Masked", "Near", "Far"}));

  // A point towards the right edge finds the box aside.
  Vector3 aside = cam->WorldToScreenPoint({4, 0, -0.5f});
  // A round trip: the middle of the box's front face goes to a screen point, and the ray back
  // through that point must meet the same box.
  ASSERT_TRUE(Physics::Raycast(cam->ScreenPointToRay(aside), hit));
  EXPECT_EQ(hit.collider->Object().Name(), "Aside");
}

TEST_F(PhysicsTest, TriggerEnterStayExitOnceEachAsASphereMovesThroughABox) {
  auto* box = Make("Box", {0, 0, 0});
  box->isTrigger = true;
  auto* boxLog = box->Object().AddComponent<ContactLog>();
  auto* ball = Make<SphereCollider>("Ball", {-3, 0, 0});
  ball->radius = 0.25f;
  ball->Object().AddComponent<Rigidbody>()->isKinematic = true;
  auto* ballLog = ball->Object().AddComponent<ContactLog>();

  // 0.1 a physics step from x = -3 to x = 3: inside while |x| < 0.75.
  for (int i = 0; i < 60; ++i) {
    // The position is set before each step, so every step sees the ball 0.1 further on.
    ball->GetTransform().SetPosition({-3 + 0.1f * (i + 1), 0, 0});
    Physics::Simulate(0.02f);
  }
  EXPECT_EQ(boxLog->Count("TriggerEnter:Ball"), 1);
  EXPECT_EQ(boxLog->Count("TriggerExit:Ball"), 1);
  // The box's half width 0.5 and the radius 0.25 give the 0.75. Positions -0.7 to 0.7 make 15
  // steps inside; with the first one entering, 14 are left to stay, and 12 allows for rounding at
  // the edges.
  EXPECT_GE(boxLog->Count("TriggerStay:Ball"), 12);
  EXPECT_EQ(boxLog->lines.front(), "TriggerEnter:Ball");
  EXPECT_EQ(boxLog->lines.back(), "TriggerExit:Ball");
  // The ball hears the same sequence about the box.
  ASSERT_EQ(ballLog->lines.size(), boxLog->lines.size());
  EXPECT_EQ(ballLog->lines.front(), "TriggerEnter:Box");
  EXPECT_EQ(ballLog->lines.back(), "TriggerExit:Box");
  // Queries may hit triggers, unless told not to.
  RaycastHit hit;
  EXPECT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit));
  // The ball has moved on to x = 3, so the trigger box is all this ray could meet.
  EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit, 10, Physics::kDefaultMask, QueryTriggerInteraction::Ignore));
  // Changes the default for calls that name no trigger interaction: the same ray that hit above
  // now misses.
  Physics::SetQueriesHitTriggers(false);
  EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit));
}

TEST_F(PhysicsTest, FallingBodyRestsOnTheFloorAndReportsTheContactOnce) {
  auto* floor = Make("Floor", {0, -0.5f, 0});
  floor->size = {10, 1, 10};
  auto* ball = Make<SphereCollider>("Ball", {0, 2, 0});
  ball->Object().AddComponent<Rigidbody>();
  auto* log = ball->Object().AddComponent<ContactLog>();
  auto* floorLog = floor->Object().AddComponent<ContactLog>();

  TickSeconds(3.0f);
  // The floor's top is at y = 0, so the ball's centre rests one radius, 0.5, above it.
  EXPECT_NEAR(ball->GetTransform().Position().y, 0.5f, 0.05f);
  EXPECT_EQ(log->Count("CollisionEnter:Floor"), 1);
  EXPECT_EQ(floorLog->Count("CollisionEnter:Ball"), 1);
  // A resting body must keep its contact from step to step; a flicker would show up here as an
  // exit and a second enter.
  EXPECT_EQ(log->Count("CollisionExit:Floor"), 0);
  ASSERT_FALSE(log->lastContacts.empty());
  // Seen from the ball, the normal points from the floor up towards it.
  EXPECT_GT(log->lastContacts.front().normal.y, 0.9f);

  // Lifted away: one exit.
  ball->GetComponent<Rigidbody>()->isKinematic = true;
  // Made kinematic first, so the ball stays where it is put and does not fall back to the floor.
  ball->GetTransform().SetPosition({0, 5, 0});
  TickFrames(3);
  EXPECT_EQ(log->Count("CollisionExit:Floor"), 1);
}

TEST_F(PhysicsTest, HandlersMayDestroyTheOtherBodyAndQueryTheWorld) {
  auto* wall = Make("Wall", {0, 0, 0});
  wall->isTrigger = true;
  auto* log = wall->Object().AddComponent<ContactLog>();
  // Placed right inside the wall: the overlap exists from the first step, with no movement needed.
  auto* ball = Make<SphereCollider>("Ball", {0, 0, 0});
  ball->Object().AddComponent<Rigidbody>()->isKinematic = true;
  Ref<Collider> ballRef(ball);
  int seenByQuery = -1;
  log->onEnter = [&](Collider& other) {
    // Queried in the middle of the message, before the destroy, so both colliders are still found,
    // the trigger wall included.
    seenByQuery = static_cast<int>(Physics::OverlapSphere({0, 0, 0}, 0.1f).size());
    // Removes the ball at once, while its own enter message is being handled; the steps after it
    // must cope with the missing collider.
    DestroyImmediate(&other.Object());
  };
  TickFrames(3);
  EXPECT_EQ(log->Count("TriggerEnter:Ball"), 1);
  EXPECT_EQ(seenByQuery, 2);
  EXPECT_FALSE(ballRef);
  EXPECT_EQ(log->Count("TriggerExit:Ball"), 0);  // destroyed, not left
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.collider, wall);
}

TEST_F(PhysicsTest, IgnoredLayerPairsNeverTouch) {
  Physics::IgnoreLayerCollision(8, 9);
  // Asked with the layers swapped: the pair has no order.
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 8));
  auto* floor = Make("Floor", {0, -0.5f, 0}, 8);
  floor->size = {10, 1, 10};
  auto* ball = Make<SphereCollider>("Ghost", {0, 1, 0}, 9);
  ball->Object().AddComponent<Rigidbody>();
  auto* log = ball->Object().AddComponent<ContactLog>();
  TickSeconds(1.0f);
  // The slab reaches from y = -1 to 0, so a centre below -1 has passed right through it.
  EXPECT_LT(ball->GetTransform().Position().y, -1.0f);  // fell through
  EXPECT_TRUE(log->lines.empty());
  // Queries still see both layers.
  EXPECT_EQ(Physics::OverlapBox({0, -0.5f, 0}, {1, 0.4f, 1}).size(), 1u);
}

TEST_F(PhysicsTest, SweepsAndOverlapsFindWhatTheShapeTouches) {
  Make("A", {0, 0, 3});
  Make("B", {0, 0, 6});
  // Its near side is at x = 0.7: beyond a ray at x = 0, but within the box cast below, which
  // reaches to x = 1.
  Make("Off", {1.2f, 0, 9});  // a ray misses it, a wide box does not
  auto* tall = Make<CapsuleCollider>("Capsule", {0, 0, -4});
  tall->height = 3;

  RaycastHit hit;
  ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, hit, 20));
  EXPECT_EQ(hit.collider->Object().Name(), "A");
  // The distance is how far the centre travels, not where it touches: 2.5 less the radius 0.5.
  EXPECT_NEAR(hit.distance, 2.0f, 0.02f);  // the sphere touches the face at z = 2.5
  std::vector<std::string> names;
  for (const RaycastHit& h : Physics::BoxCastAll({0, 0, 0}, {1, 0.5f, 0.5f}, {0, 0, 1}, Quaternion::Identity(), 20))
    names.push_back(h.collider->Object().Name());
  EXPECT_EQ(names, (std::vector<std::string>{"A", "B", "Off"}));
  // A height of 3 centred on y = 0 puts the top at 1.5. The sphere at 1.4 overlaps it, while the
  // one at 2.0 reaches down only to 1.8.
  EXPECT_TRUE(Physics::CheckSphere({0, 1.4f, -4}, 0.2f));   // inside the capsule's top
  EXPECT_FALSE(Physics::CheckSphere({0, 2.0f, -4}, 0.2f));  // above it
  EXPECT_TRUE(Physics::OverlapSphere({0, 0, 20}, 1).empty());
  // Scale and centre move the shape.
  auto* scaled = Make("Scaled", {10, 0, 0});
  scaled->center = {0, 1, 0};
  scaled->GetTransform().SetLocalScale({2, 2, 2});
  Bounds b = scaled->GetBounds();
  // The centre offset is scaled along with the shape: 1 up becomes 2 up, and the unit box becomes
  // 2 wide.
  EXPECT_EQ(b.center, Vector3(10, 2, 0));
  EXPECT_EQ(b.Size(), Vector3(2, 2, 2));
}

class TapTarget : public Component, public IPointerClickHandler {
 public:
  int clicks = 0;
  void OnPointerClick(PointerEventData&) override { ++clicks; }
};

TEST_F(PhysicsTest, ATapOnAColliderReachesItsPointerHandler) {
  SceneObject* camObj = SceneObject::Create("Camera");
  camObj->AddComponent<Camera>();
  // Sits on the camera and lets the event system find colliders under the pointer, as it finds
  // controls on a canvas.
  camObj->AddComponent<PhysicsRaycaster>();
  camObj->GetTransform().SetPosition({0, 0, -10});
  auto* target = Make("Target", {0, 0, 0})->Object().AddComponent<TapTarget>();
  // On the same line of sight as the target, so a tap passed on to more than the nearest collider
  // would be counted here.
  auto* behind = Make("Behind", {0, 0, 3})->Object().AddComponent<TapTarget>();
  // The event system has to exist before the first tap, since it is what delivers the click.
  vta::test::EnsureEventSystem();
  vta::test::TapAt({Screen::Width() / 2.0f, Screen::Height() / 2.0f});
  EXPECT_EQ(target->clicks, 1);
  EXPECT_EQ(behind->clicks, 0);
  vta::test::TapAt({5, 5});  // the corner: nothing there
  EXPECT_EQ(target->clicks, 1);
}

}  // namespace
}  // namespace engine
