#pragma once
// The soak: a child tapping anywhere for a long time. One seeded run of the real app (a road,
// tests/support/road/Road.h: the real registration and shipped data, the app server's double on
// 127.0.0.1, the virtual clock) from its first start, driven only by random input anywhere on the
// screen: taps, long presses, drags, swipes with one or two fingers, pinches and the back key, with
// pauses between them as a child makes them. The same seed gives the same run.
//
//   SoakReport report = RunSoak({.seed = 7, .frames = 3000});
//   EXPECT_TRUE(report.Clean()) << report.Summary();
//
// It watches what a child must never meet: a frame that fails, an error line in the log, the parent
// gate opened by random taps (the parents' area is not the child's), and memory that grows with the
// run; and it notes the screens it reached and where it ended. When the app quits (its own quit, a
// back key on the last screen), it is started again on the same folders, as a child opens it again.
//
// Headless runs draw no frame: with `drawEveryFrame` every frame goes through the renderer as a
// window's would, so its paths are soaked too (a few times slower).

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace vta::test {

struct SoakOptions {
  uint32_t seed = 1;
  int frames = 3000;
  bool drawEveryFrame = false;
  std::string language = "en";
  // Where a failed frame's evidence goes (a PNG and the scene tree); empty: the road's default folder.
  std::string outputFolder;
  // Memory is sampled every this many frames.
  int sampleEvery = 100;
};

struct SoakLogLine {
  int frame = 0;
  std::string screen;
  std::string message;
  std::string lastInput;  // the input just before it ("tap 812,455", "back key", ...)
};

struct SoakMemorySample {
  int frame = 0;
  std::string screen;
  size_t residentBytes = 0;  // the process's resident set
  size_t heapBytes = 0;      // what the allocator has handed out and not had back
};

struct SoakReport {
  uint32_t seed = 0;
  int frames = 0;         // frames run
  int inputs = 0;         // input gestures made
  int starts = 1;         // starts of the app (a quit starts it again)
  std::string endScreen;  // where the run ended
  std::vector<std::string> screens;       // the screens reached, in the order first reached
  std::map<std::string, int> framesOn;    // frames spent on each screen
  std::vector<SoakLogLine> errors;        // error and exception lines of the log
  std::vector<std::string> failures;      // frames that failed (an exception out of the frame)
  int gateShown = 0;                      // times the parent gate was shown
  int gatePassed = 0;                     // times random input passed it
  std::vector<SoakMemorySample> memory;
  size_t peakResidentBytes = 0;           // the highest sample
  size_t processPeakResidentBytes = 0;    // the process's own peak (getrusage), whatever ran before


  // No failed frame, no error line, the gate never passed.
  bool Clean() const { return failures.empty() && errors.empty() && gatePassed == 0; }
  // How much the heap grew on the same screen: for each screen sampled both in the first half of the
  // run and in its last quarter, the least heap in use on it then against the least before (what the
  // screen holds at rest, without what a gesture had in hand); the most of these, 0 when no screen was
  // sampled in both. A leak raises every screen's floor; a cache that fills up to its bound, once.
  long long HeapGrowthBytes() const;
  // A few lines for a person: counts, screens, the errors (each message once, with its first frame).
  std::string Summary() const;
  // One line of JSON, for scripts (scripts/soak.sh).
  std::string Json() const;
};

// Runs one soak on fresh folders (removed afterwards) against a server double of its own.
SoakReport RunSoak(const SoakOptions& options);

}  // namespace vta::test
