// The catch game hosted on a game page: the section's record, the scoring of what the bucket catches,
// the win at the target score, the sway range repair, the item introduction and the score label; the
// spawner's columns and timing, falling items, the bucket with its shield and magnet (through the real
// 2-D physics), and the drag hint.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/audio/AudioClip.h"
#include "engine/io/Json.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/ui/Text.h"
#include "storygames/catchitems/BucketDropItem.h"
#include "storygames/catchitems/BucketGameDriver.h"
#include "storygames/catchitems/BucketGamePaddleRenderer.h"
#include "storygames/catchitems/BucketGameSpawnRenderer.h"
#include "storygames/catchitems/BucketGameScoreRenderer.h"
#include "storygames/catchitems/BucketGameStore.h"
#include "storygames/catchitems/StoryBucketGame.h"
#include "storygames/hints/BucketOnBoarding.h"
#include "storygames/hints/OnBoardingControl.h"
#include "storygames/hints/OnBoardingStore.h"
#include "storygames/kit/PoolManager.h"
#include "storyplayer/navigation/StoryPlayerDispatcher.h"
#include "tests/support/games/StoryGameFixture.h"

namespace vta::test {
namespace {

// The outer object is left open on purpose. Each use adds either "}" or more fields and then "}",
// so this text is no valid JSON by itself. It holds two good pictures and one bad one, the counts
// the introduction test relies on.
constexpr const char* kItems =
    R"({"BucketImage": {"URL": "/bucket.png"}, "ItemsToCatch": [{"URL": "/apple.png"}, {"URL": "/pear.png"}],
        "DangersToPrevent": [{"URL": "/bomb.png"}], "ScoreLabel": {"_String": {"Value": "Score: "}})";

class CatchItemsTest : public StoryGameFixture {
 protected:
  // Hosts the section first and only then connects the listeners, so whatever the store raises
  // while the page loads is not in heard or events. A test that calls this again leaves the old
  // page first, because assigning section destroys the previous one.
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

  // Goes straight through the dispatcher, with no item, collider or bucket involved. It tests the
  // scoring alone; the physical catch has its own test further down.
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
    // The tests are independent of each other and other events are dropped, so a test can compare
    // the whole list with the few kinds it cares about.
    void Refresh(Flux::EventPtr e) override {
      if (Flux::Is<BucketScoreChanged>(e)) names.push_back("changed");
      if (Flux::Is<BucketGameEnded>(e)) names.push_back("ended");
      if (Flux::Is<BucketObjectMoved>(e)) names.push_back("moved");
      if (Flux::Is<BucketPickedPower>(e)) names.push_back("power");
    }
  } events;

  static BucketGamePaddleRenderer* Bucket() { return engine::FindObjectOfType<BucketGamePaddleRenderer>(); }
  static BucketGameSpawnRenderer* Spawner() { return engine::FindObjectOfType<BucketGameSpawnRenderer>(); }

  // An item from the spawner's pool, set up falling straight down from (x, y), among the active items.
  static BucketDropItem* Drop(bool bad, float x, float y) {
    BucketGameStore* store = BucketGameStore::Instance();
    BucketGameSpawnRenderer* spawner = Spawner();
    // The item comes from the same pool and template the spawner names, so its way back to the
    // pool can be checked through Initialized.
    auto* item = PoolingSystem::PoolManager::GetPool("Items")->Spawn<BucketDropItem>(spawner->m_ItemTemplate);
    // The speed 2.5 equals the default ItemFallBaseSpeed. An item dropped 4 units above the bucket
    // therefore needs about 1.6 seconds to fall that far.
    item->Initialize(&spawner->GetTransform(), {x, y}, {1, 1}, {}, 2.5f, {}, {}, spawner->Floor(),
                     bad ? store->BadImages.front() : store->GoodImages.front(), nullptr, bad);
    BucketGameSpawnRenderer::ActiveItems().emplace_back(item);
    return item;
  }

  std::unique_ptr<StoryBucketGame> section;
  // What the store's signals said, in the order they were raised. Catches, losses and the win
  // share one list so that a test can check their order too.
  std::vector<std::string> heard;
};

TEST(StoryBucketGameTest, SectionBuildsItsRecordAndListsItsResources) {
  // Read and BuildParams work on the bare section, without a hosted page. The sway range is given
  // the wrong way round, 0.4 to 0.2, and the record must carry it unchanged, since the repair
  // belongs to loading.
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
  // The JSON names the victory sound first, yet the list starts with the catch sound: the section
  // sets the order, not the document.
  std::vector<std::string> sounds;
  for (auto* sound : game->AudioResources()) sounds.push_back(sound->URL);
  EXPECT_EQ(sounds, (std::vector<std::string>{"/pop.wav", "/win.wav", "/power.wav"}));

  auto params = game->BuildParams();
  EXPECT_EQ(params->Difficulty, MinigameDifficulty::Easy);
  EXPECT_EQ(params->TargetScore, 5);
  EXPECT_EQ(params->GoodImages.size(), 1u);
  EXPECT_TRUE(params->BadImages.empty());
  // No BucketImage was given, and still the record has a sprite for the bucket.
  EXPECT_NE(params->PaddleAnimatedSprite, nullptr);
  EXPECT_FLOAT_EQ(params->MovimentFuzzyness.Min, 0.4f);
  EXPECT_FLOAT_EQ(params->MovimentFuzzyness.Max, 0.2f);
  EXPECT_FLOAT_EQ(params->ItemSize.x, 1.5f);
  // The JSON sets no paddle size, shown here by the default of 2; the same goes for the size
  // variance below.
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
  // The rows run in one game and each builds on the score the row before left: 0, 1, 2, 2, 1.
  // Reordering them changes the expected values.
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
  // No TargetScore is given, so the "/10" in the labels is the default target.
  BucketGameStore* store = Play(kItems + std::string("}"));
  EXPECT_EQ(Label(), "Score: 0/10");
  ASSERT_EQ(store->GameState, MiniGameState::Playing);
  for (const Case& c : cases) {
    const size_t before = events.names.size();
    Catch(c.bad, c.shielded);
    EXPECT_EQ(store->CurrentScore, c.score) << c.label;
    EXPECT_EQ(heard.back(), c.bad ? "bad" : "good");
    // Every catch raises exactly one change event, also when the score stays as it was, as with a
    // bad item at 0 or under the shield.
    ASSERT_EQ(events.names.size(), before + 1);
    EXPECT_EQ(events.names.back(), "changed");
    EXPECT_EQ(Label(), c.label);
  }
  // A lost item is reported through OnItemLost only. The score stays at 1, and the full event list
  // below shows that no sixth "changed" came from it.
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
  // The third catch reaches the target of 3. Its "good" must come before "won", so listeners hear
  // the catch itself before the game ends.
  EXPECT_EQ(heard, (std::vector<std::string>{"good", "good", "good", "won"}));
  EXPECT_EQ(store->GameState, MiniGameState::Closed);
  EXPECT_EQ(events.names.back(), "ended");
  Catch(false);
  EXPECT_EQ(store->CurrentScore, 3) << "a closed game ignores catches";
}

TEST_F(CatchItemsTest, LoadingRepairsTheSwayRangeAndOpensOrClosesTheIntroduction) {
  // In the first row the minimum 0.5 lies above the maximum 0.2. The minimum is kept and the
  // maximum becomes 0.5 + 0.01 = 0.51. The second row is a proper range and stays untouched.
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
    // One bad picture and two good ones, as many as kItems lists under DangersToPrevent and
    // ItemsToCatch.
    EXPECT_EQ(intro->BadImages().size(), c.badShown);
    EXPECT_EQ(intro->GoodImages().size(), 2u);
    // The page must be left before the next row plays, because Play replaces the section this page
    // was built from.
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
  // Taken before the first pulse, so the later checks compare with the label's resting colour and
  // not with one on its way back.
  const engine::Color start = text->color;
  struct Case {
    bool bad;
    // The scale at the height of the pulse: a fifth larger for a point, a fifth smaller for a
    // loss.
    float peak;
    engine::Color tint;
  } cases[] = {{false, 1.2f, renderer->PointEarnedTextColor}, {true, 0.8f, renderer->PointLostTextColor}};
  // The order matters: the good item takes the score from 0 to 1, so the bad one after it has a
  // point to take away. With the rows swapped the bad item would cause no pulse.
  for (const Case& c : cases) {
    Catch(c.bad);
    // The pulse takes one PULSE_TIME out and another one back, so this is the moment of its peak.
    // The tolerances allow for frames that do not land exactly on it.
    TickSeconds(BucketGameScoreRenderer::PULSE_TIME);
    EXPECT_NEAR(text->GetTransform().LocalScale().x, c.peak, 0.03f);
    EXPECT_NEAR(text->color.r, c.tint.r, 0.05f);
    EXPECT_NEAR(text->color.g, c.tint.g, 0.05f);
    // The extra tenth of a second carries the label past the end of the way back, where scale and
    // colour must be at rest again.
    TickSeconds(BucketGameScoreRenderer::PULSE_TIME + 0.1f);
    EXPECT_NEAR(text->GetTransform().LocalScale().x, 1.0f, 0.001f);
    EXPECT_NEAR(text->color.r, start.r, 0.001f);
  }
  // Score 0 and a bad item: nothing lost, no pulse.
  Catch(true);
  TickSeconds(BucketGameScoreRenderer::PULSE_TIME);
  // An exact comparison is possible here because no animation has touched the scale since the last
  // pulse ended.
  EXPECT_FLOAT_EQ(text->GetTransform().LocalScale().x, 1.0f);
  EXPECT_EQ(renderer->LastScore(), 0);
}

TEST_F(CatchItemsTest, TheDriverPlaysTheGameWithoutAStoryAfterTwoSeconds) {
  engine::SceneObject* object = engine::SceneObject::Create("Driver");
  auto* driver = object->AddComponent<BucketGameDriver>();
  // The driver's own target replaces the section's, so the two catches at the end of this test are
  // enough to close the game.
  driver->TargetScore = 2;
  driver->StartDriver();
  ASSERT_NE(driver->Game(), nullptr);
  BucketGameStore* store = BucketGameStore::Instance();
  // StartDriver builds the game but does not start it. It stays Ready until the driver's two
  // seconds are over, and 2.1 seconds leave room for frame rounding.
  EXPECT_EQ(store->GameState, MiniGameState::Ready);
  EXPECT_FLOAT_EQ(store->ItemFallBaseSpeed, 200);
  TickSeconds(2.1f);
  EXPECT_EQ(store->GameState, MiniGameState::Playing);
  // The driver switches its own object off once the game runs.
  EXPECT_FALSE(object->ActiveSelf());
  Catch(false);
  Catch(false);
  EXPECT_EQ(store->GameState, MiniGameState::Closed);
}

TEST_F(CatchItemsTest, NothingFallsBeforeTheFirstMoveThenTenDropsUseTenColumns) {
  struct Interval {
    MinigameDifficulty difficulty;
    float seconds;
  } intervals[] = {{MinigameDifficulty::Easy, 1.0f},
                   {MinigameDifficulty::Normal, 1.0f},
                   {MinigameDifficulty::Medium, 0.84f},
                   {MinigameDifficulty::Hard, 0.66f}};
  // The interval is a plain function of the difficulty, so it can be checked for all four values
  // without a page.
  for (const Interval& c : intervals)
    EXPECT_NEAR(BucketGameSpawnRenderer::SpawnInterval(c.difficulty), c.seconds, 1e-4f);

  BucketGameStore* store = Play(kItems + std::string("}"));
  BucketGameSpawnRenderer* spawner = Spawner();
  ASSERT_TRUE(spawner && Bucket());
  // The game is already Playing here. Three seconds would bring several drops at Easy, so an empty
  // list shows that the spawner waits for the player and not for time.
  TickSeconds(3);
  EXPECT_FALSE(spawner->Spawning());
  EXPECT_TRUE(BucketGameSpawnRenderer::ActiveItems().empty());

  // Drops and the power item, in order of appearance, by the x they start at.
  std::vector<float> draws;
  // Remembers items by address, so one that stays active for many frames is counted once, and its
  // x is read when it is first seen.
  std::set<const BucketDropItem*> seen;
  int items = 0;
  auto look = [&] {
    for (const auto& ref : BucketGameSpawnRenderer::ActiveItems())
      if (ref && seen.insert(ref.Get()).second) {
        draws.push_back(ref->GetTransform().LocalPosition().x);
        ++items;
      }
  };
  // Even a tenth of a unit counts as the first move. It starts the spawner at once and also the
  // five seconds to the first power item.
  Bucket()->OnDrag({0.1f, 0});
  EXPECT_TRUE(spawner->Spawning());
  look();
  EXPECT_EQ(items, 1) << "the first drop comes at the first move";
  bool powerSeen = false;
  // Drops come at 0, 1, ... 8 seconds, which makes nine, and the power item at 5 makes the tenth
  // draw. Ending at 8.5 keeps the count clear of the drop at 9, whatever the frame rounding.
  for (float t = 0; t < 8.5f; t += kFrame) {
    TickFrames(1);
    look();
    // Only the first power item is recorded, on the frame it appears.
    if (!powerSeen && spawner->CurrentPowerUp()) {
      powerSeen = true;
      EXPECT_NEAR(t, 5.0f, 0.1f) << "the first power item comes 5 s after the first move";
      draws.push_back(spawner->CurrentPowerUp()->GetTransform().LocalPosition().x);
    }
  }
  EXPECT_TRUE(powerSeen);
  EXPECT_EQ(items, 9) << "one drop a second at Easy";
  ASSERT_EQ(draws.size(), 10u);
  ASSERT_EQ(spawner->SpawnPoints().size(), 10u);
  std::vector<float> columns;
  for (const auto& spot : spawner->SpawnPoints()) columns.push_back(spot.XPosition);
  const engine::Rect screen = store->ScreenRect;
  EXPECT_NEAR(columns.front(), screen.x + 0.5f, 1e-4f);
  // The columns start half a unit in and are (width - 0.5) / 10 apart. With a width of 20.5 the
  // step is 2, so the last column lies 18.5 from the left edge.
  EXPECT_NEAR(columns[9], screen.x + 0.5f + 9 * (screen.width - 0.5f) / 10, 1e-4f);
  std::sort(draws.begin(), draws.end());
  // After sorting, draw i must match column i. That holds only if each column was used exactly
  // once, so drops and power items take their columns from one shared round.
  for (size_t i = 0; i < 10; ++i) EXPECT_NEAR(draws[i], columns[i], 1e-3f) << "ten draws, ten columns";
}

TEST_F(CatchItemsTest, ItemsFallStraightWithoutSwayAndAreLostAtTheFloor) {
  BucketGameStore* store = Play(R"({"ItemsToCatch": [{"URL": "/apple.png"}]})");
  BucketGameSpawnRenderer* spawner = Spawner();
  // Items fall towards smaller y, and yMax is the lower edge of the screen here. The floor lies
  // 1.2 below that edge, so an item is out of sight before it counts as lost.
  EXPECT_NEAR(spawner->Floor(), store->ScreenRect.yMax() - 1.2f, 1e-4f);
  // The bucket stops at its edge margin however large the step is, and this drag is also the first
  // move that starts the drops.
  Bucket()->OnDrag({-20, 0});  // to the left edge, away from the drops
  store->CurrentScore = 2;
  for (int i = 0; i < 30 * 12; ++i) {
    for (const auto& ref : BucketGameSpawnRenderer::ActiveItems()) {
      ASSERT_FALSE(ref->Bad) << "without bad pictures every item is good";
      // Caught (on its way into the bucket) or pulled by a magnet the bucket took.
      if (!ref->Collider()->Enabled() || ref->Magnetized) continue;
      const float x = ref->GetTransform().LocalPosition().x;
      const auto& spots = spawner->SpawnPoints();
      EXPECT_TRUE(std::any_of(spots.begin(), spots.end(), [x](const auto& s) { return std::fabs(s.XPosition - x) < 1e-4f; }))
          << "without sway an item keeps its column";
    }
    TickFrames(1);
  }
  ASSERT_FALSE(heard.empty());
  // Without bad pictures no signal may speak of a bad item, so only "good" and "lost good" can
  // appear.
  for (const std::string& h : heard)
    if (h != "good") {
      EXPECT_EQ(h, "lost good");
    }
  EXPECT_GE(static_cast<int>(std::count(heard.begin(), heard.end(), "lost good")), 3);

  // With a sway factor of 0 an item keeps its column; with one it swings about it.
  const engine::Vector3 straight = FallStep({2, 3, 0}, 2, 0, 2.5f, 0.1f);
  EXPECT_FLOAT_EQ(straight.x, 2);
  EXPECT_FLOAT_EQ(straight.y, 2.75f);
  // The sway takes the sine of the new height, 2.75, and not of the old one. With a factor of 1 it
  // reaches half a unit to either side, so x is about 2.19 here.
  EXPECT_NEAR(FallStep({2, 3, 0}, 2, 1, 2.5f, 0.1f).x, 2 + 0.5f * std::sin(2.75f), 1e-5f);
}

TEST_F(CatchItemsTest, TheBucketStaysOnScreenAndMovesOnlyWhilePlaying) {
  BucketGameStore* store = Play(kItems + std::string("}"));
  BucketGamePaddleRenderer* bucket = Bucket();
  ASSERT_TRUE(bucket && bucket->Built());
  EXPECT_NEAR(bucket->GetTransform().LocalPosition().y, store->ScreenRect.yMax() + 1, 1e-4f);
  // Just over half of the default bucket width of 2, so the whole bucket stays visible at either
  // edge.
  EXPECT_FLOAT_EQ(bucket->SideMargin(), 1.05f);
  // The steps add up. -50 stops at the left margin, 2 moves on from there to 3.05, 50 stops at the
  // right margin, and 1 more changes nothing.
  struct Case {
    float delta, x;
  } cases[] = {{-50, store->ScreenRect.xMin() + 1.05f}, {2, store->ScreenRect.xMin() + 3.05f},
               {50, store->ScreenRect.xMax() - 1.05f}, {1, store->ScreenRect.xMax() - 1.05f}};
  for (const Case& c : cases) {
    const size_t before = events.names.size();
    bucket->OnDrag({c.delta, 0});
    EXPECT_NEAR(bucket->GetTransform().LocalPosition().x, c.x, 1e-4f);
    EXPECT_EQ(events.names.size(), before + 1) << "every drag step moves, also against the edge";
  }
  // Set directly, so no win and no end event are involved. A drag must then neither move the
  // bucket nor raise an event.
  store->GameState = MiniGameState::Closed;
  const size_t before = events.names.size();
  bucket->OnDrag({-3, 0});
  EXPECT_NEAR(bucket->GetTransform().LocalPosition().x, store->ScreenRect.xMax() - 1.05f, 1e-4f);
  EXPECT_EQ(events.names.size(), before);
}

TEST_F(CatchItemsTest, TheBucketCatchesThroughItsOpeningAndTheShieldDestroysBadItems) {
  // Each row starts with 3 points, so 4 means a point won, 2 a point lost and 3 a bad item that
  // cost nothing.
  struct Case {
    const char* name;
    bool bad, shielded;
    float offset;  // from the bucket's centre
    int score;
    bool removed, lostLater;
  } cases[] = {
      {"good", false, false, 0, 4, true, false},
      {"bad", true, false, 0, 2, true, false},
      {"good under the shield", false, true, 0, 4, true, false},
      {"bad in the shield circle", true, true, 0, 3, true, false},
      {"bad past the shield into the bucket", true, true, 1.0f, 3, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Only the last row narrows the shield to a radius of 1. Its item falls one unit beside the
    // centre and so passes the shield before it meets the bucket.
    BucketGameStore* store = Play(kItems + std::string(c.offset > 0 ? R"(, "ShieldRadius": 1})" : "}"));
    BucketGamePaddleRenderer* bucket = Bucket();
    store->CurrentScore = 3;
    // The shield comes through the same event a collected power item raises, so the bucket
    // switches it on by its normal path.
    if (c.shielded) StoryPlayerDispatcher::Instance().Dispatch(std::make_shared<BucketPickedPower>(BucketPowerType::Shield));
    EXPECT_EQ(bucket->Shielded(), c.shielded);
    const engine::Vector3 at = bucket->GetTransform().Position();
    BucketDropItem* item = Drop(c.bad, at.x + c.offset, at.y + 4);
    const engine::Ref<BucketDropItem> ref(item);
    heard.clear();
    // The bucket is never dragged here, so the spawner stays idle and the dropped item is the only
    // source of signals. That is why exactly one entry can be expected afterwards.
    for (int i = 0; i < 60 && heard.empty(); ++i) TickFrames(1);
    EXPECT_EQ(store->CurrentScore, c.score);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0], c.bad ? "bad" : "good");
    EXPECT_EQ(events.names.back(), "changed");
    // A caught item still travels into the bucket for a moment. Only after that does it go back to
    // the pool and lose its Initialized state.
    TickSeconds(0.4f);
    EXPECT_EQ(!item->Initialized, c.removed);
    if (c.lostLater) {
      // The item that got past the shield was reported as caught but stays alive. Reaching the
      // floor it is reported again, as lost, and the score remains 3.
      TickSeconds(2);
      EXPECT_EQ(heard.back(), "lost bad") << "it falls on without a collider";
      EXPECT_EQ(store->CurrentScore, 3);
    }
    Leave();
  }
}

TEST_F(CatchItemsTest, ShieldsAndMagnetsLastTheirOwnTimeAndOnlyGoodItemsArePulled) {
  Play(kItems + std::string("}"));
  BucketGamePaddleRenderer* bucket = Bucket();
  auto dispatch = [](BucketPowerType type) {
    StoryPlayerDispatcher::Instance().Dispatch(std::make_shared<BucketPickedPower>(type));
  };
  // A second shield taken while one is up ends with the first.
  dispatch(BucketPowerType::Shield);
  TickSeconds(3);
  dispatch(BucketPowerType::Shield);
  // This is 7.1 seconds after the first shield and 4.1 after the second. The shield is already
  // gone, so the second one did not extend it.
  TickSeconds(4.1f);
  EXPECT_FALSE(bucket->Shielded());
  // Now 7.2 seconds after the second shield as well: its own end must not change anything or bring
  // the shield back.
  TickSeconds(3.1f);
  EXPECT_FALSE(bucket->Shielded());

  // Within reach a good item is pulled (and follows the moving bucket); a bad one is not.
  const engine::Vector3 at = bucket->GetTransform().Position();
  // The good and the bad item hang at mirrored places, both about 4.6 units from the bucket, so
  // only their kind can explain a different result. The third item is good but about 12 units
  // away.
  BucketDropItem* good = Drop(false, at.x + 3, at.y + 3.5f);
  BucketDropItem* bad = Drop(true, at.x - 3, at.y + 3.5f);
  BucketDropItem* far = Drop(false, at.x + 8, at.y + 9);
  dispatch(BucketPowerType::Magnet);
  TickFrames(1);
  EXPECT_TRUE(good->Magnetized);
  EXPECT_FALSE(bad->Magnetized);
  EXPECT_FALSE(far->Magnetized);
  // The item was already being pulled when the bucket moves 4 units aside. It can be caught only
  // if the pull follows the bucket's present place and not the one it had at the start.
  bucket->OnDrag({4, 0});
  for (int i = 0; i < 90 && good->Initialized; ++i) TickFrames(1);
  EXPECT_FALSE(good->Initialized) << "pulled into the moved bucket and caught";
  EXPECT_EQ(std::count(heard.begin(), heard.end(), "good"), 1);
  EXPECT_EQ(std::count(heard.begin(), heard.end(), "lost good"), 0);
}

TEST_F(CatchItemsTest, APowerItemThatTouchesTheBucketGivesItsPower) {
  // Play is not used because it would host the section at once, and the clip below has to be in
  // place before that.
  section = StoryBucketGame::Read(engine::JsonNode::Parse(kItems + std::string(R"(, "PowerCollectSound": {"URL": "/p.wav"}})")));
  const auto taken = engine::AudioClip::Create("SectionPowerTaken", 100, 1, 22050);
  section->PowerCollectSound.Clip = taken;
  Host(*section);
  BucketGameStore* store = BucketGameStore::Instance();
  store->RegisterObserver(&events);
  BucketGamePaddleRenderer* bucket = Bucket();
  // The section's sound replaces the template's own for taking a power item; the others stay.
  EXPECT_EQ(bucket->m_PowerTakenClip, taken);
  ASSERT_TRUE(bucket->m_ShieldClip);
  EXPECT_EQ(bucket->m_ShieldClip->name, "Shield");

  bucket->OnDrag({0.01f, 0});
  BucketGameSpawnRenderer* spawner = Spawner();
  // The tiny drag above started the spawner, so just over five seconds later the first power item
  // is there.
  TickSeconds(5.1f);
  BucketPowerItem* power = spawner->CurrentPowerUp();
  ASSERT_TRUE(power);
  // Read while the item is still falling, since it is gone once the bucket takes it. Either power
  // may come, so the last check is written to hold for both.
  const BucketPowerType type = power->Type();
  // The bucket goes under it and waits for the touch.
  for (int i = 0; i < 30 * 8 && power->Initialized(); ++i) {
    // The step is the distance between item and bucket, which puts the bucket straight under the
    // item unless the edge margin stops it.
    bucket->OnDrag({power->GetTransform().Position().x - bucket->GetTransform().Position().x, 0});
    TickFrames(1);
  }
  EXPECT_FALSE(power->Initialized());
  EXPECT_EQ(std::count(events.names.begin(), events.names.end(), "power"), 1);
  EXPECT_EQ(bucket->Shielded(), type == BucketPowerType::Shield);
}

TEST_F(CatchItemsTest, TheDragHintShowsASecondAfterLoadingAndTheFirstMoveCompletesIt) {
  BucketGameStore* store = Play(kItems + std::string(R"(, "ShowOnBoarding": true})"));
  OnBoardingControl* control = OnBoardingControl::Instance();
  ASSERT_TRUE(control);
  // The hint waits for its second; showing it at load would already fail here.
  EXPECT_FALSE(control->Showing());
  TickSeconds(1.1f);
  EXPECT_TRUE(control->Showing());
  EXPECT_TRUE(store->m_BucketOnBoarding->m_ItemsPanel->ActiveSelf());
  Bucket()->OnDrag({0.5f, 0});
  // The completion is kept outside the page. The loop below depends on it: after Leave, a new game
  // with the hint switched on shows no hand any more.
  EXPECT_TRUE(OnBoardingStore::Instance().BucketOnBoardCompleted());
  EXPECT_FALSE(control->Showing());
  EXPECT_FALSE(store->m_BucketOnBoarding->m_ItemsPanel->ActiveSelf());
  Leave();

  // Later in this run, or with the hint switched off, no hand shows; the panel still leaves at the
  // first move.
  for (const char* extra : {R"(, "ShowOnBoarding": true})", "}"}) {
    store = Play(kItems + std::string(extra));
    // Longer than the second the hint waits, so a hand that was still coming would be visible by
    // now.
    TickSeconds(1.5f);
    ASSERT_TRUE(OnBoardingControl::Instance());
    EXPECT_FALSE(OnBoardingControl::Instance()->Showing());
    EXPECT_TRUE(store->m_BucketOnBoarding->m_ItemsPanel->ActiveSelf());
    Bucket()->OnDrag({0.5f, 0});
    EXPECT_FALSE(store->m_BucketOnBoarding->m_ItemsPanel->ActiveSelf());
    Leave();
  }
}

}  // namespace
}  // namespace vta::test
