/*
 * Turns events from the navigation store into coroutines that swap scenes. Refresh chooses the
 * coroutine, and m_PerformingSceneTransition, shared by them all, keeps two moves from
 * overlapping. A content move goes through the transition scene, drops what the old content held,
 * loads the target and checks that it really became active. A service move loads its scene
 * directly and leaves the content's bundle in place for the way back. Both finish by dispatching
 * VTFinishedOpeningScene; until the store hears it, it turns other navigation away.
 */
#include "shell/navigation/AppNavigator.h"

#include <utility>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <stdexcept>

#include "appbase/dialogs/VTSceneTransitionHandler.h"
#include "appbase/model/AppServiceInfo.h"
#include "appbase/model/ContentInfo.h"
#include "content/manager/ContentManager.h"
#include "content/cache/CacheManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/util/TextCase.h"
#include "engine/device/screen/Screen.h"
#include "engine/io/AssetBundle.h"
#include "framework/App/VTActions.h"
#include "framework/App/VTConstants.h"
#include "framework/App/VTDispatcher.h"
#include "shell/navigation/AppNavigationStore.h"
#include "appbase/dialogs/MessageBox.h"

namespace vta {

namespace {

using engine::TextCase::EqualsIgnoreCase;

ContentManager* Manager() { return ContentManager::HasInstance() ? ContentManager::Instance() : nullptr; }

engine::SceneManager& Scenes() { return engine::Engine::Current().SceneLoader(); }

// An empty result means that no scene is active.
std::string ActiveSceneName() {
  engine::Scene* active = Scenes().GetActiveScene();
  return active ? active->Name() : std::string{};
}

// A content or service described with automatic rotation keeps the orientation it finds: the error is
// logged and the move goes on, so that the app does not stay behind the curtain for good.
void ApplyOrientation(engine::ScreenOrientation orientation) {
  try {
    AppNavigator::SetScreenOrientation(orientation);
  } catch (const std::exception& e) {
    engine::Log::Exception(e);
  }
}

void FinishedOpeningScene() { VTDispatcher::Instance().Dispatch(std::make_shared<VTFinishedOpeningScene>()); }

}  // namespace

void AppNavigator::Start() {
  // A duplicate leaves before it registers with the store, so it never receives an event.
  if (m_Instance && m_Instance != this) {
    engine::Destroy(&Object());
    return;
  }
  engine::DontDestroyOnLoad(&Object());
  // The hook reads m_Instance at the time of the call and not now, so it gives null once the
  // navigator has been destroyed.
  ContentManager::LoadedContent = [] { return m_Instance ? m_Instance->LoadedContent() : nullptr; };
  m_Instance = this;
  m_Store = &AppNavigationStore::Instance();
  m_Store->RegisterObserver(this);
}

void AppNavigator::OnDestroy() {
  // A duplicate destroyed by Start also arrives here; without this test it would clear the pointer
  // of the navigator that is still working.
  if (m_Instance != this) return;
  m_Instance = nullptr;
  // The store outlives every scene; it must not keep calling a navigator that is gone.
  if (m_Store) m_Store->UnregisterObserver(this);
  m_Store = nullptr;
}

void AppNavigator::Refresh(Flux::EventPtr refreshEvent) {
  if (!refreshEvent) return;
  if (m_PerformingSceneTransition) {
    // The store is free again just before the navigator is: a module's scene asked for in between (its
    // first scene's start-up) is carried out once the move has ended. Other moves are dropped.
    if (auto scene = Flux::As<VTOpenContentScene>(refreshEvent); scene && scene->From && scene->From == m_OpeningContent)
      m_PendingScene = scene;
    return;
  }
  if (auto open = Flux::As<VTOpenContent>(refreshEvent)) {
    StartCoroutine(OpenContentScene(open->Content, open->SceneName, open->OnFinish, open->HideTransisitionAnimation));
  } else if (auto scene = Flux::As<VTOpenContentScene>(refreshEvent)) {
    // The content is read from the store, since the scene event names only where to go within the
    // active content.
    StartCoroutine(
        OpenContentScene(m_Store->ActiveContent, scene->SceneName, scene->OnFinish, scene->HideTransisitionAnimation));
  } else if (Flux::Is<VTOpenPlayRoom>(refreshEvent)) {
    StartCoroutine(OpenPlayRoom());
  } else if (auto service = Flux::As<VTOpenAppService>(refreshEvent)) {
    StartCoroutine(OpenServiceScene(service->Service));
  } else if (Flux::Is<VTCloseAppService>(refreshEvent)) {
    // A service changes neither m_LoadedContent nor m_CurrentBundle. If the active content is the
    // loaded one, its bundle is therefore still there and only the scene is loaded again.
    StartCoroutine(OpenContentScene(m_Store->ActiveContent, m_ServiceReturnScene, nullptr, false));
  }
}

// The arguments are taken by value because the coroutine runs on over many frames, long after the
// event that supplied them may be gone.
engine::Routine AppNavigator::OpenContentScene(std::shared_ptr<ContentInfo> content, std::string sceneName,
                                               std::function<void()> onFinish, bool hideTransitionAnimation) {
  if (m_PerformingSceneTransition) co_return;
  m_PerformingSceneTransition = true;
  m_OpeningContent = content;
  bool goBack = false;

  const std::string fromScene = ActiveSceneName();
  // If the target scene is already active, all loading is skipped, but the end is still reported
  // below; otherwise the store would stay in transition.
  if (fromScene != sceneName) {
    // Kept before m_LoadedContent is overwritten; the failure branch compares it with the new
    // content to choose the way back.
    const std::shared_ptr<ContentInfo> fromContent = m_LoadedContent;
    ContentManager* manager = Manager();
    std::string bundlePath;
    if (manager && content) bundlePath = content->InStreamingAssets ? manager->ContentStaticPath : manager->ContentSavePath;

    VTSceneTransitionHandler* curtain = VTSceneTransitionHandler::Instance();
    // The waits add up to 1 second without the curtain (0.5 + 0.5) and 2 seconds with it (1.0 +
    // 0.5 + 0.5). The extra second comes before the scene under the curtain is replaced.
    if (hideTransitionAnimation) {
      Scenes().LoadScene(VTConstants::TransitionScene);
      co_yield engine::WaitForSeconds{0.5f};
    } else {
      if (curtain) curtain->Show();
      co_yield engine::WaitForSeconds{1.0f};
      Scenes().LoadScene(VTConstants::TransitionScene);
      co_yield engine::WaitForSeconds{0.5f};
    }

    // A move between two scenes of the same content keeps the bundle, which LoadSceneFromBundle
    // then reuses. The release waits until the transition scene has been requested and given time,
    // so that the old scene is not left drawing from an unloaded bundle.
    if (m_LoadedContent && m_LoadedContent != content) ClearMemory();
    ClearServiceMemory({});
    m_LoadedContent = content;
    if (content) ApplyOrientation(content->ScreenOrientation);
    co_yield engine::WaitForSeconds{0.5f};

    engine::Routine load = LoadContentScene(content, sceneName, bundlePath);
    co_yield load;

    // A scene that did not open (its bundle missing, its name unknown) must not leave the child in the
    // empty transition scene: the move goes back where it came from and says it failed.
    if (ActiveSceneName() != sceneName) {
      engine::Log::Error("[AppNavigator] The scene " + sceneName + " could not be opened; going back");
      if (MessageBox* box = MessageBox::Instance()) box->ShowMessage(OpenFailedMessage);
      // The way back depends on where the move began. From another content, the store's breadcrumb
      // leads back; within one content, the earlier scene is loaded again. A service scene is
      // excluded because ClearServiceMemory has just released its bundle, and the transition scene
      // because it is empty.
      const bool sameContent = fromContent && fromContent == content;
      if (!sameContent && m_Store && m_Store->Breadcrumb && !m_Store->Breadcrumb->empty()) {
        goBack = true;  // the store steps back to the content it came from, once this move has ended
      } else if (sameContent && !fromScene.empty() && fromScene != VTConstants::TransitionScene &&
                 fromScene != m_ServiceScene) {
        engine::Routine back = LoadContentScene(content, fromScene, bundlePath);
        co_yield back;
      }
    }

    if (manager) manager->PreloadContentResourceBundle();
    // Fetched again because scenes have been replaced since the pointer was first taken.
    curtain = VTSceneTransitionHandler::Instance();
    // A content with LoadingPersistsOnStart keeps the curtain up when this move ends.
    if (curtain && curtain->IsShowing() && !(content && content->LoadingPersistsOnStart)) curtain->Hide();
  }

  // Both fields are reset before the dispatch: the store may answer it at once with a queued
  // scene, and Refresh would drop that event if the flag were still set.
  m_PerformingSceneTransition = false;
  m_OpeningContent = nullptr;
  FinishedOpeningScene();
  if (onFinish) onFinish();
  if (goBack) {
    // The queued scene belonged to the content that failed to open, so it is discarded. The step
    // back is dispatched only after the end was reported, because the store ignores it while in
    // transition.
    m_PendingScene = nullptr;
    VTDispatcher::Instance().Dispatch(std::make_shared<VTOpenPreviousContent>());
  } else if (std::shared_ptr<VTOpenContentScene> pending = std::exchange(m_PendingScene, nullptr)) {
    StartCoroutine(OpenContentScene(m_Store ? m_Store->ActiveContent : content, pending->SceneName, pending->OnFinish,
                                    pending->HideTransisitionAnimation));
  }
}

engine::Routine AppNavigator::LoadContentScene(std::shared_ptr<ContentInfo> content, std::string sceneName,
                                               std::string bundlePath) {
  if (!content || content->BundleName.empty()) {
    // LoadSceneAsync may return null. Nothing is awaited then, and OpenContentScene notices the
    // failure by comparing the active scene's name.
    std::shared_ptr<engine::SceneLoadOperation> load = Scenes().LoadSceneAsync(sceneName);
    if (load) co_yield load;
  } else {
    engine::Routine loader = LoadSceneFromBundle(content->BundleName, sceneName, bundlePath, false);
    co_yield loader;
  }
}

engine::Routine AppNavigator::OpenPlayRoom() {
  if (m_PerformingSceneTransition) co_return;
  ContentManager* manager = Manager();
  std::shared_ptr<ContentInfo> playRoom = manager ? manager->PlayRoomContentInfo : nullptr;
  if (!playRoom) {
    engine::Log::Error("[AppNavigator] OpenPlayRoom - there is no play-room record to open");
    // The store has already marked itself as in transition, so the end must be reported even
    // though nothing was opened.
    FinishedOpeningScene();
    co_return;
  }
  // The flag is left unset here, since OpenContentScene sets it and would return at once if it
  // were already true.
  engine::Routine open = OpenContentScene(playRoom, playRoom->EntrySceneName, nullptr, false);
  co_yield open;
}

engine::Routine AppNavigator::OpenServiceScene(std::shared_ptr<AppServiceInfo> service) {
  if (m_PerformingSceneTransition || !service) co_return;
  m_PerformingSceneTransition = true;

  const std::string active = ActiveSceneName();
  // Opening a service from its own scene keeps the earlier return scene. Going from scene A to
  // service S and then to S again still returns to A.
  if (active != service->SceneName) m_ServiceReturnScene = active;
  m_ServiceScene = service->SceneName;

  if (VTSceneTransitionHandler* curtain = VTSceneTransitionHandler::Instance()) curtain->Show();
  co_yield engine::WaitForSeconds{1.0f};
  // Only the previous service's bundle goes; the content's bundle stays loaded for the return.
  ClearServiceMemory({});
  co_yield engine::WaitForSeconds{0.5f};
  ApplyOrientation(service->ScreenOrientation);
  co_yield engine::WaitForSeconds{0.5f};

  if (service->BundleName.empty()) {
    std::shared_ptr<engine::SceneLoadOperation> load = Scenes().LoadSceneAsync(service->SceneName);
    if (load) co_yield load;
  } else {
    ContentManager* manager = Manager();
    std::string bundlePath = manager ? manager->ContentStaticPath : std::string{};
    engine::Routine loader = LoadSceneFromBundle(service->BundleName, service->SceneName, bundlePath, true);
    co_yield loader;
  }

  VTSceneTransitionHandler* curtain = VTSceneTransitionHandler::Instance();
  if (curtain && curtain->IsShowing()) curtain->Hide();
  m_PerformingSceneTransition = false;
  FinishedOpeningScene();
  VTDispatcher::Instance().Dispatch(std::make_shared<VTServiceOpenened>());
}

// Content and service each have one bundle slot. A filled slot is reused without comparing its
// name with bundleName, so the caller has to empty it before moving to a different bundle, as
// ClearMemory and ClearServiceMemory do.
engine::Routine AppNavigator::LoadSceneFromBundle(std::string bundleName, std::string sceneName,
                                                  std::string bundlePath, bool isService) {
  if (!(isService ? m_CurrentServiceBundle : m_CurrentBundle)) {
    std::shared_ptr<engine::AssetBundleCreateRequest> request =
        engine::LoadAssetBundleAsync((std::filesystem::path(bundlePath) / bundleName).string());
    co_yield request;
    if (!request->assetBundle) {
      engine::Log::Error("[AppNavigator] The bundle " + bundleName + " could not be loaded; scene " + sceneName +
                         " stays closed");
      co_return;
    }
    (isService ? m_CurrentServiceBundle : m_CurrentBundle) = request->assetBundle;
  }
  std::shared_ptr<engine::SceneLoadOperation> load = Scenes().LoadSceneAsync(sceneName);
  if (load) co_yield load;
  // This first report comes while m_PerformingSceneTransition is still true; the calling move
  // reports again at its own end. In between, the store accepts actions, which is why Refresh can
  // queue a scene.
  FinishedOpeningScene();
}

void AppNavigator::ReleaseUnusedMemory() {
  if (CacheManager::HasInstance())
    if (CacheManager* cache = CacheManager::Instance()) cache->ClearMemCache();
  // The engine frees an asset and collects its memory when the last holder lets it go, so there is no
  // separate unload of unreferenced assets or garbage collection to run.
}

void AppNavigator::ClearMemory() {
  if (m_CurrentBundle) {
    m_CurrentBundle->Unload(true);
    m_CurrentBundle.reset();
  }
  ReleaseUnusedMemory();
}

void AppNavigator::ClearServiceMemory(const std::string& bundleName) {
  // An empty name releases whichever service bundle is held. A given name spares the bundle with
  // that name, ignoring case: "Cam" keeps a bundle called "cam".
  if (m_CurrentServiceBundle && (bundleName.empty() || !EqualsIgnoreCase(bundleName, m_CurrentServiceBundle->Name()))) {
    m_CurrentServiceBundle->Unload(true);
    m_CurrentServiceBundle.reset();
  }
  ReleaseUnusedMemory();
}

void AppNavigator::SetScreenOrientation(engine::ScreenOrientation orientation) {
  // ApplyOrientation catches this for moves; a direct caller has to handle it.
  if (orientation == engine::ScreenOrientation::AutoRotation) {
    throw std::logic_error("Scene Orientation: Tried to set the scene orientation to auto rotation.");
  }
  engine::Screen::SetOrientationWithinFamily(orientation);
}

}  // namespace vta
