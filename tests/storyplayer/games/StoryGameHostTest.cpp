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
#include "tests/storyplayer/games/FakeStoryGame.h"
#include "tests/support/EngineFixture.h"

namespace vta::test {
namespace {

// Runs a fake game through the whole hosting path and watches what comes back. Section turns JSON
// into a game section through the registry, Host passes it to HostStoryGame with the page as
// parent, and the tests fire the fake's won or lost signal by hand. The resulting story actions
// arrive in the performed list, after simulated time has been ticked forward. SetUp has to
// register the fake before either helper is used, as both the reader and the template are looked
// up by game type.
class StoryGameHostTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    RegisterFakeStoryGame(Eng().Templates());
    page = engine::SceneObject::Create("Page");
    // An off-origin place, so that the position check can tell a game that follows its page from
    // one left at zero.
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
  // Action types in the order the host reported them; tests that host several games clear it
  // between rounds.
  std::vector<StoryActionType> performed;
};

TEST_F(StoryGameHostTest, InitializesWithTheSectionsRecordThenStartsAtDepthTwo) {
  auto section = Section(R"({"Value": 7})");
  ASSERT_TRUE(section);
  HostedStoryGame game = Host(*section);
  ASSERT_TRUE(game.Root && game.Asset);
  auto* fake = game.Root->GetComponent<FakeGame>();
  // Comparing the whole list proves the order and also that each call came exactly once.
  EXPECT_EQ(fake->calls, (std::vector<std::string>{"init", "start"}));
  ASSERT_TRUE(fake->params);
  EXPECT_EQ(fake->params->Value, 7);
  const engine::Vector3 position = game.Root->GetTransform().Position();
  EXPECT_FLOAT_EQ(position.x, 3);
  EXPECT_FLOAT_EQ(position.y, 4);
  // The page lies at z 0, so the depth of 2 comes from the hosting.
  EXPECT_FLOAT_EQ(position.z, 2);
}

// A win goes to the next page whatever the section holds, while a loss performs the section's own
// action. Without a "Lost" entry that action is None, and it is still reported, so the list holds
// one element and is not empty.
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
    // 1.4 s stays short of the 1.5 s delay, and the further 0.2 s brings the total to 1.6 s, just
    // past it.
    TickSeconds(1.4f);
    EXPECT_TRUE(performed.empty());
    TickSeconds(0.2f);
    EXPECT_EQ(performed, std::vector<StoryActionType>{c.expected});
    engine::Destroy(game.Root);
    // One frame lets the destruction take effect before the next game is hosted.
    TickFrames(1);
  }
}

TEST_F(StoryGameHostTest, LeavingThePageBeforeTheDelayCancelsTheReaction) {
  auto section = Section("{}");
  HostedStoryGame game = Host(*section);
  game.Root->GetComponent<FakeGame>()->m_won();
  // The page carries the host component and is the parent of the game, so both go while the
  // reaction is still pending. The 2 s that follow would be long enough for it to fire.
  engine::Destroy(page);
  TickSeconds(2);
  EXPECT_TRUE(performed.empty());
}

TEST_F(StoryGameHostTest, AGameWithoutTemplateOrReaderHostsNothing) {
  EXPECT_EQ(StoryGameRegistry::ReadSection(StoryGameType::Quizz, engine::JsonNode::Parse("{}")), nullptr);
  // Valid in all but its type: it reports Quizz, for which no template is registered, so the host
  // returns an empty result.
  struct Unregistered : FakeSection {
    StoryGameType GameType() const override { return StoryGameType::Quizz; }
  } unregistered;
  EXPECT_EQ(Host(unregistered).Root, nullptr);

  StoryPage linear;
  EXPECT_EQ(StoryGameRegistry::ReadSection(linear), nullptr);
  StoryPage whac;
  whac.Type = StoryPageKind::Game;
  whac.GameType = StoryGameKind::Whac;
  // Here the section travels inside a page record. The registry picks it by the page's kind and
  // game type, which is why the default page above yields null.
  engine::json::Read(engine::JsonNode::Parse(R"({"Value": 3})"), whac.WhacGame);
  auto section = StoryGameRegistry::ReadSection(whac);
  ASSERT_TRUE(section);
  EXPECT_EQ(std::static_pointer_cast<FakeParams>(section->GameParams())->Value, 3);
}

}  // namespace
}  // namespace vta::test
