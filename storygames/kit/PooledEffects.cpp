/*
 * Spawns short particle effects from the shared pool and registers the templates they are made
 * from. A spawned effect is played at once and handed back to the pool after a delay taken from
 * its own duration.
 */
#include "storygames/kit/PooledEffects.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/media/drawing/ParticleSystem.h"
#include "storygames/kit/PoolManager.h"

namespace vta {

void SpawnPooledEffect(const std::string& effectTemplate, engine::Vector3 position) {
  using PoolingSystem::PoolManager;
  // Asks ContainsPool first because GetPool logs an error for a missing pool, and a game without
  // effects is a normal case here.
  if (effectTemplate.empty() || !PoolManager::ContainsPool(kEffectsPool)) return;
  PoolingSystem::Pool* pool = PoolManager::GetPool(kEffectsPool);
  engine::SceneObject* made = pool->Spawn(effectTemplate, position, engine::Quaternion::Identity());
  if (!made) return;
  auto* particles = made->GetComponent<engine::ParticleSystem>();
  const float duration = particles ? particles->main.duration : 1.0f;
  // Needed because AddParticleEffect turns playOnAwake off.
  if (particles) particles->Play();
  // The floor keeps a zero duration from returning the object at once: 0 becomes 0.06 s, while 0.5
  // stays 0.5.
  pool->Despawn(made, std::max(duration, 0.06f));
}

engine::ParticleSystem* AddParticleEffect(engine::SceneObject& object, float duration, bool loop) {
  auto* particles = object.AddComponent<engine::ParticleSystem>();
  particles->main.duration = duration;
  particles->main.loop = loop;
  particles->main.playOnAwake = false;
  particles->main.startLifetime = duration;
  particles->Stop(true, engine::ParticleSystemStopBehavior::StopEmittingAndClear);
  return particles;
}

void RegisterGameEffectTemplate(engine::TemplateRegistry& templates) {
  for (const char* path : {kEffectTemplate, kHintEffectTemplate, kPowerEffectTemplate, kRevealEffectTemplate,
                           kMatchEffectTemplate, kMissEffectTemplate})
    templates.Register(path, [](engine::SceneObject& root) { AddParticleEffect(root, 0.5f, false); });
}

}  // namespace vta
