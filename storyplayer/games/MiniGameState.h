#pragma once
// The life state every mini-game store keeps, and the difficulty a game section carries (stored as the
// integer; games that scale with it use the integer in their formulas).

namespace vta {

enum class MiniGameState { None = 0, Initializing = 1, Ready = 2, Playing = 3, Closed = 4 };

enum class MinigameDifficulty { Easy = 0, Normal = 1, Medium = 2, Hard = 3 };

inline int ToInt(MinigameDifficulty difficulty) { return static_cast<int>(difficulty); }

}  // namespace vta
