/*
 * Switches a note's visible part and collider off and plays its hit or miss effects, passing over
 * a reference that yields no object, so a note without graphics, collider or effects is accepted.
 */
#include "musicgame/game/GameNote.h"

#include "engine/media/drawing/ParticleSystem.h"
#include "engine/space/Collider.h"

namespace Tessant::Gnombles {

namespace {

void PlayAll(const std::vector<engine::Ref<engine::ParticleSystem>>& systems) {
  for (const engine::Ref<engine::ParticleSystem>& system : systems)
    if (engine::ParticleSystem* p = system.Get()) p->Play();
}

}  // namespace

void GameNote::DisableGraphics() {
  if (engine::SceneObject* graphics = noteGraphics.Get()) graphics->SetActive(false);
}

void GameNote::DisableCollision() {
  if (engine::Collider* c = collider.Get()) c->SetEnabled(false);
}

void GameNote::OnGoodNote() { PlayAll(goodFx); }
void GameNote::OnBadNote() { PlayAll(badFx); }

}  // namespace Tessant::Gnombles
