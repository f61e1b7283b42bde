#pragma once
// The standard input module, with the pointer data of the first touch readable from outside (SurpriseLand's
// avatar control reads it to tell a drag on the world from a touch on the UI).

#include "engine/ui/events/PointerInputModule.h"

namespace vta {

class VTTouchInputModule : public engine::StandaloneInputModule {
 public:
  // The pointer data of touch number 0 (made by the module when needed); null when there is no touch or
  // reading it fails in any way.
  engine::PointerEventData* GetPointerData();
};

}  // namespace vta
