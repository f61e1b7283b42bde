/*
 * Starts each particle system in turn and then the sound, skipping any reference that is null, so
 * either may be left unset.
 */
#include "musicgame/ui/Firework.h"

#include "engine/audio/AudioSource.h"
#include "engine/media/drawing/ParticleSystem.h"

namespace Tessant::Gnombles {

void Firework::Explode() {
  for (const engine::Ref<engine::ParticleSystem>& system : particles)
    if (engine::ParticleSystem* p = system.Get()) p->Play();
  if (engine::AudioSource* source = audio.Get()) source->Play();
}

}  // namespace Tessant::Gnombles
