#pragma once
// Canvases: the root of a tree of UI rectangles and how it meets the screen.
//
// A root canvas in ScreenSpaceOverlay covers the screen: its rectangle is the screen divided by the scale
// factor and its world coordinates are screen pixels. In ScreenSpaceCamera it stands planeDistance in front
// of its camera and fills that camera's view (without a camera it behaves as an overlay). In WorldSpace it
// is placed by its own transform and seen through its camera (or the main camera). Nested canvases follow
// their root; with overrideSorting they sort by their own order.

#include <string>

#include "engine/core/SceneObject.h"

namespace engine {

class Camera;
class RectTransform;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

class Canvas : public Component {
 public:
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  Ref<Camera> worldCamera;
  float planeDistance = 100.0f;
  int sortingOrder = 0;
  bool overrideSorting = false;
  std::string sortingLayerName = "Default";
  bool pixelPerfect = false;

  bool IsRootCanvas() const;
  Canvas* RootCanvas();
  // The scale of a root canvas (from its scaler, else 1); nested canvases report their root's.
  float ScaleFactor();
  float ReferencePixelsPerUnit();
  // The order this canvas sorts by: its own when root or overriding, else its parent canvas's.
  int EffectiveSortingOrder();
  // Among root canvases of equal sorting order, the later draws on top.
  int RenderOrder();
  // Overlay (also a camera canvas without a camera).
  bool IsScreenSpaceOverlay();
  // The camera that sees this canvas: none for an overlay.
  Camera* EventCamera();
  RectTransform* GetRectTransform() const;

  // Fits this root canvas to the screen or its camera now.
  void UpdateLayout();
  // Fits every root canvas, renumbers their render order and lays out their layout groups at once.
  static void ForceUpdateCanvases();

  void Awake() override;
  void OnEnable() override;
  void LateUpdate() override;

 private:
  Canvas* ParentCanvas() const;
  int m_renderOrder = 0;
};

}  // namespace engine
