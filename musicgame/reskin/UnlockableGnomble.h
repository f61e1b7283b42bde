#pragma once
// A character figure that is black while locked and turns to its colours when unlocked, and the lock
// badge of a character button, hidden once that character is unlocked.

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "musicgame/app/Types.h"

namespace engine {
class Renderer;
}

namespace Tessant::Gnombles {

class UnlockableGnomble : public engine::Component {
 public:
  static constexpr const char* ColorProperty = "_BaseColor";

  InstrumentType instrument = InstrumentType::None;
  std::vector<engine::Ref<engine::Renderer>> renderers;
  bool isLocked = false;

  void Start() override;
  void UnlockGraphics();
};

class LockableButton : public engine::Component {
 public:
  InstrumentType type = InstrumentType::None;
  engine::Ref<engine::SceneObject> lockGraphic;

  void Start() override;
};

}  // namespace Tessant::Gnombles
