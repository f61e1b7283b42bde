#pragma once
// The tour's progress bar: the share of the route travelled since the start stop, as a percentage, a
// filled image and the width of a bar.

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "framework/Flux/FluxBaseRenderer.h"
#include "geoquiz/PlanetStore.h"

namespace engine {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace vta::Planet {

class WorldProgressionRenderer : public Flux::FluxStoreRenderer<PlanetStore> {
 public:
  // Set in the scene.
  engine::Ref<engine::Text> m_ProgressText;
  engine::Ref<engine::Text> m_ProgressTextShadow;
  engine::Ref<engine::RectTransform> m_ParentRectTransform;
  engine::Ref<engine::Image> m_ProgressImage;
  engine::Ref<engine::RectTransform> m_ProgressRouteTransform;
  engine::Ref<engine::Button> m_OpenButton;

  void Refresh(Flux::EventPtr refreshEvent) override;
  // totalStops is the number of route segments; the tour counts one more stop, the return to the start.
  void UpdateProgress(int startWp, int currentWp, int totalStops, bool finished);
  // After `time` seconds the open button can be pressed exactly when `status` holds.
  void Show(bool status, float time);
  engine::Routine ShowDelay(bool status, float time);
};

}  // namespace vta::Planet
