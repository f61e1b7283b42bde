#pragma once
// The start-up component of "BootstrapScene". Its start-up task brings the app up stage by stage (the
// expansion-file wait of Android builds that ship one, a screen that never sleeps, landscape, the language
// manager, the long-lived stores and managers, the content manager and the analytics tracker), then on the
// first start after installation runs the deferred deep-link check and plays the intro video in the
// child's language. Until the parents' AR warning has been accepted once it is shown first. The launch
// task finally picks the first screen: the parental dashboard for a parked registration link, the content
// of a parked QR code, SurpriseLand when a promotion is the starting point, else the main menu.
//
// The deep-link receiver writes PerformRegisterURL and ContentToOpen while this scene is active.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/device/screen/ScreenOrientation.h"
#include "shell/VTIntroVideoDB.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace vta {

class IntroVideoPlayer;

class Bootstraper : public engine::Component {
 public:
  static constexpr const char* kStorageExceptionText =
      "[Bootstrap] GooglePlayOBBDownloader: External storage is not available!";
  static constexpr const char* kAutoRotationExceptionText =
      "[Bootstrap] Scene Orientation: Tried to set the scene orientation to auto rotation but failed.";
  static constexpr const char* kWarningKey = "SPLASH_WARN_PARENTS_AR";
  static constexpr float kLaunchDelaySeconds = 0.2f;
  // Setting: the public-IP echo service of the deferred deep-link check (empty: no lookup).
  static constexpr const char* kPublicIpServiceSetting = "startup.publicIpService";
  // Setting: seconds before the lookup gives up on the echo service.
  static constexpr const char* kPublicIpTimeoutSetting = "startup.publicIpTimeout";
  // Setting: the build is a debug build, which keeps the engine log on.
  static constexpr const char* kDebugBuildSetting = "app.debugBuild";

  // Set in the scene.
  bool UseAPKExpansionFilesOnAndroid = false;
  // A parental-dashboard link that arrived while starting.
  std::string PerformRegisterURL;
  // A QR code to open once start-up is done.
  std::string ContentToOpen;

  bool m_ExternalStoragePermissionConceded = false;
  std::vector<engine::Ref<engine::SceneObject>> m_StageBulletPoints;
  // Holds the bullets; switched off once the first screen is chosen, so they never show under it.
  engine::Ref<engine::SceneObject> m_Progress;
  engine::Ref<engine::Text> m_EnvText;
  engine::Ref<engine::Text> m_StageText;
  engine::Ref<IntroVideoPlayer> m_IntroPlayer;
  VTIntroVideoDB m_VideoDB;
  engine::Ref<engine::SceneObject> m_BgMusicTemplate;
  engine::Ref<engine::SceneObject> m_MessageBox;
  engine::Ref<engine::Text> m_MessageBoxText;
  engine::Ref<engine::Button> m_MessageBoxButtonBg;
  engine::Ref<engine::Button> m_MessageBoxButton;

  // Switches the engine's own usage analytics off; the app calls it before the first scene loads.
  static void DisableEngineAnalytics();

  // Switches bullet `stage` on and shows `text` in the stage label; nothing when there is no such bullet.
  void SetStageBulletPoint(int stage, const std::string& text);
  // Landscape orientations allow both landscapes, any other both portraits; AutoRotation throws.
  static void SetScreenOrientation(engine::ScreenOrientation orientation);
  // Whether `ip` is a dotted IPv4 address other than 0.0.0.0.
  static bool ValidateIPv4(const std::string& ip);

  void ShowArMessage(std::function<void()> onMessageClosed);
  void LaunchApp(float delay);

  // The latest stage mark and its text (also when no bullet shows it).
  int LastStage() const { return m_lastStage; }
  const std::string& LastStageText() const { return m_lastStageText; }
  // The start-up task, the launch task and the video URL chosen.
  bool IsStarting() const { return m_startTask.IsRunning(); }
  bool Launched() const { return m_launched; }
  const std::string& VideoURL() const { return m_videoURL; }

  void Start() override;

 private:
  engine::Routine StartRoutine();
  engine::Routine ExpansionFileRoutine();
  engine::Routine InitializeRoutine();
  engine::Routine DeepLinkCheckRoutine();
  engine::Routine PublicIpRoutine(std::string* lastValue);
  engine::Routine LaunchRoutine(float delay);
  void AfterWarning();

  engine::TaskHandle m_startTask;
  std::string m_videoURL;
  int m_lastStage = -1;
  std::string m_lastStageText;
  bool m_launched = false;
};

}  // namespace vta
