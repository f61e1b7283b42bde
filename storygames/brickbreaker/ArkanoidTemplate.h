#pragma once
// The brick breaker's object templates, built in code: the game's root with its store, field, paddle,
// walls, bottom sensor, canvases and hint renderer, and the pieces its pools hand out.

namespace engine {
class TemplateRegistry;
}

namespace vta {

inline constexpr const char* kArkanoidTemplate = "Templates/StoryGames/Arkanoid";

void RegisterArkanoidTemplates(engine::TemplateRegistry& templates);

}  // namespace vta
