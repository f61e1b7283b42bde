#include "camservice/QRFallbackModule.h"

#include "engine/device/DeviceCamera.h"
#include "engine/media/Texture2D.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/RawImage.h"

namespace vta {

void QRFallbackModule::SetCamTexture(std::shared_ptr<engine::DeviceCamera> camera) {
  m_CamTexture = std::move(camera);
  ShowFeed();
}

void QRFallbackModule::ShowFeed() {
  if (CamFeed && m_CamTexture) CamFeed->texture = m_CamTexture->Texture();
}

void QRFallbackModule::Init() {
  if (RatioFitter) RatioFitter->SetEnabled(false);
  SpeakPrompt();
}

engine::Routine QRFallbackModule::GetSize() {
  while (!m_CamTexture || !m_CamTexture->DidUpdateThisFrame()) co_yield nullptr;
  Width = m_CamTexture->Width();
  Height = m_CamTexture->Height();
}

void QRFallbackModule::Update() {
  if (m_CamTexture && m_CamTexture->DidUpdateThisFrame()) {
    if (RatioFitter && !RatioFitter->Enabled()) {
      RatioFitter->SetAspectRatio(static_cast<float>(m_CamTexture->Width()) / static_cast<float>(m_CamTexture->Height()));
      RatioFitter->SetEnabled(true);
    }
    if (m_CamTexture->IsPlaying()) ShowFeed();
    if (CamFeed) {
      const bool mirrored = m_CamTexture->VideoVerticallyMirrored();
      const float angle = (mirrored ? 180.0f : 0.0f) - static_cast<float>(m_CamTexture->VideoRotationAngle());
      CamFeed->GetTransform().SetLocalEulerAngles({0.0f, 0.0f, angle});
      CamFeed->uvRect = mirrored ? engine::Rect{1, 0, -1, 1} : engine::Rect{0, 0, 1, 1};
    }
  }
  OnFrameEvent();
}

void QRFallbackModule::HandOverFrame() {
  if (!m_CamTexture || !m_CamTexture->IsPlaying()) return;
  std::shared_ptr<engine::Texture2D> picture = m_CamTexture->Texture();
  if (!picture) return;
  std::span<const engine::Color32> pixels = std::as_const(*picture).Pixels();
  SubmitFrame(pixels.data(), picture->Width(), picture->Height());
}

}  // namespace vta
