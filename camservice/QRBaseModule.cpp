#include "camservice/QRBaseModule.h"

#include <chrono>
#include <cstring>
#include <exception>

#include "appbase/GallerySaver.h"
#include "appbase/localization/TextElementExt.h"
#include "appbase/localization/VTLanguageManager.h"
#include "camservice/QRCodec.h"
#include "camservice/QRConstants.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/media/images/Texture2D.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "engine/util/TextCase.h"
#include "framework/App/AnalyticsActions.h"
#include "framework/App/VTConstants.h"
#include "framework/App/VTDispatcher.h"

namespace vta {
namespace {

constexpr auto kIdlePoll = std::chrono::milliseconds(1);

}  // namespace

QRBaseModule::QRBaseModule() = default;

QRBaseModule::~QRBaseModule() {
  // Normally stopped already (disable, destroy); a component released without them must not wait for a
  // worker that was never told to end.
  CamReady.store(false, std::memory_order_release);
  ThreadQuit.store(true, std::memory_order_release);
  JoinWorker();
}

// A code is ours only when the text starts with one of the two QR addresses (in any letter case): an
// address inside another text (another site's link that quotes ours) is no code of ours. The address is
// removed once; the rest is the code.
std::optional<std::string> QRBaseModule::StripAddress(const std::string& text) {
  for (const std::string& address : {VTConstants::QRCodeLinkBiz(), VTConstants::QRCodeLinkPellow()}) {
    if (!address.empty() && text.size() >= address.size() &&
        engine::TextCase::EqualsIgnoreCase(std::string_view(text).substr(0, address.size()), address))
      return text.substr(address.size());
  }
  return std::nullopt;
}

// ---- lifecycle ----------------------------------------------------------------------------------------

void QRBaseModule::OnEnable() {
  if (!m_BarcodeReader) m_BarcodeReader = std::make_unique<QRBarcodeReader>();
  if (!m_BarcodeWriter) m_BarcodeWriter = std::make_unique<QRBarcodeWriter>(QRWidth, QRHeight);
  CamReady.store(false, std::memory_order_release);
  ThreadQuit.store(false, std::memory_order_release);
  m_Text.clear();
  if (GenerateQRButton && !m_ButtonBound) {
    m_ButtonListener = GenerateQRButton->onClick.AddListener([this] { OnGenerateQRCode(); });
    m_ButtonBound = true;
  }
  StartCoroutine(Launch());
}

void QRBaseModule::OnDisable() { Stop(); }

void QRBaseModule::OnDestroy() {
  Stop();
  if (m_ButtonBound && GenerateQRButton) GenerateQRButton->onClick.RemoveListener(m_ButtonListener);
  m_ButtonBound = false;
}

engine::Routine QRBaseModule::Launch() {
  while (CamReady.load(std::memory_order_acquire)) co_yield nullptr;
  co_yield GetSize();
  ProcessNewFrame.store(true, std::memory_order_release);
  CamReady.store(true, std::memory_order_release);
  JoinWorker();
  try {
    m_Thread = std::thread([this] { Worker(); });
  } catch (const std::exception& error) {
    // Without a worker the module never scans; the prompt stays.
    engine::Log::Error(std::string("[QRBaseModule] The decoding worker could not start: ") + error.what());
  }
}

void QRBaseModule::Stop() {
  CamReady.store(false, std::memory_order_release);
  ThreadQuit.store(true, std::memory_order_release);
  JoinWorker();
  // A frame the worker left unread on its way out is no longer on its way.
  if (!m_Thread.joinable()) m_FrameInTransit.reset();
}

void QRBaseModule::JoinWorker() {
  if (m_Thread.joinable() && m_Thread.get_id() != std::this_thread::get_id()) m_Thread.join();
}

void QRBaseModule::OnClose() {
  Stop();
  HideMessageBox();
}

// ---- prompt and animations ----------------------------------------------------------------------------

void QRBaseModule::SetPause(bool paused) {
  PauseScan.store(paused, std::memory_order_release);
  if (VTLanguageManager::HasInstance()) VTLanguageManager::Instance()->StopVoice();
  HideMessageBox();
}

void QRBaseModule::AnimateValid() {
  if (QRAnimator) QRAnimator->SetBool(ValidParameter, true);
  if (MessageBoxAnimator) MessageBoxAnimator->SetBool(HiddenParameter, true);
}

void QRBaseModule::ShowKeyMessage(const std::string& key) {
  if (MessageBoxAnimator) MessageBoxAnimator->SetBool(HiddenParameter, false);
  TextElementExt::SetLocalizedText(MessageText.Get(), key, false);
}

void QRBaseModule::HideMessageBox() {
  if (MessageBoxAnimator) MessageBoxAnimator->SetBool(HiddenParameter, true);
}

void QRBaseModule::SpeakPrompt() {
  ShowKeyMessage(QRConstants::PlaceQRCode);
  if (VTLanguageManager::HasInstance()) VTLanguageManager::Instance()->PlayVoice(QRConstants::PlaceQRCode, true);
}

// ---- hand-over ----------------------------------------------------------------------------------------

void QRBaseModule::OnFrameEvent() {
  if (!CamReady.load(std::memory_order_acquire) || PauseScan.load(std::memory_order_acquire) ||
      !ProcessNewFrame.load(std::memory_order_acquire)) {
    return;
  }
  if (!m_Text.empty()) {
    std::string text;
    text.swap(m_Text);
    if (std::optional<std::string> code = StripAddress(text)) OnCodeScanned(*code);
    // The host may have stopped the module inside the event.
    if (!CamReady.load(std::memory_order_acquire)) return;
  }
  if (!PauseScan.load(std::memory_order_acquire)) HandOverFrame();
}

void QRBaseModule::SubmitFrame(const engine::Color32* pixels, int width, int height) {
  const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
  CamPixels.resize(count);
  if (count) std::memcpy(CamPixels.data(), pixels, count * sizeof(engine::Color32));
  Width = width;
  Height = height;
  m_FrameTimeMs = engine::Clock::UnixMilliseconds();
  // Only a running worker ever lets go of a frame.
  if (WorkerRunning()) m_FrameInTransit.emplace();
  ProcessNewFrame.store(false, std::memory_order_release);
}

void QRBaseModule::FinishFrame() {
  // Taken while the frame is still the worker's, let go once the main thread may read the result: a
  // frame that waited for it finds it.
  std::optional<engine::InTransit> done = std::move(m_FrameInTransit);
  m_FrameInTransit.reset();
  ProcessNewFrame.store(true, std::memory_order_release);
}

void QRBaseModule::Worker() {
  while (!ThreadQuit.load(std::memory_order_acquire)) {
    if (ProcessNewFrame.load(std::memory_order_acquire)) {
      std::this_thread::sleep_for(kIdlePoll);
      continue;
    }
    // A frame handed over while scanning is paused (or with no pixels) is handed back unread: a frame from
    // before the pause is not read after it, and nothing waits for a frame no one reads.
    if (!CamReady.load(std::memory_order_acquire) || PauseScan.load(std::memory_order_acquire) || CamPixels.empty()) {
      FinishFrame();
      continue;
    }
    std::optional<std::string> result;
    try {
      result = m_BarcodeReader->Decode(CamPixels, Width, Height);
    } catch (const std::exception&) {
      // A frame the decoder refuses is handed back rather than tried again without end.
      FinishFrame();
      continue;
    }
    if (!result) {
      FinishFrame();
      continue;
    }
    if (m_FrameTimeMs - m_LastCheckMs > ResultWindowMs) {
      m_Text = *result;
      m_LastCheckMs = m_FrameTimeMs;
    }
    FinishFrame();
    for (int rested = 0; rested < ResultPauseMs && !ThreadQuit.load(std::memory_order_acquire); rested += 10)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

// ---- the daily code's picture -------------------------------------------------------------------------

void QRBaseModule::OnGenerateQRCode() {
  if (IsGeneratingQRCode) return;
  StartCoroutine(GenerateQRCode());
}

engine::Routine QRBaseModule::GenerateQRCode() {
  IsGeneratingQRCode = true;
  if (GenerateQRButton) GenerateQRButton->SetInteractable(false);
  auto picture = std::make_shared<engine::Texture2D>(QRWidth, QRHeight);
  picture->SetPixels32(m_BarcodeWriter->Write(VTConstants::QRCodeLinkBiz() + QRConstants::QRDailyName));
  picture->Apply();
  co_yield nullptr;
  // The child is told either way: the code is in the gallery, or the device does not let it be saved.
  const bool saved =
      GallerySaver::SaveImageToGallery(*picture, GalleryAlbum, GalleryFileName) == GallerySaver::Permission::Granted;
  co_yield engine::WaitForSeconds{0.2f};
  if (GenerateQRText) {
    GenerateQRText->SetActive(true);
    if (auto* text = GenerateQRText->GetComponentInChildren<engine::Text>())
      TextElementExt::SetLocalizedText(text, saved ? QRConstants::DailySaved : QRConstants::DailyNotAllowed, false);
  }
  co_yield nullptr;
  picture.reset();
  co_yield nullptr;
  if (GenerateQRButton) GenerateQRButton->SetInteractable(true);
  IsGeneratingQRCode = false;
  auto event = std::make_shared<AnalyticsTrackEvent>();
  event->Category = "QR Scan";
  event->Action = "QR Code Internal Generated";
  event->Label = QRConstants::QRDailyName;
  VTDispatcher::Instance().Dispatch(std::make_shared<TrackAnalyticsEventAction>(event));
  co_yield engine::WaitForSeconds{3.5f};
  if (GenerateQRText) GenerateQRText->SetActive(false);
}

}  // namespace vta
