#pragma once
// SurpriseLand's store: decides at opening which island to show, loads island templates through the host,
// holds the module state, the focused surprise, the island's bubble, the avatar and the star purchase in
// progress, and keeps the module's save data, which lives in the host as SurpriseLand's game data.
// A scene component that dies with the SurpriseLand scene; store id 7 on VTDispatcher.

#include <functional>
#include <limits>
#include <memory>
#include <string>

#include "appbase/model/IslandType.h"
#include "content/surprises/SurpriseInfo.h"
#include "engine/core/Ref.h"
#include "framework/App/VTDispatcher.h"
#include "framework/App/VTStoreType.h"
#include "framework/Flux/FluxBaseComponentStore.h"
#include "services/accounts/Child.h"
#include "surpriseland/SLIsland.h"
#include "surpriseland/SLIslandStringDict.h"
#include "surpriseland/SLSaveData.h"
#include "surpriseland/SurpriseLandState.h"

namespace vta {

class SLStore : public Flux::FluxBaseComponentStore<SLStore> {
 public:
  // Price rise after each star purchase.
  static constexpr int StarSurpriseIncrement = 10;
  // Unforced saves are held back for this long after the previous save (engine seconds).
  static constexpr float SaveInterval = 60.0f;

  int FluxStoreID() const override { return static_cast<int>(VTStoreType::SurpriseLandStore); }
  Flux::IFluxDispatcher& Dispatcher() override { return VTDispatcher::Instance(); }
  // Reads the save data from the host's app context.
  void Initialize() override;
  // The opening choice.
  void Start() override;
  void OnDispatch(Flux::ActionPtr action) override;
  void OnApplicationQuit() override;
  void OnDestroy() override;

  // Set in the scene.
  SLIslandStringDict m_IslandTemplates;

  SurpriseLandState State() const { return m_State; }
  vta::IslandType LoadedIsland() const { return m_LoadedIsland; }
  // The template path of the island loaded last; empty before the first load.
  const std::string& LoadedIslandTemplate() const { return m_LoadedIslandTemplate; }
  SLIsland* CurrentIsland() const { return m_CurrentIsland.Get(); }
  const std::shared_ptr<SurpriseInfo>& FocusedSurprised() const { return m_FocusedSurprise; }
  engine::SceneObject* CurrentBubble() const { return m_CurrentBubble.Get(); }
  engine::SceneObject* Avatar() const { return m_Avatar.Get(); }
  int StarsUnlockingSurpriseId() const { return m_StarsUnlockingSurpriseID; }
  // The star price of a surprise on the loaded island (the fresh price when the save data has no entry).
  int SurpriseStarCost() const;
  const SLSaveData& SaveData() const { return m_SaveData; }

  // Loads and places `islandType`'s template, then runs onComplete when the island starts. An island
  // without a template entry loads nothing; the island already there completes at once.
  void LoadIsland(vta::IslandType islandType, std::function<void()> onComplete);
  // Hands the save data to the host, at most once a minute unless forced.
  void SaveGameDataState(bool forceUpdate);
  // Hands the save data to the host and closes the module.
  void CloseSurpriseLand();

 private:
  void SetState(SurpriseLandState state) { m_State = state; }
  // Completion of an island shown by the opening or by navigation.
  std::function<void()> FinishLoading(std::shared_ptr<SurpriseInfo> surprise, bool teleport);
  void ShowMap();
  void ShowHome();
  void OnIslandTemplateLoaded(vta::IslandType islandType, const std::any& loaded, std::function<void()> onComplete);
  static void HideCurtain();

  vta::IslandType m_LoadedIsland = vta::IslandType::Home;
  std::string m_LoadedIslandTemplate;
  engine::Ref<SLIsland> m_CurrentIsland;
  SurpriseLandState m_State = SurpriseLandState::Setup;
  SLSaveData m_SaveData;
  // A change of the save data that the once-a-minute rule held back.
  bool m_Unsaved = false;
  int m_StarsUnlockingSurpriseID = 0;
  float m_LastUpdate = std::numeric_limits<float>::lowest();
  std::shared_ptr<SurpriseInfo> m_FocusedSurprise;
  engine::Ref<engine::SceneObject> m_Avatar;
  engine::Ref<engine::SceneObject> m_CurrentBubble;
  std::shared_ptr<ChildSurpriseData> m_ChildData;
};

}  // namespace vta
