#pragma once
// Small steps of building the games' object templates in code.

namespace engine {
class RectTransform;
class SceneObject;
}  // namespace engine

namespace vta::TemplateParts {

engine::SceneObject* Child(engine::SceneObject& parent, const char* name);
// A child with a UI rectangle.
engine::RectTransform* UiChild(engine::SceneObject& parent, const char* name);

}  // namespace vta::TemplateParts
