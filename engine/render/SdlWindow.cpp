/*
 * Opens an SDL window with an OpenGL ES context, installs a render device that presents by
 * swapping that window, and turns SDL events into engine input. Open must come first, since it
 * starts SDL and gives the Screen its real pixel size. PumpEvents then drains the event queue and
 * keeps the Screen's size current, which the mouse and touch conversions rely on.
 */
#include "engine/render/SdlWindow.h"

#include <SDL2/SDL.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/device/system/Application.h"
#include "engine/device/input/Input.h"
#include "engine/device/screen/Screen.h"
#include "engine/render/GLDevice.h"

namespace engine {

struct SdlWindow::State {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  bool escapeDown = false;
};

namespace {
// With a screen height of 600, row 0 becomes 599 and row 599 becomes 0; the - 1 keeps both ends
// inside the screen.
Vector2 ToScreen(int x, int y) {
  // SDL counts rows from the top, the engine from the bottom.
  return {static_cast<float>(x), static_cast<float>(Screen::Height() - 1 - y)};
}
}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::Open(const std::string& title, std::string& whyNot) {
  SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    whyNot = std::string("SDL cannot start its video: ") + SDL_GetError();
    return nullptr;
  }
  // SDL reads these attributes when it creates the window and the context, so they have to be set
  // before both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

  int w = Screen::Width(), h = Screen::Height();
  SDL_DisplayMode mode;
  if (SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.w > 0 && mode.h > 0) {
    // The factor never exceeds 1, so a small screen is not enlarged, and one factor for both sides
    // keeps the shape. A 3840 x 2160 screen on a 1920 x 1080 desktop gets 0.45 and opens at 1728 x
    // 972.
    const float fit = std::min({1.0f, 0.9f * static_cast<float>(mode.w) / static_cast<float>(w),
                                0.9f * static_cast<float>(mode.h) / static_cast<float>(h)});
    w = std::max(1, static_cast<int>(static_cast<float>(w) * fit));
    h = std::max(1, static_cast<int>(static_cast<float>(h) * fit));
  }
  std::unique_ptr<SdlWindow> made(new SdlWindow());
  made->m_state = std::make_unique<State>();
  State& s = *made->m_state;
  s.window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                              SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
  if (!s.window) {
    whyNot = std::string("SDL cannot open a window: ") + SDL_GetError();
    return nullptr;
  }
  s.context = SDL_GL_CreateContext(s.window);
  if (!s.context || SDL_GL_MakeCurrent(s.window, s.context) != 0) {
    whyNot = std::string("SDL cannot make an OpenGL ES 3 context: ") + SDL_GetError();
    return nullptr;
  }
  // The swap interval belongs to the current context, so this follows SDL_GL_MakeCurrent; 1 makes
  // swaps wait for the display's refresh.
  SDL_GL_SetSwapInterval(1);
  // The drawable may differ from the size asked for, so the Screen takes the size in pixels that
  // SDL reports.
  SDL_GL_GetDrawableSize(s.window, &w, &h);
  Screen::SetResolution(w, h);
  // The present callback copies the raw window pointer, not `made`, so it does not depend on the
  // SdlWindow object staying alive.
  SDL_Window* window = s.window;
  RenderDevice::Install(MakeGLDevice(GLScreen{.offscreen = false, .present = [window] { SDL_GL_SwapWindow(window); }}));
  Log::Info("Window of " + std::to_string(w) + " x " + std::to_string(h) + " drawing with " +
            RenderDevice::Get().Description());
  return made;
}

SdlWindow::~SdlWindow() {
  if (!m_state) return;
  // The device stays installed with the context; the window goes with the process.
  if (m_state->window) SDL_HideWindow(m_state->window);
}

void SdlWindow::PumpEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        Application::Quit();
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          int w = 0, h = 0;
          SDL_GL_GetDrawableSize(m_state->window, &w, &h);
          Screen::SetResolution(w, h);
        }
        break;
      case SDL_MOUSEMOTION:
        // SDL also reports touches as mouse events under this id; without the check a finger would
        // act as both touch and mouse.
        if (e.motion.which != SDL_TOUCH_MOUSEID) Input::SetMousePosition(ToScreen(e.motion.x, e.motion.y));
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID) break;
        // Left is 0 and right is 1; the middle button and any extra buttons share 2.
        const int button = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 : 2;
        // The position is set before the press or release, so that the button acts where the event
        // happened.
        Input::SetMousePosition(ToScreen(e.button.x, e.button.y));
        if (e.type == SDL_MOUSEBUTTONDOWN)
          Input::PressMouseButton(button);
        else
          Input::ReleaseMouseButton(button);
        break;
      }
      case SDL_MOUSEWHEEL:
        Input::ScrollMouse({static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)});
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        // SDL gives finger positions as fractions of the window, from the top. On a screen 800
        // high, y = 0.25 becomes 0.75 * 800 = 600 from the bottom.
        const Vector2 p{e.tfinger.x * static_cast<float>(Screen::Width()),
                        (1.0f - e.tfinger.y) * static_cast<float>(Screen::Height())};
        const int id = static_cast<int>(e.tfinger.fingerId);
        if (e.type == SDL_FINGERDOWN)
          Input::BeginTouch(id, p);
        else if (e.type == SDL_FINGERMOTION)
          Input::MoveTouch(id, p);
        else
          Input::EndTouch(id);
        break;
      }
      case SDL_KEYDOWN:
        if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) {
          // A held key sends repeated key-down events; just the first counts as a press.
          if (!e.key.repeat) Input::PressKey(KeyCode::Escape);
        }
        break;
      case SDL_KEYUP:
        if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) Input::ReleaseKey(KeyCode::Escape);
        break;
      case SDL_TEXTINPUT:
        Input::TypeText(e.text.text);
        break;
      default:
        break;
    }
  }
}

}  // namespace engine
