#pragma once
// The flat token that stands for a picture (2D) surprise on the board.

#include <memory>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {
class Material;
class MeshRenderer;
class Texture;
}  // namespace engine

namespace vta {

class ARSurprise2DToken : public engine::Component {
 public:
  static constexpr const char* TextureProperty = "_MainTexture";
  static constexpr const char* Shader = "AR/SurpriseToken";

  // A new material for a token's placeholder: it shows the picture set by SetTexture, tinted by its colour.
  static std::shared_ptr<engine::Material> PictureMaterial();

  engine::Ref<engine::MeshRenderer> PlaceHolder;

  // Shows `texture` on the placeholder's own material.
  void SetTexture(std::shared_ptr<engine::Texture> texture);
};

}  // namespace vta
