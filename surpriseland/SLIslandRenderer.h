#pragma once
// The SurpriseLand scene's main observer of its store and of the surprise store: it spawns the avatar,
// places each island the store loads, rebuilds the streaming grid, picks the island's bubble surprise,
// passes surprise downloads and loads between the surprise store and the grid, starts the reveal of a
// surprise handed over at opening, and lowers rendering quality on slow devices.

#include <memory>
#include <vector>

#include "appbase/model/IslandType.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "framework/Flux/FluxBaseRenderer.h"
#include "surpriseland/SurpriseLandState.h"

namespace engine {
class Camera;
class Joystick;
class Light;
class SceneObject;
}  // namespace engine

namespace vta {

class AvatarController;
class SLCamera;
class SLGridManager;
class SLIsland;
class SLStore;
class SLSurpriseLocator;
class SurpriseInfo;
class SurpriseStore;

class SLIslandRenderer : public Flux::FluxBaseRenderer {
 public:
  // Devices with this much system memory (MB) or less run without the sun and the frame-rate watchdog.
  static constexpr int LowMemoryLimit = 1200;
  static constexpr float WatchWindow = 5.0f;
  static constexpr float DeltaSmoothing = 0.1f;

  // Set in the scene.
  engine::Ref<engine::SceneObject> m_SunSource;
  // The camera's post-processing switch (a component that can be disabled), may be absent.
  engine::Ref<engine::Component> m_PostProcess;
  engine::Ref<engine::Transform> m_Root;
  engine::Ref<engine::Transform> m_MainIslandTeleport;
  engine::Ref<engine::SceneObject> m_TargetTracker;
  engine::Ref<engine::SceneObject> m_InvalidTarget;
  float m_AvatarScale = 0.35f;
  engine::Ref<engine::Camera> m_GameCam;
  engine::Ref<engine::Joystick> m_AvatarJoystick;
  engine::Ref<SLGridManager> m_GridManager;
  std::string m_SurpriseLocatorTemplate;
  engine::Ref<SLCamera> m_GameCamera;

  void Refresh(Flux::EventPtr event) override;
  void LoadBubble(vta::IslandType islandType, const std::vector<std::shared_ptr<SurpriseInfo>>& unlockedList);
  std::vector<std::shared_ptr<SurpriseInfo>> GetIslandUnlockedSurprisesList(vta::IslandType islandType) const;

  void Start() override;
  void OnDestroy() override;

  AvatarController* Avatar() const { return m_Avatar.Get(); }
  SLSurpriseLocator* Locator() const { return m_SurpriseLocator.Get(); }
  bool DisabledShadows() const { return m_DisabledShadows; }
  bool WatchdogRunning() const { return m_Watchdog.IsRunning(); }

 private:
  void SpawnAvatar();
  void OnIslandFinishedLoading(const class SLIslandFinishedLoading& loaded);
  void CheckState();
  void SetNavigation(bool on);
  engine::Routine FrameRateWatchdog();

  float m_DeltaTime = 1.0f / 30.0f;
  bool m_DisabledShadows = false;
  engine::Ref<SLStore> m_Store;
  bool m_Registered = false;
  SurpriseLandState m_CurrentState = SurpriseLandState::Setup;
  engine::Ref<AvatarController> m_Avatar;
  engine::Ref<SLIsland> m_CurrentIsland;
  engine::Ref<SLSurpriseLocator> m_SurpriseLocator;
  engine::TaskHandle m_Watchdog;
};

}  // namespace vta
