#pragma once
// The device's back key (Escape on a desktop) presses the button this component sits on, when a tap at
// the button's centre would reach it: a dialog or a menu over the screen keeps the key from the buttons
// it covers. One back key press presses one button.

#include "engine/core/SceneObject.h"

namespace engine {

class BackKey : public Component {
 public:
  void Update() override;
};

}  // namespace engine
