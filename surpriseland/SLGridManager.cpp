/*
 * Streams an island's stars and surprises around the avatar in a grid of square cells. ResetGrid
 * sorts the island's data into cells; StreamingStep then keeps the avatar's cell and its
 * neighbours loaded. Stars are spawned as soon as a cell loads, while surprises go through a queue
 * of cells: BeginProcessing requests one surprise, and FinishedLoadingSurprise places the result
 * and continues the queue. A single bubble object is moved to whichever surprise is offered.
 */
#include "surpriseland/SLGridManager.h"

#include <algorithm>
#include <cmath>

#include "appbase/model/SPUpdateSurprise.h"
#include "content/surprises/SurpriseInfo.h"
#include "content/surprises/SurpriseLoadResult.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/io/Resources.h"
#include "framework/App/VTDispatcher.h"
#include "framework/Toolkit/containers/VTRecycler.h"
#include "surpriseland/SLActions.h"
#include "surpriseland/SLIsland.h"
#include "surpriseland/SLStore.h"
#include "surpriseland/island/SLIslandStar.h"
#include "surpriseland/island/SLSurpriseLocationPoint.h"

namespace vta {

// ---- cells --------------------------------------------------------------------------------------------

void SLGridCell::Load() {
  // Only stars are placed here; surprises come through the download queue. Nothing checks for
  // stars already spawned, so a loaded cell must be unloaded before it is loaded again, or its
  // stars would appear twice.
  for (const SLIslandStarData& data : m_StarDataList) {
    SLIslandStar* star = m_Grid->CreateStar(data.m_StarType);
    if (!star) continue;
    star->GetTransform().SetParent(m_Parent.Get(), true);
    star->Object().SetActive(true);
    SLGridCell* self = this;
    star->Init(data, [self](SLIslandStar* claimed) { self->OnStarClaimed(claimed); });
    m_SpawnedStars.emplace_back(star);
  }
}

// Called back by the star itself. Its data entry goes, so a later Load does not bring the claimed
// star back, and its reference goes before recycling, so Unload cannot recycle it a second time.
void SLGridCell::OnStarClaimed(SLIslandStar* star) {
  const int id = star->StarID();
  m_StarDataList.erase(std::remove_if(m_StarDataList.begin(), m_StarDataList.end(),
                                      [id](const SLIslandStarData& d) { return d.m_StarID == id; }),
                       m_StarDataList.end());
  m_SpawnedStars.erase(std::remove_if(m_SpawnedStars.begin(), m_SpawnedStars.end(),
                                      [star](const engine::Ref<SLIslandStar>& s) { return s.Get() == star; }),
                       m_SpawnedStars.end());
  m_Grid->RecycleStar(star);
}

// Keeps the registered data, so the cell can be loaded again. Rewinding the index means that its
// surprises are requested anew from the first when the avatar returns.
void SLGridCell::Unload() {
  m_ProcessIndex = 0;
  m_Processed = m_SurpriseList.empty();
  for (auto& [id, location] : m_LocationDataList) location->UnLoad();
  for (auto& star : m_SpawnedStars)
    if (star) m_Grid->RecycleStar(star.Get());
  m_SpawnedStars.clear();
}

// Empties the cell for another island. The location pointers lead into the island's own data, so
// locationsAlive must be false once that island is gone; they are then dropped without being
// followed.
void SLGridCell::Reset(bool locationsAlive) {
  if (locationsAlive)
    for (auto& [id, location] : m_LocationDataList) location->Reset();
  for (auto& star : m_SpawnedStars)
    if (star) m_Grid->RecycleStar(star.Get());
  m_SpawnedStars.clear();
  m_StarDataList.clear();
  m_LocationDataList.clear();
  m_SurpriseList.clear();
  m_ProcessIndex = 0;
  m_Processed = true;
}

// Several locations may share a cell; their surprises line up in order of registration. A location
// without surprises is registered as well, because SpawnSurprise looks it up by id when a priority
// surprise arrives there.
void SLGridCell::RegisterSurpriseLocation(SLSurpriseLocationData* location, const std::vector<SurpriseRef>& surprises) {
  m_SurpriseList.insert(m_SurpriseList.end(), surprises.begin(), surprises.end());
  m_Processed = m_SurpriseList.empty();
  m_LocationDataList[location->LocationID()] = location;
}

// Moves the surprise to the head of the list, or adds it when it is missing, leaving no second
// entry. With 5, 8, 9 listed, priority 8 gives 8, 5, 9. It belongs before processing starts, as
// m_ProcessIndex is not adjusted.
void SLGridCell::RegisterPrioritySurprise(const SurpriseRef& surprise) {
  if (!surprise) return;
  const int id = surprise->SurpriseID();
  if (!m_SurpriseList.empty()) {
    if (m_SurpriseList.front() && m_SurpriseList.front()->SurpriseID() == id) return;
    m_SurpriseList.erase(std::remove_if(m_SurpriseList.begin(), m_SurpriseList.end(),
                                        [id](const SurpriseRef& s) { return s && s->SurpriseID() == id; }),
                         m_SurpriseList.end());
    m_SurpriseList.insert(m_SurpriseList.begin(), surprise);
    return;
  }
  m_SurpriseList.push_back(surprise);
  m_Processed = false;
}

void SLGridCell::SpawnSurprise(const std::string& templatePath, const SurpriseInfo& surprise, bool show,
                               const std::shared_ptr<SurpriseLoadResult>& result) {
  auto location = m_LocationDataList.find(surprise.IslandPositionID());
  if (location == m_LocationDataList.end()) return;
  location->second->SpawnSurprise(m_Parent.Get(), templatePath, &surprise, show, result);
}

// Returns the surprise at the index without advancing; FinishLoading moves on. After a failed
// download the next call therefore returns the same surprise.
SurpriseRef SLGridCell::StartLoadNext() {
  if (m_ProcessIndex >= static_cast<int>(m_SurpriseList.size())) {
    m_Processed = true;
    return nullptr;
  }
  return m_SurpriseList[m_ProcessIndex];
}

bool SLGridCell::FinishLoading() {
  // With three surprises, the first two calls return false; the third marks the cell processed and
  // returns true.
  ++m_ProcessIndex;
  if (m_ProcessIndex >= static_cast<int>(m_SurpriseList.size())) {
    m_Processed = true;
    return true;
  }
  return m_Processed;
}

// ---- grid ---------------------------------------------------------------------------------------------

void SLGridManager::Start() {
  if (m_Recycler) m_Recycler->DefaultMaxObjects = StarPoolSize;
  StartCoroutine(CleanupTask());
}

engine::Routine SLGridManager::CleanupTask() {
  while (true) {
    co_yield engine::WaitForSeconds{CleanupInterval};
    engine::Resources::UnloadUnusedAssets();
  }
}

SLIslandStar* SLGridManager::CreateStar(IslandStartType type) {
  if (!m_Recycler) return nullptr;
  return m_Recycler->Create<SLIslandStar>(type == IslandStartType::Large ? m_LargeStarTemplate : m_NormalStarTemplate);
}

void SLGridManager::RecycleStar(SLIslandStar* star) {
  if (m_Recycler && star) m_Recycler->Recycle(star);
}

// The y of the pivot and of the result stands for world z. With a pivot x of -20 and cells of 10,
// x = -5 gives 15 / 10 = 1.5, so column 1.
engine::Vector2Int SLGridManager::GetCell(engine::Vector3 pos) const {
  // Truncation toward zero.
  return {static_cast<int>((pos.x - m_GridPivot.x) / static_cast<float>(m_CellSize)),
          static_cast<int>((pos.z - m_GridPivot.y) / static_cast<float>(m_CellSize))};
}

// Does no range check: an offset across the edge can give the index of an unrelated cell or one
// outside the grid.
int SLGridManager::GetCellIndex(engine::Vector3 pos, engine::Vector2Int offset) const {
  const engine::Vector2Int c = GetCell(pos);
  return CoordsToIndex(c.x + offset.x, c.y + offset.y);
}

SLGridCell* SLGridManager::GetRelativeCell(engine::Vector3 pos) {
  // Outside the grid's extent there is no cell (the index alone would wrap a point beyond the right edge
  // into the next row, and truncation would pull a point just before the left edge into column 0).
  const float fx = (pos.x - m_GridPivot.x) / static_cast<float>(m_CellSize);
  const float fz = (pos.z - m_GridPivot.y) / static_cast<float>(m_CellSize);
  // With a pivot x of -20 and four columns of 10, x = -21 gives -0.1 and x = 20 gives 4.0; both
  // are rejected, though truncation would have turned the first into column 0.
  if (fx < 0 || fz < 0 || fx >= static_cast<float>(m_NumCellsX) || fz >= static_cast<float>(m_NumCellsZ)) return nullptr;
  const int index = GetCellIndex(pos);
  if (index < 0 || index >= static_cast<int>(m_Grid.size())) return nullptr;
  return m_Grid[index].get();
}

// Returns the cell's corner with the lowest x and z, not its centre: with a pivot x of -20 and
// cells of 10, column 1 gives -10, while its centre lies at -5.
engine::Vector3 SLGridManager::IndexToRelativeCoords(int index) const {
  const engine::Vector2Int c = IndexToCoords(index);
  return {m_GridPivot.x + static_cast<float>(c.x * m_CellSize), 0, m_GridPivot.y + static_cast<float>(c.y * m_CellSize)};
}

void SLGridManager::ResetGrid(SLIsland* island, engine::Transform* avatarTransform,
                              std::vector<SurpriseRef> unlockedSurprises, SurpriseRef prioritySurprise) {
  // Streaming stays off during the rebuild, so Update cannot work on half-filled cells. Without an
  // island it remains off.
  m_UpdateCells = false;
  m_UnlockedSurprises = std::move(unlockedSurprises);
  SLStore* store = SLStore::InstanceExists() ? SLStore::Instance() : nullptr;
  // The store's island type takes precedence; the island's own serves when there is no store, and
  // Home when there is neither.
  const IslandType loaded = store ? store->LoadedIsland() : (island ? island->IslandType() : IslandType::Home);
  if (loaded == m_CurrentIslandType) return;
  m_CurrentIslandType = loaded;

  const int count = m_NumCellsX * m_NumCellsZ;
  // The locations of the previous island went with it; its spawn points are this grid's children.
  const bool previousAlive = static_cast<bool>(m_CurrentIsland);
  // Cells are made once and then reused, so raw pointers to them stay valid across islands.
  if (m_Grid.empty()) {
    for (int i = 0; i < count; ++i) m_Grid.push_back(std::make_unique<SLGridCell>(*this, i, &GetTransform()));
  } else {
    for (auto& cell : m_Grid) cell->Reset(previousAlive);
  }
  // Locations that are gone can no longer clean up their spawn points, so the leftovers are
  // destroyed here, except those still holding a bubble.
  if (!previousAlive)
    for (SLSurpriseLocationPoint* point : Object().GetComponentsInChildren<SLSurpriseLocationPoint>(true))
      if (!point->Bubble()) engine::Destroy(&point->Object());
  m_ActiveCell = nullptr;
  m_ActiveBorderCells.clear();
  m_ProcessingCells.clear();
  m_ProcessingCell = nullptr;
  m_CurrentSurpriseLoading = nullptr;

  m_CurrentIsland = island;
  if (!island) return;
  const engine::Vector3 centre = island->GridCenter();
  // The pivot is the grid's lowest corner, which centres the grid on the island: centre x 0 with
  // four cells of 10 gives -20.
  m_GridPivot = {centre.x - static_cast<float>(m_CellSize * m_NumCellsX) * 0.5f,
                 centre.z - static_cast<float>(m_CellSize * m_NumCellsZ) * 0.5f};

  const auto& claimed = island->ClaimedStars();
  // Stars already claimed and stars outside the grid are registered nowhere, so no cell spawns
  // them.
  for (const auto& [id, star] : island->StarData()) {
    if (claimed && std::find(claimed->begin(), claimed->end(), star.m_StarID) != claimed->end()) continue;
    if (SLGridCell* cell = GetRelativeCell(star.m_Position)) cell->RegisterStar(star);
  }

  SLGridCell* priorityCell = nullptr;
  for (auto& [id, location] : island->MutableSurpriseLocationData()) {
    SLGridCell* cell = GetRelativeCell(location.m_Position);
    std::vector<SurpriseRef> here;
    for (const SurpriseRef& s : m_UnlockedSurprises)
      if (s && s->IslandPositionID() == location.m_LocationID) here.push_back(s);
    if (!cell) continue;
    if (prioritySurprise && location.m_LocationID == prioritySurprise->IslandPositionID()) priorityCell = cell;
    cell->RegisterSurpriseLocation(&location, here);
  }

  if (prioritySurprise) {
    if (priorityCell) {
      priorityCell->RegisterPrioritySurprise(prioritySurprise);
    } else {
      // No cell will load the priority surprise, so readiness is reported now instead of waiting
      // for a result that is not coming.
      VTDispatcher::Instance().Dispatch(std::make_shared<SLIslandReady>());
    }
  }

  m_AvatarTransform = avatarTransform;
  // The first streaming step comes a full m_UpdateDelay after this.
  m_LastUpdate = engine::Time::Elapsed();
  m_UpdateCells = true;
  // The bubble object is kept from island to island: it goes back under the grid, hidden, ready
  // for the next SpawnBubble.
  if (m_SurpriseBubbleGO) {
    m_SurpriseBubbleGO->GetTransform().SetParent(&GetTransform(), false);
    m_SurpriseBubbleGO->GetTransform().SetLocalPosition(engine::Vector3::Zero());
    m_SurpriseBubbleGO->SetActive(false);
  }
}

// With no active cell, the next StreamingStep skips its distance test and loads the surroundings
// of the new place afresh. The processing queue is left as it is.
void SLGridManager::OnTeleport() {
  if (m_ActiveCell) m_ActiveCell->Unload();
  for (auto& [index, cell] : m_ActiveBorderCells) cell->Unload();
  m_ActiveCell = nullptr;
  m_ActiveBorderCells.clear();
}

void SLGridManager::Update() {
  if (!m_UpdateCells) return;
  const float now = engine::Time::Elapsed();
  if (now - m_LastUpdate < static_cast<float>(m_UpdateDelay)) return;
  m_LastUpdate = now;
  StreamingStep();
}

void SLGridManager::StreamingStep() {
  if (!m_AvatarTransform) return;
  const engine::Vector3 avatar = m_AvatarTransform->Position();
  SLGridCell* cell = GetRelativeCell(avatar);
  // While the avatar is outside the grid, the last cells stay loaded.
  if (!cell || cell == m_ActiveCell) return;
  // A switch waits until the avatar is close enough to the new cell's centre; otherwise walking
  // along a border would load and unload cells over and over. Were the share 0.5 with cells of 10,
  // that would be within 5 units. The first cell is taken without this test.
  if (m_ActiveCell) {
    const engine::Vector3 corner = IndexToRelativeCoords(cell->Index());
    const float half = static_cast<float>(m_CellSize) * 0.5f;
    const float dx = avatar.x - (corner.x + half), dz = avatar.z - (corner.z + half);
    if (std::sqrt(dx * dx + dz * dz) > CellSwitchShare * static_cast<float>(m_CellSize)) return;
  }
  const engine::Vector2Int c = IndexToCoords(cell->Index());
  std::map<int, SLGridCell*> neighbours;
  // An inner cell has eight neighbours, a corner cell of a larger grid three.
  for (int x = c.x - 1; x <= c.x + 1; ++x)
    for (int z = c.y - 1; z <= c.y + 1; ++z) {
      if (x < 0 || x >= m_NumCellsX || z < 0 || z >= m_NumCellsZ || (x == c.x && z == c.y)) continue;
      neighbours[CoordsToIndex(x, z)] = m_Grid[CoordsToIndex(x, z)].get();
    }

  // Moving from cell (1,1) to (2,1) in a grid of four by four unloads column 0 and loads column 3
  // in rows 0 to 2. Cell (1,1) becomes a border cell and (2,1) stops being one, both without
  // reloading.
  std::vector<SLGridCell*> toUnload, toLoad;
  for (auto it = m_ActiveBorderCells.begin(); it != m_ActiveBorderCells.end();) {
    // The new cell is not among its own neighbours, so it needs its own exemption from unloading.
    if (it->second != cell && !neighbours.count(it->first)) {
      toUnload.push_back(it->second);
      it = m_ActiveBorderCells.erase(it);
    } else {
      ++it;
    }
  }
  if (m_ActiveCell && m_ActiveCell != cell && !neighbours.count(m_ActiveCell->Index())) toUnload.push_back(m_ActiveCell);

  auto queued = [this](SLGridCell* c) {
    return std::find(m_ProcessingCells.begin(), m_ProcessingCells.end(), c) != m_ProcessingCells.end();
  };
  // The new cell itself, unless it was a loaded neighbour already.
  const bool cellWasLoaded = m_ActiveBorderCells.erase(cell->Index()) > 0;
  if (!cellWasLoaded) toLoad.push_back(cell);
  // The avatar's cell goes to the head of the queue and the neighbours to its tail, so what is
  // nearest loads first. A download under way is not interrupted.
  if (!cell->Processed() && !queued(cell)) m_ProcessingCells.insert(m_ProcessingCells.begin(), cell);
  for (auto& [index, n] : neighbours) {
    if (m_ActiveBorderCells.count(index)) continue;
    // The old active cell already has its stars; loading it again would double them.
    const bool wasActive = n == m_ActiveCell;
    m_ActiveBorderCells[index] = n;
    if (!wasActive) toLoad.push_back(n);
    if (!n->Processed() && !queued(n)) m_ProcessingCells.push_back(n);
  }
  // Unloading first hands stars back to the recycler before Load asks for new ones.
  for (SLGridCell* c : toUnload) c->Unload();
  for (SLGridCell* c : toLoad) c->Load();
  m_ActiveCell = cell;
  // While a cell is being processed, FinishedLoadingSurprise continues the queue, which keeps it
  // to one request at a time.
  if (!m_ProcessingCell && !m_ProcessingCells.empty()) BeginProcessing();
}

void SLGridManager::BeginProcessing() {
  while (!m_ProcessingCells.empty()) {
    m_ProcessingCell = m_ProcessingCells.front();
    // Both members are set before the request goes out, because the result is matched against
    // them, even if it came during the dispatch.
    m_CurrentSurpriseLoading = m_ProcessingCell->StartLoadNext();
    if (m_CurrentSurpriseLoading) {
      VTDispatcher::Instance().Dispatch(std::make_shared<SPDownloadRequest>(m_CurrentSurpriseLoading->SurpriseID()));
      return;
    }
    // Nothing to load in this cell: it is done.
    m_ProcessingCells.erase(m_ProcessingCells.begin());
  }
  m_ProcessingCell = nullptr;
}

void SLGridManager::FinishedLoadingSurprise(const SPLoadResult& loadResult, bool showSurprise) {
  // A result with no request waiting is ignored, for example one that comes after DownloadFailed
  // has let go of the cell.
  if (!m_CurrentSurpriseLoading || !m_ProcessingCell) return;
  if (m_BubbleSurprise && loadResult.SurpriseID == m_BubbleSurprise->SurpriseID()) return;
  if (loadResult.SurpriseID == m_CurrentSurpriseLoading->SurpriseID()) {
    if (!loadResult.Success || !loadResult.LoadResult) {
      // Paused: the next change of the active cell asks for the same surprise again.
      m_ProcessingCell = nullptr;
      return;
    }
    const SurpriseInfo& s = *m_CurrentSurpriseLoading;
    std::string templatePath;
    std::shared_ptr<SurpriseLoadResult> passed;
    // A 2D surprise uses one shared template and takes the load result along. For others the
    // template's bytes are the text from which the path is made, and no result is passed.
    if (s.Is2D()) {
      templatePath = m_ARSurprise2DToken;
      passed = loadResult.LoadResult;
    } else if (loadResult.LoadResult->SurpriseTemplate) {
      const auto& data = loadResult.LoadResult->SurpriseTemplate->Data;
      templatePath = SLTemplatePath(std::string(data.begin(), data.end()));
    }
    // A surprise without a path is logged and passed over; the cell still moves on below, so it
    // does not hold up the queue.
    if (templatePath.empty()) {
      engine::Log::Error("[SLGridManager] Surprise " + std::to_string(s.SurpriseID()) + " has no model to place");
    } else {
      m_ProcessingCell->SpawnSurprise(templatePath, s, showSurprise, passed);
    }
  }
  if (m_ProcessingCell->FinishLoading()) {
    // Searched for rather than taken from the front, because StreamingStep may have put another
    // cell at the head during the download.
    auto at = std::find(m_ProcessingCells.begin(), m_ProcessingCells.end(), m_ProcessingCell);
    if (at != m_ProcessingCells.end()) m_ProcessingCells.erase(at);
  }
  m_ProcessingCell = nullptr;
  m_CurrentSurpriseLoading = nullptr;
  // An unfinished cell is still queued, and the head is chosen anew after each placed surprise, so
  // a cell the avatar has since entered goes first.
  if (!m_ProcessingCells.empty()) BeginProcessing();
}

void SLGridManager::DownloadFailed(int surpriseID) {
  // The cell stays queued with its index unchanged, so a later BeginProcessing can request the
  // surprise again.
  if (m_CurrentSurpriseLoading && m_CurrentSurpriseLoading->SurpriseID() == surpriseID) m_ProcessingCell = nullptr;
}

SLSurpriseLocationData* SLGridManager::GetLocationData(int locationID) const {
  if (!m_CurrentIsland) return nullptr;
  auto& locations = m_CurrentIsland->MutableSurpriseLocationData();
  auto found = locations.find(locationID);
  return found == locations.end() ? nullptr : &found->second;
}

// Returns null without a surprise, or when its location is unknown or outside the grid. The bubble
// object is created on first use and moved afterwards, so there is one at most.
engine::SceneObject* SLGridManager::SpawnBubble(const SurpriseRef& supBubble) {
  if (!supBubble) return nullptr;
  SLSurpriseLocationData* location = GetLocationData(supBubble->IslandPositionID());
  if (!location || !GetRelativeCell(location->m_Position)) return nullptr;
  m_BubbleSurprise = supBubble;
  if (!m_SurpriseBubbleGO) {
    m_SurpriseBubbleGO = engine::Instantiate(m_BubbleTemplate, &GetTransform());
    if (!m_SurpriseBubbleGO) {
      engine::Log::Error("[SLGridManager] No bubble template " + m_BubbleTemplate);
      return nullptr;
    }
  }
  return location->SpawnBubble(&GetTransform(), m_SurpriseBubbleGO.Get(), supBubble.get());
}

SLSurpriseLocationPoint* SLGridManager::PointOf(const SurpriseInfo& surprise) const {
  SLSurpriseLocationData* location = GetLocationData(surprise.IslandPositionID());
  return location ? location->GetSurprisePoint(surprise.SurpriseID()) : nullptr;
}

// The bubble's surprise is forgotten here, so a second call does nothing until SpawnBubble sets
// another. Without a spawn point neither callback runs.
void SLGridManager::PopBubbleAndShowSurprise(std::function<void()> onStart, std::function<void()> onComplete) {
  if (!m_BubbleSurprise) return;
  if (SLSurpriseLocationPoint* point = PointOf(*m_BubbleSurprise)) point->PopBubble(std::move(onStart), std::move(onComplete));
  m_BubbleSurprise = nullptr;
}

SLSurpriseLocationPoint* SLGridManager::BeginShowSurprise(const SurpriseRef& surprise, bool isUnlock,
                                                          std::function<void()> onStart, std::function<void()> onComplete) {
  // Null tells the caller that no spawn point was found and nothing was started. The callbacks are
  // passed on only for an unlock; a plain show does not run them.
  if (!surprise || !GetLocationData(surprise->IslandPositionID())) return nullptr;
  SLSurpriseLocationPoint* point = PointOf(*surprise);
  if (!point) return nullptr;
  if (isUnlock) {
    point->UnlockSurpriseWithQR(m_UnlockTemplate, std::move(onStart), std::move(onComplete));
  } else {
    point->ShowSurprise();
  }
  return point;
}

}  // namespace vta
