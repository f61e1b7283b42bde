/*
 * Runs the camera service from opening to close. Start launches a sequence that registers with the
 * surprise store, reads the context, settles IsAR and then calls InitializeModules, which creates
 * a scanner or starts the AR game request. From there the work is driven by events: a dispatched
 * download request comes back to Refresh as a download result, which asks for the load, and the
 * load result leads to RunModule. IsAR has to be settled before any module is made, because it
 * decides both the template and the camera source. m_CurrentModule holds first the scanner, then
 * the AR or fallback module, and its type tells the methods which phase they are in.
 */
#include "camservice/CameraServiceInterface.h"

#include <exception>

#include "appbase/dialogs/MessageBox.h"
#include "appbase/dialogs/ScreenlockHelper.h"
#include "camservice/ARBaseModule.h"
#include "camservice/QRFallbackModule.h"
#include "camservice/QRModule.h"
#include "camservice/argames/ARConstants.h"
#include "appbase/model/AppServiceInfo.h"
#include "content/manager/ContentManager.h"
#include "appbase/model/SPUpdateSurprise.h"
#include "content/surprises/SurpriseLoadResult.h"
#include "content/surprises/SurpriseStore.h"
#include "appbase/model/SvSurpriseState.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/device/capture/ARSession.h"
#include "engine/device/capture/DeviceCamera.h"
#include "engine/device/system/SystemInfo.h"
#include "engine/media/drawing/Camera.h"
#include "framework/App/VTActions.h"
#include "framework/App/VTDispatcher.h"
#include "framework/Toolkit/extensions/BehaviourExt.h"
#include "framework/VTExternal/VTExternalInterface.h"
#include "services/BaseServiceRequest.h"
#include "services/ServiceManager.h"
#include "services/SvRequests.h"
#include "services/accounts/Child.h"
#include "services/accounts/User.h"
#include "services/parental/ParentGate.h"

namespace vta {
namespace {

constexpr const char* kNetworkMessage = "ERROR_MESSAGE_NETWORK_NOT_AVAILABLE";

// Scene references may be unset, so a missing object is skipped and callers need no check of their
// own.
void SetActive(const engine::Ref<engine::SceneObject>& object, bool active) {
  if (object) object->SetActive(active);
}

void Dispatch(Flux::ActionPtr action) { VTDispatcher::Instance().Dispatch(std::move(action)); }

}  // namespace

// Folds every failure into null: no request, a code other than 200, or a body the JSON reader
// throws on. StartARGame can therefore treat them all alike and go on with local data.
std::shared_ptr<SvSurpriseState> CameraServiceInterface::SurpriseStateOf(const ServiceRequestPtr& answered) {
  if (!answered || answered->ResponseCode() != 200) return nullptr;
  try {
    return std::make_shared<SvSurpriseState>(engine::JsonUtility::FromJson<SvSurpriseState>(answered->Body()));
  } catch (const std::exception& error) {
    engine::Log::Error(std::string("[CameraServiceInterface] The surprise answer could not be read: ") + error.what());
    return nullptr;
  }
}

CameraServiceInterface::CameraServiceInterface() = default;
CameraServiceInterface::~CameraServiceInterface() = default;

// The module is stored as a plain Component, so its role is found by a cast at each call. A null
// reference casts to null, and so does a module of another kind.
ICamModule* CameraServiceInterface::CurrentModule() const {
  return dynamic_cast<ICamModule*>(m_CurrentModule.Get());
}

// Also serves as a phase test: it returns null once PrepareAR has made the AR or fallback module
// current, even while the old scanner is still on screen.
QRBaseModule* CameraServiceInterface::CurrentQRModule() const {
  return dynamic_cast<QRBaseModule*>(m_CurrentModule.Get());
}

void CameraServiceInterface::SetCurrentModule(engine::Component* module) { m_CurrentModule = module; }

void CameraServiceInterface::ShowMessage(const std::string& key, std::function<void()> onOk) {
  MessageBox::Instance()->ShowMessage(key, std::move(onOk), {}, 1.3f);
}

// After a failed load the AR module may already be current. CurrentQRModule is then null, nothing
// is unpaused and only the screen lock goes away.
void CameraServiceInterface::ResumeAfterError() {
  if (auto* qr = CurrentQRModule()) qr->SetPause(false);
  ScreenlockHelper::Instance()->Hide();
}

// ---- lifecycle ----------------------------------------------------------------------------------------

void CameraServiceInterface::Start() { StartCoroutine(StartSequence()); }

// Only the loss is recorded; regaining focus does not clear the flag. The watchdog needs to know
// whether focus was lost at some time since the installation began, not whether it is lost now.
void CameraServiceInterface::OnApplicationFocus(bool focused) {
  if (!focused) LostFocus = true;
}

// Registered guards against unregistering an observer that StartSequence never registered.
void CameraServiceInterface::OnDestroy() {
  if (Registered) {
    Registered = false;
    if (SurpriseStore::InstanceExists()) SurpriseStore::Instance()->UnregisterObserver(this);
  }
  if (CamTexture) CamTexture->Stop();
}

engine::Routine CameraServiceInterface::StartSequence() {
  SurpriseStore* store = SurpriseStore::Instance();
  // Registration comes before any request is dispatched, because download and load results reach
  // this component only through Refresh.
  store->RegisterObserver(this);
  Store = store;
  Registered = true;

  std::shared_ptr<AppServiceInfo> service = ContentManager::ActiveService();
  // A context of another type casts to null just like a missing one. The sequence then ends with
  // no module made.
  Context = service ? std::dynamic_pointer_cast<CamServiceContext>(service->ServiceContext) : nullptr;
  if (!Context) {
    engine::Log::Error("[CameraServiceInterface] The camera service was opened without its context");
    co_return;
  }
  // The pointer form of any_cast gives null for a payload of another type instead of throwing, so
  // GameParameters simply stays null in the modes that carry something else.
  if (auto* parameters = std::any_cast<std::shared_ptr<ARGameStartParameters>>(&Context->Payload))
    GameParameters = *parameters;

  // This opening skips the parent warning, the memory test, the availability check and the
  // installation, and always runs on the fallback view.
  if (GameParameters && GameParameters->BypassUnlock) {
    BypassUnlockAnimation = true;
    EnableFallback();
    InitializeModules();
    co_return;
  }

  SetActive(ARWarningCamera, true);
  engine::Ref<CameraServiceInterface> self(this);
  // The callback holds a Ref instead of a bare this, since the component may be destroyed while
  // the message is up. The other delayed callbacks here follow the same rule.
  ShowMessage(ARConstants::ParentWarning, [self] {
    if (self) self->AcceptedWarning = true;
  });
  while (!AcceptedWarning) co_yield nullptr;
  SetActive(ARWarningCamera, false);

  // Memory and the forced fallback are tested first, so the runtime is not even queried when it
  // would not be used. Without GameParameters nothing forces the fallback.
  if (engine::SystemInfo::SystemMemorySize() >= ARConstants::MinMemoryForAR &&
      (!GameParameters || !GameParameters->ForceFallback)) {
    std::shared_ptr<engine::ARSessionOperation> check = engine::ARSession::CheckAvailability();
    co_yield check;
    switch (check->Result()) {
      case engine::ARAvailability::Ready:
        EnableAR();
        break;
      case engine::ARAvailability::NeedsInstall:
        // Set before the gate opens, so that the end of this sequence leaves module creation to
        // whichever path finishes the installation step.
        IsInstalling = true;
        ParentGate::Instance()->ShowGate(
            [self] {
              if (!self) return;
              // Focus lost earlier, for example during the warning, must not count as the
              // installer having opened; otherwise the watchdog could never give up.
              self->LostFocus = false;
              self->StartCoroutine(self->InstallWatchdog());
              self->StartCoroutine(self->InstallRuntime());
            },
            [self] {
              if (!self) return;
              self->IsInstalling = false;
              self->EnableFallback();
              self->InitializeModules();
            },
            ARConstants::InstallARCore);
        break;
      default:
        EnableFallback();
        break;
    }
  } else {
    EnableFallback();
  }
  // While an installation is pending IsAR is not settled yet. InstallRuntime, InstallWatchdog or
  // the gate's second callback then calls InitializeModules.
  if (!IsInstalling) InitializeModules();
}

engine::Routine CameraServiceInterface::InstallRuntime() {
  std::shared_ptr<engine::ARSessionOperation> install = engine::ARSession::Install();
  co_yield install;
  // The watchdog went on without the runtime: the modules exist already.
  if (m_InstallAbandoned) co_return;
  IsInstalling = false;
  // The end of the installation is not taken as success. Availability is asked again, and anything
  // but Ready leads to the fallback.
  std::shared_ptr<engine::ARSessionOperation> check = engine::ARSession::CheckAvailability();
  co_yield check;
  std::string label;
  if (check->Result() == engine::ARAvailability::Ready) {
    EnableAR();
    label = "Success";
  } else {
    EnableFallback();
    label = "Failed";
  }
  auto& host = VTExternal::VTExternalInterface::Instance();
  // The host may leave this callback unset. That costs only the analytics event, and start-up goes
  // on.
  if (host.TrackAnalyticsEvent) {
    host.TrackAnalyticsEvent("ARCore", "Install", label, std::nullopt);
  } else {
    engine::Log::Error("[CameraServiceInterface] The host does not report analytics (TrackAnalyticsEvent is not set)");
  }
  InitializeModules();
}

engine::Routine CameraServiceInterface::InstallWatchdog() {
  int counter = 0;
  bool forcedExit = false;
  while (IsInstalling && !forcedExit) {
    co_yield engine::WaitForSeconds{1.0f};
    ++counter;
    // With a limit of 3, the counter passes it at 4, after four waits of one second. Once focus
    // has been lost this never fires, however long the installation takes, and the loop runs until
    // IsInstalling is cleared.
    if (counter > InstallWatchdogLimit && !LostFocus) forcedExit = true;
  }
  if (!forcedExit) co_return;
  IsInstalling = false;
  // InstallRuntime may still be waiting and cannot be called back from here. It reads this flag
  // when it wakes and leaves without making a second module.
  m_InstallAbandoned = true;
  EnableFallback();
  InitializeModules();
}

void CameraServiceInterface::EnableAR() {
  IsAR = true;
  SetActive(ARSession, true);
  engine::ARSession::Run();
  SetActive(ARSceneCamera, true);
  SetActive(FallbackSceneCamera, false);
}

void CameraServiceInterface::EnableFallback() {
  IsAR = false;
  SetActive(ARSession, false);
  engine::ARSession::Stop();
  SetActive(FallbackSceneCamera, true);
  SetActive(ARSceneCamera, false);
}

// Repeated calls keep the camera already open. On a device without a camera CamTexture stays null,
// and that null is passed on to the fallback modules.
void CameraServiceInterface::StartCameraTexture() {
  if (CamTexture) return;
  std::vector<engine::CameraDeviceInfo> devices = engine::DeviceCamera::Devices();
  if (devices.empty()) {
    engine::Log::Error("[CameraServiceInterface] The device has no camera");
    return;
  }
  // The first device is the default and the first rear camera replaces it. With front, rear, rear
  // the second is chosen; with only a front camera, that one is used.
  const engine::CameraDeviceInfo* chosen = &devices.front();
  for (const auto& device : devices)
    if (!device.isFrontFacing) {
      chosen = &device;
      break;
    }
  CamTexture = std::make_shared<engine::DeviceCamera>(chosen->name);
  CamTexture->Play();
}

void CameraServiceInterface::InitializeModules() {
  if (!Context) return;
  switch (Context->Mode) {
    case CamServiceMode::QRScan: {
      QRBaseModule* module = nullptr;
      engine::SceneObject* object = nullptr;
      if (IsAR) {
        object = engine::Instantiate(QRModTemplate);
        auto* qr = object ? object->GetComponentInChildren<QRModule>(true) : nullptr;
        if (qr) qr->Init(ARCamera.Get());
        module = qr;
      } else {
        StartCameraTexture();
        object = engine::Instantiate(QRFallbackModTemplate);
        auto* qr = object ? object->GetComponentInChildren<QRFallbackModule>(true) : nullptr;
        if (qr) {
          // The texture is handed over before Init and before SetEnabled, whose OnEnable starts
          // the scanner's launch routine.
          qr->SetCamTexture(CamTexture);
          qr->Init();
        }
        module = qr;
      }
      if (!module) {
        engine::Log::Error("[CameraServiceInterface] The QR module template is missing");
        return;
      }
      SetCurrentModule(module);
      CurrentModuleObject = object;
      module->SetEnabled(true);
      engine::Ref<CameraServiceInterface> self(this);
      module->OnCodeScanned.Connect([self](const std::string& code) {
        if (self) self->OnCodeScanned(code);
      });
      break;
    }
    case CamServiceMode::ARGame:
      // The AR runtime supplies its own view, and a bypassed unlock opens no camera, so in that
      // case PrepareAR passes a null texture to the fallback module.
      if (!IsAR && !BypassUnlockAnimation) StartCameraTexture();
      StartCoroutine(StartARGame());
      break;
    case CamServiceMode::DeepLink: {
      // A payload that is not a string becomes an empty name, which DeepLinkTask matches to no
      // task and logs.
      const auto* name = std::any_cast<std::string>(&Context->Payload);
      StartCoroutine(DeepLinkTask(name ? *name : std::string()));
      break;
    }
  }
}

engine::Routine CameraServiceInterface::DeepLinkTask(std::string name) {
  // The host's own frame tasks that a link may start, by name.
  if (name == "StartARGame") {
    co_yield StartARGame();
  } else {
    engine::Log::Error("[CameraServiceInterface] No frame task named \"" + name + "\" to start");
  }
}

engine::Routine CameraServiceInterface::StartARGame() {
  // The lock stays up across the request, the download and the load. Refresh hides it on a
  // successful load, or ResumeAfterError does when an error message is confirmed.
  ScreenlockHelper::Instance()->Show();
  const int surpriseID = GameParameters ? GameParameters->SurpriseID : 0;
  auto user = User::Current();
  auto child = Child::Current();
  ServiceRequestPtr request = std::make_shared<SvGetSurprise>(
      surpriseID, child ? child->ChildID() : Child::GuestChildID, user ? user->LocaleText() : std::string(),
      user ? user->CountryID() : std::string(), Store ? Store->CodeVersion() : SurpriseStore::DefaultCodeVersion);
  auto task = BehaviourExt::StartTaskWithResult<ServiceRequestPtr>(this, ServiceManager::Instance()->GetService(request));
  engine::TaskHandle wait = task->Handle;
  co_yield wait;
  // A task that ended with an exception is passed on as null, so it takes the same offline path as
  // a refused answer.
  std::shared_ptr<SvSurpriseState> answer = SurpriseStateOf(task->e ? nullptr : task->returnVal);
  if (answer) {
    CurrentScanState = answer;
    Dispatch(std::make_shared<SPUpdateSurprise>(CurrentScanState, std::string()));
    Dispatch(std::make_shared<SPDownloadRequest>(CurrentScanState->SurpriseID));
  } else {
    // Shown from what the device holds.
    CurrentScanState = std::make_shared<SvSurpriseState>();
    CurrentScanState->State = 1;
    CurrentScanState->SurpriseID = surpriseID;
    const SurpriseInfo* info = Store ? Store->GetSurprise(surpriseID) : nullptr;
    // Taken from the store's own record of the surprise, or 0 when the store does not know it.
    CurrentScanState->Timestamp = info ? info->GameDataTimestamp() : 0;
    Dispatch(std::make_shared<SPDownloadRequest>(surpriseID));
  }
}

// ---- the surprise store's results ---------------------------------------------------------------------

void CameraServiceInterface::Refresh(Flux::EventPtr event) {
  if (!event) return;
  engine::Ref<CameraServiceInterface> self(this);
  auto resume = [self] {
    if (self) self->ResumeAfterError();
  };
  if (auto download = Flux::As<SPDownloadSurpriseResult>(event)) {
    if (download->Success) {
      // The module is made before the load is asked for: a picture surprise loads at once, within the
      // request, and must find the module that shows it (else it would wait for the scanner and make a
      // second one).
      StartCoroutine(DelayedQRModuleDelete(QRModuleDeleteDelay));
      // The delayed delete finds the scanner through CurrentQRModule, which no longer returns it
      // once PrepareAR has replaced the current module, so that coroutine is started first.
      PrepareAR();
      Dispatch(std::make_shared<SPGameRequestLoad>(download->SurpriseID));
    } else {
      ShowMessage(kNetworkMessage, resume);
    }
  } else if (auto load = Flux::As<SPLoadResult>(event)) {
    if (!load->Success) {
      ShowMessage(kNetworkMessage, resume);
      return;
    }
    ScreenlockHelper::Instance()->Hide();
    auto user = User::Current();
    const std::string country = user ? user->CurrentCountryCode() : std::string();
    // For example, in country "mx" surprise 13437 is on the list and plays its AR game, while
    // 13438 is not and goes straight to SurpriseLand. Without a user the country is empty and the
    // game plays.
    const bool bypassed = std::find(m_BypassSurprisesID.begin(), m_BypassSurprisesID.end(), load->SurpriseID) !=
                          m_BypassSurprisesID.end();
    if ((country == SkipGameCountryCode || country == SkipGameCountryID) && !bypassed) {
      // No AR game here: the surprise goes straight to its island, at level 1, just unlocked.
      auto child = Child::Current();
      std::shared_ptr<ChildSurpriseData> owned = child ? child->GetSurpriseData(load->SurpriseID) : nullptr;
      // The child's record is copied, not edited in place: its other fields are kept, and the
      // change travels only through the dispatched action.
      auto record = owned ? std::make_shared<ChildSurpriseData>(*owned) : std::make_shared<ChildSurpriseData>();
      record->Level = 1;
      record->JustUnlocked = true;
      Dispatch(std::make_shared<SPUpdateSurpriseData>(load->SurpriseID, record));
      GoToSurpriseLand();
      return;
    }
    // The id and the result are copied out of the event because the delayed call below may use
    // them 2.5 s after Refresh has returned.
    const int surpriseID = load->SurpriseID;
    std::shared_ptr<SurpriseLoadResult> result = load->LoadResult;
    if (CurrentQRModule()) {
      // Loaded straight after a scan, without a download: the scanner's valid animation plays first.
      StartCoroutine(DelayedQRModuleDelete(QRModuleDeleteDelay));
      BehaviourExt::DelayedInvoke(
          this,
          [self, surpriseID, result] {
            if (!self) return;
            self->PrepareAR();
            self->RunModule(surpriseID, result);
          },
          QRModuleDeleteDelay);
    } else {
      RunModule(surpriseID, result);
    }
  }
}

void CameraServiceInterface::RunModule(int surpriseID, std::shared_ptr<SurpriseLoadResult> loadResult) {
  // The cast fails when nothing is current and also when a scanner still is, which is the state
  // PrepareAR leaves behind when it cannot build the module.
  auto* module = dynamic_cast<ARBaseModule*>(m_CurrentModule.Get());
  if (!module) {
    // A packaging fault: the resource bundle lacks the module. The surprise is unlocked and loaded, so
    // the service ends where the surprise lives.
    engine::Log::Error("[CameraServiceInterface] There is no AR or fallback module to show the surprise");
    GoToSurpriseLand();
    return;
  }
  engine::Ref<CameraServiceInterface> self(this);
  module->Run(
      surpriseID, std::move(loadResult),
      [self] {
        if (self) self->GoToSurpriseLand();
      },
      BypassUnlockAnimation);
}

// Each failure returns before SetCurrentModule, so the current module stays as it was and
// RunModule later takes its way out to SurpriseLand.
void CameraServiceInterface::PrepareAR() {
  const std::string& name = IsAR ? ARModuleName : ARFallbackModuleName;
  VTExternal::HostObject asset;
  if (ContentManager::HasInstance()) asset = ContentManager::Instance()->LoadServiceResource(name);
  const std::string path = TemplatePathOfResource(asset);
  if (path.empty()) {
    engine::Log::Error("[CameraServiceInterface] The service's resources hold no module \"" + name + "\"");
    return;
  }
  engine::SceneObject* object = engine::Instantiate(path);
  auto* module = object ? object->GetComponentInChildren<ARBaseModule>(true) : nullptr;
  if (!module) {
    engine::Log::Error("[CameraServiceInterface] The template " + path + " holds no AR module");
    return;
  }
  if (IsAR) {
    module->SetARView(ARCamera.Get());
  } else {
    module->SetEnabled(true);
    engine::Camera* sceneCamera = FallbackSceneCamera ? FallbackSceneCamera->GetComponent<engine::Camera>() : nullptr;
    module->SetFallbackView(sceneCamera, CamTexture);
  }
  // Both branches hand over the view before Initialize, and the module becomes current only after
  // it.
  module->Initialize();
  SetCurrentModule(module);
  CurrentModuleObject = object;
}

engine::Routine CameraServiceInterface::DelayedQRModuleDelete(float delay) {
  // The scanner is held by its own Ref, because another module may be current when the wait ends.
  // The delete must hit this scanner and not whatever is current then.
  engine::Ref<QRBaseModule> module(CurrentQRModule());
  if (!module) co_return;
  module->AnimateValid();
  co_yield engine::WaitForSeconds{delay};
  // Tested again after the wait, since the scanner may have been destroyed in the meantime.
  if (module) engine::Destroy(&module->Object());
}

void CameraServiceInterface::GoToSurpriseLand() { ContentManager::OpenSurpriseland(CurrentScanState); }

void CameraServiceInterface::Close() {
  if (Closing) return;
  // Set before OnClose and the exit calls, so a second press or a call back into Close from one of
  // them returns at once.
  Closing = true;
  if (ICamModule* module = CurrentModule()) module->OnClose();
  if (!IsAR && CamTexture) {
    try {
      CamTexture->Stop();
    } catch (const std::exception&) {
      // A camera that cannot be stopped is the platform's business: the service closes all the same.
    }
  }
  // The AR game mode ends in SurpriseLand even when the caller has set OnExit. In the other modes
  // OnExit is preferred, and the close action is dispatched only when there is none.
  if (Context && Context->Mode == CamServiceMode::ARGame) {
    ContentManager::OpenSurpriseland(CurrentScanState);
  } else if (Context && Context->OnExit) {
    Context->OnExit();
  } else {
    Dispatch(std::make_shared<VTCloseAppService>());
  }
}

}  // namespace vta
