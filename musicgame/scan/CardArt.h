#pragma once
// The printed character cards of the music game, drawn: each character's card is a picture of its own
// (colours, shapes and name), rich in corners so that the card matcher finds it. The module ships these
// pictures as its "GN_<character>" resources.

#include <memory>

#include "musicgame/app/Types.h"

namespace engine {
class Texture2D;
}

namespace Tessant::Gnombles {

class CardArt {
 public:
  static constexpr int kWidth = 320;
  static constexpr int kHeight = 240;
  // The card of a character (None gives a plain grey picture).
  static std::shared_ptr<engine::Texture2D> Draw(GnombleType gnomble);
};

}  // namespace Tessant::Gnombles
