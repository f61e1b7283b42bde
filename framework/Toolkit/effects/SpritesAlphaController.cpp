/*
 * Uses the clamped interpolation as alpha; the comparison is strict, so a sprite whose alpha
 * equals MinAlphaToTurnOff is disabled.
 */
#include "framework/Toolkit/effects/SpritesAlphaController.h"

#include "engine/math/Math.h"

namespace vta {

void SpritesAlphaController::ApplyChanges(float interpolation) {
  for (auto& s : Sprites) {
    engine::SpriteRenderer* renderer = s.Renderer.Get();
    if (!renderer) continue;
    const float alpha = engine::Mathf::Clamp01(interpolation);
    renderer->color.a = alpha;
    renderer->SetEnabled(alpha > MinAlphaToTurnOff);
  }
}

}  // namespace vta
