#pragma once
// Building blocks for scene builders: UI objects with their usual components and defaults.

#include <string>

#include "engine/math/Math.h"

namespace engine {

class Button;
class Canvas;
class Image;
class RectTransform;
class SceneObject;
class Text;
class Transform;

namespace DefaultControls {

// An object with a rect transform, under `parent` when given.
SceneObject* CreateUIObject(const std::string& name, Transform* parent = nullptr);
// A root canvas (overlay unless changed) with a scaler and a graphic raycaster.
Canvas* CreateCanvas(const std::string& name = "Canvas", int sortingOrder = 0);
// A rectangle of `size` at `anchoredPosition`, centred in its parent.
RectTransform* CreateRect(const std::string& name, Transform* parent, Vector2 size, Vector2 anchoredPosition = {});
Image* CreateImage(const std::string& name, Transform* parent, Vector2 size, Vector2 anchoredPosition = {});
// A button with an image and a child "Text" label.
Button* CreateButton(const std::string& name, Transform* parent, Vector2 size, Vector2 anchoredPosition = {},
                     const std::string& label = {});
Text* CreateText(const std::string& name, Transform* parent, const std::string& text, Vector2 size = {160, 30});

}  // namespace DefaultControls
}  // namespace engine
