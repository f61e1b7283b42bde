#pragma once
// The catch game's object templates, built in code: the root with its store, the game canvas with the
// score label, the canvas of the bucket's drag area and the item introduction panel; the panel's item.

namespace engine {
class TemplateRegistry;
}

namespace vta {

inline constexpr const char* kBucketTemplate = "Templates/StoryGames/Bucket";

void RegisterBucketTemplates(engine::TemplateRegistry& templates);

}  // namespace vta
