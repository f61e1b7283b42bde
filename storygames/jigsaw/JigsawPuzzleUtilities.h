#pragma once
// Pure helpers of the jigsaw board: the world size of one piece for a board of columns x rows, and a
// world box as a screen rectangle through the main camera (x from the left edge, y from the top edge).

#include "engine/math/Bounds.h"
#include "engine/math/Math.h"

namespace vta::JigsawPuzzleUtilities {

// By the number of pieces n: below 10 -> 1.3, below 16 -> 1.5, up to 25 -> 1.15, above -> 0.9.
float GetPieceSize(int columns, int rows);
engine::Rect BoundsToScreenRect(const engine::Bounds& box);

}  // namespace vta::JigsawPuzzleUtilities
