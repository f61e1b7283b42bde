#pragma once
// Scripted play of the puzzle games from a test: the tile-swap board brought back in order by swipes
// between neighbouring tiles, as a child's finger would do it.

namespace vta {
class SlidePuzzleBoardRenderer;
class SlidePuzzlePieceRenderer;
}  // namespace vta

namespace vta::test {

// The tile standing on the cell now (null when none).
SlidePuzzlePieceRenderer* TileOn(const SlidePuzzleBoardRenderer& board, int column, int row);
// A swipe from the centre of one cell to the centre of another through the main camera, then 0.6 s for
// the swap to settle.
void SwipeTiles(const SlidePuzzleBoardRenderer& board, int c0, int r0, int c1, int r1);
// Brings every tile home, cell by cell from the bottom row: a tile travels along its own row to the
// target column and then down that column, touching no cell that is done. A scramble that left the
// picture in order is first disturbed by one swap, since only a swap ends the game.
void SolveTileSwap(const SlidePuzzleBoardRenderer& board);

}  // namespace vta::test
