#pragma once
// The quiz's pictures: flag pictures kept in the scene for generated questions, and pictures of authored
// questions downloaded through the host and cached by URL for the whole app run.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"

namespace engine {
class Sprite;
}

namespace vta::Planet {

struct FlagPNG {
  std::string File;
  std::shared_ptr<engine::Sprite> Flag;
};

class PlanetFlagLoader : public engine::Component {
 public:
  // Set in the scene.
  std::vector<FlagPNG> Flags;

  // The flag picture of that file name; none (with a line on standard output) when it is not in the list.
  std::shared_ptr<engine::Sprite> GetFlagLocalSprite(const std::string& name) const;
  // Asks the host to download the picture unless the URL is empty or cached; without a host nothing loads.
  static void LoadRemoteImage(const std::string& url);
  // The cached picture of the URL, or none.
  static std::shared_ptr<engine::Sprite> GetImageSprite(const std::string& url);
};

}  // namespace vta::Planet
