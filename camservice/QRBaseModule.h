#pragma once
// The camera service's code scanner: takes camera frames on the main thread, decodes them on a worker
// thread of its own and raises OnCodeScanned on the main thread with each accepted code, the QR address in
// front of it removed. A decoded text without the maker's or the brand's QR address is dropped; results
// within 5 s of the last stored one too. It also shows the prompt, plays the valid animation and saves the
// daily code's picture to the gallery.
//
// The two threads hand frames and results over by flags alone (atomic, release on write, acquire on read):
// the main thread writes the frame only while ProcessNewFrame is true and then clears it; the worker writes
// Text and LastCheck only while ProcessNewFrame is false and then sets it. Stop() ends the worker and
// joins it, so no frame is decoded once the module is stopped, disabled or destroyed. A frame handed over
// is work in transit (engine/core/Threads.h) until the worker has read it or handed it back unread (while
// scanning is paused), so a frame on the virtual clock can wait for its result.
//
// Variants: QRModule (AR camera frames) and QRFallbackModule (a device camera texture).

#include <atomic>
#include <cstdint>
#include <climits>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "camservice/ICamModule.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Signal.h"
#include "engine/core/Threads.h"
#include "engine/math/Math.h"

namespace engine {
class Animator;
class Button;
class Text;
}  // namespace engine

namespace vta {

class QRBarcodeReader;
class QRBarcodeWriter;

class QRBaseModule : public engine::Component, public ICamModule {
 public:
  static constexpr int QRWidth = 256;
  static constexpr int QRHeight = 256;
  static constexpr const char* HiddenParameter = "Hidden";
  static constexpr const char* ValidParameter = "Valid";
  // Where the daily code's picture goes.
  static constexpr const char* GalleryAlbum = "Vontrel";
  static constexpr const char* GalleryFileName = "QRCode {0}.png";
  // A stored result blocks further ones for this long.
  static constexpr int64_t ResultWindowMs = 5000;
  // The worker rests after each result.
  static constexpr int ResultPauseMs = 200;

  QRBaseModule();
  ~QRBaseModule() override;

  // Raised on the main thread with each accepted code.
  engine::Signal<const std::string&> OnCodeScanned;
  // Set in the template.
  engine::Ref<engine::Text> MessageText;
  engine::Ref<engine::Animator> MessageBoxAnimator;  // bool "Hidden"
  engine::Ref<engine::Animator> QRAnimator;          // bool "Valid"
  engine::Ref<engine::Button> GenerateQRButton;
  engine::Ref<engine::SceneObject> GenerateQRText;

  // ---- hand-over (see the top of this file) ----
  std::vector<engine::Color32> CamPixels;  // the frame handed to the worker, bottom row first
  int Width = 0;
  int Height = 0;
  std::atomic<bool> CamReady{false};
  std::atomic<bool> ThreadQuit{false};
  std::atomic<bool> ProcessNewFrame{false};
  std::atomic<bool> PauseScan{false};
  bool IsGeneratingQRCode = false;

  // ---- operations ----
  void SetPause(bool paused);
  void AnimateValid();
  void ShowKeyMessage(const std::string& key);
  void HideMessageBox();
  void OnClose() override;
  virtual void Stop();
  // Bound to GenerateQRButton.
  void OnGenerateQRCode();
  // The worker is running.
  bool WorkerRunning() const { return m_Thread.joinable(); }

  // The code inside a decoded text: every occurrence (any case) of the maker's QR address removed, else of
  // the brand's; none when the text holds neither address.
  static std::optional<std::string> StripAddress(const std::string& text);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 protected:
  virtual engine::Routine Launch();
  // Waits until the frame size is known.
  virtual engine::Routine GetSize() = 0;
  // Hands a new frame over; called by the hand-over only while scanning may go on.
  virtual void HandOverFrame() = 0;
  // The hand-over of each frame event: the stored result first, then a new frame.
  void OnFrameEvent();
  // Copies a frame into CamPixels (reusing its room) and gives it to the worker.
  void SubmitFrame(const engine::Color32* pixels, int width, int height);
  void SpeakPrompt();

 private:
  void Worker();
  // The worker's end of a frame: the result (if any) is published and the frame's transit let go.
  void FinishFrame();
  void JoinWorker();
  engine::Routine GenerateQRCode();

  std::unique_ptr<QRBarcodeReader> m_BarcodeReader;
  std::unique_ptr<QRBarcodeWriter> m_BarcodeWriter;
  std::thread m_Thread;
  // Written by the worker while ProcessNewFrame is false.
  std::string m_Text;
  int64_t m_LastCheckMs = INT64_MIN / 2;  // the zero date: the first code is taken at once
  // The wall-clock time of the frame in CamPixels (written with it).
  int64_t m_FrameTimeMs = 0;
  // Held from a frame's hand-over until the worker is done with it (written with the frame).
  std::optional<engine::InTransit> m_FrameInTransit;
  int m_ButtonListener = 0;
  bool m_ButtonBound = false;
};

}  // namespace vta
