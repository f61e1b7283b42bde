#pragma once
// Keeps its image's aspect-ratio fitter at the proportions of the image's sprite.

#include "engine/core/SceneObject.h"

namespace vta::Planet {

class AutoAspectRatioFitter : public engine::Component {
 public:
  void Start() override { UpdateRatio(); }
  void UpdateRatio();
};

}  // namespace vta::Planet
