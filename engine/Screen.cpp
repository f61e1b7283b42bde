/*
 * Holds one process-wide screen size and density, loaded from the settings on first access and
 * kept until Reset.
 */
#include "engine/Screen.h"

#include "engine/Engine.h"
#include "engine/Settings.h"

namespace engine {
namespace {
struct ScreenState {
  bool init = false;
  int width = 0, height = 0;
  float dpi = 0;
};
ScreenState& S() {
  static ScreenState s;
  // Kept apart from `init`, so that loading again after a Reset does not register a second
  // shutdown hook.
  static bool registered = false;
  if (!registered) {
    registered = true;
    Engine::AtShutdown([] { Screen::Reset(); });
  }
  if (!s.init) {
    s.init = true;
    s.width = Settings::GetInt("screen.width", 1920);
    s.height = Settings::GetInt("screen.height", 1080);
    s.dpi = static_cast<float>(Settings::GetDouble("screen.dpi", 420.0));
  }
  return s;
}
}  // namespace

int Screen::Width() { return S().width; }
int Screen::Height() { return S().height; }
float Screen::Dpi() { return S().dpi; }
void Screen::SetResolution(int width, int height) {
  S().width = width;
  S().height = height;
}
void Screen::SetDpi(float dpi) { S().dpi = dpi; }
// The next access reads the settings again, dropping values set by SetResolution or SetDpi.
void Screen::Reset() { S().init = false; }

}  // namespace engine
