#pragma once
// Building blocks of the paint scenes: the camera with its intro, the canvas quad in its drawing container,
// the saved message, the top bar's groups and buttons, the pencil box and the event system.

#include <functional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace engine {
class AnimatorController;
class AnimatorState;
class Animator;
class Button;
class Camera;
class GridLayoutGroup;
class Scene;
class SceneObject;
class Text;
class Transform;
}  // namespace engine

namespace VTPaintEngine {

class PaintingRenderer;
class PencilSetRenderer;

namespace PaintSceneParts {

// The main camera, orthographic over the 1.92 x 1.08 sheet at the origin, with the pointer raycaster, the
// camera tilt and the intro animator (a 1.5 s "Intro" state, then "Idle"); `setup` puts the activity's intro
// notifier on the intro state and may add parameters to the controller.
engine::Animator* BuildCamera(
    engine::Scene& scene, const std::string& controllerName,
    const std::function<void(engine::AnimatorController& controller, engine::AnimatorState& intro)>& setup);
// The inactive drawing container and its canvas quad (a unit quad scaled to the sheet, with a collider).
engine::SceneObject* BuildCanvasQuad(engine::Scene& scene, engine::SceneObject*& container);
// The painter's render texture (1920 x 1080) and materials.
void SetupPainter(PaintingRenderer& painter);
engine::Text* BuildSavedMessage(engine::Transform& root);
// A grid group of the top bar, its holder object returned through `container`.
engine::GridLayoutGroup* Group(engine::Transform& parent, const std::string& name, engine::Vector2 at,
                               engine::Vector2 size, engine::Ref<engine::SceneObject>& container);
engine::Button* BarButton(engine::Transform& parent, const std::string& name, const std::string& label);
// The activity's close button in the top right corner, in the theme's close look.
engine::Button* CloseButton(engine::Transform& root);
// The pencil box (hidden) and everything its renderer refers to.
void BuildPencilBox(engine::Transform& root, PencilSetRenderer& set);
void EnsureEventSystem(engine::Scene& scene);

}  // namespace PaintSceneParts
}  // namespace VTPaintEngine
