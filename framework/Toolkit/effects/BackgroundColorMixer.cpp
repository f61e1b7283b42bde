/*
 * Blends the camera and the materials with the same interpolation; a missing camera or an entry
 * without a material is skipped and the rest still change.
 */
#include "framework/Toolkit/effects/BackgroundColorMixer.h"

namespace vta {

void BackgroundColorMixer::ApplyChanges(float interpolation) {
  if (engine::Camera* camera = MainCamera.Get())
    camera->backgroundColor = engine::Color::Lerp(CameraFrom, CameraTo, interpolation);
  for (auto& b : Backgrounds) {
    if (!b.BackgroundMaterial) continue;
    b.BackgroundMaterial->SetMainColor(engine::Color::Lerp(b.ColorFrom, b.ColorTo, interpolation));
  }
}

}  // namespace vta
