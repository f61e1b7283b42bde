#pragma once
// The music game's pictures that its tables name, drawn: a sticker per album slot (a shape per slot in
// its page's colour, cut out with a white rim) and the characters' faces (the face shown with a
// character's songs and the small faces that react to each judged note: sad, happy, very happy). The
// module ships these pictures as the resources of those names.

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
  static constexpr int kStickerSize = 192;
  static constexpr int kFaceSize = 160;
  enum class Mood { Plain, Sad, Happy, VeryHappy };

  // The sticker in `slot` of `genre`'s page, in the page's colour.
  static std::shared_ptr<engine::Texture2D> Sticker(GenreType genre, int slot, const engine::Color& colour);
  // The face of the instrument's character in its colour.
  static std::shared_ptr<engine::Texture2D> Face(const InstrumentData& instrument, Mood mood);
  // Every sticker and face picture that the tables name, by resource name.
  static std::vector<std::pair<std::string, std::shared_ptr<engine::Texture2D>>> All(const MusicTables& tables);
};

}  // namespace Tessant::Gnombles
