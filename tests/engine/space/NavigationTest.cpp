/*
 * Bakes a small L-shaped walking mesh and checks how paths, obstacles and agents behave on it. The
 * fixture lays the floor slabs under one level object and puts the surface there, but bakes
 * nothing: a test calls BuildNavMesh itself, so it can first add floors or obstacles, or look at
 * the state before a bake. Paths and sample points are asked of the static NavMesh calls, while
 * the walking agent is moved by ticking frames.
 */
#include "engine/space/NavMesh.h"

#include <gtest/gtest.h>

#include "engine/space/Collider.h"
#include "tests/support/EngineFixture.h"

namespace engine {
namespace {

class NavigationTest : public vta::test::EngineFixture {
 protected:
  // A floor slab with its top at y = 0, under the level.
  void Floor(Vector3 min, Vector3 max) {
    SceneObject* o = SceneObject::Create("Floor", &level->GetTransform());
    // The slab is 0.2 thick, so a centre at -0.1 puts its top at 0. The y of both corners is
    // ignored.
    o->GetTransform().SetPosition({(min.x + max.x) / 2, -0.1f, (min.z + max.z) / 2});
    o->AddComponent<BoxCollider>()->size = {max.x - min.x, 0.2f, max.z - min.z};
  }
  NavMeshObstacle* Obstacle(Vector3 at, Vector3 size) {
    // Created without the level as its parent, unlike the floors, so it can come and go without
    // touching them.
    SceneObject* o = SceneObject::Create("Obstacle");
    o->GetTransform().SetPosition(at);
    auto* obstacle = o->AddComponent<NavMeshObstacle>();
    obstacle->size = size;
    return obstacle;
  }
  // An L-shaped corridor 4 wide: east along z in [0, 4], then north along x in [16, 20].
  void SetUp() override {
    EngineFixture::SetUp();
    level = SceneObject::Create("Level");
    Floor({0, 0, 0}, {20, 0, 4});
    Floor({16, 0, 4}, {20, 0, 20});
    surface = level->AddComponent<NavMeshSurface>();
  }
  SceneObject* level = nullptr;
  NavMeshSurface* surface = nullptr;
};

// Allows 0.01 for rounding. Past z = 4 only the northern arm counts, so x must be at least 15.99;
// the far end at z = 20 is not checked.
bool InsideL(Vector3 p) { return p.x >= -0.01f && p.x <= 20.01f && p.z >= -0.01f && (p.z <= 4.01f || p.x >= 15.99f); }

TEST_F(NavigationTest, AgentWalksTheCorridorAroundAnObstacleAndStopsWithinItsStoppingDistance) {
  // Covers x 7.25 to 8.75 and z 1.25 to 2.75, which leaves a gap of 1.25 on either side in a
  // corridor 4 wide.
  NavMeshObstacle* block = Obstacle({8, 0.5f, 2}, {1.5f, 1, 1.5f});
  ASSERT_TRUE(surface->BuildNavMesh());
  SceneObject* walker = SceneObject::Create("Walker");
  walker->GetTransform().SetPosition({2, 0, 2});
  auto* agent = walker->AddComponent<NavMeshAgent>();
  agent->stoppingDistance = 0.5f;
  ASSERT_TRUE(agent->IsOnNavMesh());
  const Vector3 target(18, 0, 18);
  ASSERT_TRUE(agent->SetDestination(target));
  EXPECT_EQ(agent->PathStatus(), NavMeshPathStatus::PathComplete);
  EXPECT_GE(agent->Path().corners.size(), 3u);  // it must turn at least at the bend

  Bounds keepOut = block->WorldBounds();
  float nearestToBlock = 1e9f;
  for (int frame = 0; frame < 600; ++frame) {
    TickFrames(1);
    Vector3 p = walker->GetTransform().Position();
    ASSERT_TRUE(InsideL(p)) << "left the corridor at frame " << frame << ": " << p.x << ", " << p.z;
    // Distance on the ground from a point to a rectangle: an axis counts 0 while the point is
    // between its two sides. At x = 8, z = 0.5 beside a block reaching from z = 1.25, dx is 0 and
    // dz is 0.75.
    float dx = std::max({keepOut.Min().x - p.x, 0.0f, p.x - keepOut.Max().x});
    float dz = std::max({keepOut.Min().z - p.z, 0.0f, p.z - keepOut.Max().z});
    nearestToBlock = std::min(nearestToBlock, std::sqrt(dx * dx + dz * dz));
  }
  EXPECT_GE(nearestToBlock, 0.4f);  // kept about its radius away from the obstacle
  Vector3 end = walker->GetTransform().Position();
  float left = Vector3::Distance(end, target);
  // The stopping distance of 0.5 plus a little slack; the loop runs its full 600 frames, so the
  // agent must have arrived by then and stayed.
  EXPECT_LE(left, 0.55f);
  EXPECT_GE(left, 0.3f);  // stopped short of the target, not on it
  EXPECT_LT(agent->Velocity().Magnitude(), 1e-3f);
  EXPECT_LE(agent->RemainingDistance(), agent->stoppingDistance + 0.05f);
}

TEST_F(NavigationTest, UnreachableTargetsGivePartialOrFailedPaths) {
  // Laid before the bake, so the island is part of the mesh and the target lies on it, only not
  // connected.
  Floor({50, 0, 50}, {54, 0, 54});  // an island nobody can walk to
  ASSERT_TRUE(surface->BuildNavMesh());
  NavMeshPath path;
  ASSERT_TRUE(NavMesh::CalculatePath({2, 0, 2}, {52, 0, 52}, NavMesh::AllAreas, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);
  ASSERT_FALSE(path.corners.empty());
  EXPECT_TRUE(InsideL(path.corners.back()));  // as near as the corridor gets

  // Here an end has no mesh anywhere near, which fails the call; a target that is merely cut off
  // still returns true with a partial path.
  EXPECT_FALSE(NavMesh::CalculatePath({2, 0, 2}, {500, 0, 500}, NavMesh::AllAreas, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathInvalid);
  EXPECT_FALSE(NavMesh::CalculatePath({500, 0, 500}, {2, 0, 2}, NavMesh::AllAreas, path));

  // Just beside the corridor's edge: reached only as far as the edge.
  ASSERT_TRUE(NavMesh::CalculatePath({2, 0, 2}, {10, 0, 5}, NavMesh::AllAreas, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);

  NavMeshHit hit;
  // The floor is 1 below the first point, within the search distance of 2; from 30 up it is out of
  // reach.
  EXPECT_TRUE(NavMesh::SamplePosition({10, 1, 2}, hit, 2, NavMesh::AllAreas));
  EXPECT_NEAR(hit.position.y, 0, 0.2f);
  EXPECT_FALSE(NavMesh::SamplePosition({10, 30, 2}, hit, 2, NavMesh::AllAreas));
}

TEST_F(NavigationTest, AnObstacleAddedLaterCarvesTheMeshAgain) {
  ASSERT_TRUE(surface->BuildNavMesh());
  NavMeshPath path;
  ASSERT_TRUE(NavMesh::CalculatePath({2, 0, 2}, {18, 0, 18}, NavMesh::AllAreas, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);

  // A wall across the whole corridor.
  NavMeshObstacle* wall = Obstacle({10, 0.5f, 2}, {1, 1, 6});
  // Asked with no frame ticked since the wall was added, so the carving has to show in the very
  // next query. The wall spans z -1 to 5, beyond both edges of the corridor.
  ASSERT_TRUE(NavMesh::CalculatePath({2, 0, 2}, {18, 0, 18}, NavMesh::AllAreas, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);
  EXPECT_LT(path.corners.back().x, 10);

  Destroy(&wall->Object());
  // Destroy is followed by a frame before the path is asked for again, so the removal has taken
  // effect.
  TickFrames(1);
  ASSERT_TRUE(NavMesh::CalculatePath({2, 0, 2}, {18, 0, 18}, NavMesh::AllAreas, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
}

TEST_F(NavigationTest, AgentsOffTheMeshRefuseDestinationsAndStaleHandlesReadNull) {
  SceneObject* walker = SceneObject::Create("Walker");
  walker->GetTransform().SetPosition({2, 0, 2});
  auto* agent = walker->AddComponent<NavMeshAgent>();
  EXPECT_FALSE(agent->IsOnNavMesh());  // nothing baked yet
  EXPECT_FALSE(agent->SetDestination({18, 0, 18}));
  ASSERT_TRUE(surface->BuildNavMesh());
  EXPECT_TRUE(agent->SetDestination({18, 0, 2}));
  // Taken while the agent is alive; after the destroy only this handle may be looked at, not the
  // raw pointer.
  Ref<NavMeshAgent> handle(agent);
  Destroy(walker);
  TickFrames(1);
  EXPECT_FALSE(handle);
  NavMeshPath path;
  // The baked mesh outlives the agent that walked on it.
  EXPECT_TRUE(NavMesh::CalculatePath({2, 0, 2}, {18, 0, 2}, NavMesh::AllAreas, path));
}

}  // namespace
}  // namespace engine
