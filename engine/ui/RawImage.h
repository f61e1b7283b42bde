#pragma once
// A texture drawn in a rectangle, showing the part of it that uvRect selects.

#include <memory>

#include "engine/ui/Graphic.h"

namespace engine {

class Texture;

class RawImage : public Graphic {
 public:
  std::shared_ptr<Texture> texture;
  Rect uvRect{0, 0, 1, 1};

  // The shown part of the texture, in pixels.
  void SetNativeSize() override;
  void PopulateMesh(VertexHelper& vh) const override;
  bool AddMeshKey(MeshKey& key) const override;
  const Texture* MainTexture() const override { return texture.get(); }
};

}  // namespace engine
