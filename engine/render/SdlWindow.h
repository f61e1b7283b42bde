#pragma once
// A desktop window: SDL2 with an OpenGL ES 3 context, on which the render device draws the screen. Its
// events become the engine's input: the mouse is the primary pointer, touches are touches, Escape is the
// back key, closing the window quits, and the window's size is the Screen's.

#include <memory>
#include <string>

namespace engine {

class SdlWindow {
 public:
  // Opens a window of the screen's size (made smaller to fit the desktop) and installs its render device.
  // Null with `whyNot` filled when there is no desktop or no context.
  static std::unique_ptr<SdlWindow> Open(const std::string& title, std::string& whyNot);
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // Hands the window's pending events to the engine's input; call once a frame before Tick.
  void PumpEvents();

 private:
  SdlWindow() = default;
  struct State;
  std::unique_ptr<State> m_state;
};

}  // namespace engine
