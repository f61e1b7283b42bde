#pragma once
// The base of everything drawn on a canvas: a colour, a material, and whether it catches pointers.
//
// A graphic catches a pointer when it is active and enabled, raycastTarget is on, the point lies in its
// rectangle, no canvas group above it stops raycasts, and every raycast filter on it and above it (masks,
// an image's alpha test) accepts the point. Transparency alone does not let pointers through.

#include <memory>

#include "engine/core/SceneObject.h"

namespace engine {

class Camera;
class Canvas;
class Material;
class RectTransform;
class Texture;
class VertexHelper;
struct MeshKey;

// A component that accepts or refuses a raycast at a screen point (masks, alpha tests).
class ICanvasRaycastFilter {
 public:
  virtual ~ICanvasRaycastFilter() = default;
  virtual bool IsRaycastLocationValid(Vector2 screenPoint, const Camera* eventCamera) const = 0;
};

class Graphic : public Component {
 public:
  Color color = Color::White();
  bool raycastTarget = true;
  std::shared_ptr<Material> material;

  RectTransform* GetRectTransform() const;
  // The nearest enabled canvas above (or on) this object.
  Canvas* GetCanvas() const;
  virtual bool Raycast(Vector2 screenPoint, const Camera* eventCamera) const;

  // The colour the canvas draws with: color × the cross-fade colour × the canvas groups' alpha.
  Color DrawColor() const;
  // The cross-fade colour (of the canvas renderer), white unless faded.
  Color RendererColor() const { return m_rendererColor; }
  void SetRendererColor(Color c) { m_rendererColor = c; m_fade.active = false; }
  // Fades the renderer colour towards `target` over `duration` seconds (scaled time unless ignored).
  void CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha, bool useRGB = true);
  void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);

  // Sizes the rectangle to the natural size of what is drawn (no change when there is none).
  virtual void SetNativeSize() {}

  // The mesh drawn, in local space: by default the rectangle in the draw colour with texture coordinates
  // 0..1. The mesh modifiers on the object change it afterwards (GraphicMesh::Build).
  virtual void PopulateMesh(VertexHelper& vh) const;
  // The texture the mesh samples (null: plain white).
  virtual const Texture* MainTexture() const { return nullptr; }
  // Adds to `key` everything PopulateMesh reads (its rectangle, draw colour and the class's own fields), so
  // that the drawn mesh is kept while the key stays the same; false when that cannot be said, and the mesh
  // is made every frame. A class that draws a mesh of its own says what it reads (this one returns false).
  virtual bool AddMeshKey(MeshKey& key) const;

  // What the renderer keeps of the graphic between frames (its mesh, placed): made and read there.
  struct Kept {
    virtual ~Kept() = default;
  };
  std::unique_ptr<Kept>& KeptMesh() const { return m_kept; }

  void Update() override;
  // Shown or hidden, a graphic changes the natural size a layout may read.
  void OnEnable() override;
  void OnDisable() override;

 protected:
  // The rectangle and the draw colour, which most meshes are made from.
  void AddRectAndColor(MeshKey& key) const;

 private:
  struct Fade {
    bool active = false;
    Color from, to;
    float duration = 0, elapsed = 0;
    bool ignoreTimeScale = false;
  };
  Color m_rendererColor = Color::White();
  Fade m_fade;
  mutable std::unique_ptr<Kept> m_kept;
};

}  // namespace engine
