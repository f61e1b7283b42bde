#pragma once
// The back key (Escape, Android's back) presses a screen's close or back button: put a BackKey on the
// button. When several are on screen the topmost takes the key: the one on the highest canvas, and of
// those the one enabled last; only a button that can be pressed, seen and tapped counts, though another
// screen's picture may lie over it. The engine's back keys of the modules take part in the same choice.

#include "engine/ui/controls/BackKey.h"

namespace vta {

class BackKey : public engine::BackKey {
 protected:
  bool CanTake() const override;
};

}  // namespace vta
