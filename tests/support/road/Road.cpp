/*
 * Runs the whole app inside a test process, frame by frame on a virtual clock, with simulated
 * fingers and keys and a server double in place of the real services. A touch by path first waits
 * until the target can be reached, then feeds the engine's input and runs frames through OneFrame,
 * which lets requests and background work land before the app moves on. A step that fails keeps
 * the scene tree, and a picture where one can be drawn, beside its message. Paths, settings,
 * clock, log and transport are set for the whole process, so only one road may live at a time. The
 * fixture owns the server and the folders, and both must outlast the road that uses them.
 */
#include "tests/support/road/Road.h"

#include <cstdlib>
#include <filesystem>
#include <cctype>
#include <cstdio>
#include <sstream>

#include "app/AppRunner.h"
#include "devtools/qa/ScreenCheck.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Threads.h"
#include "engine/core/Time.h"
#include "engine/device/input/Input.h"
#include "engine/device/system/Application.h"
#include "engine/io/Files.h"
#include "engine/io/Settings.h"
#include "engine/media/images/Texture2D.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/ScreenCapture.h"
#include "engine/ui/SceneTreeDump.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/events/EventSystem.h"
#include "tests/support/server/AppServerDouble.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/Subprocess.h"
#include "tests/support/server/TestTransports.h"

namespace vta::test {
namespace {

// 2026-01-01 00:00:00 UTC, as the engine fixture's clock.
constexpr int64_t kWallClockStartMs = 1767225600000LL;

// The environment variable wins over the folder compiled in; one set to nothing counts as unset.
std::string OutputRoot() {
  if (const char* root = std::getenv("VTA_ROAD_OUTPUT"); root && *root) return root;
  return VTA_ROAD_OUTPUT_DIR;
}

// A road test process ends with no thread but its main one: a sanitizer's leak check at exit stops every
// thread still there and can crash on one that is just ending. Checked at the very end, after the exit work
// of everything the roads made (the shared pool, the web transport, the headless display), since it is
// registered as the program loads; a thread left fails the process, named.
extern "C" void FailOnThreadsLeftAtExit() {
  if (engine::ProcessThreadCount() <= kThreadsOfAnEndedProgram) return;
  std::fprintf(stderr, "road test process: threads still running at exit: %s\n", engine::OtherThreadNames().c_str());
  std::fflush(stderr);
  // An exit handler may not call std::exit again. _Exit ends the process at once with a failing
  // code but flushes no streams, hence the flush before it.
  std::_Exit(1);
}
// Exit handlers and the destructors of static objects run in reverse order of their registration.
// A static object that owns threads and is built before this line would be destroyed after the
// check, and its threads would be reported.
[[maybe_unused]] const bool g_failsOnThreadsLeft = std::atexit(FailOnThreadsLeftAtExit) == 0;

// "Suite.Test", with what a file name cannot hold replaced.
std::string TestFolderName() {
  // There is no current test outside a running one, and the name is then "road". A parameterised
  // test has slashes in its names: "Langs/Menu.Opens/0" becomes "Langs_Menu.Opens_0", one folder
  // instead of three nested ones.
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "road";
  for (char& c : name)
    if (c == '/' || c == ' ') c = '_';
  return name;
}

}  // namespace

// ---- folders ----

RoadFolders RoadFolders::Fresh() {
  return {MakeTempDir("vta-road-data-"), MakeTempDir("vta-road-cache-"), MakeTempDir("vta-road-config-")};
}

// A road never calls this: its folders stay so that a restarted app finds what the last one saved.
// A path that was not set is skipped.
void RoadFolders::Remove() const {
  for (const std::string* folder : {&data, &cache, &config})
    if (!folder->empty()) engine::Files::DeleteTree(*folder);
}

// ---- the road ----

Road::Road(RoadFolders folders, RoadOptions options, AppServerDouble& server, std::string outputFolder)
    : m_folders(std::move(folders)), m_options(std::move(options)), m_server(server), m_output(std::move(outputFolder)) {
  // The console stays quiet unless VTA_TEST_LOG is set; the sink below collects the entries either
  // way, for CountLogged.
  engine::Log::SetConsoleOutput(std::getenv("VTA_TEST_LOG") != nullptr);
  engine::Log::SetEnabled(true);
  // The lock is there because pool threads can log while the test thread counts. The sink holds
  // `this`, so the destructor must remove it before the road is gone.
  m_sink = engine::Log::AddSink([this](const engine::LogEntry& e) {
    std::lock_guard lock(m_logMutex);
    m_logged.push_back(e);
  });
  engine::Application::SetPersistentDataPath(m_folders.data);
  engine::Application::SetTemporaryCachePath(m_folders.cache);
  engine::Application::SetConfigurationPath(m_folders.config);
  engine::Clock::SetFixed(kWallClockStartMs);
  // What the outside world is for this road; the engine's shutdown clears these again.
  engine::Settings::Set("device.language", m_options.language);
  engine::Settings::Set("services.apiServer", m_server.BaseUrl());
  engine::Settings::Set("services.gatewayServer", m_server.BaseUrl());
  engine::Settings::Set("camera.source", m_options.cameraSource);
  engine::Settings::Set("microphone.file", m_options.microphoneFile);
  engine::Settings::Set("random.seed", std::to_string(m_options.randomSeed));
  // Applied after the road's own settings, so a test can override any of them, the server address
  // included. A value that fails its check is reported but still set.
  for (const auto& [key, value] : m_options.settings) {
    if (auto why = engine::Settings::CheckValue(key, value)) ADD_FAILURE() << "setting " << key << ": " << *why;
    engine::Settings::Set(key, value);
  }
  // Real HTTP to the double; each frame first waits until no exchange is in transit, so the virtual
  // clock moves only while nothing is on the way.
  m_transport = std::make_shared<SettlingTransport>(engine::WebTransport::Curl(), &m_server);
  engine::WebTransport::SetCurrent(m_transport);
  if (auto missing = MissingShippedData()) ADD_FAILURE() << *missing;
  if (auto unwritable = UnwritableDataFolder()) ADD_FAILURE() << *unwritable;
  // Made after everything above, because the app may read the paths, settings and transport as
  // soon as it starts. A constructor has no result to return, so a failed start is recorded as a
  // test failure and the road still exists.
  m_app = std::make_unique<AppSession>(/*virtualClock=*/true);
  if (auto why = m_app->Start(m_options.firstScene)) ADD_FAILURE() << "the app did not start: " << *why;
}

// The order matters. The app goes first, while its transport, paths and clock are still in place.
// The pool is then drained before the sink is removed, since work still running there could log
// into this road.
Road::~Road() {
  engine::Input::Reset();
  m_app.reset();
  engine::WebTransport::SetCurrent(nullptr);
  engine::ThreadPool::Shared().WaitIdle();
  engine::Clock::SetFixed(std::nullopt);
  engine::Log::RemoveSink(m_sink);
  engine::Application::SetPersistentDataPath("");
  engine::Application::SetTemporaryCachePath("");
  engine::Application::SetConfigurationPath("");
}

engine::Engine& Road::Eng() { return m_app->Eng(); }

bool Road::Quit() const { return engine::Application::QuitRequested(); }

// The steps and waits advance the app through here. A request that does not settle, or an
// exception out of the frame, is recorded as a failure and the calling loop goes on, so a wait
// still ends by its own time limit.
void Road::OneFrame() {
  EXPECT_TRUE(m_transport->Settle()) << "a request to the server double did not settle";
  // Work handed to pool threads (parsing, disk writes) or to a thread of its own (a recording of the
  // microphone file) is in transit too: let it land first.
  engine::ThreadPool::Shared().WaitIdle();
  engine::InTransit::WaitNone();
  try {
    m_app->Frame();
  } catch (const std::exception& e) {
    ADD_FAILURE() << "a frame failed: " << e.what() << "\n" << KeepEvidence("frame-failed");
  }
}

void Road::Frames(int n) {
  for (int i = 0; i < n; ++i) OneFrame();
}

// $VTA_ROAD_WAIT_SCALE stretches (or shrinks) every fixed wait and bound of the steps, to find a road
// that holds only by a thin margin of the app's timeline; 1 when unset or not a positive number.
static float WaitScale() {
  // Read once per process, so changing the variable between tests has no effect. Text that is no
  // number parses as 0 and gives 1, as does a scale of 100 or more; "2" doubles the waits.
  static const float scale = [] {
    const char* v = std::getenv("VTA_ROAD_WAIT_SCALE");
    const float f = v ? std::strtof(v, nullptr) : 1.0f;
    return f > 0 && f < 100 ? f : 1.0f;
  }();
  return scale;
}

void Road::Seconds(float seconds) {
  seconds *= WaitScale();
  // Time here is the app's own unscaled clock, which moves with the frames, not with the machine.
  // The small slack in the loop absorbs rounding: fifty frames of 0.02 s may add up to 0.99999999,
  // and without it a wait of 1 s would run a 51st.
  const double end = engine::Time::UnscaledElapsed() + seconds;
  while (engine::Time::UnscaledElapsed() < end - 1e-4) OneFrame();
}

// The evidence is taken at once, so it shows the state in which the step failed, before another
// frame changes it.
Road::Result Road::Fail(const std::string& step, const std::string& why) {
  return ::testing::AssertionFailure() << step << ": " << why << "\n" << KeepEvidence(step);
}

// The condition is asked before any frame runs, so one that already holds costs no time, and a
// limit of 0 means a single look. It is asked again after the last frame and before the clock is
// compared, so a condition that comes true just at the limit still passes. The message gives the
// scaled seconds.
Road::Result Road::Until(const std::string& what, const std::function<bool()>& holds, float seconds) {
  seconds *= WaitScale();
  const double end = engine::Time::UnscaledElapsed() + seconds;
  while (!holds()) {
    if (engine::Time::UnscaledElapsed() >= end)
      return Fail("until " + what, "not so after " + std::to_string(seconds) + " s (scene " + ActiveSceneName() + ")");
    OneFrame();
  }
  return ::testing::AssertionSuccess();
}

Road::Result Road::UntilActive(const std::string& path, float seconds) {
  return Until(path + " is active", [&] { return IsActive(path); }, seconds);
}

// A path that was never there passes at once, a misspelt one too; wait for it with UntilActive
// first when its going away is the point.
Road::Result Road::UntilGone(const std::string& path, float seconds) {
  return Until(path + " is gone", [&] { return !IsActive(path); }, seconds);
}

// Looks through all the scenes, not only the active one, so a scene loaded beside another counts
// as well.
Road::Result Road::UntilScene(const std::string& name, float seconds) {
  return Until("scene " + name + " is loaded", [&] {
    for (engine::Scene* scene : Eng().SceneLoader().AllScenes())
      if (scene->Name() == name && scene->IsLoaded()) return true;
    return false;
  }, seconds);
}

bool Road::IsActive(const std::string& path) const { return engine::Find(path) != nullptr; }

// Empty for a missing object, for one without a Text and for a text that shows nothing; use
// IsActive to tell the first case apart.
std::string Road::ShownText(const std::string& path) const {
  engine::SceneObject* object = engine::Find(path);
  const auto* text = object ? object->GetComponent<engine::Text>() : nullptr;
  return text ? text->VisibleText() : std::string();
}

// Counts entries of exactly this level, not of graver ones, since this road was made. An empty
// `contains` matches every message.
int Road::CountLogged(engine::LogLevel level, const std::string& contains) const {
  std::lock_guard lock(m_logMutex);
  int n = 0;
  for (const engine::LogEntry& e : m_logged)
    if (e.level == level && (contains.empty() || e.message.find(contains) != std::string::npos)) ++n;
  return n;
}

// Looks once, without waiting, and does not ask whether something covers the point.
std::optional<engine::Vector2> Road::Centre(const std::string& path) const {
  engine::SceneObject* object = engine::Find(path);
  return object ? qa::TapPoint(*object) : std::nullopt;
}

// Succeeds when the object has a tap point, can be seen, and what a tap there reaches belongs to
// its own branch of the scene: a label on a button counts, a curtain over it does not. `point` is
// written only on success.
Road::Result Road::WaitForTouch(const std::string& step, const std::string& path, float seconds,
                                engine::Vector2& point) {
  // As a person waits for a curtain to lift or a panel to fade in before touching what is under it.
  seconds *= WaitScale();
  const engine::SceneObject* hit = nullptr;
  std::optional<engine::Vector2> centre;
  bool seen = false;
  // Looks the object up anew on each try, since a frame may have destroyed or replaced it. The
  // outer variables keep what the last try saw, for the failure message.
  auto reaches = [&] {
    engine::SceneObject* object = engine::Find(path);
    centre = object ? qa::TapPoint(*object) : std::nullopt;
    if (!centre) return false;
    hit = qa::WhatATapReaches(*centre);
    seen = qa::IsSeen(*object);
    return seen && hit && hit->GetTransform().IsChildOf(&object->GetTransform());
  };
  const double end = engine::Time::UnscaledElapsed() + seconds;
  while (!reaches()) {
    if (engine::Time::UnscaledElapsed() >= end) {
      // Asked in the order in which reaches() fills them: without a centre, `seen` and `hit` are
      // left from an older try and must not be used. No frame has run since the last try, so `hit`
      // can still be named here.
      if (!centre) return Fail(step + " " + path, "not active after " + std::to_string(seconds) + " s (scene " + ActiveSceneName() + ")");
      if (!seen) return Fail(step + " " + path, "after " + std::to_string(seconds) + " s it still cannot be seen (fully transparent)");
      std::ostringstream why;
      why << "after " << seconds << " s a touch at its centre (" << centre->x << "," << centre->y << ") still reaches "
          << (hit ? hit->GetTransform().Path() : std::string("nothing"));
      return Fail(step + " " + path, why.str());
    }
    OneFrame();
  }
  point = *centre;
  return ::testing::AssertionSuccess();
}

// The finger stays down until Release. Its place is remembered because Move starts from there.
Road::Result Road::PressAt(engine::Vector2 point, int finger) {
  engine::EventSystem::EnsureCurrent();
  engine::Input::BeginTouch(finger, point);
  m_fingers[finger] = point;
  OneFrame();
  return ::testing::AssertionSuccess();
}

Road::Result Road::Release(int finger) {
  engine::Input::EndTouch(finger);
  OneFrame();
  return ::testing::AssertionSuccess();
}

// The finger must have been put down with PressAt first. Steps are even and the last lands exactly
// on `to`: from x 600 to 1200 in 12 frames is 50 pixels a frame, the first already at 650. The end
// is remembered, so a second Move goes on from it.
Road::Result Road::Move(engine::Vector2 to, int frames, int finger) {
  if (frames < 1) frames = 1;
  const engine::Vector2 from = m_fingers[finger];
  for (int i = 1; i <= frames; ++i) {
    engine::Input::MoveTouch(finger, engine::Vector2::Lerp(from, to, static_cast<float>(i) / static_cast<float>(frames)));
    OneFrame();
  }
  m_fingers[finger] = to;
  return ::testing::AssertionSuccess();
}

// Down and up fall in separate frames, so the app sees the press before the release.
Road::Result Road::TapAt(engine::Vector2 point) {
  PressAt(point);
  return Release();
}

Road::Result Road::Tap(const std::string& path, float waitSeconds) {
  engine::Vector2 point;
  if (auto reached = WaitForTouch("tap", path, waitSeconds, point); !reached) return reached;
  return TapAt(point);
}

// Leaves the finger down, for a long press or for moves that follow; end it with Release.
Road::Result Road::Press(const std::string& path, float waitSeconds) {
  engine::Vector2 point;
  if (auto reached = WaitForTouch("press", path, waitSeconds, point); !reached) return reached;
  return PressAt(point);
}

// Takes two frames more than `frames`, one for the press and one for the release: 12 moves run 14
// frames.
Road::Result Road::Drag(engine::Vector2 from, engine::Vector2 to, int frames) {
  PressAt(from);
  Move(to, frames);
  return Release();
}

// Only the start is waited for and checked; whatever lies at `to` receives the release.
Road::Result Road::Drag(const std::string& fromPath, engine::Vector2 to, int frames) {
  engine::Vector2 from;
  if (auto reached = WaitForTouch("drag", fromPath, 10, from); !reached) return reached;
  return Drag(from, to, frames);
}

// Two fingers on a level line, each half the gap from the centre, touch down and lift together.
// From a gap of 100 to 300 in 4 frames the gaps are 150, 200, 250 and 300, so at the end each
// finger is 150 pixels from the centre.
Road::Result Road::Pinch(engine::Vector2 centre, float fromGap, float toGap, int frames) {
  if (frames < 1) frames = 1;
  auto at = [&](float gap, float sign) { return engine::Vector2{centre.x + sign * gap / 2, centre.y}; };
  engine::EventSystem::EnsureCurrent();
  engine::Input::BeginTouch(0, at(fromGap, -1));
  engine::Input::BeginTouch(1, at(fromGap, 1));
  OneFrame();
  for (int i = 1; i <= frames; ++i) {
    const float gap = fromGap + (toGap - fromGap) * static_cast<float>(i) / static_cast<float>(frames);
    engine::Input::MoveTouch(0, at(gap, -1));
    engine::Input::MoveTouch(1, at(gap, 1));
    OneFrame();
  }
  engine::Input::EndTouch(0);
  engine::Input::EndTouch(1);
  OneFrame();
  m_fingers[0] = at(toGap, -1);
  m_fingers[1] = at(toGap, 1);
  return ::testing::AssertionSuccess();
}

// The fingers stand side by side, 60 pixels apart, to the right of the given points: three fingers
// from x 500 start at 500, 560 and 620. A wide hand near the right edge can therefore leave the
// screen.
Road::Result Road::Swipe(int fingers, engine::Vector2 from, engine::Vector2 to, int frames) {
  if (fingers < 1) fingers = 1;
  if (frames < 1) frames = 1;
  auto at = [&](int finger, engine::Vector2 p) { return engine::Vector2{p.x + 60.0f * static_cast<float>(finger), p.y}; };
  engine::EventSystem::EnsureCurrent();
  for (int f = 0; f < fingers; ++f) engine::Input::BeginTouch(f, at(f, from));
  OneFrame();
  for (int i = 1; i <= frames; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(frames);
    const engine::Vector2 p{from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t};
    for (int f = 0; f < fingers; ++f) engine::Input::MoveTouch(f, at(f, p));
    OneFrame();
  }
  // Finger 0 lifts one frame before the others, so the app sees a frame in which only the rest are
  // down. With a single finger the second frame simply follows its release.
  engine::Input::EndTouch(0);
  OneFrame();
  for (int f = 1; f < fingers; ++f) engine::Input::EndTouch(f);
  OneFrame();
  return ::testing::AssertionSuccess();
}

// The key is held for one frame. An unknown name fails before any input is sent or any frame is
// run, and no evidence is kept, since the app has no part in it.
Road::Result Road::Key(const std::string& name) {
  auto key = engine::ParseKeyCode(name);
  if (!key) return ::testing::AssertionFailure() << "key " << name << ": no key of that name";
  engine::Input::PressKey(*key);
  OneFrame();
  engine::Input::ReleaseKey(*key);
  OneFrame();
  return ::testing::AssertionSuccess();
}

// Text goes to whatever has the focus, so the check makes sure that an input field has it;
// otherwise the typing would be lost and a later step would fail for no clear reason.
Road::Result Road::Type(const std::string& text) {
  engine::EventSystem* events = engine::EventSystem::Current();
  engine::SceneObject* focused = events ? events->CurrentSelectedGameObject() : nullptr;
  if (!focused || !focused->GetComponent<engine::InputField>())
    return Fail("type \"" + text + "\"", "no input field has the focus (tap one first)");
  engine::Input::TypeText(text);
  OneFrame();
  return ::testing::AssertionSuccess();
}

// ---- what the screen shows ----

std::shared_ptr<engine::Texture2D> Road::Picture() {
  if (!engine::RenderDevice::Available()) {
    ADD_FAILURE() << "no picture: " << engine::RenderDevice::Get().Description();
    return nullptr;
  }
  // Draws the present state without running an app frame, so the virtual clock does not move.
  // Where no device is available the result is null, with a failure already recorded.
  engine::RenderPipeline::RenderFrame(false);
  return engine::ScreenCapture::CaptureScreenshotAsTexture();
}

std::vector<qa::Violation> Road::Violations() {
  auto picture = Picture();
  // A frame that cannot be drawn becomes a violation itself; an empty list would read as a screen
  // with nothing wrong.
  if (!picture) return {{"picture", "", "the frame could not be drawn"}};
  return qa::CheckScreen(*picture);
}

Road::Result Road::CheckScreen() {
  const std::vector<qa::Violation> found = Violations();
  if (found.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the screen check found " << found.size() << " violation(s) in scene "
                                       << ActiveSceneName() << ":\n"
                                       << qa::Describe(found) << KeepEvidence("screen-check");
}

std::string Road::SceneTree() const { return engine::DumpSceneTree(); }

std::string Road::ActiveSceneName() const {
  engine::Scene* scene = m_app->Eng().SceneLoader().GetActiveScene();
  return scene ? scene->Name() : "(none)";
}

std::string Road::KeepEvidence(const std::string& name) {
  std::string file;
  // Makes a file name out of a step: "tap Canvas/Panel/Play" becomes "tap_Canvas_Panel_Play". The
  // cut to 60 characters keeps long paths within what a file system takes.
  for (char c : name) file += std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.' ? c : '_';
  if (file.size() > 60) file.resize(60);
  // Numbered on from what earlier starts of this test kept.
  std::string stem;
  do {
    char number[16];
    std::snprintf(number, sizeof number, "%02d-", ++m_evidence);
    stem = engine::Files::Combine(m_output, number + file);
  } while (engine::Files::Exists(stem + ".tree.txt"));
  std::error_code ignored;
  std::filesystem::create_directories(m_output, ignored);
  // The tree is written whether or not a picture can be drawn, and its file is the one the loop
  // above looks for, so it marks a number as taken.
  engine::Files::WriteText(stem + ".tree.txt", SceneTree());
  std::string said = "kept: " + stem + ".tree.txt";
  if (engine::RenderDevice::Available()) {
    engine::RenderPipeline::RenderFrame(false);
    if (engine::ScreenCapture::CaptureScreenshot(stem + ".png")) said += " and " + stem + ".png";
  }
  return said + "\n";
}

// ---- the fixture ----

RoadTest::RoadTest() = default;
RoadTest::~RoadTest() = default;

// The server starts here because a road asks for its address as it is built. Earlier evidence is
// deleted here and not in StartOn, so that what one start kept survives a restart within the same
// test.
void RoadTest::SetUp() {
  m_server = std::make_unique<AppServerDouble>();
  m_server->Start();
  m_folders = RoadFolders::Fresh();
  // What an earlier run of this test kept is not this run's evidence.
  engine::Files::DeleteTree(engine::Files::Combine(OutputRoot(), TestFolderName()));
}

// The road goes first: it holds a reference to the server, and its app may still use both the
// server and the folders while shutting down.
void RoadTest::TearDown() {
  m_road.reset();
  m_server->Stop();
  m_server.reset();
  m_folders.Remove();
}

// The old road must be gone before the new one is built, or its destructor would clear the paths,
// clock and transport the new one had just set. The options are kept before they are moved away,
// for a later Restart.
Road& RoadTest::StartOn(RoadFolders folders, RoadOptions options) {
  m_road.reset();
  m_options = options;
  m_road = std::make_unique<Road>(std::move(folders), std::move(options), *m_server,
                                  engine::Files::Combine(OutputRoot(), TestFolderName()));
  return *m_road;
}

// Uses the test's own folders each time, so a second Start in one test finds the data of the
// first.
Road& RoadTest::Start(RoadOptions options) { return StartOn(m_folders, std::move(options)); }

Road& RoadTest::Restart() { return Restart(m_options); }

Road& RoadTest::Restart(RoadOptions options) {
  // Copied, not referenced: StartOn destroys the old road, and its folders with it, before the new
  // one is built. The app then comes up on the data it left, as after a real restart.
  RoadFolders folders = m_road ? m_road->Folders() : m_folders;
  return StartOn(std::move(folders), std::move(options));
}

// The exception fails the test with a clear message where a null road would crash the process.
Road& RoadTest::Current() {
  if (!m_road) throw std::logic_error("no road started (RoadTest::Start)");
  return *m_road;
}

// Test names may hold only letters, digits and underscores: "pt-BR" becomes "pt_BR". Two
// parameters that differ only in other characters would get the same name, which GoogleTest
// refuses.
std::string LanguageName(const ::testing::TestParamInfo<std::string>& info) {
  std::string name;
  for (char c : info.param) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
}

}  // namespace vta::test
