#pragma once
// Runs the app the way `vta` does: checks the shipped data and the data folder, starts the engine with
// every scene and template, loads the first scene (or the one asked for), replays scripted input, runs
// the frame loop paced by the wall clock or back to back, and quits like the app's own quit at the end,
// on SIGINT or on SIGTERM. Returns the exit status: 0 after a normal end, 1 when start-up or a frame
// failed, 2 for a refused option or setting. What went wrong is one line on standard error.

#include "app/RunOptions.h"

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

int RunApp(const RunOptions& options);

}  // namespace vta
