#pragma once
// Hosting one mini-game on a game page: instantiate the template of the section's game (depth 2, x and y
// kept), initialize it with a fresh parameter record of the section, listen to its end events and start
// it. 1.5 s after the game is won the story goes to the next page; 1.5 s after it is lost it performs the
// section's lost action. The waits are delayed calls of the hosting component, so leaving the page (which
// destroys the host and the game together) cancels them.

#include <functional>

#include "storyplayer/model/StoryActions.h"
#include "storyplayer/games/IGameAsset.h"
#include "storyplayer/games/IStoryGame.h"

namespace engine {
class Component;
class SceneObject;
class Transform;
}  // namespace engine

namespace vta {

struct HostedStoryGame {
  // Null when the game type has no template or the template has no IGameAsset.
  engine::SceneObject* Root = nullptr;
  IGameAsset* Asset = nullptr;
};

// Seconds between a game's end and the story's reaction.
inline constexpr float kStoryGameEndDelay = 1.5f;

// `perform` carries out the story action at the end (by default StoryAction::Perform).
HostedStoryGame HostStoryGame(engine::Component& host, const IStoryGame& section, engine::Transform* parent,
                              std::function<void(const StoryAction&)> perform = {});

}  // namespace vta
