// The pieces an island is made of: stars and their claims, surprise locations and their spawn points
// (placement, bubbles, taps, the unlock descent), the bubble locator, bridge triggers and scenery props.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/surprises/SurpriseInfo.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/media/drawing/Material.h"
#include "engine/media/drawing/Mesh.h"
#include "engine/space/Collider.h"
#include "engine/space/NavMesh.h"
#include "engine/space/Rigidbody.h"
#include "engine/io/Json.h"
#include "surpriseland/SLActions.h"
#include "surpriseland/SLSurpriseLocationData.h"
#include "surpriseland/island/SLBridgeTrigger.h"
#include "surpriseland/island/SLIslandStar.h"
#include "surpriseland/island/SLSurpriseLocation.h"
#include "surpriseland/island/SLSurpriseLocationPoint.h"
#include "surpriseland/island/SLSurpriseLocator.h"
#include "surpriseland/island/SLTerrainProp.h"
#include "tests/support/ActionRecorder.h"
#include "tests/support/EngineFixture.h"

namespace vta {
namespace {

using engine::Vector3;

constexpr const char* kModel = "Test/SurpriseModel";

// Fixture for tests that build an island piece by hand, without a grid or an island around it.
// Claims, opened panels and island loads are not returned by the pieces but sent as actions, so
// the recorder stands in for their receivers.
class SLIslandPiecesTest : public test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // The template makes a bare root with one child, so other components found on a spawned model
    // were put there by the spawning code.
    Eng().Templates().Register(kModel, [](engine::SceneObject& root) {
      engine::SceneObject::Create("Body", &root.GetTransform());
    });
    recorder.Attach();
  }
  void TearDown() override {
    // Detached before the base fixture tears down, the reverse of the order in SetUp.
    recorder.Detach();
    EngineFixture::TearDown();
  }

  // Built from JSON with two keys. The location defaults to 1 while the tests spawn into locations
  // 2 to 5 and still succeed, so handing a surprise straight to a location does not depend on a
  // matching IslandPositionID.
  static SurpriseInfo Surprise(int id, int location = 1) {
    return engine::JsonUtility::FromJson<SurpriseInfo>("{\"SurpriseID\":" + std::to_string(id) +
                                                       ",\"IslandPositionID\":" + std::to_string(location) + "}");
  }

  static SLSurpriseLocationData Location(int id, int points) {
    SLSurpriseLocationData data;
    data.m_LocationID = id;
    // Points stand 2 apart along x at z = 5: point 0 at (0, 0, 5), point 1 at (2, 0, 5). The
    // placement test relies on this spacing to tell its points apart.
    for (int i = 0; i < points; ++i) data.m_PointList.push_back({{0, 0, 0}, {static_cast<float>(i) * 2, 0, 5}});
    return data;
  }

  test::ActionRecorder recorder;
};

TEST_F(SLIslandPiecesTest, ClaimedStarsAwardByTypeAndGoBackAfterTheirAnimation) {
  struct Case {
    IslandStartType type;
    int amount;
  };
  // The recorder is cleared in each round because exactly one claim is expected per star.
  for (Case c : {Case{IslandStartType::Normal, 1}, Case{IslandStartType::Large, 10}}) {
    recorder.Clear();
    engine::SceneObject* object = engine::SceneObject::Create("Star");
    auto* collider = object->AddComponent<engine::SphereCollider>();
    auto* star = object->AddComponent<SLIslandStar>();
    SLIslandStar* returned = nullptr;
    SLIslandStarData data;
    data.m_StarID = 7;
    data.m_StarType = c.type;
    data.m_Position = {3, 0, 4};
    star->Init(data, [&](SLIslandStar* s) { returned = s; });
    EXPECT_EQ(object->GetTransform().Position(), Vector3(3, 0, 4));
    EXPECT_TRUE(collider->Enabled());

    // No frame passes between the claim and the next checks: the collider goes off and the action
    // goes out within the call, so a second touch can't hit the star while it animates.
    star->Claim();
    EXPECT_FALSE(collider->Enabled());
    auto claims = recorder.Of<SLClaimStar>();
    ASSERT_EQ(claims.size(), 1u);
    EXPECT_EQ(claims[0]->StarID, 7);
    EXPECT_EQ(claims[0]->Amount, c.amount);
    EXPECT_EQ(claims[0]->Reason, "Surpriseland Star");
    // The return is bracketed: not yet after 0.9 s, done after 0.9 + 0.2 = 1.1 s. By then the
    // scale is back to one, so a star taken from the pool again starts at full size.
    TickSeconds(0.9f);
    EXPECT_EQ(returned, nullptr);
    TickSeconds(0.2f);
    EXPECT_EQ(returned, star);
    EXPECT_EQ(object->GetTransform().LocalScale(), Vector3::One());
  }
}

TEST_F(SLIslandPiecesTest, LocationPlacesSurprisesInPointOrderUntilFullAndKeepsTheirPointsAcrossUnloads) {
  engine::SceneObject* grid = engine::SceneObject::Create("Grid");
  SLSurpriseLocationData location = Location(4, 2);
  const SurpriseInfo a = Surprise(11), b = Surprise(12), c = Surprise(13);
  // The flag after the surprise says whether it is shown at once: 11 is placed hidden, 12 visible.
  // Both take a point either way.
  location.SpawnSurprise(&grid->GetTransform(), kModel, &a, false, nullptr);
  location.SpawnSurprise(&grid->GetTransform(), kModel, &b, true, nullptr);
  location.SpawnSurprise(&grid->GetTransform(), kModel, &c, true, nullptr);  // full
  ASSERT_EQ(location.SpawnPoints().size(), 2u);
  SLSurpriseLocationPoint* first = location.GetSurprisePoint(11);
  SLSurpriseLocationPoint* second = location.GetSurprisePoint(12);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(location.GetSurprisePoint(13), nullptr);
  // The name is made of the location's ID and the point's index, here 4 with 0 and 1.
  EXPECT_EQ(first->Object().Name(), "SurprisePoint_4_0");
  EXPECT_EQ(second->Object().Name(), "SurprisePoint_4_1");
  EXPECT_EQ(second->GetTransform().Position(), Vector3(2, 0, 5));
  // Hidden unless shown: model and tap target.
  EXPECT_FALSE(first->Surprise()->ActiveSelf());
  EXPECT_FALSE(first->Collider()->Enabled());
  EXPECT_TRUE(second->Surprise()->ActiveSelf());
  EXPECT_TRUE(second->Collider()->Enabled());
  // The registered template has no obstacle, so placing the model is what adds it.
  EXPECT_TRUE(second->Surprise()->GetComponent<engine::NavMeshObstacle>());
  location.ShowSurprise(11);
  EXPECT_TRUE(first->Surprise()->ActiveSelf());

  // UnLoad drops the models but leaves the surprise IDs on the points. That memory is what sends
  // 12 back to the second point below, although the first has no model either by then.
  location.UnLoad();
  TickFrames(1);
  EXPECT_EQ(first->Surprise(), nullptr);
  EXPECT_EQ(first->SurpriseID(), 11);
  // The same surprise returns to its point; a bubble for a surprise that has a point is refused.
  location.SpawnSurprise(&grid->GetTransform(), kModel, &b, true, nullptr);
  EXPECT_TRUE(second->Surprise());
  engine::SceneObject* bubble = engine::SceneObject::Create("Bubble");
  EXPECT_EQ(location.SpawnBubble(&grid->GetTransform(), bubble, &b), nullptr);

  // Reset goes further than UnLoad: the points forget their surprises and the spawn index returns
  // to 0.
  location.Reset();
  TickFrames(1);
  EXPECT_EQ(first->SurpriseID(), 0);
  EXPECT_EQ(location.SpawnIndex(), 0);
}

TEST_F(SLIslandPiecesTest, BubbleHangsOverItsPointAndPopsToShowTheSurprise) {
  engine::SceneObject* grid = engine::SceneObject::Create("Grid");
  SLSurpriseLocationData location = Location(2, 1);
  const SurpriseInfo s = Surprise(21);
  engine::SceneObject* bubble = engine::SceneObject::Create("Bubble");
  // A bubble without a surprise is refused and uses up no point: the next call, with the same
  // bubble, still gets the location's only one.
  EXPECT_EQ(location.SpawnBubble(&grid->GetTransform(), bubble, nullptr), nullptr);
  ASSERT_EQ(location.SpawnBubble(&grid->GetTransform(), bubble, &s), bubble);
  SLSurpriseLocationPoint* point = location.GetSurprisePoint(21);
  ASSERT_TRUE(point);
  EXPECT_TRUE(point->IsBubble());
  EXPECT_EQ(bubble->GetTransform().Parent(), &point->GetTransform());
  // The bubble becomes a child of the point, one unit above it, so it moves with the point.
  EXPECT_EQ(bubble->GetTransform().LocalPosition(), Vector3(0, 1, 0));
  EXPECT_TRUE(point->Collider()->Enabled());
  EXPECT_FALSE(point->Collider()->isTrigger);
  EXPECT_EQ(location.SpawnBubble(&grid->GetTransform(), engine::SceneObject::Create("Other"), &s), nullptr);  // full

  int started = 0, completed = 0;
  // Nothing ticks between the pop and the checks, so both callbacks have run when PopBubble
  // returns. The bubble isn't destroyed: it is hidden and handed back to the grid's transform, and
  // the point lets go of it.
  point->PopBubble([&] { ++started; }, [&] { ++completed; });
  EXPECT_EQ(started, 1);
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(bubble->ActiveSelf());
  EXPECT_EQ(bubble->GetTransform().Parent(), &grid->GetTransform());
  EXPECT_EQ(point->Bubble(), nullptr);
}

TEST_F(SLIslandPiecesTest, TapsOpenThePanelOnceEveryTwoSecondsAndNeverDuringTheDescent) {
  engine::SceneObject* grid = engine::SceneObject::Create("Grid");
  SLSurpriseLocationData location = Location(3, 1);
  const SurpriseInfo s = Surprise(31);
  location.SpawnSurprise(&grid->GetTransform(), kModel, &s, true, nullptr);
  SLSurpriseLocationPoint* point = location.GetSurprisePoint(31);
  ASSERT_TRUE(point);

  // HandleClick is called directly, past the collider. The first tap opens the panel and switches
  // the collider off, which is back on when checked after 2.1 s.
  point->HandleClick();
  ASSERT_EQ(recorder.Count<SLOpenSurprisePanel>(), 1);
  EXPECT_EQ(recorder.Of<SLOpenSurprisePanel>()[0]->SurpriseID, 31);
  EXPECT_FALSE(point->Collider()->Enabled());
  TickSeconds(2.1f);
  EXPECT_TRUE(point->Collider()->Enabled());

  // The descent: starts 0.1 s after it is asked for and ends 7.1 s after; taps in between are ignored.
  int started = 0, completed = 0;
  point->UnlockSurpriseWithQR("", [&] { ++started; }, [&] { ++completed; });
  EXPECT_EQ(started, 0);
  // At 0.15 s the descent has run for about 0.05 s, so the model may already be slightly below its
  // starting height of 5; hence the wide tolerance of 0.2.
  TickSeconds(0.15f);
  EXPECT_EQ(started, 1);
  EXPECT_NEAR(point->Surprise()->GetTransform().LocalPosition().y, 5.0f, 0.2f);
  // The pause after the first tap is over by now, so it is the running descent that swallows this
  // tap.
  point->HandleClick();
  EXPECT_EQ(recorder.Count<SLOpenSurprisePanel>(), 1);
  // The end is bracketed too: 0.15 + 6.8 = 6.95 s is before the 7.1 s mark, and another 0.3 s
  // makes 7.25 s, past it. The model then rests at height 0 and taps count again.
  TickSeconds(6.8f);
  EXPECT_EQ(completed, 0);
  TickSeconds(0.3f);
  EXPECT_EQ(completed, 1);
  EXPECT_NEAR(point->Surprise()->GetTransform().LocalPosition().y, 0.0f, 1e-3f);
  point->HandleClick();
  EXPECT_EQ(recorder.Count<SLOpenSurprisePanel>(), 2);

  // An empty point takes no tap.
  point->ResetPoint();
  // Waits out the pause left by the last tap; otherwise that pause, and not the empty point, could
  // explain why the next tap does nothing.
  TickSeconds(2.1f);
  point->HandleClick();
  EXPECT_EQ(recorder.Count<SLOpenSurprisePanel>(), 2);
}

TEST_F(SLIslandPiecesTest, SceneLocationMakesItsPointsAndGivesEachSurpriseTheFirstFreeOne) {
  engine::SceneObject* object = engine::SceneObject::Create("Location");
  auto* location = object->AddComponent<SLSurpriseLocation>();
  // Init creates the point objects as children named by index. Unlike the location data above,
  // this component takes no parent and no visibility flag when it spawns.
  location->Init(Location(5, 2));
  ASSERT_EQ(location->SurprisePointList().size(), 2u);
  EXPECT_TRUE(object->GetTransform().Find("LocationPoint_1"));
  const SurpriseInfo a = Surprise(51), b = Surprise(52), c = Surprise(53);
  location->SpawnSurprise(kModel, &a, nullptr);
  location->SpawnSurprise(kModel, &b, nullptr);
  location->SpawnSurprise(kModel, &c, nullptr);
  ASSERT_TRUE(location->GetSurprisePoint(51) && location->GetSurprisePoint(52));
  EXPECT_EQ(location->GetSurprisePoint(53), nullptr);
  EXPECT_FALSE(location->GetSurprisePoint(51)->Surprise()->ActiveSelf());  // always hidden
  // The list holds the free points. A point leaves it when a surprise takes it and is found by
  // surprise ID from then on, so two surprises empty it and the third gets nothing.
  EXPECT_TRUE(location->SurprisePointList().empty());
  location->ShowSurprise(51);
  EXPECT_TRUE(location->GetSurprisePoint(51)->Surprise()->ActiveSelf());
}

TEST_F(SLIslandPiecesTest, LocatorLooksAtTheNextCornerOrTheOneAfterANearCorner) {
  engine::SceneObject* avatar = engine::SceneObject::Create("Avatar");
  // Avatar and arrow both stand at the origin, so a corner's position is also the direction to it
  // and can be compared with the arrow's forward vector.
  engine::SceneObject* arrow = engine::SceneObject::Create("Locator", &avatar->GetTransform());
  auto* locator = arrow->AddComponent<SLSurpriseLocator>();
  struct Case {
    std::vector<Vector3> corners;
    Vector3 lookedAt;
  };
  const Case cases[] = {
      {{{0, 0, 0}, {0, 0, 3}}, {0, 0, 3}},                // two corners: corner 1, however near
      {{{0, 0, 0}, {4, 0, 0}, {4, 0, 9}}, {4, 0, 9}},     // corner 1 within 5: corner 2
      {{{0, 0, 0}, {-6, 0, 0}, {-6, 0, 9}}, {-6, 0, 0}},  // corner 1 6 away: corner 1
  };
  for (const Case& c : cases) {
    // The path is filled in by hand, so the choice of corner is tested without a navigation mesh.
    engine::NavMeshPath path;
    path.corners = c.corners;
    locator->PointAlong(path);
    EXPECT_NEAR(Vector3::Angle(arrow->GetTransform().Forward(), c.lookedAt), 0.0f, 0.1f);
  }

  // Without a bubble it never shows.
  locator->Initialize(nullptr);
  TickSeconds(30);
  EXPECT_FALSE(locator->IsActive());
}

TEST_F(SLIslandPiecesTest, BridgeLoadsItsIslandOnlyForTheAvatar) {
  engine::SceneObject* bridge = engine::SceneObject::Create("Bridge");
  bridge->AddComponent<engine::BoxCollider>()->isTrigger = true;
  bridge->AddComponent<SLBridgeTrigger>()->m_IslandType = IslandType::Fantasy;
  for (const char* tag : {"Untagged", "Avatar"}) {
    engine::SceneObject* walker = engine::SceneObject::Create(tag);
    walker->SetTag(tag);
    // The walker spends two frames 10 units away before it moves onto the bridge, so that its
    // arrival is a fresh entry and not an overlap from the start.
    walker->GetTransform().SetPosition({0, 0, 10});
    walker->AddComponent<engine::SphereCollider>();
    walker->AddComponent<engine::Rigidbody>()->isKinematic = true;
    TickFrames(2);
    walker->GetTransform().SetPosition(Vector3::Zero());
    TickFrames(3);
    // Removed before the next round, so the two walkers never stand on the bridge together.
    engine::Destroy(walker);
    TickFrames(1);
  }
  // The recorder isn't cleared between the rounds, so one load in total means that just one of the
  // two walkers set off the bridge.
  auto loads = recorder.Of<SLLoadIsland>();
  ASSERT_EQ(loads.size(), 1u);
  EXPECT_EQ(loads[0]->Island, IslandType::Fantasy);
}

TEST_F(SLIslandPiecesTest, PropsFadeWhileTheyHideTheAvatar) {
  engine::SceneObject* prop = engine::SceneObject::Create("Tree");
  prop->AddComponent<engine::MeshFilter>()->sharedMesh = engine::Mesh::Cube();
  auto* renderer = prop->AddComponent<engine::MeshRenderer>();
  renderer->SetSharedMaterial(std::make_shared<engine::Material>());
  auto* terrain = prop->AddComponent<SLTerrainProp>();
  // The fade reaches renderers through this list, so the prop's own renderer has to be entered
  // here.
  terrain->m_Composites.emplace_back(renderer);
  // Called directly, without a camera. The value changes within the call, to 0.25 on entering and
  // back to 1 on leaving, with no frames needed for a blend.
  terrain->OnEnterOcclusion();
  EXPECT_FLOAT_EQ(renderer->GetMaterial()->GetFloat("_Transparency"), 0.25f);
  terrain->OnExitOcclusion();
  EXPECT_FLOAT_EQ(renderer->GetMaterial()->GetFloat("_Transparency"), 1.0f);
}

}  // namespace
}  // namespace vta
