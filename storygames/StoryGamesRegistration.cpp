/*
 * Connects each of the eight story mini-games to the two registries needed to create it: the
 * template registry receives the builders for its objects, and StoryGameRegistry links its game
 * type to a template key and a function that reads its JSON section. Nothing is built or parsed
 * here.
 */
#include "storygames/StoryGamesRegistration.h"

#include "engine/core/Scene.h"
#include "engine/io/Json.h"
#include "storygames/brickbreaker/ArkanoidTemplate.h"
#include "storygames/brickbreaker/StoryArkanoidGame.h"
#include "storygames/cardpairs/MemTemplate.h"
#include "storygames/catchitems/BucketTemplate.h"
#include "storygames/catchitems/StoryBucketGame.h"
#include "storygames/colouring/DATemplate.h"
#include "storygames/colouring/StoryDrawingActivityGame.h"
#include "storygames/cardpairs/StoryMemoryGame.h"
#include "storygames/hints/OnBoardingTemplate.h"
#include "storygames/jigsaw/JigsawTemplate.h"
#include "storygames/jigsaw/StoryJigsawPuzzleGame.h"
#include "storygames/kit/PooledEffects.h"
#include "storygames/quiz/QuizTemplate.h"
#include "storygames/quiz/StoryQuizGame.h"
#include "storygames/tileswap/SlidePuzzleTemplate.h"
#include "storygames/tileswap/StorySlidePuzzleGame.h"
#include "storygames/whack/StoryWhacGame.h"
#include "storygames/whack/WhacTemplate.h"
#include "storyplayer/games/StoryGameRegistry.h"

namespace vta {

void RegisterStoryGames(engine::SceneRegistry& /*scenes*/, engine::TemplateRegistry& templates) {
  // The hint control and the game effect are registered apart from the games, as they have no game
  // type and so no StoryGameRegistry entry.
  templates.Register(kOnBoardingControlTemplate, BuildOnBoardingControl);
  RegisterGameEffectTemplate(templates);
  RegisterArkanoidTemplates(templates);
  // The template key given here has to be one that the template registry knows, or the game type
  // would point to nothing. A new game therefore needs both steps: its templates and this entry.
  StoryGameRegistry::Register(StoryGameType::Arkanoid, kArkanoidTemplate,
                              [](const engine::JsonNode& section) { return StoryArkanoidGame::Read(section); });
  RegisterBucketTemplates(templates);
  StoryGameRegistry::Register(StoryGameType::Bucket, kBucketTemplate,
                              [](const engine::JsonNode& section) { return StoryBucketGame::Read(section); });
  RegisterDrawingActivityTemplates(templates);
  // The lambdas capture nothing, so they stay valid after this function returns. Read runs only
  // when the registry calls one with a section.
  StoryGameRegistry::Register(StoryGameType::DrawingActivity, kDrawingActivityTemplate,
                              [](const engine::JsonNode& section) { return StoryDrawingActivityGame::Read(section); });
  RegisterMemoryTemplates(templates);
  StoryGameRegistry::Register(StoryGameType::Memory, kMemoryTemplate,
                              [](const engine::JsonNode& section) { return StoryMemoryGame::Read(section); });
  RegisterQuizTemplates(templates);
  // The enumerator is spelled Quizz while the template and the class use Quiz; the three still
  // belong together.
  StoryGameRegistry::Register(StoryGameType::Quizz, kQuizTemplate,
                              [](const engine::JsonNode& section) { return StoryQuizGame::Read(section); });
  RegisterSlidePuzzleTemplates(templates);
  StoryGameRegistry::Register(StoryGameType::SlidePuzzle, kSlidePuzzleTemplate,
                              [](const engine::JsonNode& section) { return StorySlidePuzzleGame::Read(section); });
  RegisterJigsawTemplates(templates);
  StoryGameRegistry::Register(StoryGameType::JigsawPuzzle, kJigsawTemplate,
                              [](const engine::JsonNode& section) { return StoryJigsawPuzzleGame::Read(section); });
  RegisterWhacTemplates(templates);
  StoryGameRegistry::Register(StoryGameType::Whac, kWhacTemplate,
                              [](const engine::JsonNode& section) { return StoryWhacGame::Read(section); });
}

}  // namespace vta
