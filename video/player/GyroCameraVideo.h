#pragma once
// Looking around a 360-degree clip by turning the device: while a sphere clip is prepared or playing, the
// target follows the gyroscope.

#include "engine/core/Ref.h"
#include "framework/Flux/FluxBaseRenderer.h"
#include "video/model/VideoStore.h"

namespace vta {

class GyroCameraVideo : public Flux::FluxStoreRenderer<VideoStore> {
 public:
  // Set in the scene: the camera pivot that is turned.
  engine::Ref<engine::SceneObject> Target;

  void Refresh(Flux::EventPtr refreshEvent) override;
  void LateUpdate() override;

  bool Enabled() const { return m_Enabled; }
  // Switches the gyroscope; off puts the target back to no rotation.
  void SetEnabled(bool enabled);

 private:
  bool m_Enabled = false;
};

}  // namespace vta
