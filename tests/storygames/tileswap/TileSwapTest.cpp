// The tile-swap puzzle hosted on a game page: the section and its clamps, the board cut in order and
// scrambled after 3 s, swaps of orthogonal neighbours by press and release, the win when every tile is
// home, and the first-time drag hint.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/media/drawing/Camera.h"
#include "engine/media/images/RenderTexture.h"
#include "engine/render/RenderDevice.h"
#include "engine/media/images/Sprite.h"
#include "engine/space/Collider.h"
#include "engine/io/Json.h"
#include "storygames/hints/OnBoardingActions.h"
#include "storygames/hints/OnBoardingControl.h"
#include "storygames/hints/OnBoardingStore.h"
#include "storygames/tileswap/SlidePuzzleBoardRenderer.h"
#include "storygames/tileswap/SlidePuzzleStore.h"
#include "storygames/tileswap/StorySlidePuzzleGame.h"
#include "storyplayer/navigation/StoryPlayerDispatcher.h"
#include "tests/support/ActionRecorder.h"
#include "tests/support/games/PuzzleMoves.h"
#include "tests/support/RenderFixture.h"
#include "tests/support/games/StoryGameFixture.h"
#include "tests/support/UiDriver.h"

namespace vta::test {
namespace {

// Read needs neither a page nor the scene fixture, so this test works on the parsed section alone,
// first as resource lists and then as the record the store plays from.
TEST(StorySlidePuzzleGameTest, SectionBuildsItsRecordAndListsItsResources) {
  auto game = StorySlidePuzzleGame::Read(engine::JsonNode::Parse(R"({
      "PuzzleColumns": 3, "PuzzleImage": {"URL": "/picture.png"}, "BackgroundTransparency": 0.4,
      "PieceBorderColor": {"r": 1, "g": 0, "b": 0, "a": 1},
      "CompletePuzzleSound": {"URL": "/done.wav"}, "ChoosePieceSound": {"URL": "/pick.wav"}})"));
  EXPECT_EQ(game->GameType(), StoryGameType::SlidePuzzle);
  EXPECT_EQ(game->OnGameLost().Type, StoryActionType::None);
  ASSERT_EQ(game->ImageResources().size(), 1u);
  ASSERT_EQ(game->AudioResources().size(), 2u);
  // The list has its own order: the choose sound comes before the complete sound although the JSON
  // names them the other way round. The slide sound, which the JSON leaves out, adds no entry,
  // hence two clips.
  EXPECT_EQ(game->AudioResources()[0]->URL, "/pick.wav");
  EXPECT_EQ(game->AudioResources()[1]->URL, "/done.wav");
  auto params = game->BuildParams();
  EXPECT_EQ(params->PuzzleColumns, 3);
  // The missing row count reaches the record as 0, not as a usable number. The store raises it to
  // 2 later, which ColumnsAndRowsAreClampedToTwoToTen checks.
  EXPECT_EQ(params->PuzzleRows, 0) << "the document's value replaces the default 4";
  EXPECT_FLOAT_EQ(params->BackgroundTransparency, 0.4f);
  EXPECT_FLOAT_EQ(params->PieceBorderColor.g, 0);
  EXPECT_EQ(params->SlidePieceSound, nullptr);
  // The hint has to be asked for: an empty section leaves it off.
  EXPECT_FALSE(StorySlidePuzzleGame::Read(engine::JsonNode::Parse("{}"))->BuildParams()->ShowOnBoarding);
}

class TileSwapTest : public StoryGameFixture {
 protected:
  void SetUp() override {
    StoryGameFixture::SetUp();
    RecordActions();
  }

  // Hosts a game from the section's JSON and returns the store it runs on. The pictures are loaded
  // before hosting because the board cuts its tiles from them. Width and height are in world
  // units, so the default 6 x 6 picture in 3 columns gives tiles 2 units wide. A second call
  // replaces the section, so tests that play twice call Leave first.
  SlidePuzzleStore* Play(const std::string& json, float width = 6, float height = 6) {
    section = StorySlidePuzzleGame::Read(engine::JsonNode::Parse(json));
    LoadPictures(*section, width, height);
    Host(*section, false);
    return SlidePuzzleStore::Instance();
  }

  SlidePuzzleBoardRenderer* Board() const { return engine::FindObjectOfType<SlidePuzzleBoardRenderer>(); }

  // Turns a world position into the screen pixels the pointer helpers take; the depth in z is
  // dropped.
  engine::Vector2 ScreenOf(engine::Vector3 world) const {
    const engine::Vector3 p = camera->WorldToScreenPoint(world);
    return {p.x, p.y};
  }

  // Finds the tile by the cell it stands on now, which after the scramble need not be its home.
  // The test:: prefix is needed because this member hides the free function of the same name.
  SlidePuzzlePieceRenderer* TileOn(int column, int row) const { return test::TileOn(*Board(), column, row); }
  void Swipe(int c0, int r0, int c1, int r1) { SwipeTiles(*Board(), c0, r0, c1, r1); }

  // Held by the fixture because the page is given a reference to the section and goes on using it
  // after Play has returned.
  std::unique_ptr<StorySlidePuzzleGame> section;
};

// Both ends of the range are covered: 1 column is raised to 2 and 12 rows are lowered to 10. A
// count left out arrives as 0 and so also ends at 2.
TEST_F(TileSwapTest, ColumnsAndRowsAreClampedToTwoToTen) {
  struct Case {
    std::string json;
    int columns, rows;
  } cases[] = {{R"("PuzzleColumns": 1, "PuzzleRows": 12)", 2, 10}, {R"("PuzzleColumns": 4)", 4, 2}, {"", 2, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    // The picture is part of each case because a board without one has 0 columns, and the cell
    // count below would fail. The comma is added only when the case has fields of its own, which
    // keeps the JSON valid for the empty one.
    SlidePuzzleStore* store = Play(R"({"PuzzleImage": {"URL": "/p.png"})" + (c.json.empty() ? "" : ", " + c.json) + "}");
    EXPECT_EQ(store->PuzzleColumns, c.columns);
    EXPECT_EQ(store->PuzzleRows, c.rows);
    EXPECT_EQ(Board()->Columns() * Board()->Rows(), c.columns * c.rows);
    // Ends this game before the next Play destroys the section it was built from.
    Leave();
  }
}

TEST_F(TileSwapTest, TheBoardShowsThePictureInOrderAndScramblesAfterThreeSeconds) {
  SlidePuzzleStore* store = Play(R"({"PuzzleColumns": 3, "PuzzleRows": 2, "PuzzleImage": {"URL": "/p.png"},
                                     "BackgroundTransparency": 3})");
  ASSERT_EQ(store->GameState, MiniGameState::Playing);
  SlidePuzzleBoardRenderer* board = Board();
  ASSERT_TRUE(board);
  // The 6 x 6 picture in 3 columns and 2 rows gives 6 / 3 = 2 by 6 / 2 = 3 units a tile.
  EXPECT_NEAR(board->PieceWorldSize().x, 2, 1e-4);
  EXPECT_NEAR(board->PieceWorldSize().y, 3, 1e-4);
  // Cuts are compared relative to the picture's own rectangle in its texture, so the check does
  // not depend on the picture starting at 0, 0.
  const engine::Rect picture = store->PuzzleImage->TextureRect();
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 2; ++r) {
      SlidePuzzlePieceRenderer* tile = board->PieceAt(c, r);
      ASSERT_TRUE(tile);
      EXPECT_EQ(tile->Object().Name(), "PuzzlePiece_" + std::to_string(c) + "_" + std::to_string(r));
      EXPECT_TRUE(tile->CheckPosition());
      // Cell centres are spread evenly around the origin: x is -2, 0 and 2 for the three columns,
      // y is -1.5 and 1.5 for the two rows. Row 0 is the lowest row in the world and also takes
      // the lowest part of the texture.
      EXPECT_NEAR(tile->TargetPos().x, -2.0f + 2.0f * static_cast<float>(c), 1e-4);
      EXPECT_NEAR(tile->TargetPos().y, -1.5f + 3.0f * static_cast<float>(r), 1e-4);
      EXPECT_FLOAT_EQ(tile->TargetPos().z, 10);
      const engine::Rect cut = tile->Sprite()->sprite->TextureRect();
      EXPECT_FLOAT_EQ(cut.x, picture.x + static_cast<float>(c) * picture.width / 3);
      EXPECT_FLOAT_EQ(cut.y, picture.y + static_cast<float>(r) * picture.height / 2);
      EXPECT_EQ(tile->GetComponent<engine::BoxCollider>()->size, engine::Vector3(2, 3, 0.1f));
      const auto rect = tile->Sprite()->PropertyBlock().GetVector("_Rect");
      ASSERT_TRUE(rect);
      // The third component follows the column count: a tile covers 1/3 of the picture's width.
      EXPECT_NEAR(rect->z, 1.0f / 3, 1e-4);
    }
  TickSeconds(0.2f);
  auto* background = board->Background()->GetComponent<engine::SpriteRenderer>();
  EXPECT_FLOAT_EQ(background->color.a, 1) << "the opacity is clamped to 0..1";
  EXPECT_EQ(background->sortingOrder, 1);

  // Presses before the scramble are ignored.
  Drag(ScreenOf(board->CellPosition(0, 0)), ScreenOf(board->CellPosition(1, 0)), 3);
  // The same swipe over a neighbour would count after the scramble; here it must leave neither a
  // selection nor a slide action behind.
  EXPECT_FALSE(board->Selected());
  EXPECT_EQ(recorder.Count<SP_SLIDE_PIECE>(), 0);
  TickSeconds(2.4f);
  // The ticks so far add up to 2.6 s plus the few frames of the drag, still short of 3 s. The next
  // second goes past it.
  EXPECT_FALSE(board->Scrambled());
  TickSeconds(1.0f);
  EXPECT_TRUE(board->Scrambled());
  // Every tile stands on a cell of its own.
  std::vector<SlidePuzzlePieceRenderer*> seen;
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 2; ++r) {
      SlidePuzzlePieceRenderer* tile = TileOn(c, r);
      ASSERT_TRUE(tile);
      // Six cells holding six different tiles means that none is doubled and none is empty,
      // whatever order the scramble chose.
      EXPECT_EQ(std::count(seen.begin(), seen.end(), tile), 0);
      seen.push_back(tile);
    }
}

// The steps build on each other: the tile selected by one gesture is still selected when the next
// begins, so their order matters.
TEST_F(TileSwapTest, SwapsNeedALongEnoughDragOverAnOrthogonalNeighbour) {
  Play(R"({"PuzzleColumns": 3, "PuzzleRows": 3, "PuzzleImage": {"URL": "/p.png"}})");
  TickSeconds(3.6f);
  SlidePuzzleBoardRenderer* board = Board();
  ASSERT_TRUE(board->Scrambled());
  SlidePuzzlePieceRenderer* a = TileOn(0, 0);
  SlidePuzzlePieceRenderer* b = TileOn(1, 0);

  // 150 px is shorter than the 200 px swipe: nothing.
  const engine::Vector2 from = ScreenOf(board->CellPosition(0, 0));
  Drag(from, from + engine::Vector2(150, 0), 3);
  // The same 0.6 s is enough for the real swap further down to settle, so a swap started here by
  // mistake would show in the lookup.
  TickSeconds(0.6f);
  EXPECT_EQ(recorder.Count<SP_SLIDE_PIECE>(), 0);
  EXPECT_EQ(TileOn(0, 0), a);

  // A diagonal release swaps nothing but still counts as a slide.
  Swipe(0, 0, 1, 1);
  EXPECT_EQ(recorder.Count<SP_SLIDE_PIECE>(), 1);
  EXPECT_EQ(TileOn(0, 0), a);

  // A press beside the board keeps the earlier selection: its release over a neighbour swaps them.
  const engine::Vector2 outside = ScreenOf({-8, 0, 10});
  Drag(outside, ScreenOf(board->CellPosition(1, 0)), 3);
  TickSeconds(0.6f);
  EXPECT_EQ(board->Selected(), a);
  // The diagonal release made the first slide and this swap the second. The short drag added none.
  EXPECT_EQ(recorder.Count<SP_SLIDE_PIECE>(), 2);
  EXPECT_EQ(TileOn(1, 0), a);
  EXPECT_EQ(TileOn(0, 0), b);
}

TEST_F(TileSwapTest, EveryTileHomeWinsAndTheStoryGoesOn) {
  SlidePuzzleStore* store = Play(R"({"PuzzleColumns": 3, "PuzzleRows": 3, "PuzzleImage": {"URL": "/p.png"},
                                     "BackgroundTransparency": 0.25})");
  int ended = 0;
  // Connected before the board is solved, so that the count shows the end being signalled exactly
  // once.
  store->OnGameEnded.Connect([&ended] { ++ended; });
  TickSeconds(3.6f);
  SlidePuzzleBoardRenderer* board = Board();
  // A scramble that left the picture in order is completed by the first swap that restores it.
  SolveTileSwap(*board);
  // The store is closed as soon as the solving swaps are done; the move to the next page and the
  // closing look of the board are checked after a further 1.6 s.
  EXPECT_EQ(store->GameState, MiniGameState::Closed);
  EXPECT_EQ(ended, 1);
  EXPECT_TRUE(board->Completed());
  EXPECT_EQ(recorder.Count<SP_COMPLETE_PUZZLE>(), 1);
  TickSeconds(1.6f);
  EXPECT_EQ(performed, std::vector<StoryActionType>{StoryActionType::GoToNextPage});
  // The background started at an opacity of 0.25 and has become fully opaque after the win, at 1.2
  // times its scale.
  EXPECT_FLOAT_EQ(board->Background()->GetComponent<engine::SpriteRenderer>()->color.a, 1);
  EXPECT_NEAR(board->Background()->GetTransform().LocalScale().x, 1.2f, 1e-4);
  EXPECT_FALSE(board->PieceAt(0, 0)->Object().ActiveSelf()) << "tiles went back to the pool";
  // Later presses reach nothing.
  const int slides = recorder.Count<SP_SLIDE_PIECE>();
  Swipe(0, 0, 1, 0);
  EXPECT_EQ(recorder.Count<SP_SLIDE_PIECE>(), slides);
  EXPECT_EQ(CountLogged(engine::LogLevel::Error), 0);
}

TEST_F(TileSwapTest, TheDragHintShowsOnceAndTheFirstSlideCompletesIt) {
  Play(R"({"PuzzleColumns": 2, "PuzzleRows": 2, "PuzzleImage": {"URL": "/p.png"}, "ShowOnBoarding": true})");
  OnBoardingControl* control = OnBoardingControl::Instance();
  ASSERT_TRUE(control);
  // The hint waits for the scramble, since swipes are ignored until then; 3.1 s is just past that
  // moment.
  EXPECT_FALSE(control->Showing());
  TickSeconds(3.1f);
  EXPECT_TRUE(control->Showing());
  // A diagonal swipe counts as a slide but moves no tile, so it completes the hint without the
  // risk of solving the small 2 x 2 board and ending the game.
  Swipe(0, 0, 1, 1);
  EXPECT_EQ(recorder.Count<ONBOARDING_SLIDE_PIECE>(), 1);
  EXPECT_TRUE(OnBoardingStore::Instance().SlidePuzzleOnBoardCompleted());
  EXPECT_FALSE(control->Showing());
  Swipe(0, 0, 1, 1);
  EXPECT_EQ(recorder.Count<ONBOARDING_SLIDE_PIECE>(), 1) << "nothing once completed";
  Leave();

  // A second tile-swap game in the same run shows no hint.
  Play(R"({"PuzzleColumns": 2, "PuzzleRows": 2, "PuzzleImage": {"URL": "/p.png"}, "ShowOnBoarding": true})");
  TickSeconds(3.1f);
  ASSERT_TRUE(OnBoardingControl::Instance());
  // The control exists again for the new game, but the completion recorded in OnBoardingStore
  // outlived the first one and keeps the hint hidden.
  EXPECT_FALSE(OnBoardingControl::Instance()->Showing());
}

TEST_F(TileSwapTest, TilesAreDrawnWithTheirOutlineByTheRenderer) {
  if (!engine::RenderDevice::Available()) GTEST_SKIP() << "no renderer on this machine";
  // A 6 x 6 unit picture of one colour (77, 100, 50) in 2 x 2 tiles of 3 units, outlined in red.
  Play(R"({"PuzzleColumns": 2, "PuzzleRows": 2, "PuzzleImage": {"URL": "/p.png"},
           "PieceBorderColor": {"r": 1, "g": 0, "b": 0, "a": 1}})");
  TickSeconds(0.1f);
  // The view is 10 world units high, so 270 rows give the 27 pixels a unit used below.
  auto target = std::make_shared<engine::RenderTexture>(480, 270, 24);
  camera->targetTexture = target;
  camera->Render();
  // World (x, y) to pixels: 27 pixels a unit, the origin at (240, 135); rows are symmetric here.
  auto pixel = [](float x, float y) { return std::pair<int, int>(static_cast<int>(240 + 27 * x), static_cast<int>(135 + 27 * y)); };
  // The centre of the lower left tile, clear of the outline: 240 - 40.5 and 135 - 40.5 are cut to
  // pixel (199, 94), which shows the picture's colour.
  const auto [ix, iy] = pixel(-1.5f, -1.5f);
  EXPECT_TRUE(PixelNear(*target, ix, iy, {77, 100, 50, 255}, 6));
  // Just 0.02 units inside the tile's left edge at x = -3: 240 - 80.46 is cut to column 159, the
  // tile's first column, where the outline is drawn.
  const auto [ex, ey] = pixel(-2.98f, -1.5f);
  EXPECT_TRUE(PixelNear(*target, ex, ey, {255, 0, 0, 255}, 6));
}

TEST_F(TileSwapTest, AGameWithoutPictureOrNotReadySaysSo) {
  SlidePuzzleStore* store = Play(R"({"PuzzleColumns": 3})");
  EXPECT_EQ(CountLogged(engine::LogLevel::Error, "no picture"), 1);
  // The game is still hosted and its board exists, but nothing was cut, so there are no columns.
  EXPECT_EQ(Board()->Columns(), 0);
  // The state is set back by hand to reach the refusal in StartGame, which logs the error and
  // leaves the state as it was.
  store->GameState = MiniGameState::Initializing;
  store->StartGame();
  EXPECT_EQ(CountLogged(engine::LogLevel::Error, "Tried to start game without initializing it"), 1);
  EXPECT_EQ(store->GameState, MiniGameState::Initializing);
}

}  // namespace
}  // namespace vta::test
