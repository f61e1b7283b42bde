#pragma once
// The parameter record a game page hands to its mini-game: one record type per game, built from the
// page's section. It holds run-time values only (sprites, clips, sizes, text styles, numbers, flags).

#include <memory>

namespace vta {

class IGameParams {
 public:
  virtual ~IGameParams() = default;
};

using GameParamsPtr = std::shared_ptr<IGameParams>;

// The record as the game's own type; null when it is missing or of another game.
template <class T>
std::shared_ptr<T> GameParamsAs(const GameParamsPtr& params) {
  return std::dynamic_pointer_cast<T>(params);
}

}  // namespace vta
