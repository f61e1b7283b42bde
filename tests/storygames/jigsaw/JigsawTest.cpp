// The jigsaw hosted on a game page: the section and the store's clamps and count, the board cut into
// masked pieces in their slots, the throw into the free screen space after 3 s, drops that snap, fly
// back or stay, the win with the last piece, the first-time hint, the developer driver, and the masks
// drawn by the renderer.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/device/screen/Screen.h"
#include "engine/io/Json.h"
#include "engine/media/drawing/Camera.h"
#include "engine/media/drawing/Material.h"
#include "engine/media/drawing/Mesh.h"
#include "engine/media/images/RenderTexture.h"
#include "engine/media/images/Sprite.h"
#include "engine/render/RenderDevice.h"
#include "engine/space/Collider.h"
#include "engine/space/PhysicsRaycaster.h"
#include "storygames/hints/OnBoardingActions.h"
#include "storygames/hints/OnBoardingControl.h"
#include "storygames/hints/OnBoardingStore.h"
#include "storygames/jigsaw/JigsawPuzzleBoardRenderer.h"
#include "storygames/jigsaw/JigsawPuzzleGameDriver.h"
#include "storygames/jigsaw/JigsawPuzzleStore.h"
#include "storygames/jigsaw/JigsawPuzzleUtilities.h"
#include "storygames/jigsaw/StoryJigsawPuzzleGame.h"
#include "storygames/kit/GameSprites.h"
#include "storyplayer/navigation/StoryPlayerDispatcher.h"
#include "tests/support/ActionRecorder.h"
#include "tests/support/games/PuzzleMoves.h"
#include "tests/support/RenderFixture.h"
#include "tests/support/games/StoryGameFixture.h"
#include "tests/support/UiDriver.h"

namespace vta::test {
namespace {

// Reads a section that leaves out some fields on purpose, to show what the record holds for them:
// zero columns, easy difficulty and a null sound.
TEST(StoryJigsawPuzzleGameTest, SectionBuildsItsRecordAndListsItsResources) {
  // The JSON names the scramble sound before the pick sound, yet the pick sound is expected first:
  // the section sets the order of its resources, not the JSON.
  auto game = StoryJigsawPuzzleGame::Read(engine::JsonNode::Parse(R"({
      "PuzzleRows": 4, "PuzzleImage": {"URL": "/picture.png"}, "BackgroundTransparency": 0.5,
      "ScramblePuzzleSound": {"URL": "/fly.wav"}, "PickPieceSound": {"URL": "/pick.wav"}})"));
  EXPECT_EQ(game->GameType(), StoryGameType::JigsawPuzzle);
  EXPECT_EQ(game->OnGameLost().Type, StoryActionType::None);
  ASSERT_EQ(game->ImageResources().size(), 1u);
  ASSERT_EQ(game->AudioResources().size(), 2u);
  EXPECT_EQ(game->AudioResources()[0]->URL, "/pick.wav");
  EXPECT_EQ(game->AudioResources()[1]->URL, "/fly.wav");
  EXPECT_TRUE(game->TextsAttributes().empty());
  auto params = game->BuildParams();
  // A missing column count arrives as 0, and it is the store that raises it to its minimum of 2
  // when the game is hosted.
  EXPECT_EQ(params->PuzzleColumns, 0) << "the defaults' 3 x 3 never survive";
  EXPECT_EQ(params->PuzzleRows, 4);
  EXPECT_FLOAT_EQ(params->BackgroundTransparency, 0.5f);
  EXPECT_EQ(params->Difficulty, MinigameDifficulty::Easy);
  EXPECT_EQ(params->MatchPieceSound, nullptr);
}

TEST(JigsawPuzzleUtilitiesTest, PieceSizeFollowsTheNumberOfPieces) {
  // The size does not simply shrink as pieces are added: 9 pieces give 1.3, 12 give 1.5, 16 and 25
  // give 1.15, and 30 give 0.9. Many positions in the tests below depend on these values.
  struct Case {
    int columns, rows;
    float size;
  } cases[] = {{3, 3, 1.3f}, {3, 4, 1.5f}, {4, 4, 1.15f}, {5, 5, 1.15f}, {6, 5, 0.9f}, {2, 2, 1.3f}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(JigsawPuzzleUtilities::GetPieceSize(c.columns, c.rows), c.size);
}

// Records the dispatched actions from the start, so that the tests can count matches and wrong
// drops.
class JigsawTest : public StoryGameFixture {
 protected:
  void SetUp() override {
    StoryGameFixture::SetUp();
    RecordActions();
  }

  // Hosts a jigsaw from its JSON and returns its store. The pictures are loaded before hosting,
  // because the board cuts its pieces from them. The section is kept in a member so that it stays
  // alive while the game runs; a second call replaces it, so tests call Leave first.
  JigsawPuzzleStore* Play(const std::string& json) {
    section = StoryJigsawPuzzleGame::Read(engine::JsonNode::Parse(json));
    LoadPictures(*section, 4, 4);
    Host(*section, false);
    return JigsawPuzzleStore::Instance();
  }

  // Looks the board up afresh on each call, so after another Play it does not hand out a pointer
  // kept from the earlier game.
  JigsawPuzzleBoardRenderer* Board() const { return engine::FindObjectOfType<JigsawPuzzleBoardRenderer>(); }

  std::unique_ptr<StoryJigsawPuzzleGame> section;
};

TEST_F(JigsawTest, TheStoreClampsTheGridAndCountsItsPieces) {
  // Each fragment starts with a comma because it is appended after PuzzleImage. Missing sizes come
  // in as 0 and rise to 2, 12 columns drop to 8 and 1 row rises to 2, while 3 x 4 lies within the
  // limits and stays.
  struct Case {
    std::string json;
    int columns, rows;
  } cases[] = {{"", 2, 2}, {R"(, "PuzzleColumns": 12, "PuzzleRows": 1)", 8, 2}, {R"(, "PuzzleColumns": 3, "PuzzleRows": 4)", 3, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    JigsawPuzzleStore* store = Play(R"({"PuzzleImage": {"URL": "/p.png"})" + c.json + "}");
    EXPECT_EQ(store->GameState, MiniGameState::Playing);
    EXPECT_EQ(store->PuzzleColumns, c.columns);
    EXPECT_EQ(store->PuzzleRows, c.rows);
    // The total is taken from the clamped grid: the second case needs 8 * 2 = 16 matches, not 12 *
    // 1.
    EXPECT_EQ(store->PuzzleTotalScore, c.columns * c.rows);
    EXPECT_EQ(Board()->Columns() * Board()->Rows(), c.columns * c.rows);
    Leave();
  }
}

TEST_F(JigsawTest, TheStoreScoresMatchesOnlyWhilePlayingAndNeverPastTheTotal) {
  // Without sizes the grid is 2 x 2, so four matches win and the fifth one dispatched below comes
  // after the end.
  JigsawPuzzleStore* store = Play(R"({"PuzzleImage": {"URL": "/p.png"}})");
  std::vector<std::string> heard;
  store->OnPiecePlacedSuccess.Connect([&] { heard.push_back("placed"); });
  store->OnPiecePlacedFailed.Connect([&] { heard.push_back("failed"); });
  store->OnGameEnded.Connect([&] { heard.push_back("won"); });
  auto& dispatcher = StoryPlayerDispatcher::Instance();
  dispatcher.Dispatch(std::make_shared<JP_WRONG_PIECE>());
  for (int i = 0; i < 5; ++i) dispatcher.Dispatch(std::make_shared<JP_MATCH_PIECE>());
  // The last match is announced as placed before the win is. The fifth match finds the game
  // closed, so it adds neither an event nor a point.
  EXPECT_EQ(heard, (std::vector<std::string>{"failed", "placed", "placed", "placed", "placed", "won"}));
  EXPECT_EQ(store->PuzzleScore, 4);
  EXPECT_EQ(store->GameState, MiniGameState::Closed);
  // A closed store cannot simply be started again: it logs an error and keeps its state.
  store->StartGame();
  EXPECT_EQ(CountLogged(engine::LogLevel::Error, "Tried to start game without initializing it"), 1);
  EXPECT_EQ(store->GameState, MiniGameState::Closed);
}

TEST_F(JigsawTest, TheBoardCutsMaskedPiecesIntoTheirSlotsOverTheWholePicture) {
  // Three columns and two rows differ on purpose, so that a mix-up of the axes would show. The
  // opacity of -2 lies below the valid range to test its clamp.
  JigsawPuzzleStore* store = Play(R"({"PuzzleColumns": 3, "PuzzleRows": 2, "PuzzleImage": {"URL": "/p.png"},
                                      "BackgroundTransparency": -2})");
  JigsawPuzzleBoardRenderer* board = Board();
  ASSERT_TRUE(board);
  const float s = 1.3f;
  EXPECT_FLOAT_EQ(board->PieceSize, s);
  EXPECT_TRUE(camera->GetComponent<engine::PhysicsRaycaster>()) << "pieces take pointer events";
  // In the sprite's UVs corner 2 lies opposite corner 0, so their difference spans the whole
  // picture. In the piece meshes checked below it is corner 1 that lies opposite corner 0.
  const auto uv = store->PuzzleImage->UV();
  const float cellU = (uv[2].x - uv[0].x) / 3, cellV = (uv[2].y - uv[0].y) / 2;
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 3; ++c) {
      SCOPED_TRACE(std::to_string(c) + "," + std::to_string(r));
      JigsawPuzzlePieceRenderer* piece = board->PieceAt(c, r);
      ASSERT_TRUE(piece);
      EXPECT_EQ(piece->Object().Name(), "PuzzlePiece_" + std::to_string(c) + "_" + std::to_string(r));
      // The slots are centred on the origin with row 0 at the bottom: x is -1.3, 0 or 1.3 and y is
      // -0.65 or 0.65. Their depth of 9 puts them just in front of the whole picture at 10.
      const engine::Vector3 slot = piece->GetTransform().Position();
      EXPECT_NEAR(slot.x, -s + s * static_cast<float>(c), 1e-4);
      EXPECT_NEAR(slot.y, -s / 2 + s * static_cast<float>(r), 1e-4);
      EXPECT_FLOAT_EQ(slot.z, 9);
      // Until the throw the piece rests in its own slot, and Initialized stays false.
      EXPECT_EQ(piece->PuzzlePosition, slot);
      EXPECT_FALSE(piece->Initialized);
      // The quad is 3 * 1.3 = 3.9 wide, which leaves room for tabs that reach into the
      // neighbouring cells. The collider keeps to the middle cell, so neighbours do not take each
      // other's pointer hits.
      EXPECT_NEAR(piece->GetTransform().LocalScale().x, 3 * s, 1e-4);
      EXPECT_NEAR(piece->ColliderBounds().Size().x, s, 1e-4) << "the collider covers one cell";
      // The quad shows the 3 x 3 cells around the piece; the mask space spans it.
      const engine::Mesh& mesh = *piece->PieceMeshFilter->sharedMesh;
      // The quad starts one cell before the piece and ends two cells after its start. For column 0
      // this begins at -1 cell, outside the picture's own UV range.
      EXPECT_NEAR(mesh.uv[0].x, uv[0].x + cellU * static_cast<float>(c - 1), 1e-5);
      EXPECT_NEAR(mesh.uv[1].y, uv[0].y + cellV * static_cast<float>(r + 2), 1e-5);
      EXPECT_EQ(mesh.uv2, (std::vector<engine::Vector2>{{0, 0}, {1, 1}, {1, 0}, {0, 1}}));
      // Outer edges are straight; each inner edge is a tab on one side and a hole on the other.
      const engine::MaterialPropertyBlock& block = piece->PieceRenderer->PropertyBlock();
      // The four masks stand for the left, right, top and bottom edges in that order. Raw pointers
      // are compared, so a match means the very same texture and not one that looks alike.
      auto texture = [&](const char* name) { return block.GetTexture(name).get(); };
      EXPECT_EQ(texture("_Mask") == board->m_Mask.get(), c == 0);
      EXPECT_EQ(texture("_Mask2") == board->m_Mask.get(), c == 2);
      EXPECT_EQ(texture("_Mask3") == board->m_Mask.get(), r == 1);
      EXPECT_EQ(texture("_Mask4") == board->m_Mask.get(), r == 0);
      auto tab = [&](bool connector) { return (connector ? board->m_Connector : board->m_InvertedConnector).get(); };
      // A shared edge is checked from both sides: if this piece has a tab on its right, the left
      // mask of the next piece must be the inverted one. The last column has no neighbour there.
      if (c < 2) {
        EXPECT_EQ(texture("_Mask2"), tab(board->RightConnector(c, r)));
        EXPECT_EQ(board->PieceAt(c + 1, r)->PieceRenderer->PropertyBlock().GetTexture("_Mask").get(),
                  tab(!board->RightConnector(c, r)));
      }
      // The same check for the horizontal edge. With two rows, only the pieces of row 0 have one
      // above them.
      if (r == 0) {
        EXPECT_EQ(board->PieceAt(c, 1)->PieceRenderer->PropertyBlock().GetTexture("_Mask4").get(),
                  tab(!board->TopConnector(c, 0)));
      }
    }
  engine::SceneObject* picture = board->Background();
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->GetTransform().Position(), engine::Vector3(0, 0, 10));
  // The picture spans exactly three cells, 3.9 units, so each slot lies over the part of the
  // picture that its piece shows.
  EXPECT_NEAR(picture->GetTransform().LocalScale().x, 3 * s, 1e-4);
  auto* material = picture->GetComponent<engine::MeshRenderer>()->GetMaterial().get();
  EXPECT_FLOAT_EQ(material->color().a, 0) << "the opacity is clamped to 0..1";
  EXPECT_EQ(material->mainTexture(), store->PuzzleImage->GetTexture());
}

// Samples both sides of the 3 s wait: at 2.8 s no throw has happened yet, and at 3.4 s the flights
// are over and the pieces rest exactly on their targets.
TEST_F(JigsawTest, PiecesFlyIntoTheFreeScreenSpaceAfterThreeSeconds) {
  Play(R"({"PuzzleColumns": 3, "PuzzleRows": 3, "PuzzleImage": {"URL": "/p.png"}})");
  JigsawPuzzleBoardRenderer* board = Board();
  ASSERT_FALSE(board->ScreenPositions().empty());
  TickSeconds(2.8f);
  EXPECT_FALSE(board->PieceAt(0, 0)->Initialized);
  TickSeconds(0.6f);
  const engine::Rect onScreen = board->BoardScreenRect();
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) {
      JigsawPuzzlePieceRenderer* piece = board->PieceAt(c, r);
      EXPECT_TRUE(piece->Initialized);
      EXPECT_EQ(piece->GetTransform().Position(), piece->ScrambledPosition);
      // Thrown pieces lie at depth 8, in front of the slots at 9.
      EXPECT_FLOAT_EQ(piece->ScrambledPosition.z, 8);
      // The overlap is tested in screen space with the collider, which is one cell in size. The
      // larger quad around it would count its transparent margin too.
      const engine::Rect rect = JigsawPuzzleUtilities::BoundsToScreenRect(piece->ColliderBounds());
      EXPECT_FALSE(rect.Overlaps(onScreen)) << c << "," << r;
    }
  EXPECT_FALSE(board->Filled()) << "nine pieces fit the free space";
}

TEST_F(JigsawTest, MorePiecesThanThrowPlacesReuseThemWithAnOffset) {
  // A 4:3 screen leaves little room beside the board.
  engine::Screen::SetResolution(1440, 1080);
  Play(R"({"PuzzleColumns": 8, "PuzzleRows": 8, "PuzzleImage": {"URL": "/p.png"}})");
  JigsawPuzzleBoardRenderer* board = Board();
  const size_t places = board->ScreenPositions().size();
  // The rest of the test makes sense only with fewer places than the 64 pieces. With enough places
  // none would be used twice.
  ASSERT_LT(places, 64u);
  // The top and bottom strips give places even with little room there.
  EXPECT_GT(board->Top().MaxX - board->Top().MinX, 0);
  TickSeconds(3.5f);
  // Filled tells that the places ran out. The pieces left over must still be thrown, as a piece
  // that is not initialized has not finished its throw.
  EXPECT_TRUE(board->Filled());
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 8; ++c) EXPECT_TRUE(board->PieceAt(c, r)->Initialized);
}

// Starts each test with a 3 x 3 board whose pieces have already been thrown, and with the
// first-time hint switched on.
class JigsawDropTest : public JigsawTest {
 protected:
  void SetUp() override {
    JigsawTest::SetUp();
    Play(R"({"PuzzleColumns": 3, "PuzzleRows": 3, "PuzzleImage": {"URL": "/p.png"}, "ShowOnBoarding": true})");
    // Waits past the 3 s delay and the flight, so that the piece has its scrambled position and
    // the hint is on screen.
    TickSeconds(3.5f);
    board = Board();
    piece = board->PieceAt(0, 0);
  }

  // Drops the depth, because the pointer works in screen pixels only.
  engine::Vector2 ScreenOf(engine::Vector3 world) const {
    const engine::Vector3 p = camera->WorldToScreenPoint(world);
    return {p.x, p.y};
  }

  static void DropAt(JigsawPuzzlePieceRenderer* dragged, engine::Vector3 world) { DropPieceAt(*dragged, world); }

  // Both pointers belong to the game that SetUp starts. A later Play does not update them.
  JigsawPuzzleBoardRenderer* board = nullptr;
  JigsawPuzzlePieceRenderer* piece = nullptr;
};

TEST_F(JigsawDropTest, ADropNearTheSlotSnapsAndCompletesTheHint) {
  OnBoardingControl* control = OnBoardingControl::Instance();
  ASSERT_TRUE(control && control->Showing()) << "the hand drags from the thrown piece to its slot";
  // Exactly 0.8 piece sizes away still snaps.
  DropAt(piece, piece->PuzzlePosition + engine::Vector3(0.8f * board->PieceSize - 0.01f, 0, 0));
  // The drop lay 0.8 * 1.3 - 0.01 = 1.03 units from the slot, just inside the limit of 1.04. The
  // piece counts as in place at once, before it has finished gliding there.
  EXPECT_TRUE(piece->InPlace());
  TickSeconds(1.1f);
  EXPECT_NEAR(engine::Vector3::Distance(piece->GetTransform().Position(), piece->PuzzlePosition), 0, 1e-3);
  EXPECT_EQ(recorder.Count<JP_MATCH_PIECE>(), 1);
  EXPECT_EQ(JigsawPuzzleStore::Instance()->PuzzleScore, 1);
  // The match also completes the hint in its store, which is what takes the hand off the screen.
  EXPECT_TRUE(OnBoardingStore::Instance().JigsawPuzzleOnBoardCompleted());
  EXPECT_FALSE(control->Showing());
  // A piece in place ignores further drags.
  const engine::Vector3 slot = piece->GetTransform().Position();
  // Tries to pull the piece three units to the right. Neither its position nor the number of
  // matches may change, or one piece could score twice.
  Drag(ScreenOf(slot), ScreenOf(slot + engine::Vector3(3, 0, 0)), 4);
  EXPECT_EQ(piece->GetTransform().Position(), slot);
  EXPECT_EQ(recorder.Count<JP_MATCH_PIECE>(), 1);
}

TEST_F(JigsawDropTest, DropsOnTheBoardOrAtTheEdgesFlyBackAndFreeSpaceKeepsThePiece) {
  // Remembers where the throw put the piece, since a refused drop has to bring it back to exactly
  // this point.
  const engine::Vector3 thrown = piece->ScrambledPosition;
  // On the board, far from its own slot.
  DropAt(piece, board->PieceAt(2, 2)->PuzzlePosition);
  EXPECT_EQ(piece->GetTransform().Position(), thrown);
  EXPECT_EQ(recorder.Count<JP_WRONG_PIECE>(), 1);
  // At the very left edge of the screen.
  const engine::Vector3 edge = camera->ScreenToWorldPoint({10, 540, 0});
  // This point is clear of the board, so it is the margin at the edge of the screen that refuses
  // the drop. It counts as a wrong piece, just like a drop on the board.
  DropAt(piece, {edge.x, edge.y, 0});
  EXPECT_EQ(piece->GetTransform().Position(), thrown);
  EXPECT_EQ(recorder.Count<JP_WRONG_PIECE>(), 2);
  // Off the board and off the edges: it stays, and can be picked up again.
  const engine::Vector3 free = camera->ScreenToWorldPoint({1500, 540, 0});
  DropAt(piece, {free.x, free.y, 0});
  EXPECT_NEAR(piece->GetTransform().Position().x, free.x, 0.05f);
  // A piece left in free space rests at depth 5, nearer to the camera than the thrown ones at 8,
  // so it lies on top of them.
  EXPECT_FLOAT_EQ(piece->GetTransform().Position().z, 5);
  // A drop into free space is neither right nor wrong, so both counts stay as they were.
  EXPECT_EQ(recorder.Count<JP_WRONG_PIECE>(), 2);
  EXPECT_EQ(recorder.Count<JP_MATCH_PIECE>(), 0);
  DropAt(piece, piece->PuzzlePosition);
  EXPECT_TRUE(piece->InPlace());
}

TEST_F(JigsawDropTest, TheLastPieceWinsAndShowsTheWholePicture) {
  JigsawPuzzleStore* store = JigsawPuzzleStore::Instance();
  // Puts all nine pieces in place. The ninth match closes the store, and the checks below follow
  // the board's reaction to that.
  SolveJigsaw(*board);
  EXPECT_EQ(store->GameState, MiniGameState::Closed);
  EXPECT_EQ(store->PuzzleScore, 9);
  // The pieces are switched off rather than destroyed, so the pointer from SetUp can still be read
  // here.
  EXPECT_FALSE(piece->Object().ActiveSelf()) << "the pieces went back to the pool";
  auto* material = board->Background()->GetComponent<engine::MeshRenderer>()->GetMaterial().get();
  // The finished picture is shown fully opaque, whatever opacity the section gave the background
  // during play.
  EXPECT_FLOAT_EQ(material->color().a, 1);
  // Hosting added the raycaster for the pieces, and the win takes it away again.
  EXPECT_FALSE(camera->GetComponent<engine::PhysicsRaycaster>());
  // The picture grows to 1.2 times its width, from 3.9 to 4.68 units, and by then the story has
  // been told to turn the page.
  TickSeconds(1.2f);
  EXPECT_NEAR(board->Background()->GetTransform().LocalScale().x, 1.2f * 3 * board->PieceSize, 1e-3);
  EXPECT_EQ(performed, std::vector<StoryActionType>{StoryActionType::GoToNextPage});
  EXPECT_EQ(CountLogged(engine::LogLevel::Error), 0);
  Leave();

  // A second jigsaw in the same run shows no hint.
  Play(R"({"PuzzleImage": {"URL": "/p.png"}, "ShowOnBoarding": true})");
  // The same wait showed the hand in the first game. The hint store outlives the game, so its
  // completed flag suppresses the hint even though the section asks for it.
  TickSeconds(3.5f);
  EXPECT_FALSE(OnBoardingControl::Instance()->Showing());
}

TEST_F(JigsawTest, TheDriverPlaysTheJigsawWithoutAStory) {
  engine::SceneObject* object = engine::SceneObject::Create("Driver");
  auto* driver = object->AddComponent<JigsawPuzzleGameDriver>();
  // The picture is set before the first frame, in which the driver sets up its game.
  driver->PuzzleImage = MakeSolidSprite({200, 100, 50, 255}, 4, 4);
  TickFrames(1);
  ASSERT_TRUE(driver->Game());
  JigsawPuzzleStore* store = JigsawPuzzleStore::Instance();
  EXPECT_EQ(store->GameState, MiniGameState::Ready);
  // The driver works in two steps: the first frame only makes the game ready, and play begins
  // shortly afterwards.
  TickSeconds(0.1f);
  EXPECT_EQ(store->GameState, MiniGameState::Playing);
  // The driver's object switches itself off once play begins, yet the events below must still
  // reach its log.
  EXPECT_FALSE(object->ActiveSelf());
  // The driver brings its own 3 x 3 grid, whereas a section without sizes ends up with 2 x 2.
  EXPECT_EQ(store->PuzzleTotalScore, 9);
  // One match and one wrong piece are sent, so each event line has to appear exactly once.
  StoryPlayerDispatcher::Instance().Dispatch(std::make_shared<JP_MATCH_PIECE>());
  StoryPlayerDispatcher::Instance().Dispatch(std::make_shared<JP_WRONG_PIECE>());
  for (const char* line : {"[EVENT] GAME STARTED", "[EVENT] PIECE PLACEMENT - SUCCESS", "[EVENT] PIECE PLACEMENT - FAIL"})
    EXPECT_EQ(CountLogged(engine::LogLevel::Info, line), 1) << line;
}

// Draws one thrown piece alone on black and probes three pixels: its centre, the spot where a tab
// or hole must be, and a spot outside the cell.
TEST_F(JigsawTest, TheRendererDrawsAThrownPieceWithItsTabsAndHoles) {
  if (!engine::RenderDevice::Available()) GTEST_SKIP() << "no renderer on this machine";
  Play(R"({"PuzzleColumns": 2, "PuzzleRows": 2, "PuzzleImage": {"URL": "/p.png"}})");
  // After the throw the piece lies clear of the board, so the black around it is not covered by
  // the background picture.
  TickSeconds(3.5f);
  JigsawPuzzleBoardRenderer* board = Board();
  JigsawPuzzlePieceRenderer* piece = board->PieceAt(0, 0);
  // The others go out of sight: a neighbour thrown close by may reach in with its tabs.
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 2; ++c)
      if (c || r) board->PieceAt(c, r)->GetTransform().SetPosition({100, 100, 8});
  // With a solid black clear, a black pixel means that nothing was drawn there, which is how the
  // hole is recognised.
  camera->backgroundColor = engine::Color(0, 0, 0, 1);
  camera->clearFlags = engine::CameraClearFlags::SolidColor;
  // The target has the same 16:9 shape as the wide screen. It is given to the camera before any
  // point is converted, so that the results are pixels of this texture.
  auto target = std::make_shared<engine::RenderTexture>(480, 270, 24);
  camera->targetTexture = target;
  camera->Render();
  // 27 pixels a world unit, the origin at the centre.
  auto at = [&](engine::Vector3 world) {
    const engine::Vector3 p = camera->WorldToScreenPoint(world);
    return std::pair<int, int>(static_cast<int>(p.x), static_cast<int>(p.y));
  };
  const float s = board->PieceSize;
  const engine::Vector3 centre = piece->GetTransform().Position();
  const auto [cx, cy] = at(centre);
  EXPECT_TRUE(PixelNear(*target, cx, cy, {77, 100, 50, 255}, 6)) << "the picture shows inside the piece";
  // Its right edge has a tab reaching 0.18 cells out, or a hole 0.18 cells in.
  const bool tab = board->RightConnector(0, 0);
  // Measured from the centre, the cell ends at 0.5, so a tab reaches 0.5 + 0.18 = 0.68 and a hole
  // 0.5 - 0.18 = 0.32 cells. With a piece size of 1.3 and 27 pixels a unit, that is about 24 or 11
  // pixels to the right.
  const auto [kx, ky] = at(centre + engine::Vector3(tab ? 0.68f * s : 0.32f * s, 0, 0));
  // The connectors may fall either way, so the expected colour follows the board's own answer: the
  // picture's colour on a tab, the clear colour in a hole.
  EXPECT_TRUE(PixelNear(*target, kx, ky, tab ? engine::Color32{77, 100, 50, 255} : engine::Color32{0, 0, 0, 255}, 6))
      << (tab ? "tab" : "hole");
  // Beside the knob, just outside the cell, there is nothing.
  const auto [ox, oy] = at(centre + engine::Vector3(0.6f * s, 0.4f * s, 0));
  // The point lies 0.1 cells past the right edge but 0.4 cells above the middle, so it must be
  // black with a tab as well as with a hole. Colour here would mean that the mask lets through
  // more than the knob.
  EXPECT_TRUE(PixelNear(*target, ox, oy, {0, 0, 0, 255}, 6));
}

}  // namespace
}  // namespace vta::test
