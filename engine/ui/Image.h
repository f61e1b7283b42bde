#pragma once
// A sprite drawn in a rectangle: simple, sliced, tiled or filled (a part of it shown by fillAmount).

#include <memory>

#include "engine/ui/Graphic.h"

namespace engine {

class Sprite;

class Image : public Graphic, public ICanvasRaycastFilter {
 public:
  enum class Type { Simple, Sliced, Tiled, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
  // Fill origins: Horizontal 0 left / 1 right; Vertical 0 bottom / 1 top; radial ones count the corners
  // or edges from the bottom(-left) clockwise.
  enum class OriginHorizontal { Left = 0, Right = 1 };
  enum class OriginVertical { Bottom = 0, Top = 1 };

  std::shared_ptr<Sprite> sprite;
  // Drawn instead of `sprite` while set (a pressed look).
  std::shared_ptr<Sprite> overrideSprite;
  Type type = Type::Simple;
  bool preserveAspect = false;
  bool fillCenter = true;
  FillMethod fillMethod = FillMethod::Radial360;
  bool fillClockwise = true;
  int fillOrigin = 0;
  float pixelsPerUnitMultiplier = 1.0f;
  // Pointers hit only where the sprite's alpha is at least this much (0: everywhere in the rectangle).
  float alphaHitTestMinimumThreshold = 0.0f;

  float FillAmount() const { return m_fillAmount; }
  void SetFillAmount(float amount) { m_fillAmount = Mathf::Clamp01(amount); }
  const std::shared_ptr<Sprite>& ActiveSprite() const { return overrideSprite ? overrideSprite : sprite; }

  // The sprite's size in canvas units (its pixels at the canvas's reference pixels per unit).
  void SetNativeSize() override;
  // The sprite laid out by type (simple, sliced, tiled, filled) over the rectangle.
  void PopulateMesh(VertexHelper& vh) const override;
  bool AddMeshKey(MeshKey& key) const override;
  const Texture* MainTexture() const override;
  bool IsRaycastLocationValid(Vector2 screenPoint, const Camera* eventCamera) const override;

 private:
  float m_fillAmount = 1.0f;
};

}  // namespace engine
