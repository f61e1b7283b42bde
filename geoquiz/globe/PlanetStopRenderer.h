#pragma once
// A stop marker on the globe, with a look for a completed and for a remaining stretch.

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace vta::Planet {

class PlanetStopRenderer : public engine::Component {
 public:
  // The route segment the marker stands for.
  int SegmentId = 0;
  engine::Ref<engine::SceneObject> Completed;
  engine::Ref<engine::SceneObject> NotCompleted;

  void SetCompleted(bool status) {
    if (Completed) Completed->SetActive(status);
    if (NotCompleted) NotCompleted->SetActive(!status);
  }
  bool IsCompleted() const { return Completed && Completed->ActiveSelf(); }
};

}  // namespace vta::Planet
