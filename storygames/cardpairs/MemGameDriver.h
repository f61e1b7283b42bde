#pragma once
// Runs the card-pairs game without a story, for its developers: the game from its template with
// pictures, sprites and clips of the driver's own, its events logged, started 2 s later.

#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "storygames/cardpairs/MemGameParams.h"

namespace engine {
class RectTransform;
}

namespace vta {

class MemGameAsset;

class MemGameDriver : public engine::Component {
 public:
  std::vector<std::shared_ptr<engine::Sprite>> CardImages;
  std::shared_ptr<engine::Sprite> FrontLayer, BackLayer, Back;
  std::shared_ptr<engine::AudioClip> Match, Wrong, Victory, Turn;
  engine::Vector2 CellSize{150, 150};
  engine::Vector2 CellSpacing{5, 5};
  engine::Vector4 PictureInsets{0, 0, 0, 0};
  // A layout rectangle whose offsets the driver logs when it starts.
  engine::Ref<engine::RectTransform> Layout;

  MemGameAsset* Game() const { return m_game.Get(); }
  // Builds and initializes the game, and starts it 2 s later.
  void StartDriver();

  void Start() override;

 private:
  engine::Ref<MemGameAsset> m_game;
};

}  // namespace vta
