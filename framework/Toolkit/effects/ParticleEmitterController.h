#pragma once
// Sets the emission rate of particle systems between two rates by the interpolation.

#include <vector>

#include "engine/core/Ref.h"
#include "engine/media/drawing/ParticleSystem.h"
#include "framework/Toolkit/effects/EffectController.h"

namespace vta {

class ParticleEmitterController : public EffectController {
 public:
  struct ParticleSetting {
    engine::Ref<engine::ParticleSystem> Particle;
    int From = 0;
    int To = 0;
  };
  std::vector<ParticleSetting> Particles;

  // Each system's rate over time becomes From + (To - From) x t, with t limited to 0..1.
  void ApplyChanges(float interpolation) override;
};

}  // namespace vta
