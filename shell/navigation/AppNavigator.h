#pragma once
// Carries out the scene changes that the navigation store's events ask for: the transition curtain over
// the screen, the empty scene "VTTransitionScene" between contents, memory freed, the screen orientation
// set, the target scene loaded from the content's asset bundle or by name, and the end of the move
// reported with VTFinishedOpeningScene. One move at a time; a move asked for while another runs is dropped.
// A content scene that does not open shows OpenFailedMessage and goes back: to the previous content
// through the store (VTOpenPreviousContent), or, within one content, to the scene the move started from.
//
// A persistent component created in the start-up scene; a second one destroys its object.

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/device/screen/ScreenOrientation.h"
#include "framework/Flux/FluxInterfaces.h"

#include "engine/core/EngineState.h"

namespace engine {
class AssetBundle;
}

namespace vta {

class AppNavigationStore;
class AppServiceInfo;
class ContentInfo;
class VTOpenContentScene;

class AppNavigator : public engine::Component, public Flux::IFluxStoreObserver {
 public:
  static constexpr const char* OpenFailedMessage = "ERROR_MESSAGE_GENERIC";

  // The one navigator, or null.
  static AppNavigator* Instance() { return m_Instance; }

  void Start() override;
  void OnDestroy() override;
  void Refresh(Flux::EventPtr refreshEvent) override;

  bool PerformingSceneTransition() const { return m_PerformingSceneTransition; }
  const std::shared_ptr<ContentInfo>& LoadedContent() const { return m_LoadedContent; }
  const std::string& ServiceReturnScene() const { return m_ServiceReturnScene; }
  const std::shared_ptr<engine::AssetBundle>& CurrentBundle() const { return m_CurrentBundle; }
  const std::shared_ptr<engine::AssetBundle>& CurrentServiceBundle() const { return m_CurrentServiceBundle; }

  // Landscape orientations allow rotating between both landscape ones, the others between both portrait
  // ones; then the orientation is set. AutoRotation throws std::logic_error.
  static void SetScreenOrientation(engine::ScreenOrientation orientation);

 private:
  engine::Routine OpenContentScene(std::shared_ptr<ContentInfo> content, std::string sceneName,
                                   std::function<void()> onFinish, bool hideTransitionAnimation);
  // Loads a scene of the content: from its bundle when it has one, else by name.
  engine::Routine LoadContentScene(std::shared_ptr<ContentInfo> content, std::string sceneName,
                                   std::string bundlePath);
  engine::Routine OpenPlayRoom();
  engine::Routine OpenServiceScene(std::shared_ptr<AppServiceInfo> service);
  engine::Routine LoadSceneFromBundle(std::string bundleName, std::string sceneName, std::string bundlePath,
                                      bool isService);
  void ClearMemory();
  void ClearServiceMemory(const std::string& bundleName);
  // Releases the cache's memory items and whatever the engine holds unreferenced.
  static void ReleaseUnusedMemory();

  static inline engine::EngineLocal<AppNavigator*> m_Instance{nullptr};

  AppNavigationStore* m_Store = nullptr;
  bool m_PerformingSceneTransition = false;
  // The active content's scene asked for while a move ran; opened when it has ended.
  std::shared_ptr<VTOpenContentScene> m_PendingScene;
  // The content the running move opens; none between moves and while a service opens.
  std::shared_ptr<ContentInfo> m_OpeningContent;
  std::shared_ptr<ContentInfo> m_LoadedContent;
  std::string m_ServiceReturnScene;
  std::string m_ServiceScene;  // the scene of the app service opened last
  std::shared_ptr<engine::AssetBundle> m_CurrentBundle;
  std::shared_ptr<engine::AssetBundle> m_CurrentServiceBundle;
};

}  // namespace vta
