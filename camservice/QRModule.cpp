/*
 * Drives the scanner from AR frame events. Each event runs the base's hand-over, which may start
 * Convert through HandOverFrame; the conversion can span several frames before its pixels go to
 * SubmitFrame. Init connects the events and Stop ends them.
 */
#include "camservice/QRModule.h"

#include <utility>
#include <vector>

#include "engine/device/capture/ARSession.h"
#include "engine/media/drawing/Camera.h"
#include "engine/media/images/Texture2D.h"

namespace vta {

void QRModule::Init(engine::Camera* camera) {
  CameraManager = camera;
  SpeakPrompt();
  m_FrameConnection = engine::ARSession::OnFrameReceived().ConnectScoped([this] { OnFrameEvent(); });
}

void QRModule::Stop() {
  // Disconnected first, so no frame event starts another hand-over while the base shuts the worker
  // down.
  m_FrameConnection.Disconnect();
  QRBaseModule::Stop();
}

// Nothing to wait for: the size comes with each converted picture.
engine::Routine QRModule::GetSize() { co_return; }

void QRModule::HandOverFrame() {
  // Frame events keep coming while a conversion waits; this lets only one run at a time.
  if (m_Converting) return;
  int width = 0;
  int height = 0;
  if (!engine::ARSession::TryGetLatestImageSize(width, height)) return;
  if (!IsActiveAndEnabled()) return;
  // Integer division drops the remainder: 1920 x 1080 becomes 640 x 360, and 1000 becomes 333.
  StartCoroutine(Convert(width / 3, height / 3));
}

engine::Routine QRModule::Convert(int width, int height) {
  m_Converting = true;
  std::shared_ptr<engine::ARImageConversion> conversion = engine::ARSession::ConvertLatestImage(width, height, true);
  while (!conversion->IsDone()) co_yield nullptr;
  if (conversion->Succeeded()) {
    const engine::ARCameraImage& image = conversion->Image();
    if (!Texture || Texture->Width() != image.width || Texture->Height() != image.height)
      Texture = std::make_shared<engine::Texture2D>(image.width, image.height, engine::TextureFormat::RGB24);
    Texture->LoadRawTextureData(image.ToRGBA32());
    std::span<const engine::Color32> pixels = std::as_const(*Texture).Pixels();
    SubmitFrame(pixels.data(), Texture->Width(), Texture->Height());
  } else if (!CamPixels.empty()) {
    // The previous frame is decoded again. Without one there is nothing to decode: the next picture is
    // converted instead (handing over an empty frame would stop the scanning for good).
    ProcessNewFrame.store(false, std::memory_order_release);
  }
  conversion.reset();
  m_Converting = false;
}

}  // namespace vta
