// The island world: the streaming grid (cell lookup, the neighbourhood around the avatar, stars placed and
// pooled, surprises loaded one at a time, the priority surprise) and the island renderer (bubble choice,
// star-purchase results, the slow-device policy).

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "appbase/model/SPUpdateSurprise.h"
#include "content/surprises/SurpriseInfo.h"
#include "content/surprises/SurpriseLoadResult.h"
#include "engine/core/Scene.h"
#include "engine/io/Json.h"
#include "engine/io/Settings.h"
#include "engine/space/Collider.h"
#include "framework/Toolkit/containers/VTRecycler.h"
#include "surpriseland/SLActions.h"
#include "surpriseland/SLGridManager.h"
#include "surpriseland/SLIsland.h"
#include "surpriseland/SLIslandRenderer.h"
#include "surpriseland/island/SLIslandStar.h"
#include "surpriseland/island/SLSurpriseLocationPoint.h"
#include "tests/support/ActionRecorder.h"
#include "tests/support/EngineFixture.h"
#include "tests/surpriseland/SurpriseSeed.h"

namespace vta {
namespace {

using engine::Vector3;

constexpr const char* kStar = "Test/Star";
constexpr const char* kModel = "Test/Model";
constexpr const char* kBubble = "Test/Bubble";

// Fixture with a small grid and an avatar to move over it. A test builds an island, hands it to
// ResetGrid, moves the avatar with StandAt and then reads the grid's cells or the recorded
// actions. Downloads are not run: the grid's request is recorded, and the test answers it with a
// result from Loaded.
class SLIslandWorldTest : public test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    Eng().Templates().Register(kStar, [](engine::SceneObject& root) {
      root.AddComponent<engine::SphereCollider>()->isTrigger = true;
      root.AddComponent<SLIslandStar>();
    });
    // Models and bubbles are plain roots; the tests look at where they are and whether they are
    // active, not at their content.
    Eng().Templates().Register(kModel, [](engine::SceneObject&) {});
    Eng().Templates().Register(kBubble, [](engine::SceneObject&) {});
    recorder.Attach();
    engine::SceneObject* gridObject = engine::SceneObject::Create("Grid");
    auto* recycler = gridObject->AddComponent<VTRecycler>();
    // The recycler needs a transform to keep returned objects under, so it gets a bin of its own.
    recycler->RecycleBin = &engine::SceneObject::Create("Bin")->GetTransform();
    grid = gridObject->AddComponent<SLGridManager>();
    grid->m_Recycler = recycler;
    // Both star types share one template, so a star's type makes no difference to the object
    // placed here.
    grid->m_NormalStarTemplate = grid->m_LargeStarTemplate = kStar;
    grid->m_BubbleTemplate = kBubble;
    // Four by four cells of 10 make a square of 40. Indices run along x first: index = z * 4 + x,
    // from 0 to 15.
    grid->m_NumCellsX = grid->m_NumCellsZ = 4;
    grid->m_CellSize = 10;
    avatar = engine::SceneObject::Create("Avatar");
  }
  void TearDown() override {
    recorder.Detach();
    // The current child and the settings overrides are static state that outlives the fixture, so
    // they are cleared for the tests that follow.
    Child::SetCurrent(nullptr);
    engine::Settings::ClearOverrides();
    EngineFixture::TearDown();
  }

  // An island centred on the origin (cells of 10 from -20 to 20), with stars and surprise locations.
  SLIsland* Island(IslandType type, const std::vector<std::pair<int, Vector3>>& stars,
                   const std::vector<std::pair<int, Vector3>>& locations) {
    auto* island = engine::SceneObject::Create("Island")->AddComponent<SLIsland>();
    island->m_IslandType = type;
    for (const auto& [id, at] : stars) {
      SLIslandStarData data;
      data.m_StarID = id;
      data.m_Position = at;
      island->m_StarDictionary.Add({id, data});
    }
    for (const auto& [id, at] : locations) {
      SLSurpriseLocationData data;
      data.m_LocationID = id;
      data.m_Position = at;
      // Three points, 1 apart along x. From a cell's centre the last is 2 away, well within the 5
      // to the edge, so a location at a centre keeps all its points in one cell.
      data.m_PointList = {{{}, at}, {{}, at + Vector3(1, 0, 0)}, {{}, at + Vector3(2, 0, 0)}};
      island->m_SurpriseLocationData.Add({id, data});
    }
    return island;
  }
  static std::shared_ptr<SurpriseInfo> Surprise(int id, int location) {
    return std::make_shared<SurpriseInfo>(engine::JsonUtility::FromJson<SurpriseInfo>(
        "{\"SurpriseID\":" + std::to_string(id) + ",\"IslandPositionID\":" + std::to_string(location) + "}"));
  }
  // A failed result carries the ID but no LoadResult. A successful one names the model by putting
  // the template's path into the asset's bytes, so no real asset data is needed.
  static SPLoadResult Loaded(int id, bool success = true) {
    SPLoadResult result(success, id);
    if (success) {
      result.LoadResult = std::make_shared<SurpriseLoadResult>();
      result.LoadResult->SurpriseID = id;
      const std::string path = kModel;
      result.LoadResult->SurpriseTemplate = std::make_shared<SurpriseAsset>(SurpriseAsset{"model", "template", {path.begin(), path.end()}});
    }
    return result;
  }
  // Cell centre of column x, row z.
  static Vector3 Centre(int x, int z) { return {-20 + 10.0f * x + 5, 0, -20 + 10.0f * z + 5}; }
  // Moving the avatar alone changes nothing in the grid; it takes up the new place as time passes.
  // The 1.05 s are enough for that, so cells and requests can be checked straight after this call.
  void StandAt(Vector3 p) {
    avatar->GetTransform().SetPosition(p);
    TickSeconds(1.05f);
  }
  // Gathered into a set, so the order in which the grid keeps its border cells doesn't matter. The
  // active cell is not among them.
  std::set<int> Border() const {
    std::set<int> cells;
    for (const auto& [index, cell] : grid->ActiveBorderCells()) cells.insert(index);
    return cells;
  }
  // IDs in the order they were requested, repeats included, which lets a test see a retry as the
  // same ID twice.
  std::vector<int> Requested() const {
    std::vector<int> ids;
    for (const auto& r : recorder.Of<SPDownloadRequest>()) ids.push_back(r->SurpriseID);
    return ids;
  }

  test::ActionRecorder recorder;
  SLGridManager* grid = nullptr;
  engine::SceneObject* avatar = nullptr;
};

TEST_F(SLIslandWorldTest, CellsAreFoundByTruncationAndTheActiveCellChangesWellInsideTheNext) {
  SLIsland* island = Island(IslandType::Nature, {}, {});
  grid->ResetGrid(island, &avatar->GetTransform(), {}, nullptr);
  EXPECT_EQ(grid->GridPivot(), engine::Vector2(-20, -20));
  struct Case {
    Vector3 at;
    int index;  // -1: outside
  };
  // The offset from the pivot is divided by the cell size and cut off: x = 19.9 gives 39.9 / 10 =
  // 3.99, so column 3; (5, 5) gives column 2 and row 2, so 2 * 4 + 2 = 10. For x = -21 the offset
  // is -1, and cutting off -0.1 would give column 0, so a negative offset has to be refused before
  // that.
  for (Case c : {Case{{-15, 0, -15}, 0}, Case{{19.9f, 0, -15}, 3}, Case{{5, 0, 5}, 10}, Case{{25, 0, 0}, -1},
                 Case{{-21, 0, 0}, -1}, Case{{0, 0, 25}, -1}}) {
    SLGridCell* cell = grid->GetRelativeCell(c.at);
    EXPECT_EQ(cell ? cell->Index() : -1, c.index) << c.at.x << "," << c.at.z;
  }
  EXPECT_EQ(grid->IndexToCoords(6), engine::Vector2Int(2, 1));
  EXPECT_EQ(grid->CoordsToIndex(2, 1), 6);

  // Centre(1, 1) is (-5, 0, -5), in cell 1 * 4 + 1 = 5.
  StandAt(Centre(1, 1));
  ASSERT_EQ(grid->ActiveCell()->Index(), 5);
  StandAt(Centre(2, 1) - Vector3(5, 0, 0));  // in cell 6, half a cell from its centre
  EXPECT_EQ(grid->ActiveCell()->Index(), 5);
  // The centre of cell 6 is at x = 5. At x = 0 the avatar is on the cell's edge and 5 stays
  // active; at x = 1, 4 from the centre, 6 takes over. The margin keeps an avatar walking along an
  // edge from switching cells back and forth.
  StandAt(Centre(2, 1) - Vector3(4, 0, 0));
  EXPECT_EQ(grid->ActiveCell()->Index(), 6);
}

TEST_F(SLIslandWorldTest, TheNeighbourhoodStopsAtTheGridsEdges) {
  grid->ResetGrid(Island(IslandType::Nature, {}, {}), &avatar->GetTransform(), {}, nullptr);
  StandAt(Centre(3, 1));  // the right edge
  // Around cell 7 there are just five neighbours. Index 8 must not appear: it follows 7 in number
  // but lies at the left end of the next row.
  EXPECT_EQ(Border(), (std::set<int>{2, 3, 6, 10, 11}));
  StandAt(Centre(0, 0));  // a corner, after a teleport
  // The avatar jumped from cell 7 to cell 0 without crossing the cells between. The grid is told
  // so, then given another second before its neighbourhood is read.
  grid->OnTeleport();
  StandAt(Centre(0, 0));
  EXPECT_EQ(Border(), (std::set<int>{1, 4, 5}));
}

TEST_F(SLIslandWorldTest, WalkingOnLoadsNewNeighboursUnloadsOldOnesAndClaimedStarsStayClaimed) {
  // Stars in cells 0, 2 and 3 (row 0).
  SLIsland* island = Island(IslandType::Nature, {{1, Centre(0, 0)}, {2, Centre(2, 0)}, {3, Centre(3, 0)}, {4, {99, 0, 99}}}, {});
  // Star 4 stands at (99, 0, 99), outside the grid; it must not disturb the sorting of the others
  // into their cells.
  grid->ResetGrid(island, &avatar->GetTransform(), {}, nullptr);
  EXPECT_TRUE(grid->Cell(0)->StarDataList().size() == 1u);
  StandAt(Centre(1, 0));  // cells 0..2 of rows 0..1 loaded
  EXPECT_EQ(grid->Cell(0)->SpawnedStars().size(), 1u);
  EXPECT_EQ(grid->Cell(2)->SpawnedStars().size(), 1u);
  EXPECT_TRUE(grid->Cell(3)->SpawnedStars().empty());

  // The star of cell 0 is claimed; it goes back to the pool and its record with it.
  SLIslandStar* star = grid->Cell(0)->SpawnedStars()[0].Get();
  // The pointer is taken from the list before the claim, since the claim ends with the star going
  // back to the pool. The 1.1 s cover the star's animation, after which its record is gone from
  // the cell.
  star->Claim();
  TickSeconds(1.1f);
  EXPECT_TRUE(grid->Cell(0)->StarDataList().empty());

  StandAt(Centre(2, 0));  // cell 0 leaves the neighbourhood, cell 3 joins
  EXPECT_EQ(Border(), (std::set<int>{1, 3, 5, 6, 7}));
  EXPECT_EQ(grid->Cell(3)->SpawnedStars().size(), 1u);
  // Back around cell 1, cell 0 is a neighbour again and is loaded anew, but its record went with
  // the claim, so it has nothing to place. Cell 3 has left and gave up its star.
  StandAt(Centre(1, 0));
  EXPECT_TRUE(grid->Cell(0)->SpawnedStars().empty());  // not placed again
  EXPECT_TRUE(grid->Cell(3)->SpawnedStars().empty());
}

TEST_F(SLIslandWorldTest, SurprisesLoadOneAtATimeAndAFailedLoadWaitsForTheNextCellChange) {
  // Location 7 lies in cell 5 and gets surprises 71 and 72; location 8 lies in cell 15, which
  // neither of the places visited below has as a neighbour.
  SLIsland* island = Island(IslandType::City, {}, {{7, Centre(1, 1)}, {8, Centre(3, 3)}});
  auto a = Surprise(71, 7), b = Surprise(72, 7), far = Surprise(81, 8);
  grid->ResetGrid(island, &avatar->GetTransform(), {a, b, far}, nullptr);
  StandAt(Centre(1, 1));
  EXPECT_EQ(Requested(), (std::vector<int>{71}));
  // A failure ends the processing but does not drop the surprise or go on to 72. The 3 s that
  // follow show that time alone brings no retry.
  grid->FinishedLoadingSurprise(Loaded(71, false), true);
  EXPECT_EQ(grid->ProcessingCell(), nullptr);
  TickSeconds(3);
  EXPECT_EQ(Requested(), (std::vector<int>{71}));  // paused
  // Cell 9 becomes active and still has cell 5 as a neighbour, so the failed surprise is within
  // reach for its second try.
  StandAt(Centre(1, 2));
  EXPECT_EQ(Requested(), (std::vector<int>{71, 71}));  // the same surprise again
  // A success places the model and sends the next request within the same call; no time passes
  // before the check.
  grid->FinishedLoadingSurprise(Loaded(71), true);
  EXPECT_EQ(Requested(), (std::vector<int>{71, 71, 72}));
  SLSurpriseLocationData* location = grid->GetLocationData(7);
  ASSERT_TRUE(location && location->GetSurprisePoint(71));
  EXPECT_TRUE(location->GetSurprisePoint(71)->Surprise());
  grid->FinishedLoadingSurprise(Loaded(72), true);
  EXPECT_EQ(grid->ProcessingCell(), nullptr);
  EXPECT_EQ(Requested().size(), 3u);  // 81 stands beyond the neighbourhood
  EXPECT_TRUE(location->GetSurprisePoint(72)->Surprise()->ActiveSelf());
}

TEST_F(SLIslandWorldTest, APrioritySurpriseLoadsFirstOrMakesTheIslandReadyWhenOutsideTheGrid) {
  SLIsland* island = Island(IslandType::City, {}, {{7, Centre(1, 1)}, {9, {60, 0, 0}}});
  auto a = Surprise(71, 7), b = Surprise(72, 7);
  // The list gives 71 before 72, but the priority surprise is moved to the front of its cell's
  // list. The island isn't reported ready yet, since that surprise is still to come.
  grid->ResetGrid(island, &avatar->GetTransform(), {a, b}, b);
  EXPECT_EQ(recorder.Count<SLIslandReady>(), 0);
  EXPECT_EQ(grid->Cell(5)->SurpriseList().front()->SurpriseID(), 72);
  StandAt(Centre(1, 1));
  EXPECT_EQ(Requested(), (std::vector<int>{72}));

  SLIsland* other = Island(IslandType::Fantasy, {}, {{9, {60, 0, 0}}});
  // Location 9 is at x = 60, so (60 + 20) / 10 gives column 8 of a grid with four. No cell will
  // load the surprise, so waiting for it would never end, and ResetGrid reports the island ready
  // itself.
  grid->ResetGrid(other, &avatar->GetTransform(), {}, Surprise(91, 9));
  EXPECT_EQ(recorder.Count<SLIslandReady>(), 1);
}

// Adds what the renderer needs to the grid fixture: stored surprises, a child who owns some of
// them, and a renderer wired to the same grid.
class SLIslandRendererTest : public SLIslandWorldTest {
 protected:
  // Surprises 11 and 12 on Nature (location 1); Creative has none.
  void Seed() {
    test::WriteGuestSurprises(DataDir(),
                              "\"keys\":[11,12],\"values\":[{\"_SurpriseID\":11,\"_IslandType\":1,\"_IslandPositionID\":1},"
                              "{\"_SurpriseID\":12,\"_IslandType\":1,\"_IslandPositionID\":1}]",
                              "\"keys\":[],\"values\":[]", "11,12");
  }
  // Takes the whole set of owned surprises, not an addition to it, so a test that adds one passes
  // the earlier ones again.
  void Own(std::vector<int> ids) {
    std::vector<std::pair<int, std::shared_ptr<ChildSurpriseData>>> records;
    for (int id : ids) {
      auto record = std::make_shared<ChildSurpriseData>();
      record->IsVisible = true;
      records.emplace_back(id, record);
    }
    test::OwnSurprises(records);
  }
  SLIslandRenderer* Renderer() {
    engine::SceneObject* root = engine::SceneObject::Create("Root");
    sun = engine::SceneObject::Create("Sun");
    auto* renderer = engine::SceneObject::Create("Renderer")->AddComponent<SLIslandRenderer>();
    renderer->m_Root = &root->GetTransform();
    renderer->m_GridManager = grid;
    renderer->m_SunSource = sun;
    // The fields are filled in before the first frame, because what the renderer does at its
    // start, such as switching the sun, is checked right after this call.
    TickFrames(1);
    return renderer;
  }
  engine::SceneObject* sun = nullptr;
};

TEST_F(SLIslandRendererTest, TheBubbleOffersASurpriseNotOwnedAndNoneWhenAllAreOwned) {
  Seed();
  Own({11});
  grid->ResetGrid(Island(IslandType::Nature, {}, {{1, Centre(1, 1)}}), &avatar->GetTransform(), {}, nullptr);
  SLIslandRenderer* renderer = Renderer();
  ASSERT_EQ(renderer->GetIslandUnlockedSurprisesList(IslandType::Nature).size(), 1u);

  recorder.Clear();
  // An island without surprises still sends its action, with no bubble object in it, so a listener
  // hears that there is none.
  renderer->LoadBubble(IslandType::Creative, {});  // an island without surprises
  ASSERT_EQ(recorder.Count<SLSelectBubble>(), 1);
  EXPECT_FALSE(recorder.Of<SLSelectBubble>()[0]->BubbleGO);

  recorder.Clear();
  // Of 11 and 12 only 12 is not owned, so the choice has one possible outcome, and the grid keeps
  // the same surprise as the action.
  renderer->LoadBubble(IslandType::Nature, renderer->GetIslandUnlockedSurprisesList(IslandType::Nature));
  ASSERT_EQ(recorder.Count<SLSelectBubble>(), 1);
  const std::shared_ptr<SLSelectBubble> chosen = recorder.Of<SLSelectBubble>()[0];
  EXPECT_TRUE(chosen->BubbleGO);
  ASSERT_TRUE(chosen->SurpriseInfo && grid->BubbleSurprise());
  EXPECT_EQ(chosen->SurpriseInfo->SurpriseID(), 12);
  EXPECT_EQ(grid->BubbleSurprise()->SurpriseID(), 12);

  Own({11, 12});
  recorder.Clear();
  renderer->LoadBubble(IslandType::Nature, renderer->GetIslandUnlockedSurprisesList(IslandType::Nature));
  // With everything owned no action is sent, unlike the island without surprises, which sends one
  // without a bubble.
  EXPECT_EQ(recorder.Count<SLSelectBubble>(), 0);
}

TEST_F(SLIslandRendererTest, TheStarPurchaseSurprisesLoadIsLeftToThePanel) {
  Seed();
  SLIsland* island = Island(IslandType::Nature, {}, {{1, Centre(1, 1)}});
  grid->ResetGrid(island, &avatar->GetTransform(), {Surprise(11, 1)}, nullptr);
  // The renderer has to exist before the dispatch below, as it is the one that links the store's
  // results to the grid.
  Renderer();
  StandAt(Centre(1, 1));
  ASSERT_EQ(Requested(), (std::vector<int>{11}));
  // The order matters: the purchase is announced first, so that when the result for 11 arrives it
  // counts as the panel's. The same result given straight to the grid would place the model and go
  // on to the next surprise.
  VTDispatcher::Instance().Dispatch(std::make_shared<SLBeginUnlockWithStars>(11));
  SurpriseStore::Instance()->EmitChanges(std::make_shared<SPLoadResult>(Loaded(11)));
  EXPECT_EQ(grid->GetLocationData(1)->GetSurprisePoint(11), nullptr);
  EXPECT_EQ(recorder.Count<SLIslandReady>(), 0);
  // The grid did not move on either: it still waits for this surprise.
  ASSERT_TRUE(grid->CurrentSurpriseLoading());
  EXPECT_EQ(grid->CurrentSurpriseLoading()->SurpriseID(), 11);
}

TEST_F(SLIslandRendererTest, SmallDevicesRunWithoutTheSunAndWithoutTheWatchdog) {
  struct Case {
    const char* memory;
    bool sun, watchdog;
  };
  // The limit itself counts as small: 1200 turns off both the sun and the watchdog, 1201 leaves
  // both on.
  for (Case c : {Case{"1200", false, false}, Case{"1201", true, true}}) {
    // Set before the renderer is made, since the policy is applied as it starts.
    engine::Settings::Set("device.systemMemory", c.memory);
    SLIslandRenderer* renderer = Renderer();
    EXPECT_EQ(sun->ActiveSelf(), c.sun) << c.memory;
    EXPECT_EQ(renderer->WatchdogRunning(), c.watchdog) << c.memory;
    // The old renderer goes before the next round, so two of them never work on the same grid.
    engine::Destroy(&renderer->Object());
    TickFrames(1);
  }
}

}  // namespace
}  // namespace vta
