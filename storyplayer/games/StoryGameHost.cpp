/*
 * Turns a section into a running game and ties its end to the story. The end events are connected
 * after initialization and before the start, so a game that ends at once is still heard. Each
 * handler schedules a delayed call on the host, which passes the story action to the perform
 * function.
 */
#include "storyplayer/games/StoryGameHost.h"

#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "storyplayer/util/StoryPlayerLogger.h"
#include "storyplayer/games/StoryGameRegistry.h"

namespace vta {

HostedStoryGame HostStoryGame(engine::Component& host, const IStoryGame& section, engine::Transform* parent,
                              std::function<void(const StoryAction&)> perform) {
  if (!perform) perform = [](const StoryAction& action) { action.Perform(); };
  const std::string path = StoryGameRegistry::Container().GetGameTemplate(section.GameType());
  if (path.empty()) {
    StoryPlayerLogger::LogError(std::string("No game template for the game type ") +
                                std::to_string(static_cast<int>(section.GameType())));
    return {};
  }
  engine::SceneObject* root = engine::Instantiate(path, parent);
  if (!root) return {};
  engine::Transform& transform = root->GetTransform();
  engine::Vector3 position = transform.Position();
  position.z = 2;
  transform.SetPosition(position);

  auto* asset = root->GetComponent<IGameAsset>();
  if (!asset) {
    StoryPlayerLogger::LogError("The game template " + path + " has no game root");
    return {root, nullptr};
  }
  asset->InitializeGame(section.GameParams());

  // The handlers reach the host through a Ref and do nothing when it gives null. The lost action
  // is read now, so they never need the section again.
  const engine::Ref<engine::Component> owner(&host);
  const StoryAction lostAction = section.OnGameLost();
  asset->OnGameWon().Connect([owner, perform] {
    if (auto* h = owner.Get()) h->Invoke([perform] { perform(StoryAction::GoToNextPage()); }, kStoryGameEndDelay);
  });
  asset->OnGameLost().Connect([owner, perform, lostAction] {
    if (auto* h = owner.Get()) h->Invoke([perform, lostAction] { perform(lostAction); }, kStoryGameEndDelay);
  });
  // Last, because both handlers must be connected by now.
  asset->StartGame();
  return {root, asset};
}

}  // namespace vta
