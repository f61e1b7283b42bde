// A game page hosting a stand-in game through the plug-in contract: the registry reads the section, the
// host instantiates the template, initializes, subscribes and starts, and reacts to the end 1.5 s later.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/io/Json.h"
#include "storyplayer/games/StoryGameHost.h"
#include "storyplayer/games/StoryGameRegistry.h"
#include "tests/support/EngineFixture.h"

namespace vta::test {
namespace {

struct FakeParams : IGameParams {
  int Value = 0;
};

// A section whose record carries one number and whose lost action comes from the document.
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

// A game root that records its calls; the test ends the game.
class FakeGame : public engine::Component, public IGameAsset {
 public:
  engine::Signal<>& OnGameWon() override { return m_won; }
  engine::Signal<>& OnGameLost() override { return m_lost; }
  void InitializeGame(GameParamsPtr gParams) override {
    calls.push_back("init");
    params = GameParamsAs<FakeParams>(gParams);
  }
  void StartGame() override { calls.push_back("start"); }

  std::vector<std::string> calls;
  std::shared_ptr<FakeParams> params;
  engine::Signal<> m_won, m_lost;
};

class StoryGameHostTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    Eng().Templates().Register("Templates/FakeGame", [](engine::SceneObject& root) { root.AddComponent<FakeGame>(); });
    StoryGameRegistry::Register(StoryGameType::Whac, "Templates/FakeGame", [](const engine::JsonNode& json) {
      auto section = std::make_unique<FakeSection>();
      section->Value = static_cast<int>(json["Value"].AsInt());
      engine::json::Read(json["Lost"], section->Lost);
      return section;
    });
    page = engine::SceneObject::Create("Page");
    page->GetTransform().SetPosition({3, 4, 0});
    host = page->AddComponent<engine::Component>();
  }

  std::unique_ptr<IStoryGame> Section(const std::string& json) {
    return StoryGameRegistry::ReadSection(StoryGameType::Whac, engine::JsonNode::Parse(json));
  }

  HostedStoryGame Host(const IStoryGame& section) {
    return HostStoryGame(*host, section, &page->GetTransform(),
                         [this](const StoryAction& action) { performed.push_back(action.Type); });
  }

  engine::SceneObject* page = nullptr;
  engine::Component* host = nullptr;
  std::vector<StoryActionType> performed;
};

TEST_F(StoryGameHostTest, InitializesWithTheSectionsRecordThenStartsAtDepthTwo) {
  auto section = Section(R"({"Value": 7})");
  ASSERT_TRUE(section);
  HostedStoryGame game = Host(*section);
  ASSERT_TRUE(game.Root && game.Asset);
  auto* fake = game.Root->GetComponent<FakeGame>();
  EXPECT_EQ(fake->calls, (std::vector<std::string>{"init", "start"}));
  ASSERT_TRUE(fake->params);
  EXPECT_EQ(fake->params->Value, 7);
  const engine::Vector3 position = game.Root->GetTransform().Position();
  EXPECT_FLOAT_EQ(position.x, 3);
  EXPECT_FLOAT_EQ(position.y, 4);
  EXPECT_FLOAT_EQ(position.z, 2);
}

TEST_F(StoryGameHostTest, WonAndLostReachTheStoryOneAndAHalfSecondsLater) {
  struct Case {
    const char* json;
    bool won;
    StoryActionType expected;
  } cases[] = {
      {R"({})", true, StoryActionType::GoToNextPage},
      {R"({"Lost": {"Type": 6}})", false, StoryActionType::ReloadPage},
      {R"({})", false, StoryActionType::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    performed.clear();
    auto section = Section(c.json);
    HostedStoryGame game = Host(*section);
    auto* fake = game.Root->GetComponent<FakeGame>();
    (c.won ? fake->m_won : fake->m_lost)();
    TickSeconds(1.4f);
    EXPECT_TRUE(performed.empty());
    TickSeconds(0.2f);
    EXPECT_EQ(performed, std::vector<StoryActionType>{c.expected});
    engine::Destroy(game.Root);
    TickFrames(1);
  }
}

TEST_F(StoryGameHostTest, LeavingThePageBeforeTheDelayCancelsTheReaction) {
  auto section = Section("{}");
  HostedStoryGame game = Host(*section);
  game.Root->GetComponent<FakeGame>()->m_won();
  engine::Destroy(page);
  TickSeconds(2);
  EXPECT_TRUE(performed.empty());
}

TEST_F(StoryGameHostTest, AGameWithoutTemplateOrReaderHostsNothing) {
  EXPECT_EQ(StoryGameRegistry::ReadSection(StoryGameType::Quizz, engine::JsonNode::Parse("{}")), nullptr);
  struct Unregistered : FakeSection {
    StoryGameType GameType() const override { return StoryGameType::Quizz; }
  } unregistered;
  EXPECT_EQ(Host(unregistered).Root, nullptr);

  StoryPage linear;
  EXPECT_EQ(StoryGameRegistry::ReadSection(linear), nullptr);
  StoryPage whac;
  whac.Type = StoryPageKind::Game;
  whac.GameType = StoryGameKind::Whac;
  engine::json::Read(engine::JsonNode::Parse(R"({"Value": 3})"), whac.WhacGame);
  auto section = StoryGameRegistry::ReadSection(whac);
  ASSERT_TRUE(section);
  EXPECT_EQ(std::static_pointer_cast<FakeParams>(section->GameParams())->Value, 3);
}

}  // namespace
}  // namespace vta::test
