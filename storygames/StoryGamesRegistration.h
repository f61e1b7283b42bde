#pragma once
// The story mini-games' templates and their entries in the story player's game registry; the app calls
// this once at start-up.

namespace engine {
class SceneRegistry;
class TemplateRegistry;
}  // namespace engine

namespace vta {

void RegisterStoryGames(engine::SceneRegistry& scenes, engine::TemplateRegistry& templates);

}  // namespace vta
