#pragma once
// The scanner fed by a device camera texture, which it also shows on screen, upright and at the camera's
// aspect ratio. Used in the fallback view (no AR runtime). Every engine frame it hands the camera's
// current picture to the decoding worker, reusing one pixel array.

#include <memory>

#include "camservice/QRBaseModule.h"

namespace engine {
class AspectRatioFitter;
class DeviceCamera;
class RawImage;
}  // namespace engine

namespace vta {

class QRFallbackModule : public QRBaseModule {
 public:
  // Set in the template.
  engine::Ref<engine::RawImage> CamFeed;
  engine::Ref<engine::AspectRatioFitter> RatioFitter;

  // The device camera; setting it also shows it in CamFeed.
  const std::shared_ptr<engine::DeviceCamera>& CamTexture() const { return m_CamTexture; }
  void SetCamTexture(std::shared_ptr<engine::DeviceCamera> camera);

  // Switches the ratio fitter off, shows and speaks "QR_PLACE".
  void Init();
  void Update() override;

 protected:
  engine::Routine GetSize() override;
  void HandOverFrame() override;

 private:
  void ShowFeed();

  std::shared_ptr<engine::DeviceCamera> m_CamTexture;
};

}  // namespace vta
