#pragma once
// The base of the effects driven by one number, the interpolation (normally 0 to 1). An effect follows its
// own Interpolation every frame only when OverrideMaster is set; otherwise a MasterEffectsController drives it.

#include "engine/core/SceneObject.h"

namespace vta {

class EffectController : public engine::Component {
 public:
  float Interpolation = 1.0f;
  bool OverrideMaster = false;

  // Shows the effect at `interpolation`.
  virtual void ApplyChanges(float interpolation) = 0;

  void Start() override;
  void Update() override;

 protected:
  float m_OldInterpolation = 0.0f;  // the value last applied
};

}  // namespace vta
