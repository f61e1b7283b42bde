#pragma once
// The on-screen keyboard stand-in: whether it is shown. Headless there is no keyboard of its own; tests and
// the desktop runner show and hide it with SetVisible. It is hidden again when an engine shuts down.

namespace engine {

class TouchScreenKeyboard {
 public:
  static bool Visible();
  static void SetVisible(bool visible);
};

}  // namespace engine
