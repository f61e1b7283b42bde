// The catch game hosted on a game page: the section's record, the scoring of what the bucket catches,
// the win at the target score, the sway range repair, the item introduction and the score label.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/io/Json.h"
#include "engine/ui/Text.h"
#include "storygames/catchitems/BucketGameDriver.h"
#include "storygames/catchitems/BucketGameScoreRenderer.h"
#include "storygames/catchitems/BucketGameStore.h"
#include "storygames/catchitems/StoryBucketGame.h"
#include "storygames/hints/BucketOnBoarding.h"
#include "storyplayer/navigation/StoryPlayerDispatcher.h"
#include "tests/support/StoryGameFixture.h"

namespace vta::test {
namespace {

constexpr const char* kItems =
    R"({"BucketImage": {"URL": "/bucket.png"}, "ItemsToCatch": [{"URL": "/apple.png"}, {"URL": "/pear.png"}],
        "DangersToPrevent": [{"URL": "/bomb.png"}], "ScoreLabel": {"_String": {"Value": "Score: "}})";

class CatchItemsTest : public StoryGameFixture {
 protected:
  BucketGameStore* Play(const std::string& json) {
    section = StoryBucketGame::Read(engine::JsonNode::Parse(json));
    Host(*section);
    BucketGameStore* store = BucketGameStore::Instance();
    store->OnItemCatch.Connect([this](bool bad) { heard.push_back(bad ? "bad" : "good"); });
    store->OnItemLost.Connect([this](bool bad) { heard.push_back(bad ? "lost bad" : "lost good"); });
    store->OnGameEnded.Connect([this] { heard.push_back("won"); });
    store->RegisterObserver(&events);
    return store;
  }

  static void Catch(bool bad, bool shielded = false) {
    StoryPlayerDispatcher::Instance().Dispatch(std::make_shared<BUCKET_COUGHT_ITEM>(ItemState{bad, shielded}));
  }

  std::string Label() const {
    auto* renderer = engine::FindObjectOfType<BucketGameScoreRenderer>();
    return renderer && renderer->ScoreText ? renderer->ScoreText->text : "<none>";
  }

  // Records the names of the store's events.
  struct Events : Flux::IFluxStoreObserver {
    std::vector<std::string> names;
    void Refresh(Flux::EventPtr e) override {
      if (Flux::Is<BucketScoreChanged>(e)) names.push_back("changed");
      if (Flux::Is<BucketGameEnded>(e)) names.push_back("ended");
      if (Flux::Is<BucketObjectMoved>(e)) names.push_back("moved");
      if (Flux::Is<BucketPickedPower>(e)) names.push_back("power");
    }
  } events;

  std::unique_ptr<StoryBucketGame> section;
  std::vector<std::string> heard;
};

TEST(StoryBucketGameTest, SectionBuildsItsRecordAndListsItsResources) {
  auto game = StoryBucketGame::Read(engine::JsonNode::Parse(
      R"({"ItemsToCatch": [{"URL": "/a.png"}], "MinMovementFuziness": 0.4, "MaxMovementFuziness": 0.2,
          "TargetScore": 5, "ItemSize": {"Width": 1.5, "Height": 1}, "ShieldRadius": 3,
          "VictorySoundEffect": {"URL": "/win.wav"}, "PowerCollectSound": {"URL": "/power.wav"},
          "ItemCaughtSoundEffect": {"URL": "/pop.wav"},
          "ScoreLabel": {"_String": {"Value": "Apples: "}}})"));
  EXPECT_EQ(game->GameType(), StoryGameType::Bucket);
  EXPECT_EQ(game->OnGameLost().Type, StoryActionType::None);
  // No bucket picture: the item, then the power item's two layers.
  EXPECT_EQ(game->ImageResources().size(), 3u);
  EXPECT_EQ(game->ImageResources()[0]->URL, "/a.png");
  std::vector<std::string> sounds;
  for (auto* sound : game->AudioResources()) sounds.push_back(sound->URL);
  EXPECT_EQ(sounds, (std::vector<std::string>{"/pop.wav", "/win.wav", "/power.wav"}));

  auto params = game->BuildParams();
  EXPECT_EQ(params->Difficulty, MinigameDifficulty::Easy);
  EXPECT_EQ(params->TargetScore, 5);
  EXPECT_EQ(params->GoodImages.size(), 1u);
  EXPECT_TRUE(params->BadImages.empty());
  EXPECT_NE(params->PaddleAnimatedSprite, nullptr);
  EXPECT_FLOAT_EQ(params->MovimentFuzzyness.Min, 0.4f);
  EXPECT_FLOAT_EQ(params->MovimentFuzzyness.Max, 0.2f);
  EXPECT_FLOAT_EQ(params->ItemSize.x, 1.5f);
  EXPECT_FLOAT_EQ(params->PaddleSize.x, 2);
  EXPECT_FLOAT_EQ(params->ShieldRadius, 3);
  EXPECT_FLOAT_EQ(params->ItemSizeVariance, 0.25f);
  EXPECT_EQ(params->ScoreAttributes.DefaultText, "Apples: ");
  // Not loaded: no power item sprites, the template's own stay in use.
  EXPECT_EQ(params->PowerSprite, nullptr);
  EXPECT_EQ(params->PowerBackSprite, nullptr);

  auto defaults = BucketGameParams::GetDefault();
  EXPECT_EQ(defaults->ScoreAttributes.DefaultText, "Score: ");
  EXPECT_EQ(defaults->ScoreAttributes.FontSize, 30);
  EXPECT_FLOAT_EQ(defaults->PaddleSize.y, 2);
  EXPECT_FLOAT_EQ(defaults->ItemFallBaseSpeed, 2.5f);
}

TEST_F(CatchItemsTest, CatchesScoreAndTheScoreNeverGoesBelowZero) {
  struct Case {
    bool bad, shielded;
    int score;
    const char* label;
  } cases[] = {
      {true, false, 0, "Score: 0/10"},   // bad at 0 stays 0
      {false, false, 1, "Score: 1/10"},  // good scores
      {false, true, 2, "Score: 2/10"},   // good scores under the shield too
      {true, true, 2, "Score: 2/10"},    // the shield destroys the bad item
      {true, false, 1, "Score: 1/10"},   // bad without shield costs a point
  };
  BucketGameStore* store = Play(kItems + std::string("}"));
  EXPECT_EQ(Label(), "Score: 0/10");
  ASSERT_EQ(store->GameState, MiniGameState::Playing);
  for (const Case& c : cases) {
    const size_t before = events.names.size();
    Catch(c.bad, c.shielded);
    EXPECT_EQ(store->CurrentScore, c.score) << c.label;
    EXPECT_EQ(heard.back(), c.bad ? "bad" : "good");
    ASSERT_EQ(events.names.size(), before + 1);
    EXPECT_EQ(events.names.back(), "changed");
    EXPECT_EQ(Label(), c.label);
  }
  StoryPlayerDispatcher::Instance().Dispatch(std::make_shared<BUCKET_LOST_ITEM>(true));
  EXPECT_EQ(heard.back(), "lost bad");
  EXPECT_EQ(store->CurrentScore, 1);
  StoryPlayerDispatcher::Instance().Dispatch(std::make_shared<BUCKET_OBJECT_MOVED>());
  StoryPlayerDispatcher::Instance().Dispatch(std::make_shared<BucketPickedPower>(BucketPowerType::Shield));
  EXPECT_EQ(events.names, (std::vector<std::string>{"changed", "changed", "changed", "changed", "changed",
                                                    "moved", "power"}));
}

TEST_F(CatchItemsTest, TheTargetWinsAfterTheCatchIsRaisedAndClosesTheGame) {
  BucketGameStore* store = Play(kItems + std::string(R"(, "TargetScore": 3})"));
  ASSERT_EQ(store->GameState, MiniGameState::Playing);
  for (int i = 0; i < 3; ++i) Catch(false);
  EXPECT_EQ(heard, (std::vector<std::string>{"good", "good", "good", "won"}));
  EXPECT_EQ(store->GameState, MiniGameState::Closed);
  EXPECT_EQ(events.names.back(), "ended");
  Catch(false);
  EXPECT_EQ(store->CurrentScore, 3) << "a closed game ignores catches";
}

TEST_F(CatchItemsTest, LoadingRepairsTheSwayRangeAndOpensOrClosesTheIntroduction) {
  struct Case {
    const char* extra;
    float min, max;
    bool panelShown;
    size_t badShown;
  } cases[] = {
      {R"(, "MinMovementFuziness": 0.5, "MaxMovementFuziness": 0.2})", 0.5f, 0.51f, true, 1},
      {R"(, "MinMovementFuziness": 0.1, "MaxMovementFuziness": 0.3})", 0.1f, 0.3f, true, 1},
  };
  for (const Case& c : cases) {
    BucketGameStore* store = Play(kItems + std::string(c.extra));
    EXPECT_FLOAT_EQ(store->MovementFuzzyness.Min, c.min);
    EXPECT_FLOAT_EQ(store->MovementFuzzyness.Max, c.max);
    BucketOnBoarding* intro = store->m_BucketOnBoarding.Get();
    ASSERT_NE(intro, nullptr);
    EXPECT_EQ(intro->m_ItemsPanel->ActiveSelf(), c.panelShown);
    EXPECT_EQ(intro->BadImages().size(), c.badShown);
    EXPECT_EQ(intro->GoodImages().size(), 2u);
    Leave();
    TickFrames(1);
    heard.clear();
  }
  BucketGameStore* store = Play(R"({"ItemsToCatch": [{"URL": "/apple.png"}]})");
  EXPECT_FALSE(store->m_BucketOnBoarding->m_ItemsPanel->ActiveSelf()) << "no bad items: no introduction";
}

TEST_F(CatchItemsTest, TheLabelPulsesUpAndGreenForAPointAndDownAndRedForALoss) {
  Play(kItems + std::string("}"));
  auto* renderer = engine::FindObjectOfType<BucketGameScoreRenderer>();
  ASSERT_NE(renderer, nullptr);
  engine::Text* text = renderer->ScoreText.Get();
  const engine::Color start = text->color;
  struct Case {
    bool bad;
    float peak;
    engine::Color tint;
  } cases[] = {{false, 1.2f, renderer->PointEarnedTextColor}, {true, 0.8f, renderer->PointLostTextColor}};
  for (const Case& c : cases) {
    Catch(c.bad);
    TickSeconds(BucketGameScoreRenderer::PULSE_TIME);
    EXPECT_NEAR(text->GetTransform().LocalScale().x, c.peak, 0.03f);
    EXPECT_NEAR(text->color.r, c.tint.r, 0.05f);
    EXPECT_NEAR(text->color.g, c.tint.g, 0.05f);
    TickSeconds(BucketGameScoreRenderer::PULSE_TIME + 0.1f);
    EXPECT_NEAR(text->GetTransform().LocalScale().x, 1.0f, 0.001f);
    EXPECT_NEAR(text->color.r, start.r, 0.001f);
  }
  // Score 0 and a bad item: nothing lost, no pulse.
  Catch(true);
  TickSeconds(BucketGameScoreRenderer::PULSE_TIME);
  EXPECT_FLOAT_EQ(text->GetTransform().LocalScale().x, 1.0f);
  EXPECT_EQ(renderer->LastScore(), 0);
}

TEST_F(CatchItemsTest, TheDriverPlaysTheGameWithoutAStoryAfterTwoSeconds) {
  engine::SceneObject* object = engine::SceneObject::Create("Driver");
  auto* driver = object->AddComponent<BucketGameDriver>();
  driver->TargetScore = 2;
  driver->StartDriver();
  ASSERT_NE(driver->Game(), nullptr);
  BucketGameStore* store = BucketGameStore::Instance();
  EXPECT_EQ(store->GameState, MiniGameState::Ready);
  EXPECT_FLOAT_EQ(store->ItemFallBaseSpeed, 200);
  TickSeconds(2.1f);
  EXPECT_EQ(store->GameState, MiniGameState::Playing);
  EXPECT_FALSE(object->ActiveSelf());
  Catch(false);
  Catch(false);
  EXPECT_EQ(store->GameState, MiniGameState::Closed);
}

}  // namespace
}  // namespace vta::test
