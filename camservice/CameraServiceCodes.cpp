// The camera-service host's handling of scanned codes, in its fixed order: a code of the content module
// that opened the camera, a content module's code, the daily code, else a surprise code that the app
// server validates (or, for a guest's code used in the last 24 hours, the surprise asked for itself).

#include <memory>
#include <optional>

#include "appbase/dialogs/ScreenlockHelper.h"
#include "camservice/CameraServiceInterface.h"
#include "camservice/QRBaseModule.h"
#include "camservice/QRConstants.h"
#include "appbase/model/ContentInfo.h"
#include "content/manager/ContentManager.h"
#include "appbase/model/SPUpdateSurprise.h"
#include "content/surprises/SurpriseInfo.h"
#include "content/surprises/SurpriseStore.h"
#include "appbase/model/SvSurpriseState.h"
#include "engine/core/Log.h"
#include "engine/util/TextCase.h"
#include "framework/App/AnalyticsActions.h"
#include "framework/App/VTActions.h"
#include "framework/App/VTDispatcher.h"
#include "framework/Toolkit/extensions/BehaviourExt.h"
#include "services/ServiceManager.h"
#include "services/SvRequests.h"
#include "services/accounts/Child.h"
#include "services/accounts/LocalClock.h"
#include "services/accounts/QRCodeState.h"
#include "services/accounts/User.h"

namespace vta {
namespace {

constexpr const char* kScanned = "QR Code Scan Completed ML";
constexpr const char* kScannedDaily = "QR Code Scan Completed - Internal Generated";
constexpr const char* kNetworkMessage = "ERROR_MESSAGE_NETWORK_NOT_AVAILABLE";

void Dispatch(Flux::ActionPtr action) { VTDispatcher::Instance().Dispatch(std::move(action)); }

// With no current child, a code counts as not used.
bool UsedRecently(const std::string& code) {
  auto child = Child::Current();
  return child && child->GetQRState(code) == QRCodeState::Used;
}

// A surprise state built on the device, for a surprise shown from what is stored.
std::shared_ptr<SvSurpriseState> LocalState(int surpriseID, int timestamp, int gameType = 0) {
  auto state = std::make_shared<SvSurpriseState>();
  state->State = 1;
  state->SurpriseID = surpriseID;
  state->Timestamp = timestamp;
  state->GameType = gameType;
  return state;
}

}  // namespace

void CameraServiceInterface::ReportScan(const std::string& action, const std::string& code) {
  Dispatch(std::make_shared<vta::TrackQRScan>(action, code));
}

// True means the code is not one of the opener's and the caller should drop it; false means it is
// listed and handling goes on. Case is ignored, so "abc" matches a listed "ABC" and gives false.
bool CameraServiceInterface::ProcessExternalContentCode(const std::vector<std::string>& qrList,
                                                        const std::string& code) {
  for (const std::string& listed : qrList)
    if (engine::TextCase::EqualsIgnoreCase(listed, code)) return false;
  return true;
}

void CameraServiceInterface::RegisterPersistedQR(const std::string& code) {
  Dispatch(std::make_shared<VTRegisterQRCode>(code));
}

void CameraServiceInterface::OnCodeScanned(const std::string& code) {
  // The scanner is paused before the code is sorted. Branches that stay on the scanner must resume
  // it themselves: at once for an unlisted code, or from the message's callback for a used one.
  if (QRBaseModule* scanner = CurrentQRModule()) scanner->SetPause(true);
  engine::Ref<CameraServiceInterface> self(this);

  std::shared_ptr<ContentInfo> opener = ContentManager::ActiveContent();
  // An opener with an empty list claims nothing, and its codes go through the general checks
  // below.
  if (opener && !opener->QRList.empty()) {
    if (ProcessExternalContentCode(opener->QRList, code)) {
      if (QRBaseModule* scanner = CurrentQRModule()) scanner->SetPause(false);
      return;
    }
    // AlwaysSendQR skips both the used check and the registration, so the same code can be handed
    // over repeatedly.
    if (!opener->AlwaysSendQR) {
      if (UsedRecently(code)) {
        ShowMessage(QRConstants::QRUsed, [self] {
          if (!self) return;
          if (QRBaseModule* scanner = self->CurrentQRModule()) scanner->SetPause(false);
        });
        return;
      }
      RegisterPersistedQR(code);
    }
    ReportScan(kScanned, code);
    StartCoroutine(BackToExternal(code));
    return;
  }
  if (ContentManager::HasInstance() && ContentManager::Instance()->IsContentQR(code)) {
    BeginOpenContent(code);
    return;
  }
  if (engine::TextCase::EqualsIgnoreCase(code, QRConstants::QRDailyName)) {
    ProcessDailyQR();
    return;
  }
  StartCoroutine(ValidateSurpriseQR(code, false));
}

// The code is taken by value because the coroutine goes on after the delay, when the caller's
// string may be gone. The module is closed before the delay, and the opener gets the code after
// it.
engine::Routine CameraServiceInterface::BackToExternal(std::string code) {
  Closing = true;
  if (ICamModule* module = CurrentModule()) module->OnClose();
  if (QRBaseModule* scanner = CurrentQRModule()) scanner->AnimateValid();
  co_yield engine::WaitForSeconds{CodeHandOverDelay};
  if (Context && Context->OnScanSuccessExit) Context->OnScanSuccessExit(code);
}

// Expects a ContentManager instance, which OnCodeScanned has checked. A code whose content is
// missing, unavailable or in an unknown state is tried as a surprise code instead of being
// refused.
void CameraServiceInterface::BeginOpenContent(const std::string& code) {
  ContentManager* manager = ContentManager::Instance();
  std::shared_ptr<ContentInfo> content = manager->GetContentForQR(code);
  const ContentState state = content ? manager->GetState(content->ContentType) : ContentState::Unavailable;
  if (state == ContentState::Unkown || state == ContentState::Unavailable) {
    StartCoroutine(ValidateSurpriseQR(code, false));
  } else {
    StartCoroutine(FinishOpenContent(code));
  }
}

// Like BackToExternal, it keeps its own copy of the code across the delay, but ends by asking the
// app to open the content.
engine::Routine CameraServiceInterface::FinishOpenContent(std::string code) {
  ReportScan(kScanned, code);
  Closing = true;
  if (ICamModule* module = CurrentModule()) module->OnClose();
  if (QRBaseModule* scanner = CurrentQRModule()) scanner->AnimateValid();
  co_yield engine::WaitForSeconds{CodeHandOverDelay};
  Dispatch(std::make_shared<VTOpenQRContent>(code));
}

void CameraServiceInterface::ProcessDailyQR() {
  auto child = Child::Current();
  const int64_t last = child ? LocalClock::FromBinary(child->LastQRDaily()) : 0;
  // A full day must have passed since the last daily code: after 23 hours the stored surprise is
  // shown again, after 24 the server is asked. With no child there is nothing stored, so the
  // server is asked as well.
  if (!child || LocalClock::NowTicks() - last >= LocalClock::TicksPerDay) {
    StartCoroutine(ValidateSurpriseQR(QRConstants::QRDailyName, true));
    return;
  }
  // The last daily surprise again, without asking the server. A surprise the catalog no longer lists is
  // not downloaded: the store's failed download shows the network message and scanning resumes.
  const int surpriseID = child->LastDailySurpriseID();
  const SurpriseInfo* info = Store ? Store->GetSurprise(surpriseID) : nullptr;
  // Set before the download is dispatched, so the state is in place when that action is handled. A
  // surprise missing from the catalog gets timestamp 0.
  CurrentScanState = LocalState(surpriseID, info ? info->GameDataTimestamp() : 0);
  ReportScan(kScannedDaily, QRConstants::QRDailyName);
  ScreenlockHelper::Instance()->Show();
  Dispatch(std::make_shared<SPDownloadRequest>(surpriseID));
}

// Sends one request and then takes one of four ways: a guest's repeated code, a valid answer, a
// surprise the child already owns, or an error message. The code is held by value because it is
// needed again after the wait.
engine::Routine CameraServiceInterface::ValidateSurpriseQR(std::string code, bool isDaily) {
  // The scanner may be destroyed while the request runs, so the error callback tests this Ref
  // before resuming it.
  engine::Ref<QRBaseModule> scanner(CurrentQRModule());
  // What the catalog knows of the surprise behind the code, kept by value across the request.
  struct Known {
    int SurpriseID;
    int Timestamp;
    int GameType;
  };
  // Stays empty when there is no store or the catalog doesn't know the code; the replay and
  // fallback branches below depend on it.
  std::optional<Known> surprise;
  if (const SurpriseInfo* info = Store ? Store->GetSurprise(code) : nullptr)
    surprise = Known{info->SurpriseID(), info->GameDataTimestamp(), static_cast<int>(info->GameType())};
  ScreenlockHelper::Instance()->Show();

  auto user = User::Current();
  auto child = Child::Current();
  const bool guest = user && user->IsGuest();
  // Each request value has a default, so the request can be built with no child, user or store.
  const int childID = child ? child->ChildID() : Child::GuestChildID;
  const std::string locale = user ? user->LocaleText() : std::string();
  const std::string countryID = user ? user->CountryID() : std::string();
  const int codeVersion = Store ? Store->CodeVersion() : SurpriseStore::DefaultCodeVersion;
  // The last condition also protects the surprise->SurpriseID below: a guest's recent code that
  // the catalog doesn't know is validated like a new one.
  const bool askForSurprise = guest && UsedRecently(code) && !isDaily && surprise;
  ServiceRequestPtr request;
  if (askForSurprise) {
    request = std::make_shared<SvGetSurprise>(surprise->SurpriseID, childID, locale, countryID, codeVersion);
  } else {
    request = std::make_shared<SvValidateQR>(code, childID, locale, countryID, codeVersion);
  }
  auto task = BehaviourExt::StartTaskWithResult<ServiceRequestPtr>(this, ServiceManager::Instance()->GetService(request));
  engine::TaskHandle wait = task->Handle;
  co_yield wait;

  // A request that ended in an exception is passed on as null, so its return value is not read.
  std::shared_ptr<SvSurpriseState> answer = SurpriseStateOf(task->e ? nullptr : task->returnVal);

  // The guest's code is already registered as used, so this way neither registers it nor reports a
  // scan again. If the server gives no surprise, the state is built from the catalog values copied
  // before the request, and the download is still asked for.
  if (askForSurprise) {
    if (answer) {
      CurrentScanState = answer;
      Dispatch(std::make_shared<SPUpdateSurprise>(CurrentScanState, std::string()));
      Dispatch(std::make_shared<SPDownloadRequest>(CurrentScanState->SurpriseID));
    } else {
      CurrentScanState = LocalState(surprise->SurpriseID, surprise->Timestamp, surprise->GameType);
      Dispatch(std::make_shared<SPDownloadRequest>(surprise->SurpriseID));
    }
    co_return;
  }

  if (answer) {
    CurrentScanState = answer;
    ReportScan(isDaily ? kScannedDaily : kScanned, isDaily ? std::string(QRConstants::QRDailyName) : code);
    // A daily scan registers the surprise, not the code, even for a guest. For a signed-in user's
    // ordinary code nothing is registered here.
    if (isDaily) {
      Dispatch(std::make_shared<VTRegisterDaily>(CurrentScanState->SurpriseID));
    } else if (guest) {
      RegisterPersistedQR(code);
    }
    Dispatch(std::make_shared<SPUpdateSurprise>(CurrentScanState, code));
    Dispatch(std::make_shared<SPDownloadRequest>(CurrentScanState->SurpriseID));
  } else if (surprise && child && child->SurpriseUnlocked(surprise->SurpriseID)) {
    // Owned already: replayed from the device, without a download.
    CurrentScanState = LocalState(surprise->SurpriseID, surprise->Timestamp);
    if (isDaily) Dispatch(std::make_shared<VTRegisterDaily>(surprise->SurpriseID));
    Dispatch(std::make_shared<SPGameRequestLoad>(surprise->SurpriseID));
    if (isDaily) {
      ReportScan(kScannedDaily, QRConstants::QRDailyName);
    } else {
      if (guest) RegisterPersistedQR(code);
      ReportScan(kScanned, code);
    }
  } else {
    engine::Ref<CameraServiceInterface> self(this);
    // Reached when there is no answer and the child doesn't own the surprise. The host and the
    // scanner are tested separately, since either may be gone by the time the callback runs.
    ShowMessage(kNetworkMessage, [self, scanner] {
      if (self) self->ResumeAfterError();
      if (scanner) scanner->SetPause(false);
    });
    // A scan that failed validation is reported too.
    ReportScan(kScanned, code);
  }
}

}  // namespace vta
