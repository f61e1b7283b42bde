#pragma once
// Road tests: the app as a person uses it.
//
// A `Road` boots the app in this process as `vta` does (app/AppRunner.h's AppSession: the real
// registration of every scene and template, the shipped data, the app's frame loop and frame pacing on
// the virtual clock) on a data, cache and configuration folder of its own, and drives it only by input.
// It replaces only the outside world: the app server is the local double on 127.0.0.1 (`Server()`,
// running for every road; services.apiServer and services.gatewayServer point at it, and each frame
// waits until no request is on its way), the wall clock is fixed at 2026-01-01 and moves with the
// frames, the random source is seeded (`random.seed`, so the parent gate asks the same numbers every
// run), and the camera and the microphone are what the options name. Nothing else is set: a road that
// wants the developer tools passes {"developer.tools", "true"} in `settings`.
//
//   class MenuRoad : public vta::test::RoadTest {};
//
//   TEST_F(MenuRoad, FirstStartReachesTheMenu) {
//     Road& road = Start({.language = "he"});                   // a first start on fresh folders
//     ASSERT_TRUE(road.Tap("Canvas/ARWarning/ConfirmButton", 20));  // waits (bounded) until it is active
//     ASSERT_TRUE(road.UntilActive("Templates/VTMainMenu/Canvas/ParentalButton", 60));
//     EXPECT_SCREEN_OK(road);                                    // draws the frame and checks it
//     Road& again = Restart();                                   // quit (every save), start on the same folders
//     ASSERT_TRUE(again.UntilActive("Templates/VTMainMenu/Canvas/ParentalButton", 20));
//   }
//
// Every step returns a ::testing::AssertionResult: wrap it in ASSERT_TRUE / EXPECT_TRUE. A step that
// fails keeps the frame as a PNG and the scene tree as text in the test's output folder
// (build/<preset>/tests/road-output/<Suite>.<Test>/, or $VTA_ROAD_OUTPUT/<Suite>.<Test>/) and says where.
// Look at the PNG (an image viewer, or your file-view tool) before you guess.
//
// Steps (each runs whole frames of the app's loop; only Picture, the screen check and a failed step's
// evidence draw a frame):
//   Frames(n), Seconds(s)                       run frames
//   UntilActive(path), UntilGone(path),         run frames until it holds, at most `seconds` of the app's
//   UntilScene(name), Until(what, pred)         time; fails with the reason
//                                               ($VTA_ROAD_WAIT_SCALE scales these waits and bounds)
//   Tap(path), TapAt(point)                     touch down and up; a path waits (bounded) until its object is
//                                               active, can be seen (not faded out) and a touch at its centre
//                                               reaches it, and fails saying what stands in the way (a hand,
//                                               a curtain that never lifts, an invisible blocker); 3D objects
//                                               are tapped where the main camera sees their collider
//   Press, Move, Release                        one finger held, moved in n frames, lifted
//   Drag(from, to, frames), Pinch(centre, fromGap, toGap, frames)   one finger, two fingers
//   Swipe(fingers, from, to, frames)            several fingers moved together
//   Key("Escape")                               a key by name (Escape is back)
//   Type("text")                                typed into the focused input field (tap it first; "\b"
//                                               deletes, "\n" ends the edit)
//   ShownText(path), IsActive(path)             what a text shows, whether an object is there
//   CountLogged(level, contains)                what the app logged during this start
//   Picture()                                   the frame through the real renderer, read back
//   CheckScreen(), EXPECT_SCREEN_OK(road)       the screen check on a fresh frame (devtools/qa/ScreenCheck.h
//                                               lists the rules); every violation is listed, none allowed
// Points are screen pixels from the bottom left; `Road::Centre(path)` gives an object's. Paths start at a
// root object and may pass through names that hold '/' ("Templates/VTMainMenu/Canvas/PlayRoomButton").
//
// tests/support/road/RoadSteps.h has the steps many roads share (a first start to the menu, an activity opened
// through the play room, the parent gate passed by reading its numbers).
// tests/support/road/FrameChecks.h has the checks on the drawn frame they share (drawn here in a colour,
// changed or unchanged between two frames, not one flat colour, a 3D part in its colour, a picture as it is).
// Where a road's claim is that something is kept, it restarts the app (Restart) and finds it again.
//
// Keep roads cheap in frames: they run under AddressSanitizer and ThreadSanitizer too. Check the screen
// once it has settled (a curtain lifted, a panel faded in), not in the middle of a move.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/math/Math.h"

namespace engine {
class Engine;
class Texture2D;
}  // namespace engine

namespace vta {
class AppSession;
namespace qa {
struct Violation;
}
}  // namespace vta

namespace vta::test {

class AppServerDouble;
class SettlingTransport;

// The folders one start of the app uses; a later start on the same folders finds what it left.
struct RoadFolders {
  std::string data, cache, config;
  // Fresh, empty folders.
  static RoadFolders Fresh();
  void Remove() const;
};

struct RoadOptions {
  std::string language = "en";             // device.language
  std::string cameraSource;                // camera.source: a picture folder, a video file, "test"; empty: none
  std::string microphoneFile;              // microphone.file: a WAV file; empty: no microphone
  uint32_t randomSeed = 1;                 // random.seed
  std::vector<std::pair<std::string, std::string>> settings;  // further overrides, KEY -> VALUE
  std::string firstScene = "BootstrapScene";
};

class Road {
 public:
  // Starts the app on `folders` (they must exist). Fails the test (ADD_FAILURE) when it cannot start.
  Road(RoadFolders folders, RoadOptions options, AppServerDouble& server, std::string outputFolder);
  // The app's own quit (every component's quit, so every save), then the engine goes.
  ~Road();
  Road(const Road&) = delete;
  Road& operator=(const Road&) = delete;

  using Result = ::testing::AssertionResult;

  // ---- time ----
  void Frames(int n);
  void Seconds(float seconds);
  Result Until(const std::string& what, const std::function<bool()>& holds, float seconds = 10);
  Result UntilActive(const std::string& path, float seconds = 10);
  Result UntilGone(const std::string& path, float seconds = 10);
  Result UntilScene(const std::string& name, float seconds = 10);

  // ---- input ----
  Result Tap(const std::string& path, float waitSeconds = 10);
  Result TapAt(engine::Vector2 point);
  Result Press(const std::string& path, float waitSeconds = 10);
  Result PressAt(engine::Vector2 point, int finger = 0);
  Result Move(engine::Vector2 to, int frames = 1, int finger = 0);
  Result Release(int finger = 0);
  Result Drag(engine::Vector2 from, engine::Vector2 to, int frames = 8);
  Result Drag(const std::string& fromPath, engine::Vector2 to, int frames = 8);
  // Two fingers around `centre`, from `fromGap` pixels apart to `toGap` (a pinch out when larger).
  Result Pinch(engine::Vector2 centre, float fromGap, float toGap, int frames = 8);
  // `fingers` fingers side by side (60 px apart) moved together from `from` to `to`; the first one lifts
  // a frame before the others.
  Result Swipe(int fingers, engine::Vector2 from, engine::Vector2 to, int frames = 8);
  Result Key(const std::string& name);
  Result Type(const std::string& text);

  // ---- what the screen shows ----
  bool IsActive(const std::string& path) const;
  // The text a UI text at `path` shows (its rich-text tags left out); empty when there is none.
  std::string ShownText(const std::string& path) const;
  // The screen point an input step would touch for the object: a UI rectangle's centre, else where the
  // main camera sees the object; nothing when it is not active.
  std::optional<engine::Vector2> Centre(const std::string& path) const;
  // The frame as the renderer draws it now; null (with a failure) when there is no render device.
  std::shared_ptr<engine::Texture2D> Picture();
  // The screen check on a freshly drawn frame; on violations the evidence is kept and the result says
  // where, listing every violation.
  Result CheckScreen();
  // The violations alone (no evidence kept).
  std::vector<qa::Violation> Violations();
  // Keeps the frame and the scene tree under `name`; returns where they went.
  std::string KeepEvidence(const std::string& name);
  std::string SceneTree() const;
  std::string ActiveSceneName() const;

  // Log entries of this start at `level` (and containing `contains`), as the app logged them.
  int CountLogged(engine::LogLevel level, const std::string& contains = {}) const;

  engine::Engine& Eng();
  AppServerDouble& Server() { return m_server; }
  const RoadFolders& Folders() const { return m_folders; }
  // Whether the app quit by itself (its own quit button, a script's quit).
  bool Quit() const;

 private:
  Result Fail(const std::string& step, const std::string& why);
  // Runs frames until a touch at the object's centre reaches it (or something inside it).
  Result WaitForTouch(const std::string& step, const std::string& path, float seconds, engine::Vector2& point);
  void OneFrame();

  RoadFolders m_folders;
  RoadOptions m_options;
  AppServerDouble& m_server;
  std::string m_output;
  std::shared_ptr<SettlingTransport> m_transport;
  std::unique_ptr<AppSession> m_app;
  int m_evidence = 0;
  mutable std::mutex m_logMutex;
  std::vector<engine::LogEntry> m_logged;
  int m_sink = 0;
  std::map<int, engine::Vector2> m_fingers;  // where each finger was last put
};

// A road test: the server double, fresh folders per test (removed afterwards) and the app started on
// them. Start() is a first start; Restart() quits the running app and starts it again on the same
// folders, as a person opening the app a second time; StartOn() takes other folders (the
// caller's to remove).
class RoadTest : public ::testing::Test {
 protected:
  RoadTest();
  ~RoadTest() override;
  void SetUp() override;
  void TearDown() override;

  Road& Start(RoadOptions options = {});
  Road& Restart();
  Road& Restart(RoadOptions options);
  Road& StartOn(RoadFolders folders, RoadOptions options = {});
  Road& Current();
  AppServerDouble& Server() { return *m_server; }
  const RoadFolders& Folders() const { return m_folders; }

 private:
  std::unique_ptr<AppServerDouble> m_server;
  RoadFolders m_folders;
  RoadOptions m_options;
  std::unique_ptr<Road> m_road;
};

// A road run once per language, where a language changes what the road shows (its words, a
// right-to-left layout, Arabic letters joined): a value-parameterised road whose parameter is the device
// language. The instances are named after their language ("Languages/MenuRoad.TheMenuShows/he").
//
//   class MenuRoad : public vta::test::LanguageRoadTest {};        // or InLanguages<SomeRoadFixture>
//   TEST_P(MenuRoad, TheMenuShows) {
//     Road& road = Start(InLanguage());
//     ...
//   }
//   VTA_ROAD_LANGUAGES(MenuRoad, "en", "he", "ar");
//
// Keep to the languages whose text or layout the road really meets: every language is a whole run, under
// the sanitizers too.
template <class Fixture = RoadTest>
class InLanguages : public Fixture, public ::testing::WithParamInterface<std::string> {
 protected:
  using Param = ::testing::WithParamInterface<std::string>;
  // `options` with this run's device language.
  static RoadOptions InLanguage(RoadOptions options = {}) {
    options.language = Param::GetParam();
    return options;
  }
  static const std::string& Language() { return Param::GetParam(); }
  // Hebrew and Arabic read from right to left.
  static bool RightToLeft() { return Language() == "he" || Language() == "ar"; }
};
using LanguageRoadTest = InLanguages<>;

// An instance's name: its language.
std::string LanguageName(const ::testing::TestParamInfo<std::string>& info);

}  // namespace vta::test

// Runs every TEST_P of `suite` (a LanguageRoadTest) in each of the languages given ("en", "he", ...).
#define VTA_ROAD_LANGUAGES(suite, ...)                                                                      \
  INSTANTIATE_TEST_SUITE_P(Languages, suite, ::testing::Values<std::string>(__VA_ARGS__), \
                           ::vta::test::LanguageName)

// The screen check on the road's current frame, as one line.
#define EXPECT_SCREEN_OK(road) EXPECT_TRUE((road).CheckScreen())
#define ASSERT_SCREEN_OK(road) ASSERT_TRUE((road).CheckScreen())
