#pragma once
// The quiz game's object templates, built in code: the root with its store, canvas, title, question
// panel, answer panel, block panel and screen; the answer button.

namespace engine {
class TemplateRegistry;
}

namespace vta {

inline constexpr const char* kQuizTemplate = "Templates/StoryGames/Quiz";
inline constexpr const char* kQuizAnswerTemplate = "Templates/StoryGames/Quiz/Answer";

void RegisterQuizTemplates(engine::TemplateRegistry& templates);

}  // namespace vta
