#pragma once
// The island's streaming grid: square cells over the loaded island, of which only the avatar's cell and its
// neighbours are populated. Stars are placed when a cell loads and pooled when it unloads; the owned
// surprises of loaded cells are downloaded and placed one at a time.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "appbase/model/IslandType.h"
#include "surpriseland/SLIslandStarData.h"

namespace vta {

class SLGridManager;
class SLIsland;
class SLIslandStar;
class SLSurpriseLocationData;
class SLSurpriseLocationPoint;
class SPLoadResult;
class SurpriseInfo;
class SurpriseLoadResult;
class VTRecycler;

using SurpriseRef = std::shared_ptr<SurpriseInfo>;

class SLGridCell {
 public:
  SLGridCell(SLGridManager& grid, int index, engine::Transform* parent) : m_Index(index), m_Parent(parent), m_Grid(&grid) {}

  // Places the cell's unclaimed stars.
  void Load();
  // Removes stars and surprise models; the cell's surprises wait to be loaded again.
  void Unload();
  // Forgets everything (a new island). `locationsAlive`: the previous island's locations still exist.
  void Reset(bool locationsAlive = true);
  void RegisterStar(const SLIslandStarData& starData) { m_StarDataList.push_back(starData); }
  void RegisterSurpriseLocation(SLSurpriseLocationData* location, const std::vector<SurpriseRef>& surprises);
  void RegisterPrioritySurprise(const SurpriseRef& surprise);
  void SpawnSurprise(const std::string& templatePath, const SurpriseInfo& surprise, bool show,
                     const std::shared_ptr<SurpriseLoadResult>& result);
  // The next surprise to load, or none (an empty cell then finishes at once).
  SurpriseRef StartLoadNext();
  // Advances to the next surprise; true when the cell has none left.
  bool FinishLoading();

  int Index() const { return m_Index; }
  bool Processed() const { return m_Processed; }
  int ProcessIndex() const { return m_ProcessIndex; }
  const std::vector<SLIslandStarData>& StarDataList() const { return m_StarDataList; }
  const std::vector<engine::Ref<SLIslandStar>>& SpawnedStars() const { return m_SpawnedStars; }
  const std::vector<SurpriseRef>& SurpriseList() const { return m_SurpriseList; }
  const std::map<int, SLSurpriseLocationData*>& LocationDataList() const { return m_LocationDataList; }

 private:
  void OnStarClaimed(SLIslandStar* star);

  std::vector<SLIslandStarData> m_StarDataList;
  std::map<int, SLSurpriseLocationData*> m_LocationDataList;
  std::vector<SurpriseRef> m_SurpriseList;
  std::vector<engine::Ref<SLIslandStar>> m_SpawnedStars;
  int m_Index = 0;
  bool m_Processed = true;
  int m_ProcessIndex = 0;
  engine::Ref<engine::Transform> m_Parent;
  SLGridManager* m_Grid = nullptr;
};

class SLGridManager : public engine::Component {
 public:
  // Stars pooled per template.
  static constexpr int StarPoolSize = 25;
  // The active cell changes only once the avatar is this far (share of a cell) from the new cell's centre.
  static constexpr float CellSwitchShare = 0.47f;
  // Period of the unused-asset clean-up.
  static constexpr float CleanupInterval = 60.0f;

  // Set in the scene.
  std::string m_NormalStarTemplate;
  std::string m_LargeStarTemplate;
  std::string m_ARSurprise2DToken;
  std::string m_UnlockTemplate;
  std::string m_BubbleTemplate;
  engine::Ref<VTRecycler> m_Recycler;
  int m_NumCellsX = 4;
  int m_NumCellsZ = 4;
  int m_CellSize = 10;
  int m_UpdateDelay = 1;

  void ResetGrid(SLIsland* island, engine::Transform* avatarTransform, std::vector<SurpriseRef> unlockedSurprises,
                 SurpriseRef prioritySurprise);
  void OnTeleport();
  engine::SceneObject* SpawnBubble(const SurpriseRef& supBubble);
  void PopBubbleAndShowSurprise(std::function<void()> onStart, std::function<void()> onComplete);
  SLSurpriseLocationPoint* BeginShowSurprise(const SurpriseRef& surprise, bool isUnlock, std::function<void()> onStart,
                                             std::function<void()> onComplete);
  SLSurpriseLocationData* GetLocationData(int locationID) const;
  // The surprise store's load result for a surprise (the one being loaded or another).
  void FinishedLoadingSurprise(const SPLoadResult& loadResult, bool showSurprise);
  // A failed download of the surprise being loaded pauses processing as a failed load does.
  void DownloadFailed(int surpriseID);
  SLIslandStar* CreateStar(IslandStartType type);
  void RecycleStar(SLIslandStar* star);

  // Grid coordinates.
  SLGridCell* GetRelativeCell(engine::Vector3 pos);
  engine::Vector2Int GetCell(engine::Vector3 pos) const;
  int GetCellIndex(engine::Vector3 pos, engine::Vector2Int offset = {0, 0}) const;
  int CoordsToIndex(int x, int z) const { return x + z * m_NumCellsX; }
  engine::Vector2Int IndexToCoords(int index) const { return {index % m_NumCellsX, index / m_NumCellsX}; }
  engine::Vector3 IndexToRelativeCoords(int index) const;
  engine::Vector2 GridPivot() const { return m_GridPivot; }

  void Start() override;
  void Update() override;

  SLGridCell* ActiveCell() const { return m_ActiveCell; }
  const std::map<int, SLGridCell*>& ActiveBorderCells() const { return m_ActiveBorderCells; }
  SLGridCell* Cell(int index) { return index >= 0 && index < static_cast<int>(m_Grid.size()) ? m_Grid[index].get() : nullptr; }
  SLGridCell* ProcessingCell() const { return m_ProcessingCell; }
  const SurpriseRef& CurrentSurpriseLoading() const { return m_CurrentSurpriseLoading; }
  const SurpriseRef& BubbleSurprise() const { return m_BubbleSurprise; }
  bool UpdateCells() const { return m_UpdateCells; }
  SLIsland* CurrentIsland() const { return m_CurrentIsland.Get(); }

 private:
  void StreamingStep();
  void BeginProcessing();
  engine::Routine CleanupTask();
  SLSurpriseLocationPoint* PointOf(const SurpriseInfo& surprise) const;

  engine::Vector2 m_GridPivot;
  std::vector<std::unique_ptr<SLGridCell>> m_Grid;
  SLGridCell* m_ActiveCell = nullptr;
  vta::IslandType m_CurrentIslandType = vta::IslandType::Home;
  engine::Ref<engine::Transform> m_AvatarTransform;
  bool m_UpdateCells = false;
  float m_LastUpdate = 0;
  std::vector<SurpriseRef> m_UnlockedSurprises;
  std::map<int, SLGridCell*> m_ActiveBorderCells;
  std::vector<SLGridCell*> m_ProcessingCells;
  SLGridCell* m_ProcessingCell = nullptr;
  engine::Ref<SLIsland> m_CurrentIsland;
  SurpriseRef m_BubbleSurprise;
  SurpriseRef m_CurrentSurpriseLoading;
  engine::Ref<engine::SceneObject> m_SurpriseBubbleGO;
};

}  // namespace vta
