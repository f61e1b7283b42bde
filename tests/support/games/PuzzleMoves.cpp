/*
 * Plays the two puzzle games through screen drags alone. World positions from the boards go
 * through the main camera to screen points, and each drag is followed by a wait, so the next step
 * reads a settled board. A given finger takes over both the drag and the wait.
 */
#include "tests/support/games/PuzzleMoves.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/media/drawing/Camera.h"
#include "storygames/jigsaw/JigsawPuzzleBoardRenderer.h"
#include "storygames/tileswap/SlidePuzzleBoardRenderer.h"
#include "tests/support/UiDriver.h"

namespace vta::test {
namespace {

engine::Vector2 ScreenOf(engine::Vector3 world) {
  const engine::Vector3 p = engine::Camera::Main()->WorldToScreenPoint(world);
  return {p.x, p.y};
}

// Rounds the time up to whole frames; zero seconds tick nothing.
void TickFor(float seconds) {
  for (float t = 0; t < seconds; t += kUiFrame) engine::Engine::Current().Tick(kUiFrame);
}

void DragWith(const PuzzleFinger* finger, engine::Vector2 from, engine::Vector2 to, int frames) {
  if (finger) finger->drag(from, to, frames);
  else Drag(from, to, frames);
}

void WaitWith(const PuzzleFinger* finger, float seconds) {
  if (finger) finger->wait(seconds);
  else TickFor(seconds);
}

}  // namespace

SlidePuzzlePieceRenderer* TileOn(const SlidePuzzleBoardRenderer& board, int column, int row) {
  const engine::Vector3 cell = board.CellPosition(column, row);
  for (int c = 0; c < board.Columns(); ++c)
    for (int r = 0; r < board.Rows(); ++r)
      if (SlidePuzzlePieceRenderer* tile = board.PieceAt(c, r);
          tile && engine::Vector3::Distance(tile->GetTransform().Position(), cell) < 0.1f)
        return tile;
  return nullptr;
}

void SwipeTiles(const SlidePuzzleBoardRenderer& board, int c0, int r0, int c1, int r1, const PuzzleFinger* finger) {
  DragWith(finger, ScreenOf(board.CellPosition(c0, r0)), ScreenOf(board.CellPosition(c1, r1)), 3);
  WaitWith(finger, 0.6f);
}

void SolveTileSwap(const SlidePuzzleBoardRenderer& board, const PuzzleFinger* finger) {
  bool inOrder = true;
  for (int c = 0; c < board.Columns(); ++c)
    for (int r = 0; r < board.Rows(); ++r) inOrder = inOrder && board.PieceAt(c, r)->CheckPosition();
  // Needs at least two columns.
  if (inOrder) SwipeTiles(board, 0, 0, 1, 0, finger);
  for (int r = 0; r < board.Rows(); ++r)
    for (int c = 0; c < board.Columns(); ++c) {
      const engine::Vector3 home = board.CellPosition(c, r);
      int tc = -1, tr = -1;
      for (int x = 0; x < board.Columns(); ++x)
        for (int y = 0; y < board.Rows(); ++y)
          if (SlidePuzzlePieceRenderer* tile = TileOn(board, x, y);
              tile && engine::Vector3::Distance(tile->TargetPos(), home) < 0.1f)
            tc = x, tr = y;
      // Ends this function alone; the caller runs on.
      ASSERT_GE(tc, 0) << "no tile belongs on cell " << c << ", " << r;
      // Sideways first, in the tile's own row. The tile for cell 2,0 found on 0,1 goes to 1,1,
      // then 2,1, then down to 2,0. Going down first could disturb finished cells.
      while (tc != c) {
        const int next = tc + (c > tc ? 1 : -1);
        SwipeTiles(board, tc, tr, next, tr, finger);
        tc = next;
      }
      for (; tr > r; --tr) SwipeTiles(board, tc, tr, tc, tr - 1, finger);
    }
}

void DropPieceAt(const JigsawPuzzlePieceRenderer& piece, engine::Vector3 world, const PuzzleFinger* finger) {
  // The finger stops 0.85 of the piece's height below the target: 85 pixels for a height of 100.
  const engine::Vector2 to = ScreenOf(world) - engine::Vector2(0, 0.85f * piece.Dimensions.height);
  DragWith(finger, ScreenOf(piece.GetTransform().Position()), to, 4);
  WaitWith(finger, 0.4f);
}

void SolveJigsaw(const JigsawPuzzleBoardRenderer& board, const PuzzleFinger* finger) {
  for (int r = 0; r < board.Rows(); ++r)
    for (int c = 0; c < board.Columns(); ++c)
      if (const JigsawPuzzlePieceRenderer* piece = board.PieceAt(c, r))
        DropPieceAt(*piece, piece->PuzzlePosition, finger);
}

}  // namespace vta::test
