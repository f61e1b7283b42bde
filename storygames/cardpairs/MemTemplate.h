#pragma once
// The card-pairs game's object templates, built in code: the root with its store, canvas, board, input
// blocker, effects, power-up catcher and hint renderer; the card; the falling power-up.

namespace engine {
class TemplateRegistry;
}

namespace vta {

inline constexpr const char* kMemoryTemplate = "Templates/StoryGames/Memory";

void RegisterMemoryTemplates(engine::TemplateRegistry& templates);

}  // namespace vta
