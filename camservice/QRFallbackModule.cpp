/*
 * Feeds the scanner from a device camera. Each Update refreshes the shown feed, then runs the
 * base's hand-over, which calls HandOverFrame when scanning may go on. The picture's pixels then
 * go to SubmitFrame, which copies them.
 */
#include "camservice/QRFallbackModule.h"

#include "camservice/CameraFeedView.h"

#include "engine/device/capture/DeviceCamera.h"
#include "engine/media/images/Texture2D.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/RawImage.h"

namespace vta {

void QRFallbackModule::SetCamTexture(std::shared_ptr<engine::DeviceCamera> camera) {
  m_CamTexture = std::move(camera);
  ShowFeed();
}

void QRFallbackModule::ShowFeed() { CameraFeedView::Show(m_CamTexture.get(), CamFeed.Get()); }

void QRFallbackModule::Init() {
  if (RatioFitter) RatioFitter->SetEnabled(false);
  SpeakPrompt();
}

// Polls once per engine frame, so the size is read only from a camera that is set and has just
// updated.
engine::Routine QRFallbackModule::GetSize() {
  while (!m_CamTexture || !m_CamTexture->DidUpdateThisFrame()) co_yield nullptr;
  Width = m_CamTexture->Width();
  Height = m_CamTexture->Height();
}

void QRFallbackModule::Update() {
  CameraFeedView::Update(m_CamTexture.get(), CamFeed.Get(), RatioFitter.Get());
  OnFrameEvent();
}

void QRFallbackModule::HandOverFrame() {
  // Returning early hands nothing over, so a later Update can try again.
  if (!m_CamTexture || !m_CamTexture->IsPlaying()) return;
  std::shared_ptr<engine::Texture2D> picture = m_CamTexture->Texture();
  if (!picture) return;
  std::span<const engine::Color32> pixels = std::as_const(*picture).Pixels();
  SubmitFrame(pixels.data(), picture->Width(), picture->Height());
}

}  // namespace vta
