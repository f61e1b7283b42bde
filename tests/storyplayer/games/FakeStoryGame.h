#pragma once
// A stand-in mini-game for the tests of game pages: a section whose record carries one number and whose
// lost action comes from the document ({"Value": 7, "Lost": {"Type": 6}}), and a game root that records
// its calls and that the test ends (and can show extra information, as the quiz does). Registered as
// the whack-a-mole type.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Signal.h"
#include "engine/io/Json.h"
#include "storyplayer/games/IGameAsset.h"
#include "storyplayer/games/IGameExtraInfoEvents.h"
#include "storyplayer/games/IStoryGame.h"
#include "storyplayer/games/StoryGameRegistry.h"

namespace vta::test {

struct FakeParams : IGameParams {
  int Value = 0;
};

class FakeSection : public IStoryGame {
 public:
  int Value = 0;
  StoryAction Lost;

  StoryGameType GameType() const override { return StoryGameType::Whac; }
  GameParamsPtr GameParams() const override {
    auto params = std::make_shared<FakeParams>();
    params->Value = Value;
    return params;
  }
  std::vector<StoryImageResource*> ImageResources() override { return {}; }
  std::vector<StoryAudioResource*> AudioResources() override { return {}; }
  std::vector<const StoryTextAttributes*> TextsAttributes() const override { return {}; }
  StoryAction OnGameLost() const override { return Lost; }
};

class FakeGame : public engine::Component, public IGameAsset, public IGameExtraInfoEvents {
 public:
  engine::Signal<>& OnExtraInfoStartedShowing() override { return m_extraShown; }
  engine::Signal<>& OnExtraInfoFinishedShowing() override { return m_extraHidden; }
  engine::Signal<>& OnGameWon() override { return m_won; }
  engine::Signal<>& OnGameLost() override { return m_lost; }
  void InitializeGame(GameParamsPtr gParams) override {
    calls.push_back("init");
    params = GameParamsAs<FakeParams>(gParams);
  }
  void StartGame() override { calls.push_back("start"); }

  std::vector<std::string> calls;
  std::shared_ptr<FakeParams> params;
  engine::Signal<> m_won, m_lost, m_extraShown, m_extraHidden;
};

inline constexpr const char* kFakeGameTemplate = "Templates/FakeGame";

inline void RegisterFakeStoryGame(engine::TemplateRegistry& templates) {
  templates.Register(kFakeGameTemplate, [](engine::SceneObject& root) { root.AddComponent<FakeGame>(); });
  StoryGameRegistry::Register(StoryGameType::Whac, kFakeGameTemplate, [](const engine::JsonNode& json) {
    auto section = std::make_unique<FakeSection>();
    section->Value = static_cast<int>(json["Value"].AsInt());
    engine::json::Read(json["Lost"], section->Lost);
    return section;
  });
}

}  // namespace vta::test
