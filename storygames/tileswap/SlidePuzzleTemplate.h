#pragma once
// The tile-swap puzzle's object templates, built in code: the root with its store, canvas, audio
// source, board, input and hint renderer; the tile.

namespace engine {
class TemplateRegistry;
}

namespace vta {

inline constexpr const char* kSlidePuzzleTemplate = "Templates/StoryGames/SlidePuzzle";

void RegisterSlidePuzzleTemplates(engine::TemplateRegistry& templates);

}  // namespace vta
