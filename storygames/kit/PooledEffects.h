#pragma once
// A particle effect taken from the games' pool "Effects" at a position for the length of its own
// duration, and played.

#include <string>

#include "engine/math/Math.h"

namespace engine {
class ParticleSystem;
class SceneObject;
class TemplateRegistry;
}  // namespace engine

namespace vta {

inline constexpr const char* kEffectsPool = "Effects";
// A short burst that does not play by itself: the games' stand-in for their authored particle effects.
inline constexpr const char* kEffectTemplate = "Templates/StoryGames/Effect";

// A stopped particle system on `object` lasting `duration` seconds.
engine::ParticleSystem* AddParticleEffect(engine::SceneObject& object, float duration, bool loop);
void RegisterGameEffectTemplate(engine::TemplateRegistry& templates);

// Nothing without the pool or a template.
void SpawnPooledEffect(const std::string& effectTemplate, engine::Vector3 position);

}  // namespace vta
