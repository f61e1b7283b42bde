#pragma once
// The music game's characters' faces that its tables name, drawn: the face shown with a character's
// songs and the small faces that react to each judged note (sad, happy, very happy). The module ships
// these pictures as the resources of those names (the album's stickers are pictures picked from clip-art
// by scripts/pick-pictures.py).

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/math/Math.h"
#include "musicgame/app/Types.h"

namespace engine {
class Texture2D;
}

namespace Tessant::Gnombles {

struct InstrumentData;
struct MusicTables;

class ModuleArt {
 public:
  static constexpr int kFaceSize = 160;
  enum class Mood { Plain, Sad, Happy, VeryHappy };

  // The face of the instrument's character in its colour.
  static std::shared_ptr<engine::Texture2D> Face(const InstrumentData& instrument, Mood mood);
  // Every face picture that the tables name, by resource name.
  static std::vector<std::pair<std::string, std::shared_ptr<engine::Texture2D>>> All(const MusicTables& tables);
};

}  // namespace Tessant::Gnombles
