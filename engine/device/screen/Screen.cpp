/*
 * Keeps a simulated screen in one state object per engine: size, density, orientation, rotation
 * permissions, sleep timeout and vertical sync count. The first access fills it from the settings,
 * and Screen::Reset makes the next access do so again. A requested orientation is stored apart
 * from the shown one. SetOrientation turns the screen directly for a concrete value, while
 * RotateDevice turns it only under AutoRotation and where the permission flags allow; both go
 * through Show, which keeps the sides in step.
 */
#include "engine/device/screen/Screen.h"

#include <algorithm>
#include <utility>

#include "engine/core/EngineState.h"
#include "engine/core/Engine.h"
#include "engine/io/Settings.h"

namespace engine {
namespace {
struct ScreenState {
  bool init = false;
  int width = 0, height = 0;
  float dpi = 0;
  // The request may be AutoRotation, but `shown` holds only concrete orientations, as both callers
  // of Show check for that.
  ScreenOrientation requested = ScreenOrientation::LandscapeLeft;
  ScreenOrientation shown = ScreenOrientation::LandscapeLeft;
  bool rotPortrait = true, rotPortraitUpsideDown = true, rotLandscapeLeft = true, rotLandscapeRight = true;
  int sleepTimeout = SleepTimeout::SystemSetting;
  int vSyncCount = 1;
};

ScreenState& S() {
  ScreenState& s = EngineState<ScreenState>();
  if (!s.init) {
    // Starting from a fresh object also restores the permissions, sleep timeout and sync count
    // after a Reset.
    s = ScreenState{};
    s.init = true;
    s.width = Settings::GetInt("screen.width", 1920);
    s.height = Settings::GetInt("screen.height", 1080);
    s.dpi = static_cast<float>(Settings::GetDouble("screen.dpi", 420.0));
    // A square screen counts as landscape.
    s.shown = s.requested = s.width >= s.height ? ScreenOrientation::LandscapeLeft : ScreenOrientation::Portrait;
  }
  return s;
}

bool IsPortrait(ScreenOrientation o) {
  return o == ScreenOrientation::Portrait || o == ScreenOrientation::PortraitUpsideDown;
}
bool IsConcrete(ScreenOrientation o) {
  return o != ScreenOrientation::Unknown && o != ScreenOrientation::AutoRotation;
}

// Turns the screen to a concrete orientation, swapping the sides when the family changes.
void Show(ScreenState& s, ScreenOrientation o) {
  bool wantPortrait = IsPortrait(o);
  bool isPortrait = s.height > s.width;
  // The sides themselves are compared, not the old orientation: 1920x1080 turned to Portrait
  // becomes 1080x1920, while LandscapeLeft to LandscapeRight swaps nothing.
  if (wantPortrait != isPortrait && s.width != s.height) std::swap(s.width, s.height);
  s.shown = o;
}

bool Allowed(const ScreenState& s, ScreenOrientation o) {
  switch (o) {
    case ScreenOrientation::Portrait: return s.rotPortrait;
    case ScreenOrientation::PortraitUpsideDown: return s.rotPortraitUpsideDown;
    case ScreenOrientation::LandscapeLeft: return s.rotLandscapeLeft;
    case ScreenOrientation::LandscapeRight: return s.rotLandscapeRight;
    default: return false;
  }
}
}  // namespace

int Screen::Width() { return S().width; }
int Screen::Height() { return S().height; }
float Screen::Dpi() { return S().dpi; }
// Sets the sides only; the shown orientation stays as it was.
void Screen::SetResolution(int width, int height) {
  S().width = width;
  S().height = height;
}
void Screen::SetDpi(float dpi) { S().dpi = dpi; }
// The whole screen, with no margin for cutouts.
Rect Screen::SafeArea() { return Rect(0, 0, static_cast<float>(Width()), static_cast<float>(Height())); }

ScreenOrientation Screen::Orientation() { return S().shown; }
ScreenOrientation Screen::RequestedOrientation() { return S().requested; }
void Screen::SetOrientation(ScreenOrientation orientation) {
  ScreenState& s = S();
  if (orientation == ScreenOrientation::Unknown) return;
  s.requested = orientation;
  // AutoRotation is only recorded here: the screen stays as it is until RotateDevice reports a
  // turn.
  if (IsConcrete(orientation)) Show(s, orientation);
}
bool Screen::AutorotateToPortrait() { return S().rotPortrait; }
bool Screen::AutorotateToPortraitUpsideDown() { return S().rotPortraitUpsideDown; }
bool Screen::AutorotateToLandscapeLeft() { return S().rotLandscapeLeft; }
bool Screen::AutorotateToLandscapeRight() { return S().rotLandscapeRight; }
void Screen::SetAutorotateToPortrait(bool on) { S().rotPortrait = on; }
void Screen::SetAutorotateToPortraitUpsideDown(bool on) { S().rotPortraitUpsideDown = on; }
void Screen::SetAutorotateToLandscapeLeft(bool on) { S().rotLandscapeLeft = on; }
void Screen::SetAutorotateToLandscapeRight(bool on) { S().rotLandscapeRight = on; }
void Screen::RotateDevice(ScreenOrientation deviceOrientation) {
  ScreenState& s = S();
  // A concrete request pins the screen, so turns of the device are ignored and not remembered for
  // later.
  if (s.requested != ScreenOrientation::AutoRotation || !IsConcrete(deviceOrientation)) return;
  if (Allowed(s, deviceOrientation)) Show(s, deviceOrientation);
}

int Screen::GetSleepTimeout() { return S().sleepTimeout; }
void Screen::SetSleepTimeout(int value) { S().sleepTimeout = value; }

// This also returns the sync count to 1, as it lives in the same state; QualitySettings::Reset
// touches nothing else.
void Screen::Reset() { S().init = false; }

int QualitySettings::VSyncCount() { return S().vSyncCount; }
// A count of 7 becomes 4 and -1 becomes 0.
void QualitySettings::SetVSyncCount(int count) { S().vSyncCount = std::clamp(count, 0, 4); }
void QualitySettings::Reset() { S().vSyncCount = 1; }

// For LandscapeRight this permits both landscape turns, forbids both portrait ones and shows
// LandscapeRight at once. The request is then concrete, so the permissions matter only after a
// later SetOrientation(AutoRotation).
void Screen::SetOrientationWithinFamily(ScreenOrientation orientation) {
  const bool landscape =
      orientation == ScreenOrientation::LandscapeLeft || orientation == ScreenOrientation::LandscapeRight;
  SetAutorotateToLandscapeLeft(landscape);
  SetAutorotateToLandscapeRight(landscape);
  SetAutorotateToPortrait(!landscape);
  SetAutorotateToPortraitUpsideDown(!landscape);
  SetOrientation(orientation);
}

}  // namespace engine
