/*
 * Opens app services by dispatching an action with the service's descriptor, answers permission
 * requests, and finds avatar templates. LoadShipped fills the service and avatar lists that
 * OpenService and AvatarFrom read. A service that needs a permission goes through
 * RequestPermission, which queues the request; Update takes one from the queue, Answer puts it to
 * the device, and the callback then dispatches the open action. m_ProcessingPermission holds back
 * the next request until the current one is answered. With no launcher running, the static open
 * calls do nothing, while RequestPermission goes to the device directly.
 */
#include "content/manager/AppServiceManager.h"

#include <stdexcept>
#include <utility>

#include "engine/core/EngineState.h"
#include "appbase/dialogs/MessageBox.h"
#include "appbase/model/CamServiceContext.h"
#include "content/manager/ContentManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/device/system/Permissions.h"
#include "engine/io/AssetBundle.h"
#include "engine/io/Json.h"
#include "engine/io/Resources.h"
#include "framework/App/VTActions.h"
#include "framework/App/VTDispatcher.h"
#include "framework/VTExternal/VTExternalInterface.h"

namespace vta {

namespace {

// Returned by reference, so SetPermissionAsker writes the same asker that AskDevice reads.
AppServiceManager::PermissionAsker& Asker() {
  struct Scripted {
    AppServiceManager::PermissionAsker asker;
  };
  return engine::EngineState<Scripted>().asker;
}

void ShowNoCameraMessage() {
  if (MessageBox* box = MessageBox::Instance()) box->ShowMessage(AppServiceManager::NoCameraMessage, {}, {}, 1.3f);
}

// Asks the device: the scripted asker when a test set one, else the device stand-in (a permission already
// granted is answered without a dialog). `answer` is called once.
void AskDevice(VTExternal::RequestPermissionType type, std::function<void(bool)> answer) {
  // Tests whether a function is set, so passing an empty asker to SetPermissionAsker brings the
  // device back. A scripted asker has to call `answer`: for a queued request, nothing else clears
  // m_ProcessingPermission.
  if (AppServiceManager::PermissionAsker& asker = Asker()) {
    asker(type, std::move(answer));
    return;
  }
  const std::string name = AppServiceManager::GetAndroidPermission(type);
  // Here `answer` runs before AskDevice returns, so callers must have their state ready before
  // calling.
  if (engine::Permissions::HasUserAuthorizedPermission(name)) {
    answer(true);
    return;
  }
  // Each callback holds its own copy of `answer`, so anything the two must share, such as the
  // answered mark in Answer, has to sit behind a shared pointer.
  engine::Permissions::RequestUserPermission(name, [answer] { answer(true); }, [answer] { answer(false); });
}

// The shipped list as it is stored.
struct ShippedLauncherData {
  AppServiceDatabase _ServiceDB;
  VTAvatarDictionary _AvatarDictionary;
  VTAvatarDictionary _AvatarSimpleDictionary;
  std::string _AvatarBundleName;

  // The strings are the keys looked up in the shipped JSON, so renaming one here means renaming it
  // in the data.
  template <class V>
  void Fields(V& v) {
    v("_ServiceDB", _ServiceDB);
    v("_AvatarDictionary", _AvatarDictionary);
    v("_AvatarSimpleDictionary", _AvatarSimpleDictionary);
    v("_AvatarBundleName", _AvatarBundleName);
  }
};

}  // namespace

std::string AppServiceManager::GetAndroidPermission(VTExternal::RequestPermissionType type) {
  switch (type) {
    case VTExternal::RequestPermissionType::Camera: return "android.permission.CAMERA";
    case VTExternal::RequestPermissionType::Micro: return "android.permission.RECORD_AUDIO";
    case VTExternal::RequestPermissionType::ExternalStorage: return "android.permission.WRITE_EXTERNAL_STORAGE";
  }
  return {};
}

void AppServiceManager::SetPermissionAsker(PermissionAsker asker) { Asker() = std::move(asker); }

void AppServiceManager::RegisterTemplate(engine::TemplateRegistry& templates) {
  // The result of LoadShipped is not checked: after a failed load the launcher still exists, with
  // its lists as they were constructed.
  templates.Register(TemplatePath, [](engine::SceneObject& root) {
    auto* manager = root.AddComponent<AppServiceManager>();
    LoadShipped(*manager);
  });
}

bool AppServiceManager::LoadShipped(AppServiceManager& manager) {
  std::optional<std::string> text = engine::Resources::LoadText(ResourcePath);
  if (!text) {
    engine::Log::Error(std::string("[AppServiceManager] The service list ") + ResourcePath +
                       " is missing from the shipped data");
    return false;
  }
  try {
    // Parsed into a local first and moved over only once complete, so text that cannot be read
    // leaves the manager's lists untouched.
    auto data = engine::JsonUtility::FromJson<ShippedLauncherData>(*text);
    // The map key decides the type, overwriting whatever the descriptor holds; entries with a null
    // descriptor are skipped.
    for (auto& [type, info] : data._ServiceDB.m_Database)
      if (info) info->ServiceType = type;
    manager.m_ServiceDB = std::move(data._ServiceDB);
    manager.m_AvatarDictionary = std::move(data._AvatarDictionary);
    manager.m_AvatarSimpleDictionary = std::move(data._AvatarSimpleDictionary);
    manager.m_AvatarBundleName = std::move(data._AvatarBundleName);
    return true;
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("[AppServiceManager] The service list could not be read: ") + e.what());
    return false;
  }
}

void AppServiceManager::Initialize() {
  auto& host = VTExternal::VTExternalInterface::Instance();
  // The host operations capture no launcher. They call the static functions, which look up the
  // instance at the time of each call.
  host.OpenQRService = [](VTExternal::Callback onExit, VTExternal::VT_EI_OnQRScanSuccess onScanSuccessExit,
                          VTExternal::Callback onPermissionDenied) {
    OpenCamService(std::move(onExit), std::move(onScanSuccessExit), std::move(onPermissionDenied));
  };
  host.RequestPermission = [](VTExternal::RequestPermissionType type, VTExternal::Callback onAccepted,
                              VTExternal::Callback onDenied) {
    RequestPermission(type, std::move(onAccepted), std::move(onDenied));
  };
}

// ---- services -----------------------------------------------------------------------------------------

bool AppServiceManager::ServiceIsPresent(AppServiceType type) {
  if (!HasInstance() || !engine::Engine::Exists()) return false;
  AppServiceManager* manager = Instance();
  // Without a manager the iterator is only a default value, which must not be compared; the next
  // line therefore tests `manager` first.
  auto found = manager ? manager->m_ServiceDB.m_Database.find(type) : decltype(m_ServiceDB.m_Database.end()){};
  if (!manager || found == manager->m_ServiceDB.m_Database.end() || !found->second) return false;
  return engine::Engine::Current().Scenes().Has(found->second->SceneName);
}

void AppServiceManager::OpenService(AppServiceType type, std::shared_ptr<IAppServiceContext> context,
                                    Callback onDenied, bool askPermission) {
  auto found = m_ServiceDB.m_Database.find(type);
  if (found == m_ServiceDB.m_Database.end() || !found->second) throw std::runtime_error(NotInitializedError);
  std::shared_ptr<AppServiceInfo> info = found->second;
  // This changes the list's own descriptor, so a service has one context at a time: that of the
  // latest OpenService call.
  info->ServiceContext = std::move(context);
  if (info->SceneName.empty())
    throw std::runtime_error("Service " + AppServiceTypeName(type) + " has an empty scene name.");
  // Captures the shared descriptor by value, because a permission answer can arrive frames after
  // this call has returned.
  auto open = [info] { VTDispatcher::Instance().Dispatch(std::make_shared<VTOpenAppService>(info)); };
  // When nothing has to be asked, the action is dispatched before this function returns and
  // onDenied is dropped.
  if (askPermission && info->RequiresPermission) {
    RequestPermission(info->DevicePermission, open, std::move(onDenied));
    return;
  }
  open();
}

void AppServiceManager::OpenCamService(Callback onExit, ScanSuccessCallback onScanSuccessExit,
                                       Callback onPermissionDenied) {
  AppServiceManager* launcher = Instance();
  // Without a launcher none of the three callbacks is called.
  if (!launcher) return;
  auto context = std::make_shared<CamServiceContext>(std::move(onExit), std::move(onScanSuccessExit),
                                                     CamServiceMode::QRScan, std::any());
  launcher->OpenService(AppServiceType::CamService, std::move(context), std::move(onPermissionDenied), true);
}

void AppServiceManager::OpenARGameService(int surpriseID, bool askForPermission) {
  AppServiceManager* launcher = Instance();
  if (!launcher) return;
  auto parameters = std::make_shared<ARGameStartParameters>();
  parameters->SurpriseID = surpriseID;
  parameters->ForceFallback = false;
  // The any holds a shared_ptr to ARGameStartParameters, so a reader must cast to exactly that
  // type.
  auto context = std::make_shared<CamServiceContext>(nullptr, nullptr, CamServiceMode::ARGame, std::any(parameters));
  launcher->OpenService(AppServiceType::CamService, std::move(context), ShowNoCameraMessage, askForPermission);
}

void AppServiceManager::SwitchARtoFallback(int surpriseID) {
  AppServiceManager* launcher = Instance();
  if (!launcher) return;
  auto parameters = std::make_shared<ARGameStartParameters>();
  parameters->SurpriseID = surpriseID;
  parameters->ForceFallback = true;
  parameters->BypassUnlock = true;
  auto context = std::make_shared<CamServiceContext>(nullptr, nullptr, CamServiceMode::ARGame, std::any(parameters));
  // With askPermission false the denial callback cannot run; it is passed only to fill the
  // parameter.
  launcher->OpenService(AppServiceType::CamService, std::move(context), ShowNoCameraMessage, false);
}

// ---- permissions --------------------------------------------------------------------------------------

void AppServiceManager::RequestPermission(VTExternal::RequestPermissionType permissionType, Callback onAccepted,
                                          Callback onDenied) {
  // Filled in before the path splits, so queued and direct requests get the same default. A direct
  // call to AskPermission does not get it.
  if (permissionType == VTExternal::RequestPermissionType::Camera && !onDenied) onDenied = ShowNoCameraMessage;
  if (!HasInstance()) {
    engine::Log::Warning("[AppServiceManager] No launcher is running; the permission " +
                         GetAndroidPermission(permissionType) + " is asked at once");
    // The callbacks move into the closure because the device may answer after this function has
    // returned. A permission already granted runs onAccepted before the return.
    AskDevice(permissionType, [onAccepted = std::move(onAccepted), onDenied = std::move(onDenied)](bool granted) {
      if (granted) {
        if (onAccepted) onAccepted();
      } else if (onDenied) {
        onDenied();
      }
    });
    return;
  }
  // On this path even a granted permission is answered no sooner than an Update, never inside this
  // call.
  Instance()->AskPermission(permissionType, std::move(onAccepted), std::move(onDenied));
}

void AppServiceManager::AskPermission(VTExternal::RequestPermissionType permissionType, Callback onAccepted,
                                      Callback onDenied) {
  if (!m_RequestQueue) m_RequestQueue.emplace();
  m_RequestQueue->push_back(PermissionRequestData{permissionType, std::move(onAccepted), std::move(onDenied)});
}

void AppServiceManager::Update() {
  if (!m_RequestQueue || m_RequestQueue->empty() || m_ProcessingPermission) return;
  // Set before Answer, because the device may answer at once and clear the mark inside that call;
  // set afterwards, it would stay on and block the queue. Three requests already granted are thus
  // answered over three updates, oldest first.
  m_ProcessingPermission = true;
  // Taken off the queue before it is answered, so a callback may add new requests without
  // disturbing this one.
  PermissionRequestData request = std::move(m_RequestQueue->front());
  m_RequestQueue->pop_front();
  Answer(std::move(request));
}

void AppServiceManager::Answer(PermissionRequestData request) {
  // The launcher may be gone by the time the user answers. The closure owns the request, so its
  // callback still runs, and the mark is cleared only if the launcher still exists.
  engine::Ref<AppServiceManager> self(this);
  auto answered = std::make_shared<bool>(false);
  auto finish = [self, answered, request = std::move(request)](bool granted) {
    // A device that answers twice is heard once.
    if (*answered) return;
    *answered = true;
    // The mark is cleared after the callback, also when the callback throws, so the queue never stalls.
    struct ClearMark {
      engine::Ref<AppServiceManager> launcher;
      ~ClearMark() {
        if (AppServiceManager* m = launcher.Get()) m->m_ProcessingPermission = false;
      }
    } clear{self};
    if (granted) {
      if (request.OnAccepted) request.OnAccepted();
    } else if (request.OnDenied) {
      request.OnDenied();
    }
  };
  // `request` was moved into `finish` above, so its callbacks can no longer be relied on here; the
  // permission type is a plain enum value, which the move only copies.
  AskDevice(request.PermissionType, std::move(finish));
}

// ---- avatars ------------------------------------------------------------------------------------------

std::string AppServiceManager::GetAvatar(AvatarModelType type) { return AvatarFrom(m_AvatarDictionary, type); }

std::string AppServiceManager::GetSimpleAvatar(AvatarModelType type) {
  return AvatarFrom(m_AvatarSimpleDictionary, type);
}

std::string AppServiceManager::AvatarFrom(const VTAvatarDictionary& dictionary, AvatarModelType type) {
  // Looked up before the bundle is touched, so a type without a model never causes a load.
  auto entry = dictionary.find(type);
  if (entry == dictionary.end() || entry->second.empty()) return {};
  // The bundle is opened on first need and kept for both dictionaries. A failed open keeps
  // nothing, so the next call tries again.
  if (!m_AvatarBundle) {
    if (m_AvatarBundleName.empty()) return {};
    ContentManager* content = ContentManager::HasInstance() ? ContentManager::Instance() : nullptr;
    if (!content || content->ContentStaticPath.empty()) return {};
    // The two parts are joined without a separator, so one of them has to supply it.
    m_AvatarBundle = engine::AssetBundle::LoadFromFile(content->ContentStaticPath + m_AvatarBundleName);
    if (!m_AvatarBundle) return {};
  }
  // A model is an object template of the app, named by a "template" asset of the bundle.
  const engine::BundleAsset* asset = m_AvatarBundle->Find(entry->second);
  if (!asset || asset->Type != "template") return {};
  // The asset's text is the template's path. Trailing spaces and line ends are cut below, since
  // the registry lookup needs the bare name.
  std::optional<std::string> path = m_AvatarBundle->LoadText(entry->second);
  if (!path) return {};
  while (!path->empty() && (path->back() == '\n' || path->back() == '\r' || path->back() == ' ')) path->pop_back();
  // Text of nothing but spaces and line ends is empty by now and counts as no model, as does a
  // path with no registered template.
  if (path->empty() || !engine::Engine::Current().Templates().Has(*path)) return {};
  return *path;
}

}  // namespace vta
