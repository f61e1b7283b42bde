#include "engine/ui/Image.h"

#include "engine/media/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

void Image::SetNativeSize() {
  const auto& s = ActiveSprite();
  RectTransform* rt = GetRectTransform();
  if (!s || !rt) return;
  float refPpu = 100.0f;
  if (Canvas* c = GetCanvas()) refPpu = c->ReferencePixelsPerUnit();
  float ppu = s->PixelsPerUnit() / refPpu * pixelsPerUnitMultiplier;
  if (ppu <= 0) ppu = 1;
  Rect r = s->GetRect();
  rt->SetAnchors(rt->AnchorMin(), rt->AnchorMin());
  rt->SetSizeDelta({r.width / ppu, r.height / ppu});
}

bool Image::IsRaycastLocationValid(Vector2 screenPoint, const Camera* eventCamera) const {
  if (alphaHitTestMinimumThreshold <= 0) return true;
  if (alphaHitTestMinimumThreshold > 1) return false;
  const auto& s = ActiveSprite();
  const RectTransform* rt = GetRectTransform();
  if (!s || !s->GetTexture() || !rt) return true;
  Vector2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*rt, screenPoint, eventCamera, local)) return false;
  Rect r = rt->GetRect();
  if (r.width <= 0 || r.height <= 0) return false;
  // The sprite stretched over the rectangle.
  float u = (local.x - r.x) / r.width, v = (local.y - r.y) / r.height;
  Rect tr = s->GetRect();
  int px = static_cast<int>(tr.x + Mathf::Clamp01(u) * (tr.width - 1) + 0.5f);
  int py = static_cast<int>(tr.y + Mathf::Clamp01(v) * (tr.height - 1) + 0.5f);
  const auto& tex = s->GetTexture();
  if (px < 0 || py < 0 || px >= tex->Width() || py >= tex->Height()) return false;
  return tex->GetPixel(px, py).a >= alphaHitTestMinimumThreshold;
}

}  // namespace engine
