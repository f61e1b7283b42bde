/*
 * Runs the check as one coroutine that waits for each request, download and load before starting
 * the next. The saved catalog is the base, a successful answer from the service updates it, and
 * both later passes walk the same entries. Each load leaves one report, and the done flag is set
 * after the last of them, so the reports are complete once it is true.
 */
#include "devtools/qa/CMSSurpriseAssetChecker.h"

#include "content/surprises/SurpriseStore.h"
#include "engine/core/Log.h"
#include "engine/device/system/Application.h"
#include "engine/io/AssetBundle.h"
#include "engine/io/Files.h"
#include "engine/io/Json.h"
#include "framework/Toolkit/TaskWithResult.h"
#include "framework/Toolkit/extensions/BehaviourExt.h"
#include "services/ServiceManager.h"
#include "services/SvRequests.h"
#include "services/accounts/User.h"

namespace vta {

void CMSSurpriseAssetChecker::Start() { StartCoroutine(Check()); }

engine::Routine CMSSurpriseAssetChecker::Check() {
  // 1. The folder of downloaded bundles.
  _SurprisePath = engine::Application::PersistentDataPath() + "/SurpriseStore/";
  engine::Files::CreateDirectories(_SurprisePath);

  // 2. The surprise store's own saved catalog of the current user.
  const auto user = User::Current();
  // Without a user the catalog file is "SurpriseData_Guest".
  const std::string suffix = user ? user->GetFileExtension() : std::string("_Guest");
  _SurpriseData = SurpriseData::Load(FolderName, std::string(FileName) + suffix);
  _SurpriseData.Initialize();

  // 3. The catalog, whole when the record's country is not the user's.
  ServiceManager* services = user ? ServiceManager::Instance() : nullptr;
  // With no user or no service manager the request is skipped and the saved catalog is checked as
  // it stands.
  if (services) {
    const std::string countryID = user->CountryID();
    // Must precede the request, which is built from the timestamp.
    if (!_SurpriseData.CountryInitialized()) _SurpriseData.ResetTimestamp();
    ServiceRequestPtr request =
        std::make_shared<SvGetSurpriseCatalog>(_SurpriseData.Timestamp(), user->LocaleText(), countryID, 1);
    auto task = BehaviourExt::StartTaskWithResult<ServiceRequestPtr>(this, services->GetService(request));
    engine::TaskHandle wait = task->Handle;
    co_yield wait;
    // A task that ended in an exception is treated like one without an answer: the loaded catalog
    // stays in use.
    ServiceRequestPtr answered = task->e ? nullptr : task->returnVal;
    if (answered && answered->ResponseCode() == 200) {
      try {
        // The body is parsed before Update is entered and Save comes last, so an unreadable answer
        // leaves the saved file as it was.
        _SurpriseData.Update(engine::JsonUtility::FromJson<SvSurpriseData>(answered->Body()), countryID);
        _SurpriseData.Save();
      } catch (const std::exception& e) {
        engine::Log::Error(std::string("[SurpriseChecker] The surprise catalog could not be read: ") + e.what());
      }
    }
  }

  // 4. Every bundle, one download at a time.
  for (const auto& [id, surprise] : _SurpriseData.Surprises()) {
    if (surprise.DownloadLink().empty()) continue;
    const std::string path = _SurprisePath + surprise.BundleName();
    // The name comes from the catalog and is joined to a local path, so it is checked before the
    // download starts.
    if (!SurpriseStore::IsPlainFileName(surprise.BundleName())) {
      engine::Log::Error("[SurpriseChecker] Skipping " + surprise.DownloadLink() + ": unsafe bundle name");
      continue;
    }
    // The download routine reports through this shared flag; it starts false, so a result never
    // set counts as a failure.
    auto ok = std::make_shared<bool>(false);
    engine::Routine fetch = SurpriseStore::DownloadFile(surprise.DownloadLink(), path, ok);
    co_yield fetch;
    if (*ok)
      engine::Log::Info("Successfully downloaded " + surprise.DownloadLink() + " to " + path);
    else
      engine::Log::Error("[SurpriseChecker] Download of " + surprise.DownloadLink() + " to " + path + " failed");
  }

  // 5. Every surprise, loaded one at a time.
  for (const auto& [id, surprise] : _SurpriseData.Surprises()) {
    engine::Routine load = LoadOne(surprise);
    co_yield load;
  }
  m_done = true;
}

// The reference points into _SurpriseData and is used after a suspension. That holds because Check
// waits for this routine and leaves the catalog alone meanwhile.
engine::Routine CMSSurpriseAssetChecker::LoadOne(const SurpriseInfo& surprise) {
  SurpriseLoadResult result;
  result.GameType = surprise.GameType();
  result.GameParams = surprise.GameParams();
  result.SurpriseID = surprise.SurpriseID();
  result.IslandType = surprise.IslandType();
  result.Is2D = surprise.Is2D();
  // A 2D surprise needs no bundle: it is reported as loaded, without a model.
  bool loaded = true;
  if (!surprise.Is2D()) {
    loaded = false;
    const std::string path = engine::Files::Combine(_SurprisePath, surprise.BundleName());
    if (SurpriseStore::IsPlainFileName(surprise.BundleName()) && engine::Files::Exists(path)) {
      auto opened = std::make_shared<SurpriseStore::TaskResult>();
      engine::Routine open = SurpriseStore::OpenBundle(path, opened);
      co_yield open;
      if (!opened->Success) {
        engine::Log::Error("[SurpriseStore]Failed to load surprise assetbundle: " + surprise.BundleName() + " at " + path);
      } else {
        auto bundle = std::static_pointer_cast<engine::AssetBundle>(opened->Result);
        // The asset has to be taken while the bundle is still open.
        result.SurpriseTemplate = SurpriseStore::TakeAsset(*bundle, surprise.AssetName());
        bundle->Unload(false);
        // Loaded means that the bundle opened; an asset that was not found shows only as HasModel
        // being false.
        loaded = true;
      }
    }
  }
  if (loaded) {
    engine::Log::Info("Loaded surprise " + std::to_string(result.SurpriseID) + " of island " +
                      std::to_string(static_cast<int>(result.IslandType)) + ", model: " +
                      (result.SurpriseTemplate ? "True" : "False"));
  } else {
    engine::Log::Error("Failed to load surprise " + std::to_string(result.SurpriseID));
  }
  m_reports.push_back({result.SurpriseID, loaded, result.SurpriseTemplate != nullptr});
}

}  // namespace vta
