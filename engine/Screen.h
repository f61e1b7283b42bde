#pragma once
// The screen: size and density. Defaults come from the settings "screen.width", "screen.height" and
// "screen.dpi" (a landscape phone); tests and the runner may change them.

namespace engine {

class Screen {
 public:
  static int Width();
  static int Height();
  static float Dpi();
  static void SetResolution(int width, int height);
  static void SetDpi(float dpi);
  static void Reset();
};

}  // namespace engine
