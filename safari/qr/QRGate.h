#pragma once
// The QR gate of the safari's AR mode: an intro animation, a live camera scanner that reads QR codes on a
// worker thread, and, when the decoded text is the module's content code, the stars it pays, counted up on
// a panel before the drive starts in AR. The gate is passed once per device.

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Threads.h"
#include "engine/core/Signal.h"
#include "engine/math/Math.h"
#include "studiokit/flow/FSM_Base.h"
#include "studiokit/ui/Popup.h"
#include "studiokit/ui/UIObject.h"
#include "studiokit/ui/UIView.h"

namespace engine {
class ParticleSystem;
class Text;
}  // namespace engine

namespace Tessant::StudioKit {
class DeviceCameraController;
namespace Safari {
class SceneAnimation;
}
}  // namespace Tessant::StudioKit

// Reads QR codes from pictures handed over by the main thread, on a worker thread of its own.
class QRCodeDetector {
 public:
  enum class ImageFormat { Unknown, RGB24, RGBA32, ARGB32, RGB565, BGRA32 };

  QRCodeDetector() = default;
  ~QRCodeDetector();
  QRCodeDetector(const QRCodeDetector&) = delete;
  QRCodeDetector& operator=(const QRCodeDetector&) = delete;

  // The last decoded text, or none.
  std::optional<std::string> Code() const;
  bool ThereIsDataWaiting() const { return m_IsImageNew.load(); }
  // Hands a picture over; ignored while one is still waiting.
  void SetData(std::vector<uint8_t> imageBytes, int imageWidth, int imageHeight, ImageFormat imageFormat);
  void StartDetect();
  void StopDetect();

 private:
  void DecodeLoop();

  // Sets the stop flag and wakes the worker.
  void Stop();

  mutable std::mutex m_lock;
  std::condition_variable m_wake;  // a picture arrived or the detection stops
  std::optional<std::string> m_Code;
  std::vector<uint8_t> m_ImageBytes;
  int m_ImageWidth = 0, m_ImageHeight = 0;
  ImageFormat m_ImageFormat = ImageFormat::Unknown;
  std::atomic<bool> m_IsImageNew{false};
  std::atomic<bool> m_DoDetection{false};
  // Held from a picture's hand-over until the worker has read it: a frame on the virtual clock can wait
  // for the answer as it would for any other work under way.
  std::optional<engine::InTransit> m_transit;
  std::thread m_Thread;
};

namespace Tessant::PellowMiniSafari {

enum class ScannerQRStates { INVALID = 0, INSTRUCTIONS = 1, SCANNER = 2 };

class View_ScannerQR : public engine::Component {
 public:
  engine::Signal<> OnConfirmSelected;
  engine::Signal<const std::string&> OnQRCodeDetected;
  engine::Ref<engine::SceneObject> _ContentRoot_Instructions, _ContentRoot_Scanner;
  engine::Ref<StudioKit::DeviceCameraController> _DeviceCameraController;

  void Init();
  void Dispose();
  void Configure(ScannerQRStates currentState);
  void StartDetect();
  void StopDetect();
  void SelectConfirm() { OnConfirmSelected(); }
  void Update() override;
  void OnDestroy() override { Dispose(); }
  ScannerQRStates Status() const { return _ScannerStatus; }

  static std::vector<uint8_t> Color32ToRGB24(const std::vector<engine::Color32>& image);

 private:
  std::unique_ptr<QRCodeDetector> _QRCodeDetector;
  std::optional<std::string> _QRCode;
  ScannerQRStates _ScannerStatus = ScannerQRStates::INVALID;
};

class StarPointsPanel : public StudioKit::Safari::UIObject, public engine::AnimationEventReceiver {
 public:
  float increaseWaitTime = 0.5f;
  engine::Ref<engine::Text> currentSpText;
  engine::Ref<engine::ParticleSystem> starParticleSys;

  void Init(int currentStars, int gainedStars);
  void StartAnimation(std::function<void()> onAnimationCompleted);
  void OnPanelVisible();
  void IncreaseDisplayedSPs();
  void OnIncreaseAnimationCompleted() { _increasing = false; }
  void OnStarPointsAnimationCompleted();
  void OnAnimationEvent(const engine::AnimationEvent& e) override;
  int DisplayedStars() const { return _displayedSPs; }

 private:
  engine::Routine CountUp();
  void ShowCount();
  int _playerSPs = -1, _gainedSPs = -1, _displayedSPs = -1, _remainingSPs = -1;
  bool _increasing = false;
  engine::TaskHandle m_countUp;
  std::function<void()> _onAnimationCompleted;
};

class QRCodeUI : public StudioKit::UIView {
 public:
  engine::Ref<StudioKit::Safari::SceneAnimation> introAnimation;
  engine::Ref<StudioKit::Safari::UIObject> qrCodeScanPanel;
  engine::Ref<View_ScannerQR> qrScanner;
  engine::Ref<StudioKit::Safari::Popup> tutorialPopup;
  engine::Ref<StarPointsPanel> starPointsPanel;
  std::vector<std::function<void()>> onHelpButtonClicked, onTutorialCloseButtonClicked, onExitClicked;

  void OnHelpButtonClicked() { Invoke(onHelpButtonClicked); }
  void OnTutorialCloseButtonClicked() { Invoke(onTutorialCloseButtonClicked); }
  void OnExitClicked() { Invoke(onExitClicked); }

  StudioKit::Safari::SceneAnimation* GetIntroAnimationPanel() const { return introAnimation.Get(); }
  StudioKit::Safari::UIObject* GetQRCodeScanPanel() const { return qrCodeScanPanel.Get(); }
  View_ScannerQR* GetViewScannerQR() const { return qrScanner.Get(); }
  StudioKit::Safari::Popup* GetTutorialPopup() const { return tutorialPopup.Get(); }
  StarPointsPanel* GetStarPointsPanel() const { return starPointsPanel.Get(); }

 private:
  static void Invoke(const std::vector<std::function<void()>>& slot) {
    const auto copy = slot;
    for (const auto& f : copy) f();
  }
};

class FSM_Intro_QR : public StudioKit::Safari::FSM_Base {
 public:
  void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layer) override;
  void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layer) override;

 private:
  engine::Ref<StudioKit::Safari::SceneAnimation> m_intro;
  engine::Connection m_done;
};

class FSM_QRCodeScan : public StudioKit::Safari::FSM_Base {
 public:
  void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layer) override;
  void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layer) override;
  void ShowHelpTutorial();
  void GoToMenu() { SetTrigger(FSM_Triggers_Menu()); }
  void ActionQRCodeDetected(const std::string& code);

 private:
  static int FSM_Triggers_Menu();
  engine::Ref<QRCodeUI> m_ui;
  engine::Connection m_detected, m_tutorialClosed;
  bool m_active = false;
};

class FSM_End_QR : public StudioKit::Safari::FSM_Base {
 public:
  void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layer) override;
  void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layer) override;

 private:
  engine::Ref<QRCodeUI> m_ui;
  bool m_active = false;
};

}  // namespace Tessant::PellowMiniSafari
