#pragma once
// Scripted play of the puzzle games from a test, as a child's finger would do it: the tile-swap board
// brought back in order by swipes between neighbouring tiles, and jigsaw pieces dragged to a place.

#include <functional>

#include "engine/math/Math.h"

namespace vta {
class JigsawPuzzleBoardRenderer;
class JigsawPuzzlePieceRenderer;
class SlidePuzzleBoardRenderer;
class SlidePuzzlePieceRenderer;
}  // namespace vta

namespace vta::test {

// How the moves touch the screen: a drag of one finger over some frames, and time passing. The default
// (null) drives the test engine directly (tests/support/UiDriver.h); a road passes its own input steps.
struct PuzzleFinger {
  std::function<void(engine::Vector2 from, engine::Vector2 to, int frames)> drag;
  std::function<void(float seconds)> wait;
};

// The tile standing on the cell now (null when none).
SlidePuzzlePieceRenderer* TileOn(const SlidePuzzleBoardRenderer& board, int column, int row);
// A swipe from the centre of one cell to the centre of another through the main camera, then 0.6 s for
// the swap to settle.
void SwipeTiles(const SlidePuzzleBoardRenderer& board, int c0, int r0, int c1, int r1,
                const PuzzleFinger* finger = nullptr);
// Brings every tile home, cell by cell from the bottom row: a tile travels along its own row to the
// target column and then down that column, touching no cell that is done. A scramble that left the
// picture in order is first disturbed by one swap, since only a swap ends the game.
void SolveTileSwap(const SlidePuzzleBoardRenderer& board, const PuzzleFinger* finger = nullptr);

// Drags the jigsaw piece from where it stands so that it lands at `world` (a dragged piece rides above
// the finger), then lets 0.4 s pass.
void DropPieceAt(const JigsawPuzzlePieceRenderer& piece, engine::Vector3 world, const PuzzleFinger* finger = nullptr);
// Drops every piece onto its slot, row by row from the bottom.
void SolveJigsaw(const JigsawPuzzleBoardRenderer& board, const PuzzleFinger* finger = nullptr);

}  // namespace vta::test
