/*
 * Looks up the first touch on each call and turns both an absent touch and a standard exception
 * into null.
 */
#include "appbase/components/VTTouchInputModule.h"

#include <exception>

#include "engine/device/input/Input.h"

namespace vta {

engine::PointerEventData* VTTouchInputModule::GetPointerData() {
  try {
    if (engine::Input::TouchCount() <= 0) return nullptr;
    const engine::Touch touch = engine::Input::GetTouch(0);
    // Out-parameters the call needs; their results are not used.
    bool pressed = false, released = false;
    return GetTouchPointerEventData(touch, pressed, released);
  } catch (const std::exception&) {
    return nullptr;
  }
}

}  // namespace vta
