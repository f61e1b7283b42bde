#pragma once
// The component at the root of each island template: the island's surprise locations, stars, grid centre
// and scenery detail levels. The store calls Init when it has placed the island; on the island's first frame
// the store's callback runs, then the scenery's detail levels are loaded through the host.

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "appbase/model/IslandType.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"
#include "surpriseland/SLIslandStarData.h"
#include "surpriseland/SLSurpriseLocationData.h"

namespace vta {

class SLIsland : public engine::Component {
 public:
  // A second detail level is loaded only on devices with more system memory than this (MB).
  static constexpr int Lod2MinSystemMemory = 1200;
  // Wait after the island starts before its first detail level is asked for.
  static constexpr float Lod1RequestDelay = 0.25f;
  // Wait between a detail level's arrival and its placement.
  static constexpr float LodSpawnDelay = 0.05f;

  // Set in the template.
  engine::Ref<engine::Transform> TeleportTarget;
  SLSuprisesLocationsDict m_SurpriseLocationData;
  SLIslandStarDictionary m_StarDictionary;
  engine::Vector3 m_GridCenter;
  vta::IslandType m_IslandType = vta::IslandType::Home;
  // Resource names (templates) of the scenery's detail levels; empty: none.
  std::string m_Lod1Name;
  std::string m_Lod2Name;

  vta::IslandType IslandType() const { return m_IslandType; }
  const SLIslandStarDictionary& StarData() const { return m_StarDictionary; }
  const SLSuprisesLocationsDict& SurpriseLocationData() const { return m_SurpriseLocationData; }
  // The locations with their run-time spawn points (the island grid places surprises at them).
  SLSuprisesLocationsDict& MutableSurpriseLocationData() { return m_SurpriseLocationData; }
  engine::Vector3 GridCenter() const { return m_GridCenter; }
  // The island's StarList in the save data (shared with it), or null when the save data has none.
  const std::shared_ptr<std::vector<int>>& ClaimedStars() const { return m_ClaimedStars; }
  bool IsLOD2Loaded() const { return static_cast<bool>(m_LOD2); }
  engine::SceneObject* LOD2() const { return m_LOD2.Get(); }

  // Activates the island and keeps `callback` (run once when the island starts) and its claimed stars.
  void Init(std::function<void()> callback, std::shared_ptr<std::vector<int>> claimedStars);
  // Destroys the second detail level, if any.
  void DespawnLod2();

  void Start() override;

 private:
  engine::Routine LoadLods();
  // Requests a detail level from the host; `placed` gets the placed object (never called for none).
  void RequestLod(const std::string& name, std::function<void(engine::SceneObject*)> placed);
  engine::SceneObject* PlaceLod(const std::string& templatePath);

  engine::Ref<engine::SceneObject> m_LOD2;
  std::shared_ptr<std::vector<int>> m_ClaimedStars;
  std::function<void()> m_OnStartCallback;
};

// The template path that a host-loaded island or detail-level resource names: a text asset (or raw bytes)
// holding a registered template path, or the path itself. Empty when it names no registered template.
std::string SLTemplatePath(const std::any& loaded);

}  // namespace vta
