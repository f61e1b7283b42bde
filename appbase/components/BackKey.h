#pragma once
// The back key (Escape, Android's back) presses a screen's close or back button: put a BackKey on the
// button. When several are on screen the topmost takes the key: the one on the highest canvas, and of
// those the one enabled last; only a button that can be pressed, seen and tapped counts.

#include <vector>

#include "engine/core/SceneObject.h"

namespace vta {

class BackKey : public engine::Component {
 public:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  static std::vector<BackKey*>& Enabled();
  bool Usable() const;
  int Layer() const;
};

}  // namespace vta
