#pragma once
// The camera service's host, the one component of "CamServiceScene". Opened by the app-service launcher
// with a CamServiceContext in the active service record, it:
//   - shows the parent warning, then chooses the AR runtime or the fallback view (system memory of at
//     least ARConstants::MinMemoryForAR, no forced fallback, the runtime ready), installing the runtime
//     behind the parent gate when it is missing, with a watchdog that falls back when the installer has
//     not taken the app's focus within 4 s;
//   - makes the module of the mode: a QR scanner (QRScan), or the AR game's presentation (ARGame);
//   - handles each scanned code (own codes of the opening module, content codes, the daily code, surprise
//     codes validated by the app server, offline replay of owned surprises);
//   - reacts to the surprise store's download and load results (store id 4), with the country rule that
//     skips the AR game in Mexico except for a few surprises;
//   - closes once: back to the caller, or to SurpriseLand with the surprise of this opening.
//
// Scanned codes are outside input: they only select a content module, a surprise or a request
// parameter (URL-encoded by the request classes), never a path or a command.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "appbase/model/CamServiceContext.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "framework/Flux/FluxBaseRenderer.h"

namespace engine {
class Camera;
class DeviceCamera;
class SceneObject;
}  // namespace engine

namespace vta {

class ARBaseModule;
class ICamModule;
class IServiceRequest;
class QRBaseModule;
class SurpriseStore;
class SvSurpriseState;

class CameraServiceInterface : public Flux::FluxBaseRenderer {
 public:
  static constexpr float QRModuleDeleteDelay = 2.5f;
  static constexpr float CodeHandOverDelay = 1.5f;
  static constexpr int InstallWatchdogLimit = 3;
  // Countries (code or id) where the AR game of a surprise is skipped.
  static constexpr const char* SkipGameCountryCode = "mx";
  static constexpr const char* SkipGameCountryID = "526131";

  // ---- set in the scene ----
  // The AR runtime's tracking (on while the service runs on AR).
  engine::Ref<engine::SceneObject> ARSession;
  // The AR camera: feeds the AR QR module and the AR module (ray casts and planes are the runtime's).
  engine::Ref<engine::Camera> ARCamera;
  // Resource names, in the service's resource bundle, of the AR module's and the fallback module's templates.
  std::string ARModuleName;
  std::string ARFallbackModuleName;
  // Object templates of the AR-fed QR module and of the camera-texture QR module.
  std::string QRModTemplate;
  std::string QRFallbackModTemplate;
  engine::Ref<engine::SceneObject> ARSceneCamera;
  engine::Ref<engine::SceneObject> FallbackSceneCamera;
  // On only while the parent warning is shown.
  engine::Ref<engine::SceneObject> ARWarningCamera;

  // ---- run time ----
  std::shared_ptr<CamServiceContext> Context;
  std::shared_ptr<ARGameStartParameters> GameParameters;
  engine::Ref<SurpriseStore> Store;
  bool Registered = false;
  bool AcceptedWarning = false;
  bool IsAR = false;
  bool IsInstalling = false;
  bool LostFocus = false;
  bool BypassUnlockAnimation = false;
  engine::Ref<engine::SceneObject> CurrentModuleObject;
  std::shared_ptr<engine::DeviceCamera> CamTexture;
  std::shared_ptr<SvSurpriseState> CurrentScanState;
  bool Closing = false;
  // Surprises that keep their AR game under the country rule.
  std::vector<int> m_BypassSurprisesID{13437, 13439, 13440, 13445, 13448, 13428, 13449};

  CameraServiceInterface();
  ~CameraServiceInterface() override;

  // The module now in use (null when none, or when its object is gone).
  ICamModule* CurrentModule() const;
  QRBaseModule* CurrentQRModule() const;

  void Start() override;
  void OnApplicationFocus(bool focused) override;
  void OnDestroy() override;

  void EnableAR();
  void EnableFallback();
  void InitializeModules();
  engine::Routine StartARGame();
  // Observer of the surprise store.
  void Refresh(Flux::EventPtr event) override;
  void PrepareAR();
  engine::Routine DelayedQRModuleDelete(float delay);
  void GoToSurpriseLand();
  // Bound to the scene's close button.
  void Close();

  // ---- scanned codes ----
  // Raised by the QR module on the main thread.
  void OnCodeScanned(const std::string& code);
  // True when `code` is not in `qrList` (ordinal, ignoring case): it does not belong to the module.
  static bool ProcessExternalContentCode(const std::vector<std::string>& qrList, const std::string& code);
  void RegisterPersistedQR(const std::string& code);
  engine::Routine BackToExternal(std::string code);
  void BeginOpenContent(const std::string& code);
  engine::Routine FinishOpenContent(std::string code);
  void ProcessDailyQR();
  engine::Routine ValidateSurpriseQR(std::string code, bool isDaily);

 private:
  engine::Routine StartSequence();
  engine::Routine InstallRuntime();
  engine::Routine InstallWatchdog();
  engine::Routine DeepLinkTask(std::string name);
  void SetCurrentModule(engine::Component* module);
  void RunModule(int surpriseID, std::shared_ptr<class SurpriseLoadResult> loadResult);
  void StartCameraTexture();
  void ShowMessage(const std::string& key, std::function<void()> onOk);
  // The OK of an error message: resumes the QR module when it is the current one, hides the screen lock.
  void ResumeAfterError();
  static void ReportScan(const std::string& action, const std::string& code);
  // The surprise state of a successful (200) answer; null for any other outcome or an unreadable body.
  static std::shared_ptr<SvSurpriseState> SurpriseStateOf(const std::shared_ptr<IServiceRequest>& answered);

  engine::Ref<engine::Component> m_CurrentModule;
  // The watchdog gave up on the installation: the installer then creates no module.
  bool m_InstallAbandoned = false;
};

}  // namespace vta
