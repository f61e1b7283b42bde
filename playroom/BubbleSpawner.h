#pragma once
// Coloured bubbles rising on both sides of a centred panel of the room overlay, at most MaxBubbles at once
// and one a second; idle bubbles wait in a recycle bin.

#include <deque>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {
class RectTransform;
}

namespace vta {

class BubbleControl;

class BubbleSpawner : public engine::Component {
 public:
  // Half the width of the centred panel the bubbles keep clear of.
  static constexpr float PanelHalfWidth = 115.0f;
  // Distance kept from the container's side edges.
  static constexpr float EdgeMargin = 50.0f;
  // Bubbles start this far below the container and rise this far above it.
  static constexpr float Overshoot = 55.0f;
  // Seconds between two spawns, at least.
  static constexpr float SpawnInterval = 1.0f;

  // The rectangle the bubbles move in.
  engine::Ref<engine::RectTransform> RTContainer;
  // An inactive object that holds idle bubbles.
  engine::Ref<engine::SceneObject> RecycleBin;
  // Template path of a bubble (an object with a BubbleControl).
  std::string BubbleTemplate;
  int MaxBubbles = 10;

  void Start() override;
  void Update() override;
  void OnDisable() override;

  // Back to the bin and the idle queue; nothing when the bubble or the bin is missing.
  void Recycle(BubbleControl* bubble);

  const std::vector<engine::Ref<BubbleControl>>& BubbleList() const { return m_BubbleList; }
  size_t RecycledCount() const { return m_RecycledBubbles.size(); }
  float PanelLeft() const { return m_PanelLeft; }
  float PanelRight() const { return m_PanelRight; }

 private:
  void Spawn();

  std::vector<engine::Ref<BubbleControl>> m_BubbleList;
  std::deque<engine::Ref<BubbleControl>> m_RecycledBubbles;
  float m_LastBubbleTime = 0.0f;
  float m_PanelLeft = 0.0f;
  float m_PanelRight = 0.0f;
};

}  // namespace vta
