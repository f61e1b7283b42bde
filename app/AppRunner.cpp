#include "app/AppRunner.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/AppRegistration.h"
#include "appbase/localization/VTLanguageManager.h"
#include "engine/device/system/Application.h"
#include "engine/device/input/Input.h"
#include "engine/audio/SdlAudio.h"
#include "engine/core/Engine.h"
#include "engine/core/Platform.h"
#include "engine/io/Files.h"
#include "engine/core/Log.h"
#include "engine/io/Resources.h"
#include "engine/io/Settings.h"
#include "devtools/qa/ScreenCheck.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/SdlWindow.h"
#include "engine/ui/events/InputScript.h"
#include "engine/ui/SceneTreeDump.h"

namespace vta {
namespace {

constexpr int kDefaultFps = 30;
constexpr const char* kBootstrapScene = "BootstrapScene";
// How long a scene opened alone waits for the language manager's texts at most.
constexpr int kLanguageFrames = 120;
constexpr float kLongestFrame = 1.0f / 3.0f;
// What a data folder must hold for the app to start.
constexpr const char* kShippedData[] = {"settings.json", "Localization", "Content", "StreamingAssets"};

// ---- signals: the first asks for the app's own quit, a second one ends at once ----

std::atomic<int> g_signal{0};
std::atomic<int> g_signalCount{0};

extern "C" void OnQuitSignal(int signal) {
  if (g_signalCount.fetch_add(1) >= 1) {
    static const char kLine[] = "vta: second signal, stopping at once\n";
    [[maybe_unused]] ssize_t written = ::write(STDERR_FILENO, kLine, sizeof(kLine) - 1);
    ::_exit(128 + signal);
  }
  g_signal = signal;
}

class SignalScope {
 public:
  SignalScope() {
    g_signal = 0;
    g_signalCount = 0;
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGINT, &action, &m_oldInt);
    ::sigaction(SIGTERM, &action, &m_oldTerm);
  }
  ~SignalScope() {
    ::sigaction(SIGINT, &m_oldInt, nullptr);
    ::sigaction(SIGTERM, &m_oldTerm, nullptr);
  }
  SignalScope(const SignalScope&) = delete;
  SignalScope& operator=(const SignalScope&) = delete;

 private:
  struct sigaction m_oldInt {};
  struct sigaction m_oldTerm {};
};

// The log's console switches as they were before the run.
class LogScope {
 public:
  LogScope() : m_level(engine::Log::ConsoleLevel()) {}
  ~LogScope() {
    engine::Log::SetConsoleLevel(m_level);
    engine::Log::SetConsoleOutput(true);
  }
  LogScope(const LogScope&) = delete;
  LogScope& operator=(const LogScope&) = delete;

 private:
  engine::LogLevel m_level;
};

void Say(const std::string& line) { std::fprintf(stderr, "vta: %s\n", line.c_str()); }

int Refuse(const std::string& why) {
  Say(why);
  std::fprintf(stderr, "%s\n", UsageLine().c_str());
  return kExitUsage;
}

}  // namespace

std::optional<std::string> MissingShippedData() {
  const std::string root = engine::Resources::Root();
  for (const char* part : kShippedData) {
    const std::string path = engine::Files::Combine(root, part);
    if (!engine::Files::Exists(path))
      return "the shipped data is missing: " + path + " is not there (VTA_RESOURCES_DIR names the data folder)";
  }
  return std::nullopt;
}

std::optional<std::string> UnwritableDataFolder() {
  const std::string folder = engine::Application::PersistentDataPath();
  const std::string probe = engine::Files::Combine(folder, ".vta-write-probe");
  {
    std::ofstream out(probe, std::ios::binary | std::ios::trunc);
    out << "probe";
    out.flush();
    if (out) {
      out.close();
      engine::Files::Delete(probe);
      return std::nullopt;
    }
  }
  return "the data folder " + folder + " is not writable (" + std::strerror(errno) +
         "); --data-dir or VTA_DATA_DIR names another";
}

namespace {

// --set values: an unknown key is reported and still set; a value that does not fit its key is refused.
std::optional<int> ApplySettings(const RunOptions& options) {
  for (const auto& [key, value] : options.settings) {
    if (!engine::Settings::IsKnown(key)) Say("unknown setting key " + key + " (set anyway; README lists the keys)");
    if (auto why = engine::Settings::CheckValue(key, value)) return Refuse("--set " + key + ": " + *why);
    engine::Settings::Set(key, value);
  }
  return std::nullopt;
}

std::optional<int> ApplyLogLevel(const RunOptions& options) {
  std::optional<engine::LogLevel> level = options.logLevel;
  if (!level) {
    const std::string setting = engine::Settings::GetString("log.level");
    if (!setting.empty()) {
      level = engine::ParseLogLevel(setting);
      if (!level) return Refuse("setting log.level: \"" + setting + "\" is not one of error, warning, info, debug");
    }
  }
  engine::Log::SetConsoleLevel(level.value_or(engine::LogLevel::Info));
  engine::Log::SetConsoleOutput(!options.quiet);
  return std::nullopt;
}

std::vector<engine::InputScript> LoadInput(const RunOptions& options) {
  std::vector<engine::InputScript> scripts;
  if (!options.inputFile.empty()) scripts.push_back(engine::InputScript::Load(options.inputFile));
  for (const std::string& tap : options.taps) scripts.push_back(engine::InputScript::SingleTap(tap));
  return scripts;
}

// The platform's input source for a run: the scripts, one after the other.
class InputFeed final : public engine::InputSource {
 public:
  explicit InputFeed(std::vector<engine::InputScript> scripts) : m_scripts(std::move(scripts)) {}
  void Poll() override {
    if (!m_player || m_player->Done()) {
      m_player.reset();
      if (m_next < m_scripts.size()) m_player = std::make_unique<engine::InputScriptPlayer>(m_scripts[m_next++]);
    }
    if (m_player) m_player->Poll();
  }

 private:
  std::vector<engine::InputScript> m_scripts;
  size_t m_next = 0;
  std::unique_ptr<engine::InputScriptPlayer> m_player;
};

const char* SignalName(int signal) { return signal == SIGTERM ? "SIGTERM" : signal == SIGINT ? "SIGINT" : "signal"; }

// The screen check on the frame after the last one: its violations on standard output.
int CheckScreen() {
  engine::RenderPipeline::RenderFrame(false);
  auto frame = engine::ScreenCapture::CaptureScreenshotAsTexture();
  if (!frame) {
    Say("no screen check: there is no picture (" + engine::RenderDevice::Get().Description() + ")");
    return kExitFailed;
  }
  const std::vector<qa::Violation> found = qa::CheckScreen(*frame);
  if (found.empty()) {
    std::printf("screen check: no violations\n");
    return kExitOk;
  }
  std::printf("screen check: %zu violation(s)\n%s", found.size(), qa::Describe(found).c_str());
  return kExitFailed;
}

}  // namespace

// ---- pacing ----

FramePacer::FramePacer(bool wallClock, engine::TimeSource& clock) : m_wallClock(wallClock), m_clock(clock) {}

float FramePacer::NextFrame(int fps) {
  const double frame = 1.0 / std::max(1, fps);
  if (!m_wallClock) return static_cast<float>(frame);
  if (m_last < 0) {
    m_last = m_clock.Now();
    return static_cast<float>(frame);
  }
  const double due = m_last + frame;
  double now = m_clock.Now();
  if (now < due) {
    m_clock.WaitUntil(due);
    now = std::max(m_clock.Now(), due);
  }
  const float dt = std::min(static_cast<float>(now - m_last), kLongestFrame);
  m_last = now;
  return dt;
}

// ---- the app in this process ----

AppSession::AppSession(bool virtualClock)
    : m_engine(engine::Engine::Options{.virtualClock = virtualClock}),
      m_pacer(!virtualClock, m_engine.GetPlatform().GetTimeSource()) {
  RegisterAll(m_engine.Scenes(), m_engine.Templates());
}

AppSession::~AppSession() { Quit(); }

std::optional<std::string> AppSession::Start(const std::string& firstScene) {
  if (!m_engine.Scenes().Has(firstScene)) return "no scene named \"" + firstScene + "\"";
  // A scene opened alone gets the app's texts as the start-up gives them to every scene: the language
  // manager is made and its texts are read before the scene is built (a few frames, bounded).
  if (firstScene != kBootstrapScene && vta::VTLanguageManager::Instance())
    for (int frame = 0; frame < kLanguageFrames && !vta::VTLanguageManager::Initialized(); ++frame) Frame(kDefaultFps);
  if (!m_engine.SceneLoader().LoadScene(firstScene)) return "the scene \"" + firstScene + "\" could not be loaded";
  return std::nullopt;
}

void AppSession::Frame(int fps) {
  if (fps <= 0) fps = engine::Application::TargetFrameRate();
  m_engine.Tick(m_pacer.NextFrame(fps > 0 ? fps : kDefaultFps));
}

void AppSession::Quit() {
  if (m_engine.IsQuitting()) return;
  engine::Guarded([&] { m_engine.Quit(); });
}

// ---- the run ----

int RunApp(const RunOptions& options) {
  if (options.help) {
    std::fputs(HelpText().c_str(), stdout);
    return kExitOk;
  }
  LogScope logScope;
  if (!options.dataDir.empty()) engine::Application::SetPersistentDataPath(options.dataDir);
  if (auto missing = MissingShippedData()) {
    Say(*missing);
    return kExitFailed;
  }
  if (auto refused = ApplySettings(options)) return *refused;
  if (auto refused = ApplyLogLevel(options)) return *refused;

  std::vector<engine::InputScript> scripts;
  try {
    scripts = LoadInput(options);
  } catch (const std::exception& e) {
    return Refuse("--input " + options.inputFile + ": " + e.what());
  }
  if (auto unwritable = UnwritableDataFolder()) {
    Say(*unwritable);
    return kExitFailed;
  }

  SignalScope signals;
  AppSession app(options.VirtualClock());
  engine::Engine& eng = app.Eng();
  if (options.listScenes) {
    for (const std::string& name : eng.Scenes().Names()) std::printf("%s\n", name.c_str());
    return kExitOk;
  }
  const std::string firstScene = options.scene.empty() ? "BootstrapScene" : options.scene;
  if (!eng.Scenes().Has(firstScene)) {
    Say("no scene named \"" + firstScene + "\" (vta --list-scenes lists them)");
    return kExitFailed;
  }
  // A window brings its drawing device before the first scene. Headless, the device is made at its first
  // real use (a picture drawn, a screenshot; the log says which, or why there is none, and the app runs on
  // without pictures then), so a run that draws nothing never starts the GL driver.
  std::unique_ptr<engine::SdlWindow> desktop;
  if (options.window) {
    std::string whyNot;
    desktop = engine::SdlWindow::Open("vta", whyNot);
    if (!desktop) engine::Log::Warning("No window (" + whyNot + "); running headless");
  }
  // A desktop run plays its sound on the sound card and records from the default microphone.
  if (options.window) {
    std::string whyNot;
    if (auto speakers = engine::SdlAudioDevice::Open(whyNot))
      eng.GetPlatform().SetAudioDevice(std::move(speakers));
    else
      engine::Log::Warning("No sound output (" + whyNot + ")");
    if (engine::Settings::GetString("microphone.device").empty()) engine::Settings::Set("microphone.device", "default");
  }
  std::optional<long> frames = options.frames;
  if ((!options.screenshot.empty() || options.checkScreen) && !frames) frames = 1;

  // A window shows every frame; headless, only a screenshot needs a picture, of the last frame.
  if (desktop) eng.AddHook(engine::FramePhase::Render, [] { engine::RenderPipeline::RenderFrame(); });
  engine::Log::Info("[App] " + engine::Application::ProductName() + " " + engine::Application::Version() +
                    " starting: data folder " + engine::Application::PersistentDataPath() + ", shipped data " +
                    engine::Resources::Root() + ", " + (options.VirtualClock() ? "virtual clock" : "wall clock"));
  if (auto why = app.Start(firstScene)) {
    Say(*why);
    return kExitFailed;
  }

  if (!scripts.empty()) eng.GetPlatform().SetInputSource(std::make_unique<InputFeed>(std::move(scripts)));
  int status = kExitOk;
  int64_t ran = 0;
  for (; !frames || ran < *frames; ++ran) {
    if (const int signal = g_signal.load()) {
      engine::Log::Info(std::string("[App] ") + SignalName(signal) + " received: quitting");
      engine::Application::Quit();
      break;
    }
    try {
      if (desktop) desktop->PumpEvents();
      app.Frame(options.fps);
      // In a window, F12 prints what the screen holds, as --dump-tree does at the end.
      if (desktop && engine::Input::GetKeyDown(engine::KeyCode::F12)) std::fputs(engine::DumpSceneTree().c_str(), stdout);
    } catch (const std::exception& e) {
      Say(std::string("a frame failed: ") + e.what());
      status = kExitFailed;
      break;
    }
    if (engine::Application::QuitRequested()) break;
  }
  if (!options.screenshot.empty() && status == kExitOk) {
    engine::RenderPipeline::RenderFrame(false);
    if (engine::ScreenCapture::CaptureScreenshot(options.screenshot))
      engine::Log::Info("Screenshot written to " + options.screenshot);
    else
      status = kExitFailed;
  }
  if (options.checkScreen && status == kExitOk) status = CheckScreen();
  if (!eng.IsQuitting()) {
    engine::Log::Info("[App] quitting after " + std::to_string(ran) + " frames");
    app.Quit();
  }
  if (options.dumpTree) std::fputs(engine::DumpSceneTree().c_str(), stdout);
  std::fflush(stdout);
  return status;
}

}  // namespace vta
