// vta: starts the engine, registers every scene and template, loads the first scene and runs the frame loop.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "app/AppRegistration.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/device/Application.h"
#include "engine/io/Settings.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/SdlWindow.h"

namespace {

void PrintHelp() {
  std::puts(
      "Usage: vta [options]\n"
      "\n"
      "Runs the app headless (or in a window): starts the engine, loads \"BootstrapScene\" and runs the\n"
      "frame loop.\n"
      "\n"
      "Options:\n"
      "  --frames N        run N frames, then quit (default: run until the app quits)\n"
      "  --fps N           frames per second of the loop (default 30)\n"
      "  --realtime        pace frames by the wall clock instead of running them back to back\n"
      "  --data-dir DIR    persistent-data folder (default: setting app.persistentDataPath, VTA_DATA_DIR,\n"
      "                    or ~/.local/share/vta)\n"
      "  --set KEY=VALUE   override a setting (for example --set device.language=he)\n"
      "  --window          show the app in a desktop window (mouse and touch as the pointer, Escape as\n"
      "                    back); implies --realtime\n"
      "  --screenshot FILE write the frame after the last one (--frames, default 1) as a PNG\n"
      "  --quiet           do not print the engine log\n"
      "  --help            show this help\n");
}

}  // namespace

int main(int argc, char** argv) {
  long frames = -1;
  int fps = 30;
  bool realtime = false;
  bool window = false;
  std::string screenshot;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto next = [&]() -> std::string {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "vta: %s needs a value\n", a.c_str());
        std::exit(2);
      }
      return argv[++i];
    };
    if (a == "--help" || a == "-h") {
      PrintHelp();
      return 0;
    } else if (a == "--frames") {
      frames = std::strtol(next().c_str(), nullptr, 10);
    } else if (a == "--fps") {
      fps = std::max(1, static_cast<int>(std::strtol(next().c_str(), nullptr, 10)));
    } else if (a == "--realtime") {
      realtime = true;
    } else if (a == "--window") {
      window = true;
      realtime = true;
    } else if (a == "--screenshot") {
      screenshot = next();
    } else if (a == "--data-dir") {
      engine::Application::SetPersistentDataPath(next());
    } else if (a == "--set") {
      std::string kv = next();
      auto eq = kv.find('=');
      if (eq == std::string::npos) {
        std::fprintf(stderr, "vta: --set expects KEY=VALUE\n");
        return 2;
      }
      engine::Settings::Set(kv.substr(0, eq), kv.substr(eq + 1));
    } else if (a == "--quiet") {
      engine::Log::SetConsoleOutput(false);
    } else {
      std::fprintf(stderr, "vta: unknown option %s (see --help)\n", a.c_str());
      return 2;
    }
  }

  // The drawing device comes first: a window's, or the headless one (the log says which, or why there is
  // none; the app runs on without pictures then).
  std::unique_ptr<engine::SdlWindow> desktop;
  if (window) {
    std::string whyNot;
    desktop = engine::SdlWindow::Open("vta", whyNot);
    if (!desktop) engine::Log::Warning("No window (" + whyNot + "); running headless");
  }
  engine::RenderDevice::Get();
  if (!screenshot.empty() && frames < 0) frames = 1;

  engine::Engine eng(engine::Engine::Options{.virtualClock = !realtime});
  vta::RegisterAll(eng.Scenes(), eng.Templates());
  // A window shows every frame; headless, only a screenshot needs a picture, of the last frame.
  if (desktop) eng.AddHook(engine::FramePhase::Render, [] { engine::RenderPipeline::RenderFrame(); });
  if (!eng.SceneLoader().LoadScene("BootstrapScene")) return 1;

  const float dt = 1.0f / static_cast<float>(fps);
  auto frameStart = std::chrono::steady_clock::now();
  for (long n = 0; frames < 0 || n < frames; ++n) {
    if (desktop) desktop->PumpEvents();
    eng.Tick(dt);
    if (engine::Application::QuitRequested()) break;
    if (realtime) {
      frameStart += std::chrono::microseconds(static_cast<long>(dt * 1e6f));
      std::this_thread::sleep_until(frameStart);
    }
  }
  int status = 0;
  if (!screenshot.empty()) {
    engine::RenderPipeline::RenderFrame(false);
    if (engine::ScreenCapture::CaptureScreenshot(screenshot))
      engine::Log::Info("Screenshot written to " + screenshot);
    else
      status = 1;
  }
  if (!eng.IsQuitting()) eng.Quit();
  return status;
}
