#pragma once
// The flat token that stands for a picture (2D) surprise on the board.

#include <memory>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {
class MeshRenderer;
class Texture;
}  // namespace engine

namespace vta {

class ARSurprise2DToken : public engine::Component {
 public:
  static constexpr const char* TextureProperty = "_MainTexture";

  engine::Ref<engine::MeshRenderer> PlaceHolder;

  // Shows `texture` on the placeholder's own material.
  void SetTexture(std::shared_ptr<engine::Texture> texture);
};

}  // namespace vta
