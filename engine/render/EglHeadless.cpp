// The headless context: an EGL display on Mesa's surfaceless platform, which renders with the software
// rasteriser into off-screen buffers only.

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <dlfcn.h>
#include <link.h>
#include <malloc.h>

#include <cstdlib>
#include <cstring>
#include <mutex>

#include <fmt/format.h>

#include "engine/render/GLDevice.h"

namespace engine {
namespace {

// The display and context made, ended when the process ends.
struct Headless {
  EGLDisplay display = EGL_NO_DISPLAY;
  EGLContext context = EGL_NO_CONTEXT;
};
Headless g_headless;

// At exit, before a sanitizer's leak check (an exit handler registered before this one): the context is
// released and the display terminated, which ends and joins the rasteriser's threads, so the check
// stops a process of one thread. Textures freed after this free nothing: no context is current, and GL
// calls without one do nothing.
void EndHeadless() {
  if (g_headless.display == EGL_NO_DISPLAY) return;
  eglMakeCurrent(g_headless.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  if (g_headless.context != EGL_NO_CONTEXT) eglDestroyContext(g_headless.display, g_headless.context);
  eglTerminate(g_headless.display);
  eglReleaseThread();
  g_headless = {};
}

// Keeps the display's driver (Mesa's "<name>_dri.so") mapped after the display is terminated: it drops a
// few small allocations of its own there, which a leak check can only name, and so pass over
// (tests/lsan.supp), while the library is still mapped.
void KeepDriverMapped() {
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) {
        if (info->dlpi_name && std::strstr(info->dlpi_name, "_dri.so"))
          dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);  // a pin: the handle is never closed
        return 0;
      },
      nullptr);
}

}  // namespace

std::unique_ptr<RenderDevice> MakeHeadlessGLDevice(std::string& whyNot) {
  // Pixels must not depend on the machine's graphics card: ask Mesa for its software rasteriser. Nor on
  // its processor, as far as that goes: the rasteriser compiles its code for the processor it runs on
  // and turns AVX-512 on where there is one, so it is kept to the instructions that every recent x86
  // processor shares (the override only takes features away).
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
  setenv("GALLIUM_OVERRIDE_CPU_CAPS", "avx", 0);
  auto getPlatformDisplay =
      reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (!getPlatformDisplay) {
    whyNot = "EGL has no eglGetPlatformDisplayEXT";
    return nullptr;
  }
  EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  if (display == EGL_NO_DISPLAY) {
    whyNot = fmt::format("no surfaceless EGL display (EGL error 0x{:x})", eglGetError());
    return nullptr;
  }
  EGLint major = 0, minor = 0;
  if (!eglInitialize(display, &major, &minor)) {
    whyNot = fmt::format("the surfaceless EGL display did not initialise (EGL error 0x{:x})", eglGetError());
    return nullptr;
  }
  if (!eglBindAPI(EGL_OPENGL_ES_API)) {
    whyNot = "EGL cannot bind OpenGL ES";
    eglTerminate(display);
    return nullptr;
  }
  const EGLint configAttribs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_NONE};
  EGLConfig config = nullptr;
  EGLint count = 0;
  if (!eglChooseConfig(display, configAttribs, &config, 1, &count) || count < 1) config = nullptr;
  const EGLint contextAttribs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
  EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttribs);
  if (context == EGL_NO_CONTEXT) {
    whyNot = fmt::format("no OpenGL ES 3 context (EGL error 0x{:x})", eglGetError());
    eglTerminate(display);
    return nullptr;
  }
  if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
    whyNot = fmt::format("the OpenGL ES context cannot be made current (EGL error 0x{:x})", eglGetError());
    eglDestroyContext(display, context);
    eglTerminate(display);
    return nullptr;
  }
  // The rasteriser takes its frame's memory (the bins of the frame's draws, the vertices it shades) anew
  // every frame and frees it when the frame is drawn: by default the C library hands the freed top of the
  // heap back to the system and the next frame faults it in again, zeroed, page by page, on the drawing
  // thread (a third of its time in the avatar gallery). Freed memory is kept for the next frame instead.
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 64 << 20);
  // The display and context live as long as the process: textures free their objects into it until exit.
  g_headless = {display, context};
  KeepDriverMapped();
  static std::once_flag atExit;
  std::call_once(atExit, [] { std::atexit(EndHeadless); });
  return MakeGLDevice(GLScreen{});
}

}  // namespace engine
