#pragma once
// The back key (Escape, Android's back) presses a screen's close or back button: put a BackKey on the
// button. When several are on screen, the one enabled last (the topmost dialog's) takes the key, and only
// while its button can be pressed.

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
};

}  // namespace vta
