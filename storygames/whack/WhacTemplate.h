#pragma once
// The whack-a-mole game's object templates, built in code: the root with its store, canvas, score
// display, board and hint renderer; the item (a picture over a back layer, with a 2-D collider that
// takes the taps); the tap effect.

namespace engine {
class TemplateRegistry;
}

namespace vta {

inline constexpr const char* kWhacTemplate = "Templates/StoryGames/Whac";

void RegisterWhacTemplates(engine::TemplateRegistry& templates);

}  // namespace vta
