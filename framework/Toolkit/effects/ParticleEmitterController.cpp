/*
 * Interpolates each live system's emission rate; From 10 and To 30 at 0.25 give a rate of 15.
 */
#include "framework/Toolkit/effects/ParticleEmitterController.h"

#include "engine/math/Math.h"

namespace vta {

void ParticleEmitterController::ApplyChanges(float interpolation) {
  for (auto& p : Particles) {
    engine::ParticleSystem* system = p.Particle.Get();
    if (!system) continue;
    system->emission.rateOverTime =
        engine::Mathf::Lerp(static_cast<float>(p.From), static_cast<float>(p.To), interpolation);
  }
}

}  // namespace vta
