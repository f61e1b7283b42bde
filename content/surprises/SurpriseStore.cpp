/*
 * Keeps the current user's surprise record in step with the server and the files on the device.
 * Start loads the record and then fetches the catalog; a change of user or country restarts the
 * fetch and asks for the full catalog. Actions start routines that download a surprise's files or
 * load them for display, and the outcome is reported through EmitChanges. The routines share one
 * record that can be replaced while they wait, so they look entries up again after a yield or work
 * on copies. Files count as current by comparing stored versions with the remote ones.
 */
#include "content/surprises/SurpriseStore.h"

#include <cctype>
#include <exception>

#include "content/cache/ImageHelper.h"
#include "appbase/model/SPUpdateSurprise.h"
#include "engine/core/Log.h"
#include "engine/util/TextCase.h"
#include "engine/device/system/Application.h"
#include "engine/io/AssetBundle.h"
#include "engine/io/Files.h"
#include "engine/io/Settings.h"
#include "engine/media/images/Sprite.h"
#include "engine/media/images/Texture2D.h"
#include "engine/net/WebRequest.h"
#include "framework/App/VTActions.h"
#include "framework/Toolkit/extensions/BehaviourExt.h"
#include "services/ServiceManager.h"
#include "services/SvRequests.h"
#include "services/accounts/User.h"

namespace vta {
namespace {


// Letter case is ignored, so a scanned "ABC" matches a stored "abc".
bool HoldsCode(const std::vector<std::string>& codes, const std::string& code) {
  for (const std::string& c : codes)
    if (engine::TextCase::EqualsIgnoreCase(c, code)) return true;
  return false;
}


// Gives null when the bytes cannot be read as an image; the caller treats that as a failed load.
std::shared_ptr<engine::Sprite> SpriteFromBytes(const std::vector<uint8_t>& bytes) {
  auto texture = std::make_shared<engine::Texture2D>(2, 2);
  if (!texture->LoadImage(bytes)) return nullptr;
  return engine::Sprite::Create(texture);  // the whole texture, pivot in the centre, 100 pixels per unit
}

}  // namespace

// ---- lifecycle ----------------------------------------------------------------------------------------

void SurpriseStore::Initialize() {
  const std::string data = engine::Application::PersistentDataPath();
  m_SurprisePath = data + "/" + FolderName + "/";
  m_SurpriseAssetPath = m_SurprisePath + AssetFolderName + "/";
  // A failure here is logged and start-up goes on; later downloads then report their own write
  // errors.
  try {
    engine::Files::CreateDirectories(m_SurprisePath);
    engine::Files::CreateDirectories(m_SurpriseAssetPath);
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("[SurpriseStore] Unable to create the surprise folders: ") + e.what());
  }
  m_FallbackPath = engine::Application::StreamingAssetsPath() + "/" + FallbackFolder + "/" + "Android" + "/" +
                   FallbackFileName;
  m_CodeVersion = engine::Settings::GetInt(CodeVersionSetting, DefaultCodeVersion);
  // The paths and the code version are set before the base class initializes.
  Flux::FluxBaseComponentPersistentStore<SurpriseStore>::Initialize();
}

void SurpriseStore::Start() {
  // The record must be loaded first, since the fetch sends its timestamp and checks its country.
  LoadRecord();
  RestartFetch(false);
}

void SurpriseStore::OnApplicationQuit() {
  Flux::FluxBaseComponentPersistentStore<SurpriseStore>::OnApplicationQuit();
  SaveRecord();
}

// Each user has a file of their own, and guests share the "_Guest" one. Initialize runs right
// after loading because it compares the loaded country with the current user's.
void SurpriseStore::LoadRecord() {
  auto user = User::Current();
  const std::string suffix = user ? user->GetFileExtension() : std::string("_Guest");
  m_SurpriseData = SurpriseData::Load(FolderName, std::string(FileName) + suffix);
  m_SurpriseData.Initialize();
}

void SurpriseStore::SaveRecord() {
  // An empty path means no record has been loaded yet, so there is nothing to write.
  if (m_SurpriseData.FilePath().empty()) return;
  try {
    m_SurpriseData.Save();
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("[SurpriseStore] Unable to save the surprise record: ") + e.what());
  }
}

bool SurpriseStore::IsFetching() const { return m_FetchTask && m_FetchTask->IsRunning(); }

// Stops a running fetch first, so that an answer requested for the previous user or country is not
// merged into the present record.
void SurpriseStore::RestartFetch(bool countryChanged) {
  if (m_FetchTask) {
    StopCoroutine(*m_FetchTask);
    m_FetchTask.reset();
  }
  m_FetchTask = StartCoroutine(FetchCatalog(countryChanged));
}

// ---- actions ------------------------------------------------------------------------------------------

void SurpriseStore::OnDispatch(Flux::ActionPtr action) {
  if (auto update = Flux::As<SPUpdateSurprise>(action)) {
    OnUpdateSurprise(*update);
  } else if (auto download = Flux::As<SPDownloadRequest>(action)) {
    // An unknown surprise is answered with a failure at once, without starting a routine.
    if (!m_SurpriseData.GetSurprise(download->SurpriseID)) {
      EmitChanges(std::make_shared<SPDownloadSurpriseResult>(download->SurpriseID, false));
      return;
    }
    StartCoroutine(DownloadSurprise(download->SurpriseID));
  } else if (auto gameLoad = Flux::As<SPGameRequestLoad>(action)) {
    StartCoroutine(LoadSurprise(gameLoad->SurpriseID, true));
  } else if (auto load = Flux::As<VTSurpriseRequestLoad>(action)) {
    StartCoroutine(LoadSurprise(load->SurpriseID, false));
  } else if (Flux::Is<VTUserChanged>(action)) {
    // What the previous user's record gathered since its last save point stays with that user.
    SaveRecord();
    LoadRecord();
    RestartFetch(true);
  } else if (Flux::Is<VTUserCountryChanged>(action)) {
    // The timestamp is reset and the island lists dropped before the new fetch starts. The
    // promotion pictures go too, because they are cached by island and the new country may have
    // others.
    m_SurpriseData.InvalidateCountry();
    m_PromoImages.clear();
    RestartFetch(true);
  }
}

void SurpriseStore::OnUpdateSurprise(const SPUpdateSurprise& action) {
  // Without a state there is nothing to apply. For an unknown surprise both calls below leave the
  // record unchanged.
  if (!action.SurpriseState) return;
  const SvSurpriseState& state = *action.SurpriseState;
  m_SurpriseData.UpdateSurpriseGameData(state);
  if (state.State == -1 && !action.InvalidQRCode.empty())
    m_SurpriseData.AddLocalQR(state.SurpriseID, action.InvalidQRCode);
}

// ---- queries ------------------------------------------------------------------------------------------

const SurpriseInfo* SurpriseStore::GetSurprise(const std::string& qrcode) const {
  std::vector<const SurpriseInfo*> games;
  for (const SurpriseInfo* surprise : m_SurpriseData.OrderedSurprises())
    if (surprise->GameType() != ARGameType::Unknown) games.push_back(surprise);
  for (const SurpriseInfo* surprise : games)
    if (HoldsCode(surprise->QRCodes(), qrcode)) return surprise;
  for (const SurpriseInfo* surprise : games)
    if (HoldsCode(surprise->LocalQRCodes(), qrcode)) return surprise;
  return nullptr;
}

// A finished picture is handed over before this method returns; otherwise the answer comes from
// the loader. An island without a promotion or without an image link fails immediately. Either
// callback may be empty.
void SurpriseStore::GetPromoImage(vta::IslandType island,
                                  std::function<void(std::shared_ptr<engine::Sprite>)> onComplete,
                                  std::function<void()> onFail) {
  auto made = m_PromoImages.find(island);
  if (made != m_PromoImages.end() && made->second) {
    if (onComplete) onComplete(made->second);
    return;
  }
  auto promo = m_SurpriseData.Promotions().find(island);
  if (promo == m_SurpriseData.Promotions().end() || promo->second.ImageLink().empty()) {
    if (onFail) onFail();
    return;
  }
  LoadPromoImage(island, promo->second.ImageLink(), std::move(onComplete), std::move(onFail));
}

// Through the image loader and the resource cache: the picture for the screen's density ("@2x" where the
// address transformation asks for it), kept on disk, and one transfer however many ask at once.
void SurpriseStore::LoadPromoImage(vta::IslandType island, std::string link,
                                   std::function<void(std::shared_ptr<engine::Sprite>)> onComplete,
                                   std::function<void()> onFail) {
  // The picture can arrive after the store is gone, so the callback goes through a reference it
  // can test instead of the raw pointer.
  engine::Ref<SurpriseStore> self(this);
  ImageHelper::LoadImage(
      &Object(), link, std::nullopt,
      [self, island, onComplete](std::shared_ptr<engine::Texture2D> texture) {
        if (!self || !texture) return;
        auto& made = self->m_PromoImages[island];
        // When two requests for one island overlap, the first sprite is kept and both callers
        // receive the same one.
        if (!made) made = engine::Sprite::Create(texture);  // the whole texture, centred, 100 pixels per unit
        if (onComplete) onComplete(made);
      },
      [link, onFail] {
        engine::Log::Warning("[SurpriseStore] Unable to load the promotion image " + link);
        if (onFail) onFail();
      },
      true, true);
}

// ---- catalog ------------------------------------------------------------------------------------------

engine::Routine SurpriseStore::FetchCatalog(bool countryChanged) {
  auto user = User::Current();
  if (!user) {
    m_FetchTask.reset();
    co_return;
  }
  // Asking with timestamp "0" requests the full catalog. This is needed when the country has no
  // merged list yet, because a partial state could not fill it.
  if (countryChanged || !m_SurpriseData.CountryInitialized()) m_SurpriseData.ResetTimestamp();
  // Copied before the wait, so the answer is filed under the country it was requested for.
  const std::string countryID = user->CountryID();
  ServiceRequestPtr request = std::make_shared<SvGetSurpriseCatalog>(
      m_SurpriseData.Timestamp(), user->LocaleText(), countryID, m_CodeVersion);
  auto task = BehaviourExt::StartTaskWithResult<ServiceRequestPtr>(
      this, ServiceManager::Instance()->GetService(request));
  engine::TaskHandle wait = task->Handle;
  co_yield wait;
  // A task that ended with an error counts as no answer. Then, as with any code other than 200,
  // the record stays as it was.
  ServiceRequestPtr answered = task->e ? nullptr : task->returnVal;
  if (answered && answered->ResponseCode() == 200) {
    // Parsed into a separate value first, so an unreadable body cannot leave the record half
    // merged.
    std::optional<SvSurpriseData> answer;
    try {
      answer = engine::JsonUtility::FromJson<SvSurpriseData>(answered->Body());
    } catch (const std::exception& e) {
      engine::Log::Error(std::string("[SurpriseStore] The surprise catalog could not be read: ") + e.what());
    }
    if (answer) {
      m_SurpriseData.Update(*answer, countryID);
      // Update writes the record before it merges the country's surprises; this save stores that
      // last part.
      SaveRecord();
    }
  }
  m_FetchTask.reset();
}

// ---- downloads ----------------------------------------------------------------------------------------

engine::Routine SurpriseStore::DownloadFile(std::string link, std::string path, std::shared_ptr<bool> ok) {
  *ok = false;
  std::shared_ptr<engine::WebRequest> request = engine::WebRequest::Get(link);
  request->Send();
  co_yield request;
  // Both the transfer and the status must be good: 200 to 299 passes, 304 or 404 does not.
  if (request->Result() != engine::WebResult::Success || request->ResponseCode() < 200 ||
      request->ResponseCode() >= 300) {
    engine::Log::Warning("[SurpriseStore] Download of " + link + " failed: " +
                         (request->Error().empty() ? request->StatusLine() : request->Error()));
    co_return;
  }
  try {
    if (engine::Files::Exists(path)) engine::Files::Delete(path);
    engine::Files::WriteAtomic(path, request->Bytes().data(), request->Bytes().size());
    *ok = true;
  } catch (const std::exception& e) {
    engine::Log::Error("[SurpriseStore] Unable to write " + path + ": " + e.what());
  }
}

// Fetches the model, the picture and the game assets one after another and emits a single result
// at the end. The record is saved after each stage, so when the picture fails, the finished model
// is not transferred again on the next attempt.
engine::Routine SurpriseStore::DownloadSurprise(int surpriseID) {
  auto ok = std::make_shared<bool>(false);
  auto fail = [this, surpriseID] {
    engine::Log::Error("[SurpriseStore] Surprise " + std::to_string(surpriseID) +
                       " could not be downloaded; it is asked for again the next time it is needed");
    EmitChanges(std::make_shared<SPDownloadSurpriseResult>(surpriseID, false));
  };

  // 1. The model bundle.
  SurpriseInfo* surprise = m_SurpriseData.GetSurprise(surpriseID);
  if (!surprise) { fail(); co_return; }
  if (!surprise->DownloadLink().empty()) {
    const std::string path = m_SurprisePath + surprise->BundleName();
    // The file is reused only if its version is high enough and it still exists. Version 3 against
    // remote 3 skips the transfer; a deleted file or remote 4 starts it.
    if (!(surprise->CurrentVersion() >= surprise->RemoteVersion() && engine::Files::Exists(path))) {
      engine::Routine fetch = DownloadFile(surprise->DownloadLink(), path, ok);
      co_yield fetch;
      // The record may have been replaced during the transfer, which would leave the old pointer
      // dangling, so the surprise is looked up again before use.
      surprise = m_SurpriseData.GetSurprise(surpriseID);
      if (!*ok || !surprise) { fail(); co_return; }
      surprise->SetCurrentCodeVersion(m_CodeVersion);
      surprise->SetCurrentVersion(surprise->RemoteVersion());
      SaveRecord();
    }
  }

  // 2. The thumbnail.
  if (!surprise->ThumbnailLink().empty()) {
    const std::string path = m_SurprisePath + surprise->ThumbnailName();
    // The same test as for the model, written the other way round: outdated or absent means
    // download.
    if (surprise->ThumbnailVersion() < surprise->RemoteThumbVersion() || !engine::Files::Exists(path)) {
      engine::Routine fetch = DownloadFile(surprise->ThumbnailLink(), path, ok);
      co_yield fetch;
      surprise = m_SurpriseData.GetSurprise(surpriseID);
      if (!*ok || !surprise) { fail(); co_return; }
      surprise->SetThumbnailVersion(surprise->RemoteThumbVersion());
      SaveRecord();
    }
  }

  // 3. The game assets, in list order.
  if (!surprise->AssetList().empty()) {
    // A copy of the ids, because the surprise and its list may be replaced while a transfer is
    // waiting.
    const std::vector<int> assetIDs = surprise->AssetList();
    for (int assetID : assetIDs) {
      SurpriseGameAssetInfo* asset = m_SurpriseData.GetAsset(assetID);
      // Assets without a record or link are passed over, and the surprise can still succeed. A
      // failed transfer, by contrast, ends the whole download.
      if (!asset || asset->DownloadLink().empty()) continue;
      if (asset->BundleName().empty()) {
        engine::Log::Error("[SurpriseStore] Empty bundle name for asset ID: " + std::to_string(assetID) +
                           " in surprise: " + std::to_string(surpriseID));
        continue;
      }
      if (!IsPlainFileName(asset->BundleName())) {
        engine::Log::Error("[SurpriseStore] Bundle name " + asset->BundleName() + " for asset ID: " +
                           std::to_string(assetID) + " is not a plain file name; the asset is skipped");
        continue;
      }
      const std::string path = m_SurpriseAssetPath + asset->BundleName();
      if (engine::Files::Exists(path) && asset->CurrentVersion() >= asset->RemoteVersion()) continue;
      engine::Routine fetch = DownloadFile(asset->DownloadLink(), path, ok);
      co_yield fetch;
      // Looked up again for the same reason as the surprise above; the versions belong on the
      // present record.
      asset = m_SurpriseData.GetAsset(assetID);
      if (!*ok || !asset) { fail(); co_return; }
      asset->SetCurrentCodeVersion(m_CodeVersion);
      asset->SetCurrentVersion(asset->RemoteVersion());
    }
    SaveRecord();
  }

  EmitChanges(std::make_shared<SPDownloadSurpriseResult>(surpriseID, true));
}

// ---- loading ------------------------------------------------------------------------------------------

bool SurpriseStore::IsPlainFileName(const std::string& name) {
  // The name is joined to the asset folder, so it must not lead out of it: "moon" passes, while
  // "../moon", ".." and an empty name are refused.
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\\') == std::string::npos && name.find('\0') == std::string::npos;
}

// Copies the name, type and bytes out of the bundle so that it can be unloaded afterwards. Null
// means there is no such asset; an asset whose bytes cannot be read comes back with empty data.
std::shared_ptr<SurpriseAsset> SurpriseStore::TakeAsset(const engine::AssetBundle& bundle, const std::string& name) {
  const engine::BundleAsset* found = bundle.Find(name);
  if (!found) return nullptr;
  auto asset = std::make_shared<SurpriseAsset>();
  asset->Name = found->Name;
  asset->Type = found->Type;
  if (auto bytes = bundle.LoadBytes(name)) asset->Data = std::move(*bytes);
  return asset;
}

engine::Routine SurpriseStore::OpenBundle(std::string path, std::shared_ptr<TaskResult> result) {
  // Cleared first so that the same result object can be used for a second attempt, as the fallback
  // model does.
  result->Success = false;
  result->Result.reset();
  std::shared_ptr<engine::AssetBundleCreateRequest> request = engine::LoadAssetBundleAsync(path);
  co_yield request;
  if (request->assetBundle) {
    result->Success = true;
    result->Result = request->assetBundle;
  }
}

// Reads only files already on the device and starts no download. It ends with one SPLoadResult,
// either a failure or a success carrying the loaded data.
engine::Routine SurpriseStore::LoadSurprise(int surpriseID, bool withGameAssets) {
  auto emitFailure = [this, surpriseID] { EmitChanges(std::make_shared<SPLoadResult>(false, surpriseID)); };
  const SurpriseInfo* surprise = m_SurpriseData.GetSurprise(surpriseID);
  if (!surprise) { emitFailure(); co_return; }

  auto result = std::make_shared<SurpriseLoadResult>();
  result->SurpriseID = surpriseID;
  result->Is2D = surprise->Is2D();
  result->GameType = surprise->GameType();
  result->IslandType = surprise->IslandType();
  result->GameParams = surprise->GameParams();
  // Copied now because the surprise pointer must not be used after the first wait, when the record
  // may have changed.
  const std::string assetName = surprise->AssetName();
  const std::vector<int> assetIDs = surprise->AssetList();

  // A 2D surprise needs just its picture, so the model's version and bundle are not checked.
  if (surprise->Is2D()) {
    auto bytes = engine::Files::ReadBytes(m_SurprisePath + surprise->ThumbnailName());
    result->Thumbnail = bytes ? SpriteFromBytes(*bytes) : nullptr;
    if (!result->Thumbnail) { emitFailure(); co_return; }
  } else {
    // A model downloaded under another code version is refused before its bundle is opened.
    if (surprise->CurrentCodeVersion() != m_CodeVersion) { emitFailure(); co_return; }
    const std::string path = m_SurprisePath + surprise->BundleName();
    if (!engine::Files::Exists(path)) { emitFailure(); co_return; }
    auto opened = std::make_shared<TaskResult>();
    engine::Routine open = OpenBundle(path, opened);
    co_yield open;
    std::string modelName = assetName;
    // The fallback covers a bundle that exists but does not open. A missing file has already ended
    // the load above.
    if (!opened->Success) {
      engine::Log::Warning("[SurpriseStore] The model of surprise " + std::to_string(surpriseID) +
                           " could not be opened; showing the fallback model");
      if (m_FallbackPath.empty() || !engine::Files::Exists(m_FallbackPath)) { emitFailure(); co_return; }
      engine::Routine openFallback = OpenBundle(m_FallbackPath, opened);
      co_yield openFallback;
      if (!opened->Success) { emitFailure(); co_return; }
      // The fallback bundle holds its model under its own name, so the surprise's asset name would
      // not find it.
      modelName = FallbackAssetName;
    }
    auto bundle = std::static_pointer_cast<engine::AssetBundle>(opened->Result);
    // May be null when the bundle has no asset of that name; the load still counts as successful,
    // so receivers have to check the model.
    result->SurpriseTemplate = TakeAsset(*bundle, modelName);
    // The bytes have been copied, so the bundle can go now.
    bundle->Unload(false);
  }

  if (withGameAssets && !assetIDs.empty()) {
    // Once game assets are requested and listed, the result holds a map even if every asset was
    // skipped. An absent map means that this step did not run.
    std::map<int, std::shared_ptr<SurpriseAsset>> templates;
    for (int assetID : assetIDs) {
      const SurpriseGameAssetInfo* asset = m_SurpriseData.GetAsset(assetID);
      if (!asset) continue;
      // Assets without a record, a plain name or a file are skipped, but a different code version
      // or a bundle that does not open fails the whole load.
      if (asset->CurrentCodeVersion() != m_CodeVersion) { emitFailure(); co_return; }
      if (!IsPlainFileName(asset->BundleName())) continue;
      const std::string path = m_SurpriseAssetPath + asset->BundleName();
      if (!engine::Files::Exists(path)) continue;
      auto opened = std::make_shared<TaskResult>();
      engine::Routine open = OpenBundle(path, opened);
      co_yield open;
      if (!opened->Success) { emitFailure(); co_return; }
      auto bundle = std::static_pointer_cast<engine::AssetBundle>(opened->Result);
      templates[assetID] = TakeAsset(*bundle, assetName);
      bundle->Unload(false);
    }
    result->GameTemplateList = std::move(templates);
  }

  auto loaded = std::make_shared<SPLoadResult>(true, surpriseID);
  loaded->LoadResult = result;
  EmitChanges(loaded);
}

}  // namespace vta
