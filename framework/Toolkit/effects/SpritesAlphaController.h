#pragma once
// Fades sprites by the interpolation and switches a sprite's renderer off while it is nearly transparent.

#include <vector>

#include "engine/core/Ref.h"
#include "engine/media/images/Sprite.h"
#include "framework/Toolkit/effects/EffectController.h"

namespace vta {

class SpritesAlphaController : public EffectController {
 public:
  struct SpriteSetting {
    engine::Ref<engine::SpriteRenderer> Renderer;
    // Set up in scenes beside the particle entries' range, but not read: a sprite's alpha is t itself.
    float From = 0.0f;
    float To = 0.0f;
  };
  float MinAlphaToTurnOff = 0.0f;
  std::vector<SpriteSetting> Sprites;

  // Each sprite's alpha becomes t limited to 0..1, its colour kept; its renderer is enabled only while that
  // alpha is above MinAlphaToTurnOff.
  void ApplyChanges(float interpolation) override;
};

}  // namespace vta
