// The brick breaker hosted on a game page: its section and parameters, the lives table, the field's
// layout, the ball's launch and bounces, and whole games played by scripted input to a win and a loss.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/io/Json.h"
#include "engine/media/drawing/Camera.h"
#include "engine/media/images/Sprite.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/ui/Text.h"
#include "storygames/StoryGamesRegistration.h"
#include "storygames/brickbreaker/ArkanoidActions.h"
#include "storygames/brickbreaker/ArkanoidBall.h"
#include "storygames/brickbreaker/ArkanoidGameDriver.h"
#include "storygames/brickbreaker/ArkanoidHud.h"
#include "storygames/brickbreaker/ArkanoidPaddleRenderer.h"
#include "storygames/brickbreaker/ArkanoidStore.h"
#include "storygames/brickbreaker/ArkanoidTableRenderer.h"
#include "storygames/brickbreaker/StoryArkanoidGame.h"
#include "storygames/hints/OnBoardingControl.h"
#include "storygames/hints/OnBoardingStore.h"
#include "storygames/kit/GameSprites.h"
#include "storygames/kit/PoolManager.h"
#include "storyplayer/games/StoryGameHost.h"
#include "storyplayer/navigation/StoryPlayerDispatcher.h"
#include "tests/support/games/StoryGameFixture.h"
#include "tests/support/UiDriver.h"

namespace vta::test {
namespace {

using PoolingSystem::PoolManager;

// Hosts a brick-breaker page for each test. Play parses a JSON section, fills in its pictures,
// hosts it and returns the running store. The tests then act on that store through dispatched
// actions, drags, taps and ticks. Put and BounceAt place the ball directly, so a bounce can be
// checked without steering a whole game towards it.
class BrickBreakerTest : public StoryGameFixture {
 protected:
  // Reads, loads and hosts a brick-breaker section.
  ArkanoidStore* Play(const std::string& json) {
    // The record lives in a member so that it outlasts this call. A second Play destroys the
    // previous record, so tests that host twice call Leave in between.
    section = StoryArkanoidGame::Read(engine::JsonNode::Parse(json));
    LoadPictures(*section);
    // This has to come after LoadPictures, whose sprites for the blocks it replaces, and before
    // Host, which takes the finished section.
    for (auto& block : section->BlocksList) block.BlockImageResource.Sprites = {MakeSolidSprite({0, 0, 255, 255})};
    Host(*section, false);
    return ArkanoidStore::Instance();
  }

  // `extra` is pasted right after the BlocksList array, so it must be empty or begin with a comma.
  // It may name BlocksList again; the quota test relies on that later list replacing this one.
  static std::string Section(const std::string& extra) {
    return R"({"PaddleImage": {"URL": "/paddle.png"}, "BallImage": {"URL": "/ball.png"},
               "LifeOn": {"URL": "/on.png"}, "LifeOff": {"URL": "/off.png"},
               "BlocksList": [{"BlockImageResource": {"URL": "/block.png"}, "HealthPoints": 1}])" +
           extra + "}";
  }

  ArkanoidPaddleRenderer* Paddle() const { return engine::FindObjectOfType<ArkanoidPaddleRenderer>(); }
  ArkanoidTableRenderer* Field() const { return engine::FindObjectOfType<ArkanoidTableRenderer>(); }
  static void Dispatch(Flux::ActionPtr action) { StoryPlayerDispatcher::Instance().Dispatch(action); }

  // One flag per life icon, in the renderer's own order. The `true` lets the lookup find an
  // inactive renderer too, which is the state it has when lives are unlimited.
  std::vector<bool> LitLives() const {
    std::vector<bool> lit;
    for (const auto& icon : engine::FindObjectOfType<ArkanoidLifeRenderer>(true)->LifeList())
      lit.push_back(icon->ToggleState());
    return lit;
  }

  // Puts the ball at `at`, moving at `velocity`.
  static void Put(ArkanoidBall* ball, engine::Vector2 at, engine::Vector2 velocity) {
    // Position is written to both the rigidbody and the transform so that physics and scene agree
    // from the next frame on. The transform keeps its z, which the 2D body does not carry.
    ball->Body()->SetPosition(at);
    ball->GetTransform().SetPosition({at.x, at.y, ball->GetTransform().Position().z});
    ball->Body()->SetVelocity(velocity);
  }

  // Drops the ball onto the paddle `offset` world units beside its centre; its velocity once bounced up,
  // or none.
  std::optional<engine::Vector2> BounceAt(ArkanoidBall* ball, const ArkanoidPaddleRenderer* paddle, float offset) {
    // Bounces are measured by polling: the ball is placed just above the paddle moving down, and
    // the first frame with an upward velocity gives the result. No upward velocity within 30
    // frames yields nullopt, which callers assert on.
    const engine::Vector3 p = paddle->GetTransform().Position();
    Put(ball, {0, 0}, {0, 0});  // away from the paddle first, so the next touch is a new one
    TickFrames(2);
    // A ball rests 0.5 / 3 + 0.35 = 0.517 above the centre of a 0.5 high paddle, so 0.6 starts it
    // about 0.08 clear of contact, and the downward 3 closes that gap at once.
    Put(ball, {p.x + offset, p.y + 0.6f}, {0, -3});
    for (int i = 0; i < 30; ++i) {
      TickFrames(1);
      if (ball->Velocity().y > 0) return ball->Velocity();
    }
    return std::nullopt;
  }

  std::unique_ptr<StoryArkanoidGame> section;
};

TEST(StoryArkanoidGameTest, OlderDocumentsAreRepairedAndEachReadBuildsItsOwnRecord) {
  // An older document has a plain list of block pictures and one sound for both bounces. Reading
  // it must turn each picture into a block with one health point and white colour, keep their
  // order, and copy the bounce sound to both paddle and wall.
  auto old = StoryArkanoidGame::Read(engine::JsonNode::Parse(
      R"({"BlockImages": [{"URL": "/a.png"}, {"URL": "/b.png"}, {"URL": "/c.png"}],
          "BallColisionSound": {"URL": "/bounce.wav"}, "BlockHitSound": {"URL": "/block.wav"}})"));
  ASSERT_EQ(old->BlocksList.size(), 3u);
  for (const auto& block : old->BlocksList) {
    EXPECT_EQ(block.HealthPoints, 1);
    EXPECT_FALSE(block.IsIndestructible);
    EXPECT_EQ(engine::Color32(block.BlockColor), engine::Color32(255, 255, 255, 255));
  }
  EXPECT_EQ(old->BlocksList[1].BlockImageResource.URL, "/b.png");
  EXPECT_EQ(old->BallHitPaddleSound.URL, "/bounce.wav");
  EXPECT_EQ(old->BallHitWallSound.URL, "/bounce.wav");
  EXPECT_EQ(old->BlockHitSound.URL, "/block.wav");

  auto plain = StoryArkanoidGame::Read(engine::JsonNode::Parse("{}"));
  EXPECT_EQ(plain->OnGameLost().Type, StoryActionType::ReloadPage);
  EXPECT_EQ(plain->GameType(), StoryGameType::Arkanoid);
  EXPECT_FLOAT_EQ(plain->PaddleSize.Width, 2);
  EXPECT_FLOAT_EQ(plain->PaddleVerticalOffset, 0.1f);
  // Optional sounds join the page's loads only when given; images are all listed, empty ones too.
  EXPECT_EQ(plain->AudioResources().size(), 6u);
  // Three blocks bring three pictures each, so the sum is 4 + 9 + 2 = 15. Only the middle term
  // grows with the number of blocks.
  EXPECT_EQ(old->ImageResources().size(), 4u + 3 * 3 + 2);

  auto first = plain->BuildParams();
  auto second = plain->BuildParams();
  // This compares the pointers and not the contents: two builds from one section must be separate
  // objects, so a change to one game's parameters cannot show up in another's.
  EXPECT_NE(first, second);
  EXPECT_EQ(first->PowerUpSprite, nullptr);
  EXPECT_EQ(first->ScoreAttributes.DefaultText, "") << "a story's score shows the bare number";
  EXPECT_FLOAT_EQ(first->BallDirectionModifier, 2);
  EXPECT_EQ(ArkanoidGameParams::GetDefault()->ScoreAttributes.DefaultText, "Score: ");
}

TEST_F(BrickBreakerTest, LivesTableAndTheLostGameReachesThePageLater) {
  // Seven lives are cut to five, and both 0 and -1 mean unlimited: the icons are hidden and
  // CurrentLives reads -1 however many balls are lost.
  struct Case {
    int lives;
    int ballsToLose;  // the balls lost when the game ends (0: it never ends)
    std::vector<bool> litAtStart;
  } cases[] = {
      {3, 3, {true, true, true}},
      {7, 5, {true, true, true, true, true}},
      {-1, 0, {}},
      {0, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lives);
    // All cases run in one fixture, so actions performed by the previous case would otherwise be
    // counted again here.
    performed.clear();
    ArkanoidStore* store = Play(Section(R"(, "Lives": )" + std::to_string(c.lives)));
    ASSERT_EQ(store->GameState, MiniGameState::Playing);
    auto* lifeRenderer = engine::FindObjectOfType<ArkanoidLifeRenderer>(true);
    EXPECT_EQ(lifeRenderer->Object().ActiveSelf(), !c.litAtStart.empty());
    if (!c.litAtStart.empty()) {
      EXPECT_EQ(LitLives(), c.litAtStart);
    }

    int lost = 0;
    // An unlimited game gets eight lost balls, more than the five lives a limited one can have,
    // before it is taken as endless.
    const int limit = c.ballsToLose > 0 ? c.ballsToLose : 8;
    // The state is checked before each dispatch, so a game that closes too early leaves `lost`
    // below the expected count and fails the comparison after the loop.
    while (lost < limit && store->GameState == MiniGameState::Playing) {
      Dispatch(std::make_shared<AK_LOST_BALL>());
      ++lost;
      if (!c.litAtStart.empty() && store->GameState == MiniGameState::Playing) {
        const std::vector<bool> lit = LitLives();
        // Icons go dark from the end of the list. With three lives and one ball lost, CurrentLives
        // is 2, so icons 0 and 1 stay lit and icon 2 is dark.
        for (size_t k = 0; k < lit.size(); ++k) EXPECT_EQ(lit[k], static_cast<int>(k) < store->CurrentLives);
      }
    }
    if (c.ballsToLose == 0) {
      EXPECT_EQ(store->GameState, MiniGameState::Playing);
      EXPECT_EQ(store->CurrentLives, -1);
    } else {
      EXPECT_EQ(lost, c.ballsToLose);
      EXPECT_EQ(store->GameState, MiniGameState::Closed);
      EXPECT_EQ(LitLives(), std::vector<bool>(c.litAtStart.size(), false));
      // The store closes at once but the page action comes later. The two ticks bracket it:
      // nothing by 1.4 s, done by 1.6 s.
      TickSeconds(1.4f);
      EXPECT_TRUE(performed.empty());
      TickSeconds(0.2f);
      EXPECT_EQ(performed, std::vector<StoryActionType>{StoryActionType::ReloadPage});
    }
    Leave();
  }
}

TEST_F(BrickBreakerTest, StartWithoutLoadingIsRefusedAndTheScoreCountsOnlyWhilePlaying) {
  ArkanoidStore* store = Play(Section(R"(, "ItemScore": 4)"));
  auto* label = engine::FindObjectOfType<ArkanoidScoreRenderer>();
  ASSERT_TRUE(label);
  // This takes whichever Text the lookup returns, so the test depends on that being the score
  // label.
  engine::Text* text = engine::FindObjectOfType<engine::Text>();
  EXPECT_EQ(text->text, "0");
  Dispatch(std::make_shared<AK_BLOCK_DESTROYED>());
  EXPECT_EQ(text->text, "4");
  // The store closes on this action itself; only the page turn is delayed. A block destroyed
  // afterwards must therefore leave the score at 4 and not raise it to 8.
  Dispatch(std::make_shared<AK_BLOCKS_CLEARED>());
  EXPECT_EQ(store->GameState, MiniGameState::Closed);
  Dispatch(std::make_shared<AK_BLOCK_DESTROYED>());  // a shot still in flight
  EXPECT_EQ(store->CurrentScore, 4);
  TickSeconds(0.9f);
  EXPECT_TRUE(performed.empty());
  // Together with the 0.9 s before it this makes 2.6 s, just past the 1 + 1.5 = 2.5 s the win
  // takes.
  TickSeconds(1.7f);  // won 1 s after the last block, the page turns 1.5 s later
  EXPECT_EQ(performed, std::vector<StoryActionType>{StoryActionType::GoToNextPage});

  // Clearing the log first makes the count below cover this one StartGame call. The text has to
  // match the logged message letter for letter, spelling included.
  ClearLogged();
  store->StartGame();
  EXPECT_EQ(CountLogged(engine::LogLevel::Error, "Tryed to start game without initialzing it"), 1);
  EXPECT_EQ(store->GameState, MiniGameState::Closed);
}

TEST_F(BrickBreakerTest, FieldLayoutFollowsScreenBlockSizeAndDifficulty) {
  // The screen is 2 x 8.889 = 17.78 wide, so 16 whole blocks of width 1 fit, or 4 of width 4.
  // Preload is not simply the block count: 2 units of height hold 3.33 rows of 0.6, which gives
  // four rows (64 blocks) but only three rows' worth preloaded (48).
  struct Case {
    const char* extra;
    int columns;
    int rows;
    float blockHeight;
    int preload;
  } cases[] = {
      {"", 16, 2, 1, 32},
      {R"(, "Difficulty": 3)", 16, 5, 1, 80},
      {R"(, "BlockSize": {"Width": 1, "Height": 0.6})", 16, 4, 0.6f, 48},
      {R"(, "BlockSize": {"Width": 4, "Height": 2})", 4, 1, 2, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.extra);
    ArkanoidStore* store = Play(Section(c.extra));
    EXPECT_NEAR(store->ScreenRight(), 8.889f, 1e-3);
    ArkanoidTableRenderer* field = Field();
    EXPECT_NEAR(field->ScreenHeightOffset(), 2.5f, 1e-4);
    EXPECT_EQ(field->NumBlocks(), c.columns * c.rows);
    EXPECT_EQ(store->GeneratedBlocks, c.columns * c.rows);
    PoolingSystem::Pool* blocks = PoolManager::GetPool("Blocks");
    ASSERT_TRUE(blocks);
    EXPECT_EQ(blocks->Options(blocks->PoolOptionsContainer.front().Template)->PreLoad, c.preload);
    // The first block of the first row, and the last of the last.
    const float width = std::stof(c.columns == 4 ? "4" : "1");
    // The pool's active instances are read in the order they were laid, so front and back are
    // opposite corners of the field. Both widths fill 16 units, hence the left edge at -8. With
    // five rows of height 1 the last block sits at x = -8 + 0.5 + 15 = 7.5 and y = 2.5 - 0.5 - 4 =
    // -2.
    const engine::Vector3 first = blocks->GetActiveInstances().front()->GetTransform().LocalPosition();
    const engine::Vector3 last = blocks->GetActiveInstances().back()->GetTransform().LocalPosition();
    EXPECT_NEAR(first.x, -8 + width / 2, 1e-4);
    EXPECT_NEAR(first.y, 2.5f - c.blockHeight / 2, 1e-4);
    EXPECT_NEAR(last.x, -8 + width / 2 + (c.columns - 1) * width, 1e-4);
    EXPECT_NEAR(last.y, 2.5f - c.blockHeight / 2 - (c.rows - 1) * c.blockHeight, 1e-4);
    Leave();
  }
}

TEST_F(BrickBreakerTest, HolesAndIndestructibleBlocksStayWithinTheirQuotas) {
  // The BlocksList given here overrides the one in Section, leaving one breakable and one
  // indestructible kind. The quotas are upper limits, so the counts are checked with inequalities,
  // and only their sum is exact: 16 columns by 5 rows make 80 cells. NumBlocks counts just the
  // breakable ones.
  Play(Section(R"(, "Difficulty": 3, "MaxNumberEmptyBlocks": 6, "MaxNumberIndestructibleBlocks": 2,
                  "BlocksList": [{"BlockImageResource": {"URL": "/a.png"}, "HealthPoints": 9},
                                 {"BlockImageResource": {"URL": "/b.png"}, "IsIndestructible": true}])"));
  ArkanoidTableRenderer* field = Field();
  EXPECT_LE(field->EmptyBlocksCount(), 6);
  EXPECT_GT(field->EmptyBlocksCount(), 0);
  EXPECT_LE(field->IndestructibleBlocksCount(), 2);
  EXPECT_EQ(field->NumBlocks() + field->EmptyBlocksCount() + field->IndestructibleBlocksCount(), 16 * 5);
  auto blocks = engine::FindObjectsOfType<ArkanoidBlock>();
  for (ArkanoidBlock* block : blocks)
    if (!block->IsIndestructible) {
      EXPECT_EQ(block->HealthPoints(), 5) << "health 9 plays as 5";
    }
}

TEST_F(BrickBreakerTest, TheTapLaunchesAtFortyFiveDegreesAndThePaddleSetsTheBounce) {
  ArkanoidStore* store = Play(Section(R"(, "Difficulty": 0)"));
  ArkanoidPaddleRenderer* paddle = Paddle();
  ASSERT_TRUE(paddle && paddle->CurrentBall());
  ArkanoidBall* ball = paddle->CurrentBall();
  // That is -4.4: the screen's bottom edge at -5, plus 0.5, plus the default vertical offset of
  // 0.1.
  EXPECT_NEAR(paddle->GetTransform().LocalPosition().y, -5 + 0.5f + 0.1f, 1e-4);
  EXPECT_NEAR(ball->GetTransform().Position().y, paddle->GetTransform().Position().y + 0.5f / 3 + 0.35f, 1e-4);
  EXPECT_FALSE(ball->IsBallMoving);

  // Dragging carries the resting ball and never leaves the screen.
  paddle->OnDrag({100, 0});
  // Drags are relative and in world units. A drag of 100 overshoots the screen and is held at
  // 8.889 - 1.05 = 7.839, which is half the 2-wide paddle plus a margin of 0.05 from the edge.
  EXPECT_NEAR(paddle->GetTransform().LocalPosition().x, store->ScreenRight() - 1.05f, 1e-4);
  EXPECT_NEAR(ball->GetTransform().Position().x, paddle->GetTransform().Position().x, 1e-4);
  paddle->OnDrag({-100, 3});
  EXPECT_NEAR(paddle->GetTransform().LocalPosition().x, store->ScreenLeft() + 1.05f, 1e-4);
  EXPECT_NEAR(paddle->GetTransform().LocalPosition().y, paddle->StartPosition().y, 1e-4) << "no vertical moves";
  // From the left limit at -7.839 this brings the paddle to about 0.16, leaving room on both sides
  // for the offsets tested below.
  paddle->OnDrag({8, 0});

  TapAt({960, 540});
  ASSERT_TRUE(ball->IsBallMoving);
  const engine::Vector2 launched = ball->Velocity();
  // The launch has 4 units per second along each axis, so its length is 4 x 1.414 = 5.66. The
  // sideways direction may be either one, so x is compared without its sign.
  EXPECT_NEAR(launched.Magnitude(), 4 * std::sqrt(2.0f), 0.05f);
  EXPECT_NEAR(std::abs(launched.x), launched.y, 0.05f);

  // The bounce direction is (offset / half width, 1), scaled to a speed of 6.5. With a half width
  // of 1, an offset of 0.9 gives (0.9, 1) / 1.345 x 6.5, about (4.35, 4.83); a centre hit goes
  // straight up.
  struct Case {
    float offset;  // ball centre from the paddle centre, in world units
    engine::Vector2 expected;
  } cases[] = {
      {0, {0, 6.5f}},
      {0.9f, engine::Vector2(0.9f, 1).Normalized() * 6.5f},  // near the edge of a 2-wide paddle
      {-0.5f, engine::Vector2(-0.5f, 1).Normalized() * 6.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offset);
    const auto bounced = BounceAt(ball, paddle, c.offset);
    ASSERT_TRUE(bounced);
    EXPECT_NEAR(bounced->x, c.expected.x, 0.05f);
    EXPECT_NEAR(bounced->y, c.expected.y, 0.05f);
  }

  // Almost level after a wall: pushed up by 5.
  ball->Body()->SetPosition({store->ScreenRight() - 1, 0});
  ball->GetTransform().SetPosition({store->ScreenRight() - 1, 0, 2});
  ball->Body()->SetVelocity({8, 0.2f});
  bool turned = false;
  for (int i = 0; i < 30 && !turned; ++i) {
    TickFrames(1);
    turned = ball->Velocity().x < 0;
  }
  ASSERT_TRUE(turned) << ball->Velocity().x << "," << ball->Velocity().y << " at " << ball->GetTransform().Position().x;
  EXPECT_GT(ball->Velocity().y, 4.5f);
}

TEST_F(BrickBreakerTest, AWidePaddleBouncesAtTheSameAnglesAndTheBallNeverLeavesTheField) {
  ArkanoidStore* store = Play(Section(R"(, "PaddleSize": {"Width": 6, "Height": 0.5})"));
  ArkanoidPaddleRenderer* paddle = Paddle();
  ArkanoidBall* ball = paddle->CurrentBall();
  ASSERT_TRUE(ball);
  TapAt({960, 540});
  ASSERT_TRUE(ball->IsBallMoving);
  // Near the end of a 6-wide paddle the ball leaves as near the end of a 2-wide one, not flatter.
  const auto bounced = BounceAt(ball, paddle, 2.7f);
  ASSERT_TRUE(bounced);
  const engine::Vector2 expected = engine::Vector2(0.9f, 1).Normalized() * 6.5f;
  EXPECT_NEAR(bounced->x, expected.x, 0.05f);
  EXPECT_NEAR(bounced->y, expected.y, 0.05f);

  // A ball found beyond a side wall or the top (the paddle pushed it there) comes back into play.
  struct Case {
    engine::Vector2 at, velocity;
  } cases[] = {
      {{store->ScreenLeft() - 0.4f, 0}, {-6.3f, 1.5f}},
      {{store->ScreenRight() + 3, -2}, {6.3f, -1.5f}},
      {{0, store->ScreenTop() + 1}, {1, 6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.at.x);
    Put(ball, c.at, c.velocity);
    TickFrames(3);
    const engine::Vector3 now = ball->GetTransform().Position();
    EXPECT_GE(now.x, store->ScreenLeft());
    EXPECT_LE(now.x, store->ScreenRight());
    EXPECT_LE(now.y, store->ScreenTop());
    EXPECT_LT(ball->Velocity().x * c.velocity.x + ball->Velocity().y * c.velocity.y, 0) << "moving back into the field";
  }
}

TEST_F(BrickBreakerTest, ASimulatedGameIsWonByPlayAndAnotherLostByMissingTheBall) {
  // Blocks of 4 by 2 leave a single row of four with one health point each, so the game can be won
  // quickly and ends with a score of 4.
  ArkanoidStore* store = Play(Section(R"(, "BlockSize": {"Width": 4, "Height": 2}, "Lives": 2)"));
  ArkanoidPaddleRenderer* paddle = Paddle();
  TapAt({960, 540});
  // The paddle follows the ball a little off its centre, so the bounces fan out over the field.
  float t = 0;
  // The frame limit keeps a game that never finishes from hanging the run; the state assertion
  // after the loop then fails instead.
  for (int frame = 0; frame < 30 * 120 && store->GameState == MiniGameState::Playing; ++frame) {
    if (ArkanoidBall* ball = paddle->CurrentBall(); ball && ball->IsBallMoving) {
      // The aim point swings up to 0.6 to either side of the ball, one full swing taking about 126
      // frames (6.28 / 0.05). Without the swing each hit would be central and the ball would go
      // straight up and down. OnDrag takes a distance, hence the subtraction.
      const float target = ball->GetTransform().Position().x - 0.6f * std::sin(t);
      paddle->OnDrag({target - paddle->GetTransform().Position().x, 0});
    }
    t += 0.05f;
    TickFrames(1);
  }
  ASSERT_EQ(store->GameState, MiniGameState::Closed);
  EXPECT_EQ(store->CurrentScore, 4);
  EXPECT_EQ(store->CurrentLives, 2);
  TickSeconds(2.6f);
  EXPECT_EQ(performed, std::vector<StoryActionType>{StoryActionType::GoToNextPage});
  Leave();

  performed.clear();
  store = Play(Section(R"(, "Lives": 2)"));
  // The paddle found earlier belonged to the page just left, so it has to be looked up again.
  paddle = Paddle();
  paddle->OnDrag({-100, 0});
  TapAt({960, 540});
  // Stay in the far corner: the ball falls out, a new one comes 1.25 s later, and falls out too.
  for (int frame = 0; frame < 30 * 30 && store->GameState == MiniGameState::Playing; ++frame) {
    // A tap is sent only when a ball exists, rests and is ready, so each replacement is launched
    // once. With two lives, the second miss brings CurrentLives to 0 and closes the store.
    if (ArkanoidBall* ball = paddle->CurrentBall(); ball && !ball->IsBallMoving && paddle->BallReady()) {
      paddle->OnDrag({100, 0});
      TapAt({960, 540});
    }
    TickFrames(1);
  }
  ASSERT_EQ(store->GameState, MiniGameState::Closed);
  EXPECT_EQ(store->CurrentLives, 0);
  TickSeconds(1.6f);
  EXPECT_EQ(performed, std::vector<StoryActionType>{StoryActionType::ReloadPage});
}

TEST_F(BrickBreakerTest, TheDragHintShowsASecondAfterTheBuildAndTheFirstDragCompletesIt) {
  // The completed flag is held by OnBoardingStore and survives Leave, so the order matters: the
  // first game must show and complete the hint before the second can prove that it stays away.
  Play(Section(R"(, "ShowOnBoarding": true)"));
  OnBoardingControl* control = OnBoardingControl::Instance();
  ASSERT_TRUE(control);
  EXPECT_FALSE(control->Showing());
  TickSeconds(1.1f);
  EXPECT_TRUE(control->Showing());
  Paddle()->OnDrag({0.5f, 0});
  EXPECT_TRUE(OnBoardingStore::Instance().ArkanoidOnBoardCompleted());
  EXPECT_FALSE(control->Showing());
  Leave();

  // The same game again in this run shows no hint.
  Play(Section(R"(, "ShowOnBoarding": true)"));
  TickSeconds(1.5f);
  ASSERT_TRUE(OnBoardingControl::Instance());
  EXPECT_FALSE(OnBoardingControl::Instance()->Showing());
}

// Only shots that report themselves active are counted, so a shot object that is no longer flying
// does not raise the number.
int ActiveShots() {
  int count = 0;
  for (ArkanoidProjectile* shot : engine::FindObjectsOfType<ArkanoidProjectile>())
    if (shot->Active()) ++count;
  return count;
}

TEST_F(BrickBreakerTest, PowerUpsDropOnlyAfterTheFirstDragAndArmTheGun) {
  ArkanoidStore* store = Play(Section(R"(, "TimeBetweenPowerUpDrops": 10)"));
  ArkanoidPaddleRenderer* paddle = Paddle();
  TickSeconds(12);
  EXPECT_TRUE(engine::FindObjectsOfType<ArkanoidPowerUp>().empty()) << "no drop before the first drag";
  // Even a drag of zero length counts as the first one and starts the timer. With an interval of
  // 10 the first drop is due after 5 s: none at 4.8 s, one at 5.1 s.
  paddle->OnDrag({0, 0});
  TickSeconds(4.8f);
  EXPECT_TRUE(engine::FindObjectsOfType<ArkanoidPowerUp>().empty());
  TickSeconds(0.3f);
  auto drops = engine::FindObjectsOfType<ArkanoidPowerUp>();
  ASSERT_EQ(drops.size(), 1u) << "half an interval after the first drag";
  ArkanoidPowerUp* drop = drops.front();

  // The paddle goes under it and catches it: the gun fires.
  const float x = drop->GetTransform().Position().x;
  paddle->OnDrag({x - paddle->GetTransform().Position().x, 0});
  // The wait is limited to 120 frames. The drop becoming inactive ends it, and the shots counted
  // afterwards tell a catch from a drop that merely fell out.
  for (int frame = 0; frame < 30 * 4 && drop->Object().ActiveSelf(); ++frame) TickFrames(1);
  EXPECT_FALSE(drop->Object().ActiveSelf()) << "picked up and returned to its pool";
  EXPECT_GT(ActiveShots(), 0);
  EXPECT_EQ(store->GameState, MiniGameState::Playing);
}

TEST_F(BrickBreakerTest, TheGunFiresSixShotsASecondApartAndNothingWhileTheBallIsReplaced) {
  Play(Section(""));
  ArkanoidPaddleRenderer* paddle = Paddle();
  auto pick = [](Arkanoid::PowerUpType type) {
    StoryPlayerDispatcher::Instance().Dispatch(std::make_shared<MG_PICK_POWERUP>(type));
  };
  pick(Arkanoid::PowerUpType::Gun);
  EXPECT_EQ(ActiveShots(), 1);
  // The times add up to 0.5, 1.5, 2.5, 5.5 and 6.5 s after the pick, midway between shots, so
  // rounding of a frame cannot change the count. The first shot leaves at once with the count
  // still at 6; it then falls by one a second, to 1 at 5.5 s, and is back at 6 once the round
  // ends.
  struct Step {
    float after;
    int shotsLeft;
  } steps[] = {{0.5f, 6}, {1.0f, 5}, {1.0f, 4}, {3.0f, 1}, {1.0f, 6}};
  for (const Step& step : steps) {
    TickSeconds(step.after);
    EXPECT_EQ(paddle->ShotsLeft(), step.shotsLeft);
  }

  // Shots from the gun may still be in the air, so the volley is measured as an increase and not
  // as a total.
  const int flying = ActiveShots();
  pick(Arkanoid::PowerUpType::MultiShot);
  EXPECT_EQ(ActiveShots(), flying + 3) << "a volley of three";

  StoryPlayerDispatcher::Instance().Dispatch(std::make_shared<AK_LOST_BALL>());
  EXPECT_FALSE(paddle->BallReady());
  TickSeconds(2);  // the volley is done and its shots have left
  const int before = ActiveShots();
  // The 2 s wait has brought a new ball, so a second one must be lost to make the paddle unready
  // again before the pick. The replacement takes 1.25 s, which the 1.3 s tick below covers.
  StoryPlayerDispatcher::Instance().Dispatch(std::make_shared<AK_LOST_BALL>());
  pick(Arkanoid::PowerUpType::Gun);
  EXPECT_EQ(ActiveShots(), before) << "no ball ready: nothing armed";
  TickSeconds(1.3f);
  EXPECT_TRUE(paddle->BallReady());
  EXPECT_FALSE(paddle->CurrentBall()->IsBallMoving) << "the new ball rests on the paddle";
}

TEST_F(BrickBreakerTest, TheDeveloperDriverRunsTheGameWithoutAStory) {
  // Nothing is hosted here: the driver component builds the game from its own Params once a frame
  // runs. It stays Ready at first, starts by itself about 2 s later and switches its own object
  // off. The score keeps the "Score: " prefix that a story's game drops.
  engine::SceneObject* object = engine::SceneObject::Create("Driver");
  auto* driver = object->AddComponent<ArkanoidGameDriver>();
  auto frames = [] {
    auto sprite = std::make_shared<AnimatedSprite>();
    sprite->SpriteList = {MakeSolidSprite({255, 255, 255, 255}, 2, 0.5f)};
    return sprite;
  };
  driver->Params.PaddleSprite = frames();
  driver->Params.BallSprite = frames();
  driver->Params.BlockList = std::make_shared<std::vector<ArkanoidBlockInfo>>(1);
  driver->Params.BlockList->front().BlockImage = MakeSolidSprite({0, 0, 255, 255});
  TickFrames(1);
  ASSERT_TRUE(driver->Game());
  EXPECT_EQ(ArkanoidStore::Instance()->GameState, MiniGameState::Ready);
  EXPECT_EQ(ArkanoidStore::Instance()->ScoreAttributes.DefaultText, "Score: ");
  TickSeconds(2.1f);
  EXPECT_EQ(ArkanoidStore::Instance()->GameState, MiniGameState::Playing);
  EXPECT_EQ(CountLogged(engine::LogLevel::Info, "[EVENT] Game Started"), 1);
  EXPECT_FALSE(object->ActiveSelf());
}

}  // namespace
}  // namespace vta::test
