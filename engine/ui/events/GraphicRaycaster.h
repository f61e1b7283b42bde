#pragma once
// Raycasts the graphics of the canvas on the same object, in draw order. A nested canvas with a raycaster
// of its own is left to that raycaster.

#include "engine/ui/events/BaseRaycaster.h"

namespace engine {

class Canvas;
class Graphic;

class GraphicRaycaster : public BaseRaycaster {
 public:
  // Graphics facing away from the camera are not hit.
  bool ignoreReversedGraphics = true;

  void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) override;
  Camera* EventCamera() override;
  int SortOrderPriority() override;
  int RenderOrderPriority() override;
  BaseRaycaster* RootRaycaster() override;

  // The canvas's graphics in draw order (later ones draw on top), with their depths.
  std::vector<std::pair<Graphic*, int>> GraphicsInDrawOrder();

 private:
  Canvas* GetCanvas() const;
};

}  // namespace engine
