#pragma once
// The screen: size and density, orientation, sleep time-out. Defaults come from the settings "screen.width",
// "screen.height" and "screen.dpi" (a landscape phone); tests and the runner may change them.
//
// Orientation: setting a fixed orientation turns the screen at once (width and height swap between the
// landscape and portrait families). Under AutoRotation the screen follows the device (RotateDevice), but
// only into orientations whose auto-rotation flag is on.

#include "engine/device/screen/ScreenOrientation.h"
#include "engine/math/Math.h"

namespace engine {

// Values of Screen::SleepTimeout.
struct SleepTimeout {
  static constexpr int NeverSleep = -1;
  static constexpr int SystemSetting = -2;
};

class Screen {
 public:
  static int Width();
  static int Height();
  static float Dpi();
  static void SetResolution(int width, int height);
  static void SetDpi(float dpi);
  // The whole screen, in pixels.
  static Rect SafeArea();

  // The orientation the screen shows (never AutoRotation).
  static ScreenOrientation Orientation();
  // The orientation asked for (may be AutoRotation).
  static ScreenOrientation RequestedOrientation();
  static void SetOrientation(ScreenOrientation orientation);
  // Sets a fixed orientation and lets the device turn only within its family: both landscapes, or both
  // portraits. Not for AutoRotation (callers report that themselves).
  static void SetOrientationWithinFamily(ScreenOrientation orientation);
  static bool AutorotateToPortrait();
  static bool AutorotateToPortraitUpsideDown();
  static bool AutorotateToLandscapeLeft();
  static bool AutorotateToLandscapeRight();
  static void SetAutorotateToPortrait(bool on);
  static void SetAutorotateToPortraitUpsideDown(bool on);
  static void SetAutorotateToLandscapeLeft(bool on);
  static void SetAutorotateToLandscapeRight(bool on);
  // The device was turned (tests, the runner): followed under AutoRotation when that orientation's flag
  // is on.
  static void RotateDevice(ScreenOrientation deviceOrientation);

  // Seconds of inactivity before the screen dims, or a SleepTimeout value.
  static int GetSleepTimeout();
  static void SetSleepTimeout(int value);

  static void Reset();
};

// Frame pacing: with a sync count above 0 the frame rate follows the display (the target frame rate is
// then ignored by a real display; the stand-in only records it).
class QualitySettings {
 public:
  static int VSyncCount();
  static void SetVSyncCount(int count);
  static void Reset();
};

}  // namespace engine
