/*
 * Keeps the visible flag in the engine's state, where it starts as false, so the setter and the
 * getter share one value.
 */
#include "engine/device/input/TouchScreenKeyboard.h"

#include "engine/core/EngineState.h"
#include "engine/core/Engine.h"

namespace engine {

namespace {
struct KeyboardState {
  bool visible = false;
};
}  // namespace

bool TouchScreenKeyboard::Visible() { return EngineState<KeyboardState>().visible; }

void TouchScreenKeyboard::SetVisible(bool visible) { EngineState<KeyboardState>().visible = visible; }

}  // namespace engine
