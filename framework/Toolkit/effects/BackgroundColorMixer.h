#pragma once
// Mixes the camera's background colour and background materials' colours by the interpolation.

#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/media/drawing/Camera.h"
#include "engine/media/drawing/Material.h"
#include "framework/Toolkit/effects/EffectController.h"

namespace vta {

class BackgroundColorMixer : public EffectController {
 public:
  struct BackgroundSetting {
    std::shared_ptr<engine::Material> BackgroundMaterial;
    engine::Color ColorFrom;
    engine::Color ColorTo;
  };
  engine::Ref<engine::Camera> MainCamera;  // may be empty
  engine::Color CameraFrom;
  engine::Color CameraTo;
  std::vector<BackgroundSetting> Backgrounds;

  // The camera's background becomes the mix of CameraFrom and CameraTo at t (t limited to 0..1), each
  // material's main colour the mix of its ColorFrom and ColorTo.
  void ApplyChanges(float interpolation) override;
};

}  // namespace vta
