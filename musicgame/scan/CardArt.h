#pragma once
// The printed character cards of the music game as the module ships them: its "GN_<character>"
// resources, each a picture of a thing of music of the character's own and its name (written by
// scripts/pick-pictures.py), rich in corners so that the card matcher finds it. Read from the bundle
// folder for whoever shows a card to the camera outside the module (tests, benchmarks).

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
  // The shipped card of a character; null for None or when the bundle has no readable card.
  static std::shared_ptr<engine::Texture2D> Shipped(GnombleType gnomble);
};

}  // namespace Tessant::Gnombles
