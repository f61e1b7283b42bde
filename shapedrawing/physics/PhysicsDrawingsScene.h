#pragma once
// The physics drawings' scene, built in code, and its registration.

#include <memory>
#include <string>
#include <string_view>

#include "engine/math/Math.h"

namespace engine {
class AudioClip;
class Button;
class Camera;
class Transform;
class Scene;
class SceneObject;
class SceneRegistry;
class TemplateRegistry;
}  // namespace engine

namespace vta::theme {
enum class ButtonStyle;
}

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
// A square button of the drawing activities' bars: the theme's fill of `style` with an icon.
engine::Button* BarButton(engine::Transform& root, const std::string& name, engine::Vector2 at, std::string_view icon,
                          vta::theme::ButtonStyle style);
// The theme's backdrop behind everything `camera` shows (a canvas at the far end of its view, taking no
// touches, so strokes start on it).
void Backdrop(engine::Camera& camera);
// The explosion's body: a trigger circle that pushes away from its centre and against gravity.
void BuildExplosionBody(engine::SceneObject& root);
// Registers the activity's scenes; app/ calls it at start.
void RegisterShapeDrawingScenes(engine::SceneRegistry& scenes, engine::TemplateRegistry& templates);

}  // namespace VTPhysicsDrawings
