#pragma once
// Runs the app the way `vta` does: checks the shipped data and the data folder, starts the engine with
// every scene and template, loads the first scene (or the one asked for), replays scripted input, runs
// the frame loop paced by the wall clock or back to back, and quits like the app's own quit at the end,
// on SIGINT or on SIGTERM. Returns the exit status: 0 after a normal end, 1 when start-up or a frame
// failed, 2 for a refused option or setting. What went wrong is one line on standard error.

#include <optional>
#include <string>

#include "app/RunOptions.h"
#include "engine/core/Engine.h"

namespace engine {
class TimeSource;
}

namespace vta {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;

// Frame pacing on the platform's time source. On the wall clock each frame starts 1/fps after the
// previous one (a late frame gets the time that really passed, at most a third of a second); on the
// virtual clock frames follow at once, each 1/fps long.
class FramePacer {
 public:
  FramePacer(bool wallClock, engine::TimeSource& clock);
  // Waits until the next frame is due and returns its length in seconds.
  float NextFrame(int fps);

 private:
  bool m_wallClock;
  engine::TimeSource& m_clock;
  double m_last = -1;
};

// Why the app cannot start with the shipped data root or the data folder as they are; nothing when it can.
std::optional<std::string> MissingShippedData();
// Creates the data folder when needed and writes a probe file into it.
std::optional<std::string> UnwritableDataFolder();

// The app in this process as `vta` runs it: an engine with every scene and template registered, its
// first scene, and frames paced as the runner paces them. `vta` runs one; road tests run one per start.
class AppSession {
 public:
  explicit AppSession(bool virtualClock);
  // The app's own quit when it has not quit yet.
  ~AppSession();
  AppSession(const AppSession&) = delete;
  AppSession& operator=(const AppSession&) = delete;

  engine::Engine& Eng() { return m_engine; }
  // Loads the first scene; why not, when it cannot.
  std::optional<std::string> Start(const std::string& firstScene = "BootstrapScene");
  // Waits until the next frame is due (on the virtual clock: at once) and runs it; fps 0 is the app's
  // target frame rate. An exception from the frame goes to the caller.
  void Frame(int fps = 0);
  // Sends every component the application quit (so every save), once.
  void Quit();

 private:
  engine::Engine m_engine;
  FramePacer m_pacer;
};

int RunApp(const RunOptions& options);

}  // namespace vta
