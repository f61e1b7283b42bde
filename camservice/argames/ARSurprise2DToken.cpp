#include "camservice/argames/ARSurprise2DToken.h"

#include "engine/media/Mesh.h"

namespace vta {

void ARSurprise2DToken::SetTexture(std::shared_ptr<engine::Texture> texture) {
  if (!PlaceHolder) return;
  if (auto material = PlaceHolder->GetMaterial()) material->SetTexture(TextureProperty, std::move(texture));
}

}  // namespace vta
