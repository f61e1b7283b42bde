#pragma once
// The physics drawings' scene, built in code, and its registration.

#include <memory>
#include <string>

namespace engine {
class AudioClip;
class Scene;
class SceneObject;
class SceneRegistry;
class TemplateRegistry;
}  // namespace engine

namespace VTPhysicsDrawings {

// The entry scene named by the shipped content descriptor.
inline constexpr const char* PhysicsDrawingsSceneName = "DrawingsPhysicsScene";
// Template path of the plain page's drawing.
inline constexpr const char* DrawingTemplatePath = "PhysicsDrawings/Drawing";
inline constexpr const char* ExplosionTemplatePath = "PhysicsDrawings/Explosion";
inline constexpr const char* BurstTemplatePaths[] = {"PhysicsDrawings/Burst0", "PhysicsDrawings/Burst1",
                                                     "PhysicsDrawings/Burst2"};

void BuildPhysicsDrawingsScene(engine::Scene& scene);

// The drawing activities' small sounds: a fading sine sweep.
std::shared_ptr<engine::AudioClip> Sweep(const std::string& name, float fromHz, float toHz, float seconds);
// The explosion's body: a trigger circle that pushes away from its centre and against gravity.
void BuildExplosionBody(engine::SceneObject& root);
// Registers the activity's scenes; app/ calls it at start.
void RegisterShapeDrawingScenes(engine::SceneRegistry& scenes, engine::TemplateRegistry& templates);

}  // namespace VTPhysicsDrawings
