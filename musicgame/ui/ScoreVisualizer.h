#pragma once
// The star counter on the music screens. It reads the host's balance when it starts and then follows the
// stars it adds and takes itself; every change also goes to the host's wallet (nothing for 0 or less).

#include <string>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {
class Text;
}

namespace Tessant::Gnombles {

class ScoreVisualizer : public engine::Component {
 public:
  engine::Ref<engine::Text> scoreText;
  int stars = 0;

  void Start() override;

  // The host's count (0 without a host).
  int GetStars() const;
  void SetStars(int count);
  void AddStars(int count, const std::string& reason);
  void AddStar(const std::string& reason) { AddStars(1, reason); }
  void UseStars(int count, const std::string& reason);
};

}  // namespace Tessant::Gnombles
