/*
 * Gives the fitter on the same object the width-to-height ratio of the image's sprite: 400 by 200
 * gives 2. A missing component or sprite, or a zero height, changes nothing.
 */
#include "geoquiz/presentation/AutoAspectRatioFitter.h"

#include "engine/media/images/Sprite.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/Image.h"

namespace vta::Planet {

void AutoAspectRatioFitter::UpdateRatio() {
  auto* image = GetComponent<engine::Image>();
  if (!image || !image->sprite) return;
  auto* fitter = GetComponent<engine::AspectRatioFitter>();
  const engine::Rect rect = image->sprite->TextureRect();
  if (fitter && rect.height > 0) fitter->SetAspectRatio(rect.width / rect.height);
}

}  // namespace vta::Planet
