#pragma once
// The animated drawings' scene, built in code, with its sheets, figures and stroke template.

namespace engine {
class Scene;
class SceneRegistry;
class TemplateRegistry;
}  // namespace engine

namespace VTAnimatedDrawings {

// The entry scene named by the shipped content descriptor.
inline constexpr const char* AnimatedDrawingsSceneName = "DrawingsAnimatedScene";
// Template paths of the stroke, the explosion and the shipped sheets (in page order).
inline constexpr const char* StrokeTemplatePath = "AnimatedDrawings/Stroke";
inline constexpr const char* ExplosionTemplatePath = "AnimatedDrawings/Explosion";
inline constexpr const char* SheetNames[] = {"AnimatedDrawings/Fish", "AnimatedDrawings/Snake",
                                             "AnimatedDrawings/Doodle"};

void BuildAnimatedDrawingsScene(engine::Scene& scene);
// Registers the scene and the activity's templates; app/ calls it at start.
void RegisterAnimatedDrawingsScenes(engine::SceneRegistry& scenes, engine::TemplateRegistry& templates);

}  // namespace VTAnimatedDrawings
