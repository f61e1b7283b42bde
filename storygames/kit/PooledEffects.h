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
// Short bursts that do not play by themselves: the games' stand-ins for their authored particle
// effects, one template per use (a pool holds each template once).
inline constexpr const char* kEffectTemplate = "Templates/StoryGames/Effects/Burst";
inline constexpr const char* kHintEffectTemplate = "Templates/StoryGames/Effects/Hint";
inline constexpr const char* kPowerEffectTemplate = "Templates/StoryGames/Effects/Power";
inline constexpr const char* kRevealEffectTemplate = "Templates/StoryGames/Effects/Reveal";
inline constexpr const char* kMatchEffectTemplate = "Templates/StoryGames/Effects/Match";
inline constexpr const char* kMissEffectTemplate = "Templates/StoryGames/Effects/Miss";

// A stopped particle system on `object` lasting `duration` seconds.
engine::ParticleSystem* AddParticleEffect(engine::SceneObject& object, float duration, bool loop);
void RegisterGameEffectTemplate(engine::TemplateRegistry& templates);

// Nothing without the pool or a template.
void SpawnPooledEffect(const std::string& effectTemplate, engine::Vector3 position);

}  // namespace vta
