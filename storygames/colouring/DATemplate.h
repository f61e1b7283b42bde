#pragma once
// The colouring game's object templates, built in code: the root with its store, the picture in its page
// container, the tool buttons, the palette strip, the mixer, the fill effect and the hint renderer; the
// palette's cell.

namespace engine {
class TemplateRegistry;
}

namespace vta {

inline constexpr const char* kDrawingActivityTemplate = "Templates/StoryGames/DrawingActivity";

void RegisterDrawingActivityTemplates(engine::TemplateRegistry& templates);

}  // namespace vta
