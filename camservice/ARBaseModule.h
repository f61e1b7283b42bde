#pragma once
// The view that presents an unlocked surprise and starts its AR game: on the AR runtime (ARModule: the
// board placed on a found surface) or in the fallback view (ARFallbackModule: over the camera picture,
// then in a plain 3D scene). The camera-service host makes it from a template named in the service's
// resource bundle, hands it the pieces of its view, initializes it and runs it once the surprise is
// loaded. Its completion callback ends the service in SurpriseLand.

#include <functional>
#include <memory>
#include <string>

#include "camservice/ICamModule.h"
#include "camservice/argames/ARGameDicts.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "framework/VTExternal/HostObject.h"

namespace engine {
class Animator;
class Camera;
class DeviceCamera;
class Text;
}  // namespace engine

namespace vta {

class ARGameEnvironment;
class ARStoreInterface;
class ChildSurpriseData;
class SurpriseLoadResult;

enum class ARModuleStage : int {
  FindFloor = 0,
  SuggestLight = 1,
  SuggestFlat = 2,
  CelebrateSurfaceFound = 3,
  SpawnEnvironment = 4,
  StartGame = 5,
};

class ARBaseModule : public engine::Component, public ICamModule {
 public:
  using CompletionCallback = std::function<void()>;
  static constexpr const char* HiddenParameter = "Hidden";
  // After the game's template is made: the board is told to the game, then the game gets going.
  static constexpr float RegisterBoardDelay = 0.5f;
  static constexpr float GameSettleDelay = 3.0f;

  // ---- set in the template ----
  engine::Ref<engine::Text> MessageText;
  engine::Ref<engine::Animator> MessageBoxAnimator;  // bool "Hidden"
  std::string ARSurprise2DToken;                     // template of the token of a picture surprise
  ARGamesTemplateDict ARGamesTemplateList;
  engine::Ref<engine::SceneObject> GamePlaceholder;
  // Island -> resource name of its board in the service's resource bundle.
  ARGameEnvironmentDict Environments;

  // ---- run time ----
  std::shared_ptr<SurpriseLoadResult> SurpriseData;
  CompletionCallback GoToSurpriseLand;
  engine::Ref<ARGameEnvironment> ArGameEnvironment;
  int SurpriseID = 0;
  ARModuleStage CurrentStage = ARModuleStage::FindFloor;
  ARStoreInterface* CurrentARStore = nullptr;
  engine::Ref<engine::Component> CurrentARStoreComponent;
  std::shared_ptr<vta::ChildSurpriseData> ChildSurpriseData;
  bool BypassUnlockAnimation = false;

  // On the AR runtime: the AR camera (ray casts and planes come from engine::ARSession).
  virtual void SetARView(engine::Camera* /*arCamera*/) {}
  // In the fallback view: the plain scene camera and the running device camera (null when none runs).
  virtual void SetFallbackView(engine::Camera* /*sceneCamera*/, std::shared_ptr<engine::DeviceCamera> /*camTexture*/) {}
  virtual void Initialize() {}
  // Keeps the surprise, the completion callback and the child's record of the surprise.
  virtual void Run(int surpriseID, std::shared_ptr<SurpriseLoadResult> loadResult, CompletionCallback onComplete,
                   bool bypassUnlockAnimation);
  // Reports a game left unfinished as quit.
  void OnClose() override;
  virtual void OnGameComplete();

  void ShowMessage(const std::string& key);
  void HideMessageBox();

 protected:
  // Loads the island's board from the service's resources under GamePlaceholder and builds it.
  bool SpawnEnvironment(bool is3D);
  // The surprise's object: its picture token or an instance of its model; null when there is none.
  engine::SceneObject* MakeSurpriseObject(engine::Transform* parent);
  // The game stage: the surprise's game made under GamePlaceholder and its store loaded.
  engine::Routine StartGameStage(bool isAR, engine::SceneObject* surpriseObject);
  // Called when the game has been running for a while (AR validation starts).
  virtual void OnGameStarted() {}
  float PlayVoice(const std::string& key, bool allowSpeech);
};

// The object template a bundle asset names (the asset's text is the template's path); empty when the
// engine knows no such template.
std::string TemplatePathOfAsset(const std::string& text);
// The same for an asset as the service's resource bundle hands it (text or bytes).
std::string TemplatePathOfResource(const VTExternal::HostObject& asset);

}  // namespace vta
