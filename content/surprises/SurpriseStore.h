#pragma once
// The store of the collectible surprises (VTStoreType::SurpriseStore, 4). For the current user (or the
// guest) it keeps the surprise catalog of the app server, records what an unlock answer says about a
// surprise, downloads a surprise's files (model bundle, thumbnail, AR-game asset bundles) and loads a
// downloaded surprise for display. Its object survives scene loads.
//
//   dispatch SPDownloadRequest{id}    -> emits SPDownloadSurpriseResult{id, success}
//   dispatch SPGameRequestLoad{id}    -> emits SPLoadResult with the game assets
//   dispatch VTSurpriseRequestLoad{id}-> emits SPLoadResult without them
//
// Files: persistent data + "/SurpriseStore/" holds the record "SurpriseData<user suffix>.vta", the model
// bundles ("Surprise" + id) and thumbnails (id + ".png"); "SurpriseAssets/" below it the game-asset bundles.
// Downloads and loads are not de-duplicated: each request runs its own task and emits its own result.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "appbase/model/IslandType.h"
#include "content/surprises/SurpriseData.h"
#include "content/surprises/SurpriseLoadResult.h"
#include "engine/core/Routine.h"
#include "framework/App/VTDispatcher.h"
#include "framework/App/VTStoreType.h"
#include "framework/Flux/FluxBaseComponentStore.h"

namespace engine {
class Sprite;
class AssetBundle;
}  // namespace engine

namespace vta {

class SurpriseStore : public Flux::FluxBaseComponentPersistentStore<SurpriseStore> {
 public:
  static constexpr const char* FolderName = "SurpriseStore";
  static constexpr const char* AssetFolderName = "SurpriseAssets";
  static constexpr const char* FileName = "SurpriseData";
  static constexpr const char* FallbackFolder = "FallbackSurprise";
  static constexpr const char* FallbackFileName = "Surprise13451";
  // The model inside the shipped fallback bundle.
  static constexpr const char* FallbackAssetName = "FallbackSurprise";
  // The content code version of this build, unless the setting below gives another.
  static constexpr int DefaultCodeVersion = 1;
  static constexpr const char* CodeVersionSetting = "surprises.codeVersion";

  // What a loading step hands on: whether it worked, and what it produced.
  struct TaskResult {
    bool Success = false;
    std::shared_ptr<void> Result;
  };

  int FluxStoreID() const override { return static_cast<int>(VTStoreType::SurpriseStore); }
  Flux::IFluxDispatcher& Dispatcher() override { return VTDispatcher::Instance(); }
  void OnDispatch(Flux::ActionPtr action) override;

  void Initialize() override;
  void Start() override;
  void OnApplicationQuit() override;

  // ---- queries (main thread) ----
  int CodeVersion() const { return m_CodeVersion; }
  const PromoList& Promotions() const { return m_SurpriseData.Promotions(); }
  const std::vector<BrandedContentInfo>& BrandedContents() const { return m_SurpriseData.BrandedContents(); }
  // No surprise is assigned for on-boarding.
  const SurpriseInfo* OnBoardingSurprise() const { return nullptr; }
  const SurpriseInfo* GetSurprise(int id) const { return m_SurpriseData.GetSurprise(id); }
  // Among the surprises with an AR game, the first whose codes hold `qrcode`, else the first whose local
  // codes hold it (ordinal, ignoring case), in the record's stored order.
  const SurpriseInfo* GetSurprise(const std::string& qrcode) const;
  std::vector<int> GetIslandSurprises(vta::IslandType island) { return m_SurpriseData.GetIslandSurprises(island); }
  // The island's promotion picture as a sprite: at once when made before, else loaded from the promotion's
  // image link; onFail (when given) without a promotion picture or when the load fails.
  void GetPromoImage(vta::IslandType island, std::function<void(std::shared_ptr<engine::Sprite>)> onComplete,
                     std::function<void()> onFail = {});

  const SurpriseData& Data() const { return m_SurpriseData; }
  const std::string& SurprisePath() const { return m_SurprisePath; }
  const std::string& SurpriseAssetPath() const { return m_SurpriseAssetPath; }
  const std::string& FallbackPath() const { return m_FallbackPath; }
  bool IsFetching() const;

  // ---- steps shared with the QA checker of the surprise catalog ----
  // Downloads `link` to `path` (replacing a file there); `ok` tells whether it was written.
  static engine::Routine DownloadFile(std::string link, std::string path, std::shared_ptr<bool> ok);
  // Opens a bundle asynchronously; result.Result holds the engine::AssetBundle on success.
  static engine::Routine OpenBundle(std::string path, std::shared_ptr<TaskResult> result);
  // A bundle name from the server becomes a file name in the store's folder: it may not leave that folder.
  static bool IsPlainFileName(const std::string& name);
  // The bundle's asset of that name as a surprise asset, or null.
  static std::shared_ptr<SurpriseAsset> TakeAsset(const engine::AssetBundle& bundle, const std::string& name);

 private:
  void LoadRecord();
  void SaveRecord();
  void RestartFetch(bool countryChanged);
  void OnUpdateSurprise(const class SPUpdateSurprise& action);

  engine::Routine FetchCatalog(bool countryChanged);
  engine::Routine DownloadSurprise(int surpriseID);
  engine::Routine LoadSurprise(int surpriseID, bool withGameAssets);
  void LoadPromoImage(vta::IslandType island, std::string link,
                                 std::function<void(std::shared_ptr<engine::Sprite>)> onComplete,
                                 std::function<void()> onFail);

  int m_CodeVersion = DefaultCodeVersion;
  SurpriseData m_SurpriseData;
  std::string m_SurprisePath;
  std::string m_SurpriseAssetPath;
  std::string m_FallbackPath;
  std::map<vta::IslandType, std::shared_ptr<engine::Sprite>> m_PromoImages;
  std::optional<engine::TaskHandle> m_FetchTask;
};

}  // namespace vta
