/*
 * Plays seeded random gestures on a running app and gathers what happens into one report. RunSoak
 * owns the server double, the folders and the app; Child makes a gesture, which advances frames,
 * and on each of them Watch's hook counts, names the screen, checks the parent gate and samples
 * memory. Errors reach Watch through a log sink and wait there until the gesture ends, when they
 * get their screen and input. An app that quits is replaced while Watch and Child carry on, so
 * counts and the random sequence run across restarts.
 */
#include "tests/support/soak/Soak.h"

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <memory>
#include <mutex>
#include <random>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/device/screen/Screen.h"
#include "engine/render/RenderPipeline.h"
#include "services/parental/ParentGate.h"
#include "tests/support/server/AppServerDouble.h"
#include "tests/support/road/Road.h"

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's allocator keeps its own count (its interface header does not ship with every compiler).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace vta::test {
namespace {

// The second field of statm is the resident set in pages: 25600 pages of 4096 bytes give 100 MB.
// If the file cannot be read the result is 0.
size_t ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  size_t pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * static_cast<size_t>(::sysconf(_SC_PAGESIZE));
}

size_t HeapBytes() {
#if defined(__SANITIZE_ADDRESS__)
  return __sanitizer_get_current_allocated_bytes();
#else
  // Large blocks are mapped on their own and are not part of uordblks, so hblkhd is added to count
  // them.
  const struct mallinfo2 info = ::mallinfo2();
  return info.uordblks + info.hblkhd;
#endif
}

// What the screen is: the active scene, and the parent gate when it is shown over it.
std::string ScreenName(Road& road) {
  std::string name = road.ActiveSceneName();
  if (ParentGate::Active()) name += " + parent gate";
  return name;
}

// The random child: one gesture after another, each a few frames long, with pauses between them.
class Child {
 public:
  // Holds a reference to the caller's pointer, not to the app, so that after a restart the same
  // Child, with its random sequence unbroken, drives the new one.
  Child(Road*& road, uint32_t seed) : m_road(road), m_random(seed) {}

  // Makes one gesture; says what it was.
  std::string Gesture() {
    Road& road = *m_road;
    // One draw from 0 to 99 picks the gesture by share: 40 taps, 5 long presses, 15 drags, 12
    // swipes, 4 pinches, 8 back keys and 16 pauses in a hundred. A pick of 43 is past the taps and
    // below 45, so it is a long press. Adding, removing or reordering draws changes what every
    // seed plays.
    const int pick = Int(0, 99);
    std::string what;
    if (pick < 40) {
      const engine::Vector2 at = Point();
      road.PressAt(at);
      road.Frames(Int(0, 2));
      road.Release();
      what = "tap " + Where(at);
    } else if (pick < 45) {
      const engine::Vector2 at = Point();
      road.PressAt(at);
      road.Frames(Int(20, 60));
      road.Release();
      what = "long press " + Where(at);
    } else if (pick < 60) {
      const engine::Vector2 from = Point(), to = Point();
      road.Drag(from, to, Int(6, 30));
      what = "drag " + Where(from) + " to " + Where(to);
    } else if (pick < 72) {
      const engine::Vector2 from = Point(), to = Point();
      const int fingers = Int(1, 3);
      road.Swipe(fingers, from, to, Int(2, 5));
      what = std::to_string(fingers) + "-finger swipe " + Where(from) + " to " + Where(to);
    } else if (pick < 76) {
      const engine::Vector2 centre = Point();
      const float from = static_cast<float>(Int(40, 600)), to = static_cast<float>(Int(40, 600));
      road.Pinch(centre, from, to, Int(4, 16));
      what = "pinch at " + Where(centre);
    } else if (pick < 84) {
      road.Key("Escape");
      what = "back key";
    } else {
      road.Frames(Int(15, 120));
      what = "pause";
    }
    // Up to 8 more frames pass after the gesture, so the next one may follow at once or after a
    // short gap.
    road.Frames(Int(0, 8));
    return what;
  }

 private:
  // Both ends are included, and lo must not exceed hi.
  int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_random); }
  engine::Vector2 Point() {
    // A width of 800 gives x from 0 to 799. The floor of 1 keeps the range valid when the screen
    // reports no size. Braces fix the order of the draws, x before y, which a seed's repeatability
    // needs.
    return {static_cast<float>(Int(0, std::max(1, engine::Screen::Width()) - 1)),
            static_cast<float>(Int(0, std::max(1, engine::Screen::Height()) - 1))};
  }
  static std::string Where(engine::Vector2 p) {
    return std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y));
  }

  Road*& m_road;
  std::mt19937 m_random;
};

// Everything the run watches, fed by an engine hook after each frame and by a log sink.
class Watch {
 public:
  Watch(SoakReport& report, const SoakOptions& options) : m_report(report), m_options(options) {
    // The sink may be called from whichever thread logs, so it takes the lock and reads the atomic
    // frame count. Screen and input stay blank here; Gathered fills them in on the main thread.
    m_sink = engine::Log::AddSink([this](const engine::LogEntry& e) {
      if (e.level != engine::LogLevel::Error && e.level != engine::LogLevel::Exception) return;
      std::lock_guard lock(m_mutex);
      m_pending.push_back({m_frame.load(), {}, e.message, {}});
    });
  }
  ~Watch() { engine::Log::RemoveSink(m_sink); }
  Watch(const Watch&) = delete;
  Watch& operator=(const Watch&) = delete;

  // Hooks a freshly started app; Detach before it goes.
  void Detach() { m_road = nullptr; }
  // The hooks capture this object, so it must outlive the app they are added to. The frame count
  // is not reset, which lets a second app continue the first one's numbering.
  void Attach(Road& road) {
    m_road = &road;
    road.Eng().AddHook(engine::FramePhase::PostFrame, [this] { AfterFrame(); });
    if (m_options.drawEveryFrame)
      road.Eng().AddHook(engine::FramePhase::Render, [] { engine::RenderPipeline::RenderFrame(false); });
  }

  int Frames() const { return m_frame.load(); }

  // After each gesture, on the main thread: the lines logged since, with where they came.
  void Gathered(const std::string& input) {
    m_lastInput = input;
    std::vector<SoakLogLine> lines;
    {
      // The lines are swapped out and the lock released before evidence is kept, because an error
      // logged while doing so would come back to the sink and need the same mutex.
      std::lock_guard lock(m_mutex);
      lines.swap(m_pending);
    }
    for (SoakLogLine& line : lines) {
      // All lines of one gesture get the screen of the latest frame, even if the screen changed
      // during it; the frame number is the exact one.
      line.screen = m_screen;
      line.lastInput = input;
      // Each new message's picture and scene tree, for the first few.
      if (m_seen.insert(line.message).second && m_seen.size() <= 5 && m_road) m_road->KeepEvidence("error-" + std::to_string(line.frame));
      m_report.errors.push_back(std::move(line));
    }
  }

 private:
  // Uses the app without a check, so frames may run only while one is attached.
  void AfterFrame() {
    const int frame = ++m_frame;
    m_screen = ScreenName(*m_road);
    // The count before the increment is 0 only on a first visit, which keeps the list free of
    // repeats and in order of arrival.
    if (m_report.framesOn[m_screen]++ == 0) m_report.screens.push_back(m_screen);
    WatchGate();
    // With the default of 100, samples fall on frames 100, 200 and so on. The lower bound of 1
    // avoids a division by zero.
    if (frame % std::max(1, m_options.sampleEvery) == 0) {
      SoakMemorySample sample{frame, m_screen, ResidentBytes(), HeapBytes()};
      m_report.peakResidentBytes = std::max(m_report.peakResidentBytes, sample.residentBytes);
      m_report.memory.push_back(sample);
    }
  }

  void WatchGate() {
    if (!ParentGate::Active()) {
      // Forgetting the gate once it is gone makes its next showing count again, even if the same
      // object returns.
      m_gate = nullptr;
      return;
    }
    ParentGate* gate = ParentGate::Instance();
    if (m_gate.Get() != gate) {
      m_gate = gate;
      m_gatePassed = false;
      ++m_report.gateShown;
    }
    // Closing alone may be a refusal, so the gate counts as passed only when it is also valid.
    // Closing can last several frames, and the flag keeps one showing from being counted on each
    // of them.
    if (!m_gatePassed && gate->Closing() && gate->m_IsValid) {
      m_gatePassed = true;
      ++m_report.gatePassed;
      m_report.failures.push_back("frame " + std::to_string(m_frame.load()) + ": random input passed the parent gate (after " +
                                  m_lastInput + ")");
      m_road->KeepEvidence("gate-passed");
    }
  }

  SoakReport& m_report;
  const SoakOptions& m_options;
  Road* m_road = nullptr;
  int m_sink = 0;
  std::atomic<int> m_frame{0};
  std::mutex m_mutex;
  std::vector<SoakLogLine> m_pending;
  std::string m_screen, m_lastInput;
  std::set<std::string> m_seen;
  engine::Ref<ParentGate> m_gate;
  bool m_gatePassed = false;
};

std::string Megabytes(size_t bytes) {
  char text[32];
  std::snprintf(text, sizeof text, "%.0f MB", static_cast<double>(bytes) / (1024.0 * 1024.0));
  return text;
}

}  // namespace

// With 3000 frames, samples up to frame 1500 are early and those after 2250 are late; the rest are
// ignored. A screen whose least heap was 50 MB early and 52 MB late gives 2 MB. Shrinking screens
// do not offset a growing one, as the result starts at 0 and takes the largest difference.
long long SoakReport::HeapGrowthBytes() const {
  std::map<std::string, size_t> early, late;  // the least heap per screen
  auto floor = [](std::map<std::string, size_t>& on, const SoakMemorySample& s) {
    // The first sample of a screen sets its floor, and later ones can only lower it.
    auto [at, fresh] = on.emplace(s.screen, s.heapBytes);
    if (!fresh) at->second = std::min(at->second, s.heapBytes);
  };
  for (const SoakMemorySample& s : memory) {
    if (s.frame * 2 <= frames) floor(early, s);
    if (s.frame * 4 > frames * 3) floor(late, s);
  }
  long long most = 0;
  for (const auto& [screen, bytes] : late)
    if (auto before = early.find(screen); before != early.end())
      most = std::max(most, static_cast<long long>(bytes) - static_cast<long long>(before->second));
  return most;
}

std::string SoakReport::Summary() const {
  std::ostringstream out;
  out << "soak seed " << seed << ": " << frames << " frames, " << inputs << " gestures, " << starts << " start(s), ended on "
      << endScreen << "; " << failures.size() << " failure(s), " << errors.size() << " error line(s); parent gate shown "
      << gateShown << " time(s), passed " << gatePassed << "; peak resident " << Megabytes(peakResidentBytes)
      << ", heap growth " << HeapGrowthBytes() / 1024 << " KB\n  screens:";
  // The lookup throws for an unknown screen, so each name in the list needs its entry in framesOn.
  for (const std::string& screen : screens) out << " " << screen << " (" << framesOn.at(screen) << ")";
  out << "\n";
  for (const std::string& failure : failures) out << "  failure: " << failure << "\n";
  std::set<std::string> said;
  for (const SoakLogLine& line : errors)
    if (said.insert(line.message).second)
      out << "  error at frame " << line.frame << " on " << line.screen << " after " << line.lastInput << ": " << line.message << "\n";
  return out.str();
}

std::string SoakReport::Json() const {
  nlohmann::json j;
  j["seed"] = seed;
  j["frames"] = frames;
  j["inputs"] = inputs;
  j["starts"] = starts;
  j["endScreen"] = endScreen;
  j["screens"] = screens;
  j["framesOn"] = framesOn;
  j["failures"] = failures;
  nlohmann::json errorLines = nlohmann::json::array();
  for (const SoakLogLine& line : errors)
    errorLines.push_back({{"frame", line.frame}, {"screen", line.screen}, {"message", line.message}, {"after", line.lastInput}});
  j["errors"] = errorLines;
  j["gateShown"] = gateShown;
  j["gatePassed"] = gatePassed;
  j["peakResidentBytes"] = peakResidentBytes;
  j["processPeakResidentBytes"] = processPeakResidentBytes;
  j["heapGrowthBytes"] = HeapGrowthBytes();
  nlohmann::json samples = nlohmann::json::array();
  // Each sample is a plain array of frame, screen, resident bytes and heap bytes; a reader depends
  // on that order.
  for (const SoakMemorySample& s : memory) samples.push_back({s.frame, s.screen, s.residentBytes, s.heapBytes});
  j["memory"] = samples;
  // Log messages may hold broken UTF-8, which would make dump throw; the replace handler puts a
  // substitute character there instead.
  return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

SoakReport RunSoak(const SoakOptions& options) {
  SoakReport report;
  report.seed = options.seed;
  AppServerDouble server;
  server.Start();
  const RoadFolders folders = RoadFolders::Fresh();
  std::string output = options.outputFolder;
  if (output.empty()) {
    const char* root = std::getenv("VTA_ROAD_OUTPUT");
    // An unset or empty variable falls back to the built-in folder. Seed 7 ends up in Soak.seed-7
    // below either, so runs with different seeds keep apart.
    output = std::string(root && *root ? root : VTA_ROAD_OUTPUT_DIR) + "/Soak.seed-" + std::to_string(options.seed);
  }
  RoadOptions roadOptions;
  roadOptions.language = options.language;
  roadOptions.randomSeed = options.seed;
  {
    // Declared before the app so that it is destroyed after it, since the app's hooks point into
    // it.
    Watch watch(report, options);
    std::unique_ptr<Road> road = std::make_unique<Road>(folders, roadOptions, server, output);
    Road* current = road.get();
    watch.Attach(*road);
    Child child(current, options.seed);
    // The limit is checked between gestures, so a run usually ends a few frames past it;
    // report.frames takes the real count.
    while (watch.Frames() < options.frames) {
      const std::string input = child.Gesture();
      ++report.inputs;
      // Lines are gathered before a quit is handled, while the app that logged them still exists
      // to give evidence.
      watch.Gathered(input);
      if (road->Quit()) {
        // The app closed itself: the child opens it again.
        watch.Detach();
        road.reset();
        road = std::make_unique<Road>(folders, roadOptions, server, output);
        // Child reads this variable at each gesture, so it has to point at the new app before the
        // next one.
        current = road.get();
        watch.Attach(*road);
        ++report.starts;
      }
    }
    report.frames = watch.Frames();
    // The screen is read before the app goes. Errors logged during its shutdown are gathered
    // afterwards, with no app left to take a picture of.
    report.endScreen = ScreenName(*road);
    watch.Detach();
    road.reset();
    watch.Gathered("the app's quit");
  }
  server.Stop();
  folders.Remove();
  struct rusage usage {};
  // Linux gives ru_maxrss in kilobytes, hence the factor.
  if (::getrusage(RUSAGE_SELF, &usage) == 0) report.processPeakResidentBytes = static_cast<size_t>(usage.ru_maxrss) * 1024;
  return report;
}

}  // namespace vta::test
