#pragma once
// The avatars of the shipped gallery as simple figures of meshes, each in its own colours: legs, body,
// arms, head and a hat or helmet, face to +z, feet at the origin, about AvatarFigureHeight tall. The same
// figure walks the islands (world space) and stands in the menu, the play room and the gallery (under a
// canvas, where the canvas draws meshes in its own space).

#include <string>

#include "services/accounts/AvatarModelType.h"

namespace engine {
class RectTransform;
class SceneObject;
class Transform;
}  // namespace engine

namespace vta {

inline constexpr float AvatarFigureHeight = 2.0f;

// Builds the figure's parts under `root` (named "Figure"; each part a mesh with its own material).
void BuildAvatarFigure(engine::SceneObject& root, AvatarModelType type);

// Stands a figure in a screen rectangle: scaled to the rectangle's height, feet on its lower edge, the
// face turned to the child. `figure` must be a child of `rect`.
void FitAvatarFigure(engine::SceneObject& figure, const engine::RectTransform& rect);

// Makes the avatar model `templatePath` under `container`: fitted to it when it is a screen rectangle,
// else at its origin, unturned. Null when the template makes nothing.
engine::SceneObject* PlaceAvatarModel(const std::string& templatePath, engine::SceneObject* container);

}  // namespace vta
