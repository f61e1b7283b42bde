#pragma once
// The text style a story hands to a game's label.

#include <string>

#include "engine/math/Math.h"

namespace engine {
class Text;
}

namespace vta {

struct GameTextAttributes {
  // The engine font name; empty for none.
  std::string TextFont;
  engine::Color TextColor = engine::Color::White();
  int FontSize = 0;
  int BestFitMinSize = 0;
  int BestFitMaxSize = 0;
  // Shown in front of the game's value by the game itself; SetAttributes does not apply it.
  std::string DefaultText;

  // Font (also an empty one), font size, best-fit minimum and maximum, colour, in this order. A null
  // control is logged as an error.
  void SetAttributes(engine::Text* text) const;
};

}  // namespace vta
