/*
 * Keeps one process-wide flag for the on-screen keyboard; the first SetVisible registers a
 * shutdown handler that hides it again.
 */
#include "engine/device/TouchScreenKeyboard.h"

#include "engine/core/Engine.h"

namespace engine {

namespace {
bool g_visible = false;
bool g_resetRegistered = false;
}  // namespace

bool TouchScreenKeyboard::Visible() { return g_visible; }

void TouchScreenKeyboard::SetVisible(bool visible) {
  if (!g_resetRegistered) {
    g_resetRegistered = true;
    Engine::AtShutdown([] { g_visible = false; });
  }
  g_visible = visible;
}

}  // namespace engine
