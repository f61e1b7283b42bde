#pragma once
// The OpenGL ES 3 device. It draws with whatever context is current on the main thread when it is made:
// the headless EGL one (MakeHeadlessGLDevice) or a window's.

#include <functional>
#include <memory>
#include <string>

#include "engine/render/RenderDevice.h"

namespace engine {

struct GLScreen {
  // Headless: the screen is an off-screen buffer of Screen's size. In a window it is the window's own
  // framebuffer, and `present` swaps it.
  bool offscreen = true;
  std::function<void()> present;
};

std::unique_ptr<RenderDevice> MakeGLDevice(GLScreen screen);
// A surfaceless EGL display on Mesa's software rasteriser with a current ES 3 context, then the device;
// null with `whyNot` filled when any step fails.
std::unique_ptr<RenderDevice> MakeHeadlessGLDevice(std::string& whyNot);

}  // namespace engine
