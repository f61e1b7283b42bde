#pragma once
// The catch game's object templates, built in code: the root with its store, the spawner, the bucket with
// its shield and opening, the game canvas with the score label and the item introduction panel, the
// canvas of the bucket's drag area; the falling item, the power item and the panel's item.

namespace engine {
class TemplateRegistry;
}

namespace vta {

inline constexpr const char* kBucketTemplate = "Templates/StoryGames/Bucket";

void RegisterBucketTemplates(engine::TemplateRegistry& templates);

}  // namespace vta
