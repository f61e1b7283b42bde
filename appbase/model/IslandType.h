#pragma once
// The five surprise islands.

namespace vta {

enum class IslandType : int { Home = 0, Nature = 1, Creative = 2, City = 3, Fantasy = 4 };

}  // namespace vta
