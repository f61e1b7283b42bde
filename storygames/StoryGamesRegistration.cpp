#include "storygames/StoryGamesRegistration.h"

#include "engine/core/Scene.h"
#include "engine/io/Json.h"
#include "storygames/brickbreaker/ArkanoidTemplate.h"
#include "storygames/brickbreaker/StoryArkanoidGame.h"
#include "storygames/hints/OnBoardingTemplate.h"
#include "storyplayer/games/StoryGameRegistry.h"

namespace vta {

void RegisterStoryGames(engine::SceneRegistry& /*scenes*/, engine::TemplateRegistry& templates) {
  templates.Register(kOnBoardingControlTemplate, BuildOnBoardingControl);
  RegisterArkanoidTemplates(templates);
  StoryGameRegistry::Register(StoryGameType::Arkanoid, kArkanoidTemplate,
                              [](const engine::JsonNode& section) { return StoryArkanoidGame::Read(section); });
}

}  // namespace vta
