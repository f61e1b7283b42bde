#pragma once
// Small steps of building the games' object templates in code.

namespace engine {
class Canvas;
class RectTransform;
class SceneObject;
}  // namespace engine

namespace vta::TemplateParts {

engine::SceneObject* Child(engine::SceneObject& parent, const char* name);
// A child with a UI rectangle.
engine::RectTransform* UiChild(engine::SceneObject& parent, const char* name);
// Makes the object a game's canvas: drawn by the camera at the 1920 x 1080 design size, taking taps.
engine::Canvas* AddCanvas(engine::SceneObject& object, int order = 0);

}  // namespace vta::TemplateParts
