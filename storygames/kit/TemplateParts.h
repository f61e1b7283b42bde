#pragma once
// Small steps of building the games' object templates in code.

namespace engine {
class Canvas;
class RectTransform;
class SceneObject;
}  // namespace engine

namespace vta::TemplateParts {

// How far from the screen's side a game's corner controls and labels stand: the story page's corner
// buttons (Close, Next, Previous; up to 128 units wide, 20 from the corner) stand over every game.
inline constexpr float kBesideCornerButton = 170;

engine::SceneObject* Child(engine::SceneObject& parent, const char* name);
// A child with a UI rectangle.
engine::RectTransform* UiChild(engine::SceneObject& parent, const char* name);
// Makes the object a game's canvas: drawn by the camera at the 1920 x 1080 design size, taking taps.
engine::Canvas* AddCanvas(engine::SceneObject& object, int order = 0);
// A label of that size in the canvas's top-right corner, clear of the story page's Close button, which
// stands in that corner over every game.
engine::RectTransform* TopRightLabel(engine::SceneObject& parent, const char* name, float width, float height);

}  // namespace vta::TemplateParts
