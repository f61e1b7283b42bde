#pragma once
// A channel cell of the grid: the channel's picture with a "new" stamp, holding the channel's clip cells.

#include <cstdint>
#include <memory>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {
class LayoutElement;
class RawImage;
}  // namespace engine

namespace vta {

class CatalogContainer;

class VideoChannelCellRenderer : public engine::Component {
 public:
  static constexpr float SIZE = 220;
  static constexpr float SIZE_SELECTED = 320;

  // Set in the scene.
  engine::Ref<engine::SceneObject> Content;
  engine::Ref<engine::RawImage> Icon;
  engine::Ref<engine::SceneObject> NewStamp;
  engine::Ref<engine::LayoutElement> m_Element;

  // Run time.
  std::shared_ptr<CatalogContainer> Item;
  bool WaitingToLoadImage = false;
  // The cell's place in its list.
  int Index = 0;

  void SetData(std::shared_ptr<CatalogContainer> channel);
  // Grows or shrinks the cell and asks the store to open the channel.
  void SetSelected(bool selected);
  void Clear();

  void Update() override;
  void OnDisable() override;

 private:
  void SetSize(float size);
};

}  // namespace vta
