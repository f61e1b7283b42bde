// vta: starts the engine, registers every scene and template, loads the first scene and runs the frame loop.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "app/AppRegistration.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/device/Application.h"
#include "engine/io/Settings.h"

namespace {

void PrintHelp() {
  std::puts(
      "Usage: vta [options]\n"
      "\n"
      "Runs the app headless: starts the engine, loads \"BootstrapScene\" and runs the frame loop.\n"
      "\n"
      "Options:\n"
      "  --frames N        run N frames, then quit (default: run until the app quits)\n"
      "  --fps N           frames per second of the loop (default 30)\n"
      "  --realtime        pace frames by the wall clock instead of running them back to back\n"
      "  --data-dir DIR    persistent-data folder (default: setting app.persistentDataPath, VTA_DATA_DIR,\n"
      "                    or ~/.local/share/vta)\n"
      "  --set KEY=VALUE   override a setting (for example --set device.language=he)\n"
      "  --quiet           do not print the engine log\n"
      "  --help            show this help\n");
}

}  // namespace

int main(int argc, char** argv) {
  long frames = -1;
  int fps = 30;
  bool realtime = false;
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

  engine::Engine eng(engine::Engine::Options{.virtualClock = !realtime});
  vta::RegisterAll(eng.Scenes(), eng.Templates());
  if (!eng.SceneLoader().LoadScene("BootstrapScene")) return 1;

  const float dt = 1.0f / static_cast<float>(fps);
  auto frameStart = std::chrono::steady_clock::now();
  for (long n = 0; frames < 0 || n < frames; ++n) {
    eng.Tick(dt);
    if (engine::Application::QuitRequested()) break;
    if (realtime) {
      frameStart += std::chrono::microseconds(static_cast<long>(dt * 1e6f));
      std::this_thread::sleep_until(frameStart);
    }
  }
  if (!eng.IsQuitting()) eng.Quit();
  return 0;
}
