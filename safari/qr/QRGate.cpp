/*
 * Camera frames go from the main thread to a decoding thread and come back as text: the scanner's
 * Update hands over a converted frame, DecodeLoop reads it, and a later Update polls the text and
 * signals it. Around this, one flow state plays the intro, one compares the text with the
 * configured target, and one pays the stars and waits for the panel's count before triggering the
 * game. A single mutex guards the picture, the text and the transit token. The scanner needs Init
 * before Configure, because Init creates the detector and resets the status.
 */
#include "safari/qr/QRGate.h"

// Texts of decoded codes as UTF-8.
#define ZX_USE_UTF8 1
#include <ZXing/DecodeHints.h>
#include <ZXing/ReadBarcode.h>

#include "engine/anim/Animator.h"
#include "engine/media/drawing/ParticleSystem.h"
#include "engine/ui/Text.h"
#include "framework/VTExternal/VTExternalInterface.h"
#include "safari/app/AnalyticsService.h"
#include "safari/app/ApplicationController.h"
#include "studiokit/audio/AudioManager.h"
#include "studiokit/camera/DeviceCameraController.h"
#include "studiokit/flow/SceneAnimation.h"

// ---- the detector ----

QRCodeDetector::~QRCodeDetector() {
  // Stop only asks the worker to leave, so the join has to follow: the worker uses this object's
  // members until it returns, and destroying a std::thread that is still joinable terminates the
  // program.
  Stop();
  if (m_Thread.joinable()) m_Thread.join();
}

// The flag changes under the lock, although it is atomic, so that the worker cannot test its wait
// condition, miss the change and then sleep through the notify. This does not wait for the worker,
// which may still be finishing a decode.
void QRCodeDetector::Stop() {
  {
    std::lock_guard<std::mutex> guard(m_lock);
    m_DoDetection = false;
    m_transit.reset();
  }
  m_wake.notify_all();
}

std::optional<std::string> QRCodeDetector::Code() const {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_Code;
}

void QRCodeDetector::SetData(std::vector<uint8_t> imageBytes, int imageWidth, int imageHeight, ImageFormat imageFormat) {
  // The flag stays up until the worker has finished decoding, not just copying, so frames that
  // arrive meanwhile are dropped and never queue up.
  if (m_IsImageNew.load()) return;
  {
    std::lock_guard<std::mutex> guard(m_lock);
    // Only a running worker takes pictures (one that is not there would never let go of it).
    if (!m_DoDetection.load()) return;
    m_transit.emplace();
    m_ImageBytes = std::move(imageBytes);
    m_ImageWidth = imageWidth;
    m_ImageHeight = imageHeight;
    m_ImageFormat = imageFormat;
    m_IsImageNew = true;
  }
  m_wake.notify_all();
}

void QRCodeDetector::StartDetect() {
  // One worker at a time: a restart waits for the previous worker to notice its stop.
  Stop();
  if (m_Thread.joinable()) m_Thread.join();
  // Raised before the thread exists; otherwise DecodeLoop could find it false on its first pass
  // and leave at once.
  m_DoDetection = true;
  m_Thread = std::thread([this] { DecodeLoop(); });
}

void QRCodeDetector::StopDetect() { Stop(); }

void QRCodeDetector::DecodeLoop() {
  while (true) {
    std::vector<uint8_t> bytes;
    int width = 0, height = 0;
    ImageFormat format = ImageFormat::Unknown;
    {
      // Sleeps until a picture waits or the detection stops.
      std::unique_lock<std::mutex> guard(m_lock);
      m_wake.wait(guard, [this] { return m_IsImageNew.load() || !m_DoDetection.load(); });
      // A stop wins over a waiting picture when both have woken the worker.
      if (!m_DoDetection.load()) break;
      // Copied so that the decode runs without the lock. Code, called from every scanner Update,
      // would otherwise block the main thread for the length of a decode.
      bytes = m_ImageBytes;
      width = m_ImageWidth;
      height = m_ImageHeight;
      format = m_ImageFormat;
    }
    ZXing::ImageFormat layout = ZXing::ImageFormat::None;
    int pixelBytes = 0;
    // Formats without a case, such as RGB565, leave pixelBytes at 0, and the picture is then
    // skipped.
    switch (format) {
      case ImageFormat::RGB24: layout = ZXing::ImageFormat::RGB; pixelBytes = 3; break;
      case ImageFormat::RGBA32: layout = ZXing::ImageFormat::RGBX; pixelBytes = 4; break;
      case ImageFormat::ARGB32: layout = ZXing::ImageFormat::XRGB; pixelBytes = 4; break;
      case ImageFormat::BGRA32: layout = ZXing::ImageFormat::BGRX; pixelBytes = 4; break;
      default: break;
    }
    // A buffer shorter than its stated size is skipped, since the reader would run past its end:
    // 640 x 480 in RGB24 needs 921600 bytes. The casts come before the multiplication so that the
    // product is not computed in int.
    if (pixelBytes > 0 && width > 0 && height > 0 &&
        bytes.size() >= static_cast<size_t>(width) * static_cast<size_t>(height) * static_cast<size_t>(pixelBytes)) {
      ZXing::DecodeHints hints;
      hints.setFormats(ZXing::BarcodeFormat::QRCode);
      // The camera's pixels come bottom row first (a texture's order): the view walks the rows from the
      // last in memory, the picture's top, or every code would be read mirrored (and not at all).
      const int rowBytes = width * pixelBytes;
      // With width 4, height 3 and RGB24, a row is 12 bytes: the view starts at byte 24 and steps
      // by -12, reading the rows at 24, 12 and 0.
      const ZXing::ImageView view(bytes.data() + static_cast<size_t>(height - 1) * static_cast<size_t>(rowBytes), width,
                                  height, layout, -rowBytes, pixelBytes);
      const ZXing::Result result = ZXing::ReadBarcode(view, hints);
      // A picture without a readable code changes nothing, so the last text stays available until
      // the loop ends.
      if (result.isValid() && result.format() == ZXing::BarcodeFormat::QRCode && !result.text().empty()) {
        std::lock_guard<std::mutex> guard(m_lock);
        m_Code = result.text();
      }
    }
    // Reached for skipped pictures too. Were the flag left up, SetData would turn away every later
    // frame.
    std::lock_guard<std::mutex> guard(m_lock);
    m_IsImageNew = false;
    m_transit.reset();
  }
  // Forgets the text on the way out, so a restarted detection begins with none.
  std::lock_guard<std::mutex> guard(m_lock);
  m_Code.reset();
  m_transit.reset();
}

namespace Tessant::PellowMiniSafari {

namespace {
namespace Clip = StudioKit::Safari;

// Null when there is no active host or when its current view is of another type, so the states
// test the result.
QRCodeUI* CurrentQRCodeUI() {
  StudioKit::ViewHost* host = StudioKit::ViewHost::Active();
  return host ? dynamic_cast<QRCodeUI*>(host->CurrentView()) : nullptr;
}

void PlaySfx(StudioKit::AudioClipId clip) {
  if (StudioKit::AudioManager* audio = StudioKit::AudioManager::Instance()) audio->PlayAndDestroySFX(clip);
}

void SetActive(const engine::Ref<engine::SceneObject>& object, bool active) {
  if (engine::SceneObject* o = object.Get()) o->SetActive(active);
}
}  // namespace

// ---- the scanner ----

std::vector<uint8_t> View_ScannerQR::Color32ToRGB24(const std::vector<engine::Color32>& image) {
  std::vector<uint8_t> bytes;
  bytes.reserve(image.size() * 3);
  for (const engine::Color32& c : image) {
    bytes.push_back(c.r);
    bytes.push_back(c.g);
    bytes.push_back(c.b);
  }
  return bytes;
}

// Replacing a detector destroys the old one, which joins its worker, so this can wait for a decode
// to end. The closing Dispose matters on a second visit: FSM_QRCodeScan leaves the status at
// SCANNER, and without the reset Configure(SCANNER) would return early and start nothing.
void View_ScannerQR::Init() {
  _QRCode.reset();
  _QRCodeDetector = std::make_unique<QRCodeDetector>();
  if (StudioKit::DeviceCameraController* camera = _DeviceCameraController.Get()) camera->Init();
  Dispose();
}

// May be called repeatedly: after the first call the status is INVALID, so a later one, such as
// from OnDestroy, only hides the two roots again.
void View_ScannerQR::Dispose() {
  if (_ScannerStatus == ScannerQRStates::SCANNER) {
    StopDetect();
    if (StudioKit::DeviceCameraController* camera = _DeviceCameraController.Get()) camera->StopCamera();
    _QRCode.reset();
  }
  SetActive(_ContentRoot_Instructions, false);
  SetActive(_ContentRoot_Scanner, false);
  _ScannerStatus = ScannerQRStates::INVALID;
}

void View_ScannerQR::Configure(ScannerQRStates currentState) {
  // Asking for the current status again must not restart the camera and the worker.
  if (currentState == _ScannerStatus) return;
  _ScannerStatus = currentState;
  SetActive(_ContentRoot_Instructions, false);
  SetActive(_ContentRoot_Scanner, false);
  if (currentState == ScannerQRStates::SCANNER) {
    SetActive(_ContentRoot_Scanner, true);
    if (StudioKit::DeviceCameraController* camera = _DeviceCameraController.Get()) camera->StartCamera();
    StartDetect();
  } else if (currentState == ScannerQRStates::INSTRUCTIONS) {
    StopDetect();
    SetActive(_ContentRoot_Instructions, true);
  }
}

void View_ScannerQR::StartDetect() {
  if (_QRCodeDetector) _QRCodeDetector->StartDetect();
}

void View_ScannerQR::StopDetect() {
  if (_QRCodeDetector) _QRCodeDetector->StopDetect();
}

void View_ScannerQR::Update() {
  if (_ScannerStatus != ScannerQRStates::SCANNER || !_QRCodeDetector) return;
  const std::optional<std::string> code = _QRCodeDetector->Code();
  // A code held before the camera is decoded again and again. Comparing with the last text signals
  // it once, until another text is read or Init or Dispose clears _QRCode.
  if (code && !code->empty() && code != _QRCode) {
    _QRCode = code;
    // The handler gets the local copy, so its text stays valid even if the handler disposes of the
    // scanner and clears _QRCode.
    OnQRCodeDetected(*code);
  }
  // Tested before the conversion, which copies each pixel, as SetData would refuse the result
  // anyway.
  if (_QRCodeDetector->ThereIsDataWaiting()) return;
  StudioKit::DeviceCameraController* camera = _DeviceCameraController.Get();
  const std::vector<engine::Color32>* frame = camera ? camera->GetCameraFrame() : nullptr;
  if (!frame || frame->empty()) return;
  _QRCodeDetector->SetData(Color32ToRGB24(*frame), camera->GetCameraWidth(), camera->GetCameraHeight(),
                           QRCodeDetector::ImageFormat::RGB24);
}

// ---- the star panel ----

void StarPointsPanel::ShowCount() {
  if (engine::Text* text = currentSpText.Get()) text->text = std::to_string(_displayedSPs);
}

// currentStars already includes the gain, so the display starts below it: with 12 stars of which 5
// are new it shows 7, and five steps bring it to 12.
void StarPointsPanel::Init(int currentStars, int gainedStars) {
  _displayedSPs = currentStars - gainedStars;
  _playerSPs = currentStars;
  _gainedSPs = gainedStars;
  ShowCount();
}

// Call Init first, since the number of steps comes from _gainedSPs. Counting does not begin here
// but in OnPanelVisible, which an animation event calls.
void StarPointsPanel::StartAnimation(std::function<void()> onAnimationCompleted) {
  _onAnimationCompleted = std::move(onAnimationCompleted);
  _remainingSPs = _gainedSPs;
  Show();
}

void StarPointsPanel::OnPanelVisible() {
  // Ends an earlier count, so that a repeated event does not leave two coroutines both lowering
  // _remainingSPs.
  m_countUp.Stop();
  m_countUp = StartCoroutine(CountUp());
  PlaySfx(Clip::STAR_GAINED);
}

// Called by an animation event and not by CountUp, so the number, the particles and the sound
// change at the moment the clip sets.
void StarPointsPanel::IncreaseDisplayedSPs() {
  _displayedSPs += 1;
  ShowCount();
  if (engine::ParticleSystem* particles = starParticleSys.Get()) particles->Play();
  PlaySfx(Clip::STAR_INCREASING);
}

void StarPointsPanel::OnStarPointsAnimationCompleted() {
  // Taken out and cleared before the call. Completion can come both from CountUp and from an
  // animation event, and the second one then finds nothing to call; the callback may also start a
  // new animation without its own callback being wiped.
  auto callback = std::move(_onAnimationCompleted);
  _onAnimationCompleted = nullptr;
  if (callback) callback();
}

void StarPointsPanel::OnAnimationEvent(const engine::AnimationEvent& e) {
  if (e.functionName == "OnPanelVisible") OnPanelVisible();
  else if (e.functionName == "IncreaseDisplayedSPs") IncreaseDisplayedSPs();
  else if (e.functionName == "OnIncreaseAnimationCompleted") OnIncreaseAnimationCompleted();
  else if (e.functionName == "OnStarPointsAnimationCompleted") OnStarPointsAnimationCompleted();
}

// Takes one step per gained star and waits each time for the clip's OnIncreaseAnimationCompleted
// event to lower _increasing. The flag goes up before the trigger so that the event cannot come
// too early. With a gain of 3 the trigger is set three times; with 0 the callback follows right
// after the first wait.
engine::Routine StarPointsPanel::CountUp() {
  co_yield engine::WaitForSeconds{increaseWaitTime};
  while (_remainingSPs > 0) {
    _increasing = true;
    if (engine::Animator* a = GetAnimator()) a->SetTrigger("TriggerIncrease");
    while (_increasing) co_yield nullptr;
    _remainingSPs -= 1;
  }
  OnStarPointsAnimationCompleted();
}

// ---- the gate's states ----

void FSM_Intro_QR::OnStateEnter(engine::Animator& a, const engine::AnimatorStateInfo& info, int layer) {
  FSM_Base::OnStateEnter(a, info, layer);
  QRCodeUI* ui = CurrentQRCodeUI();
  m_intro = engine::Ref<StudioKit::Safari::SceneAnimation>(ui ? ui->GetIntroAnimationPanel() : nullptr);
  StudioKit::Safari::SceneAnimation* intro = m_intro.Get();
  // Without the QR view or its intro panel the flow moves straight on, as no completion signal
  // would ever come to end this state.
  if (!intro) {
    TriggerDefaultTransition();
    return;
  }
  // Connected before StartAnimation so that even an immediate completion is heard. The handler
  // captures this state, so OnStateExit disconnects it.
  m_done = intro->onAnimationComplete.ConnectScoped([this] {
    if (m_intro) m_intro->Object().SetActive(false);
    TriggerDefaultTransition();
  });
  intro->StartAnimation();
}

void FSM_Intro_QR::OnStateExit(engine::Animator&, const engine::AnimatorStateInfo&, int) { m_done.Disconnect(); }

int FSM_QRCodeScan::FSM_Triggers_Menu() { return FSM_Triggers::MENU; }

void FSM_QRCodeScan::OnStateEnter(engine::Animator& a, const engine::AnimatorStateInfo& info, int layer) {
  FSM_Base::OnStateEnter(a, info, layer);
  m_active = true;
  m_ui = engine::Ref<QRCodeUI>(CurrentQRCodeUI());
  QRCodeUI* ui = m_ui.Get();
  if (!ui) return;
  if (StudioKit::Safari::UIObject* panel = ui->GetQRCodeScanPanel()) panel->Show();
  View_ScannerQR* scanner = ui->GetViewScannerQR();
  if (scanner) {
    // The listener is in place before Configure starts the camera and the worker.
    m_detected = scanner->OnQRCodeDetected.ConnectScoped([this](const std::string& code) { ActionQRCodeDetected(code); });
    scanner->Init();
    scanner->Configure(ScannerQRStates::SCANNER);
  }
  ApplicationController* app = ApplicationController::Instance();
  // On the first visit the tutorial stops the detection that Configure has just started; closing
  // the popup starts it again.
  if (app && !app->GetPersistentData().IsArTutorialSeen()) {
    ShowHelpTutorial();
    app->GetPersistentData().SetArTutorialSeen();
  }
  // These lists have no connections to drop, so OnStateExit clears them. The view calls a copy of
  // the list, though, and a function in it can still run after the clearing; m_active stops it
  // from acting then.
  ui->onHelpButtonClicked.push_back([this] {
    if (m_active) ShowHelpTutorial();
  });
  if (StudioKit::Safari::Popup* tutorial = ui->GetTutorialPopup())
    m_tutorialClosed = tutorial->onCloseButtonPressed.ConnectScoped([this] {
      if (QRCodeUI* view = m_ui.Get()) {
        if (view->GetTutorialPopup()) view->GetTutorialPopup()->Hide();
        if (view->GetViewScannerQR()) view->GetViewScannerQR()->StartDetect();
      }
    });
  ui->onExitClicked.push_back([this] {
    if (m_active) GoToMenu();
  });
}

// Pauses only the detection and leaves the status at SCANNER. That is why closing the popup calls
// StartDetect: Configure(SCANNER) would see no change and return.
void FSM_QRCodeScan::ShowHelpTutorial() {
  QRCodeUI* ui = m_ui.Get();
  if (!ui) return;
  if (View_ScannerQR* scanner = ui->GetViewScannerQR()) scanner->StopDetect();
  if (StudioKit::Safari::Popup* tutorial = ui->GetTutorialPopup()) tutorial->Show();
}

// Any text other than the exact target is ignored and scanning goes on. The changed setting is not
// saved here; FSM_End_QR calls Save after counting the scan.
void FSM_QRCodeScan::ActionQRCodeDetected(const std::string& code) {
  ApplicationController* app = ApplicationController::Instance();
  if (!m_active || !app || code != app->GetGeneralSettings().GetQRCodeTarget()) return;
  app->GetPersistentData().SetShowQRCode(false);
  TriggerDefaultTransition();
}

// Stops the detection but does not dispose of the scanner. Its status stays SCANNER, so a later
// Dispose, from FSM_End_QR or OnDestroy, still stops the camera.
void FSM_QRCodeScan::OnStateExit(engine::Animator&, const engine::AnimatorStateInfo&, int) {
  m_active = false;
  if (QRCodeUI* ui = m_ui.Get()) {
    ui->onHelpButtonClicked.clear();
    ui->onExitClicked.clear();
    if (View_ScannerQR* scanner = ui->GetViewScannerQR()) scanner->StopDetect();
  }
  m_detected.Disconnect();
  m_tutorialClosed.Disconnect();
}

void FSM_End_QR::OnStateEnter(engine::Animator& a, const engine::AnimatorStateInfo& info, int layer) {
  FSM_Base::OnStateEnter(a, info, layer);
  m_active = true;
  m_ui = engine::Ref<QRCodeUI>(CurrentQRCodeUI());
  ApplicationController* app = ApplicationController::Instance();
  if (!app) return;
  const int stars = app->GetGeneralSettings().GetARGainedStars();
  auto& host = VTExternal::VTExternalInterface::Instance();
  // Paid before the total is read, so that the total includes the gain, as StarPointsPanel::Init
  // expects. If the host offers no GetStars, the gain stands in for the total and the panel counts
  // up from 0.
  if (host.AddStars) host.AddStars(stars, "QRCodeRecognized");
  const int total = host.GetStars ? host.GetStars() : stars;
  PersistentData& data = app->GetPersistentData();
  // Raised before tracking, so the reported number includes this scan: a first scan is reported as
  // 1.
  data.SetTotalScans(data.GetTotalScans() + 1);
  app->Save();
  AnalyticsService::TrackQRCodeRecognized(data.GetTotalScans());
  StarPointsPanel* panel = m_ui ? m_ui->GetStarPointsPanel() : nullptr;
  // The stars are already paid and saved, so without a panel only the count-up is lost and the
  // game starts at once.
  if (!panel) {
    SetTrigger(FSM_Triggers::GAME);
    return;
  }
  panel->Init(total, stars);
  // The panel can finish after this state has been left; m_active then keeps it from triggering
  // the game.
  panel->StartAnimation([this] {
    if (m_active) SetTrigger(FSM_Triggers::GAME);
  });
}

void FSM_End_QR::OnStateExit(engine::Animator&, const engine::AnimatorStateInfo&, int) {
  m_active = false;
  if (QRCodeUI* ui = m_ui.Get())
    if (View_ScannerQR* scanner = ui->GetViewScannerQR()) scanner->Dispose();
}

}  // namespace Tessant::PellowMiniSafari
