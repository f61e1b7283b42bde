/*
 * Draws a texture as one quad over the rectangle, with uvRect as its texture coordinates.
 */
#include "engine/ui/RawImage.h"

#include <cmath>

#include "engine/media/images/Texture2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/VertexHelper.h"

namespace engine {

void RawImage::SetNativeSize() {
  RectTransform* rt = GetRectTransform();
  if (!texture || !rt) return;
  float w = std::round(texture->Width() * uvRect.width), h = std::round(texture->Height() * uvRect.height);
  // Joined anchors make the size delta the whole size: half of a 256-pixel width gives 128.
  rt->SetAnchors(rt->AnchorMin(), rt->AnchorMin());
  rt->SetSizeDelta({w, h});
}

void RawImage::PopulateMesh(VertexHelper& vh) const {
  if (const RectTransform* rt = GetRectTransform()) GraphicMesh::AddQuad(vh, rt->GetRect(), uvRect, DrawColor());
}

bool RawImage::AddMeshKey(MeshKey& key) const {
  AddRectAndColor(key);
  // PopulateMesh reads uvRect too, so the key must vary with it.
  key.Put(uvRect);
  return true;
}

}  // namespace engine
