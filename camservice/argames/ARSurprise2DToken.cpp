/*
 * Builds the tinted picture material for a token and puts textures on it, both through the same
 * texture property.
 */
#include "camservice/argames/ARSurprise2DToken.h"

#include "engine/media/drawing/Material.h"
#include "engine/media/drawing/Mesh.h"
#include "engine/render/Shader.h"

namespace vta {

std::shared_ptr<engine::Material> ARSurprise2DToken::PictureMaterial() {
  // A function-local static runs its initialiser once, so the shader is registered before the
  // first material names it.
  static const bool registered = [] {
    engine::Shader::Register(Shader, engine::Shader::TexturedTint(TextureProperty, true));
    return true;
  }();
  (void)registered;
  return std::make_shared<engine::Material>(Shader);
}

void ARSurprise2DToken::SetTexture(std::shared_ptr<engine::Texture> texture) {
  if (!PlaceHolder) return;
  if (auto material = PlaceHolder->GetMaterial()) material->SetTexture(TextureProperty, std::move(texture));
}

}  // namespace vta
