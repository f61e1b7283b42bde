// The program as a person runs it: started as a child process, its exit status, what it prints, and
// what it leaves in its data folder.

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/io/Files.h"
#include "engine/media/images/Texture2D.h"
#include "engine/render/RenderDevice.h"
#include "tests/support/server/AppServerDouble.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/server/RefusingPort.h"
#include "tests/support/Subprocess.h"

using vta::test::RunProgram;
using vta::test::Subprocess;

namespace {

const std::string kProgram = VTA_EXECUTABLE;
const std::string kFirstStart = std::string(VTA_TEST_DATA_DIR) + "/FirstStart.input";

int CountLines(const std::string& text) {
  int n = 0;
  for (char c : text) n += c == '\n';
  return n;
}

// Polls until `done` holds; false when it did not within the limit (a hung child, not a slow one).
template <class F>
bool WaitFor(F done, int limitSeconds = 60) {
  for (int i = 0; i < limitSeconds * 20; ++i) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

class VtaProgramTest : public ::testing::Test {
 protected:
  void SetUp() override { m_data = vta::test::MakeTempDir("vta-program-"); }
  void TearDown() override { engine::Files::DeleteTree(m_data); }
  // The data folder, the app server on a loopback port that refuses, so no run reaches outside,
  // English whatever the machine's locale (the texts looked for are the English ones), and one random
  // seed, so what the app places at random is where it was on the last run.
  std::vector<std::string> Args(std::vector<std::string> more, const std::string& data = {}) const {
    std::vector<std::string> args = {"--data-dir", data.empty() ? m_data : data, "--set", "services.apiServer=" + m_refusing.Url(""),
                                     "--set", "services.gatewayServer=" + m_refusing.Url(""), "--set", "device.language=en",
                                     "--set", "random.seed=1"};
    args.insert(args.end(), more.begin(), more.end());
    return args;
  }
  std::string Script(const std::string& text) const {
    const std::string path = m_data + "/script.input";
    engine::Files::WriteText(path, text);
    return path;
  }
  std::string m_data;
  vta::test::RefusingPort m_refusing;
};

}  // namespace

// A bad option, a data folder that cannot be written and missing shipped data each end the program at
// once with a non-zero status and one line that says why (a refused option adds the usage line).
TEST_F(VtaProgramTest, StartUpFailuresExitNonZeroWithOneLine) {
  const std::string blocker = m_data + "/a-file";
  engine::Files::WriteText(blocker, "x");
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> env;
    int status;
    int lines;
    std::string says;
  };
  const std::vector<Case> cases = {
      {{"--frames", "abc"}, {}, 2, 2, "--frames"},
      {{"--frames", "-5"}, {}, 2, 2, "--frames"},
      {{"--set", "screen.width=wide", "--frames", "1"}, {}, 2, 2, "screen.width"},
      {{"--data-dir", blocker + "/data", "--frames", "1"}, {}, 1, 1, "not writable"},
      {{"--data-dir", m_data, "--frames", "1"}, {"VTA_RESOURCES_DIR=" + m_data + "/none"}, 1, 1,
       "shipped data is missing"},
      {{"--data-dir", m_data, "--scene", "NoSuchScene"}, {}, 1, 1, "NoSuchScene"},
  };
  for (const Case& c : cases) {
    std::string out, err;
    EXPECT_EQ(RunProgram(kProgram, c.args, &out, &err, c.env), c.status) << c.args[0] << ": " << err;
    EXPECT_EQ(CountLines(err), c.lines) << err;
    EXPECT_NE(err.find(c.says), std::string::npos) << err;
    EXPECT_EQ(err.rfind("vta: ", 0), 0u) << err;
  }
}

// A first start, headless: the script taps the parents' warning away, the main menu comes up, and the
// tree printed at the end shows it with its buttons' texts. Nothing is warned about on a fresh install.
TEST_F(VtaProgramTest, HeadlessFirstStartReachesTheMainMenu) {
  std::string out, err;
  ASSERT_EQ(RunProgram(kProgram, Args({"--frames", "600", "--input", kFirstStart, "--dump-tree"}), &out, &err), 0)
      << err;
  EXPECT_NE(err.find("[Info] [Bootstrap] All done, Opening Main Menu."), std::string::npos) << err;
  EXPECT_EQ(err.find("[Warning]"), std::string::npos) << err;
  EXPECT_EQ(err.find("[Error]"), std::string::npos) << err;
  EXPECT_NE(out.find("ARWarning [inactive]"), std::string::npos) << out;
  EXPECT_NE(out.find("Templates/VTMainMenu [active]"), std::string::npos) << out;
  EXPECT_NE(out.find("text=\"Play room\""), std::string::npos) << out;
  EXPECT_EQ(out.find("text=\"PlayRoomButton\""), std::string::npos) << out;
}

// The process ends with the one thread it began with: the rasteriser's threads (the frame is drawn for
// the screenshot), the pool's and the speech program's are ended and joined before the exit work of a
// sanitizer's leak check, which stops every thread still there and can crash on one that is ending.
TEST_F(VtaProgramTest, ADrawnFirstStartEndsWithOneThread) {
  const std::string shot = m_data + "/menu.png";
  std::string out, err;
  ASSERT_EQ(RunProgram(kProgram, Args({"--frames", "600", "--input", kFirstStart, "--screenshot", shot}), &out, &err,
                       {"VTA_REPORT_EXIT_THREADS=1"}),
            0)
      << err;
  ASSERT_TRUE(engine::Files::Exists(shot)) << err;
  EXPECT_NE(err.find("Rendering with"), std::string::npos) << err;
  EXPECT_NE(err.find(vta::test::kOnlyMainThreadAtExit), std::string::npos) << err.substr(err.size() > 2000 ? err.size() - 2000 : 0);
}

// SIGTERM ends the run like the app's own quit: the user record, deleted while the app ran, is written
// again on the way out.
TEST_F(VtaProgramTest, SigtermSavesLikeAQuit) {
  const std::string record = m_data + "/UserData.vta";
  Subprocess vta(kProgram, Args({}));
  ASSERT_TRUE(WaitFor([&] { return engine::Files::Exists(record) || !vta.Running(); })) << vta.Stderr();
  ASSERT_TRUE(vta.Running()) << vta.Stderr();
  // Start-up is past the user store once the record is there.
  ASSERT_TRUE(engine::Files::Delete(record));
  vta.Signal(SIGTERM);
  EXPECT_EQ(vta.Wait(), 0) << vta.Stderr();
  EXPECT_NE(vta.Stderr().find("SIGTERM received: quitting"), std::string::npos) << vta.Stderr();
  EXPECT_TRUE(engine::Files::Exists(record));
}

// Paced by the wall clock, the app waits for a server that takes a second to answer.
TEST_F(VtaProgramTest, DefaultRunGetsASlowServersAnswer) {
  vta::test::AppServerDouble server;
  server.Route("GET", "v3/catalog/content/manager", vta::test::Credential::None, [](const vta::test::LoggedRequest&) {
    std::this_thread::sleep_for(std::chrono::seconds(1));
    return vta::test::Reply{200, "{}", {}};
  });
  server.Start();
  const std::string api = "services.apiServer=" + server.BaseUrl();
  Subprocess vta(kProgram, {"--data-dir", m_data, "--set", api, "--set", "services.gatewayServer=" + server.BaseUrl()});
  const std::string answered = "v3/catalog/content/manager -> 200";
  EXPECT_TRUE(WaitFor([&] { return vta.Stderr().find(answered) != std::string::npos || !vta.Running(); }))
      << vta.Stderr();
  vta.Signal(SIGTERM);
  EXPECT_EQ(vta.Wait(), 0) << vta.Stderr();
  EXPECT_NE(vta.Stderr().find(answered), std::string::npos) << vta.Stderr();
}

// Every hub button of the main menu opens a scene this build holds or says that its module is not there
// yet; none leads to an empty screen.
TEST_F(VtaProgramTest, HubButtonsOpenARegisteredSceneOrSayNotAvailable) {
  const std::string notHere = "text=\"This is not here yet. Come back soon!\"";
  struct Case {
    std::string taps;
    std::string shows;
    std::vector<std::string> settings = {};
  };
  const std::vector<Case> cases = {
      // The scanner needs the camera: refused (the default here), the child is told so.
      {"tap QRButton", "text=\"The camera is not allowed."},
      {"tap QRButton", "scene \"CamServiceScene\" (active)", {"--set", "permissions.granted=android.permission.CAMERA"}},
      {"tap PlayRoomButton", "scene \"PlayRoomScene\" (active)"},
      {"tap IslandsButton\n+30 tap HomeButton", "scene \"SurpriselandScene\" (active)"},
      {"tap AvatarButton", "scene \"AvatarGalleryScene\" (active)"},
      {"tap ParentalButton", "Templates/ParentGate [active]"},
  };
  int run = 0;
  for (const Case& c : cases) {
    const std::string script = Script("tap Canvas/ARWarning/ConfirmButton\n+30 " + c.taps + "\n");
    const std::string data = m_data + "/run" + std::to_string(++run);  // each a first start
    std::string out, err;
    std::vector<std::string> args = {"--frames", "900", "--input", script, "--dump-tree"};
    args.insert(args.end(), c.settings.begin(), c.settings.end());
    ASSERT_EQ(RunProgram(kProgram, Args(args, data), &out, &err), 0) << err;
    EXPECT_NE(out.find(c.shows), std::string::npos) << c.taps << "\n" << err;
    EXPECT_EQ(err.find("[Error]"), std::string::npos) << c.taps << "\n" << err;
    EXPECT_EQ(err.find("[Exception]"), std::string::npos) << c.taps << "\n" << err;
  }
}

// The play room is seen, not the curtain, when the menu opens it and when a module's close returns to it.
TEST_F(VtaProgramTest, ThePlayRoomIsSeenFromTheMenuAndAfterAModuleCloses) {
  const std::vector<std::string> roads = {
      "+30 tap PlayRoomButton\n",
      "+30 tap PlayRoomButton\n+120 tap 960,540\n+5s tap MagicPaintingsCanvas/CloseButton\n",
  };
  int run = 0;
  for (const std::string& road : roads) {
    const std::string script = Script("tap Canvas/ARWarning/ConfirmButton\n" + road);
    std::string out, err;
    ASSERT_EQ(RunProgram(kProgram, Args({"--frames", "1000", "--input", script, "--dump-tree"}, m_data + "/r" + std::to_string(++run)), &out, &err), 0) << err;
    EXPECT_EQ(out.rfind("scene \"PlayRoomScene\" (active)", 0), 0u) << road << out.substr(0, 200);
    EXPECT_NE(out.find("DefaultTransition [inactive]"), std::string::npos) << road;
  }
}

// The photo safari alone on the substitute host, as a developer runs it: past its menu into a drive, and its
// save in the folder of its own under the data folder.
TEST_F(VtaProgramTest, TheSafariAloneGoesFromItsMenuIntoADrive) {
  const std::string script = Script("@200 tap MenuUI/MainPopup/Play3DButton\n+6s tap GameUI/IntroPopup/Confirm\n");
  std::string out, err;
  ASSERT_EQ(RunProgram(kProgram, Args({"--scene", "PellowMiniSafariScene", "--fast", "--frames", "700", "--input", script,
                                       "--dump-tree"}), &out, &err), 0) << err;
  EXPECT_EQ(out.rfind("scene \"PellowMiniSafariGame\" (active)", 0), 0u) << out.substr(0, 200);
  EXPECT_EQ(err.find("[Input]"), std::string::npos) << "every step found what it taps: " << err;
}

// SurpriseLand as a child reaches it: the main menu's Nature button opens the island with the avatar at
// the island's landing point; a tap on the ground walks the avatar there, and the joystick walks it on.
TEST_F(VtaProgramTest, TheIslandButtonOpensTheIslandAndTheAvatarWalks) {
  const std::string script = Script(
      "tap Canvas/ARWarning/ConfirmButton\n+30 tap IslandsButton\n+30 tap NatureButton\n+200 tap 1300,700\n"
      "+500 press Joystick\n+2 move 260,100 4\n+100 release\n+30 tap 960,700\n");
  std::string out, err;
  ASSERT_EQ(RunProgram(kProgram, Args({"--frames", "1500", "--input", script, "--dump-tree"}), &out, &err), 0) << err;
  EXPECT_NE(out.find("scene \"SurpriselandScene\" (active)"), std::string::npos) << out;
  EXPECT_NE(out.find("Nature [active] {Transform, SLIsland,"), std::string::npos) << out;
  // Landed on Nature, walked to the tap, then on by the joystick to where the next walk starts.
  EXPECT_NE(err.find("[AvatarController] Walking from (0.0, 0.0, 46.0) to "), std::string::npos) << err;
  EXPECT_NE(err.find("[AvatarController] Arrived at "), std::string::npos) << err;
  const size_t arrived = err.find("[AvatarController] Arrived at ");
  const size_t second = err.find("[AvatarController] Walking from ", arrived);
  ASSERT_NE(second, std::string::npos) << err;
  const std::string at = err.substr(arrived + 30, err.find('\n', arrived) - arrived - 30);
  const std::string from = err.substr(second + 32, err.find(" to ", second) - second - 32);
  EXPECT_NE(at, from) << err;  // the joystick moved the avatar between the two walks
  EXPECT_EQ(err.find("[Error]"), std::string::npos) << err;
  EXPECT_EQ(err.find("[Exception]"), std::string::npos) << err;
}

// The play room as a child reaches it: through the main menu's play-room button, with the camera on the
// magic easel on a first visit; a tap on the easel in focus opens Magic paintings, whose first page comes
// from its resources bundle through the host, and the bucket colours the area tapped and nothing else.
TEST_F(VtaProgramTest, ATapOnTheRoomObjectInFocusOpensItsModule) {
  if (!engine::RenderDevice::Available()) GTEST_SKIP() << engine::RenderDevice::Get().Description();
  const std::string script = Script(
      "tap Canvas/ARWarning/ConfirmButton\n+30 tap PlayRoomButton\n+120 tap 960,540\n"
      "+5s tap MagicPaintingsCanvas/TopSection/RightGroup/BucketButton\n+10 tap 200,200\n");
  const std::string shot = m_data + "/page.png";
  std::string out, err;
  ASSERT_EQ(RunProgram(kProgram, Args({"--frames", "900", "--input", script, "--screenshot", shot}), &out, &err), 0) << err;
  EXPECT_NE(err.find("[ContentManager] Opening DrawingsMagic at DrawingsMagicScene"), std::string::npos) << err;
  EXPECT_NE(err.find("[Scene] DrawingsMagicScene loaded"), std::string::npos) << err;
  EXPECT_EQ(err.find("[Error]"), std::string::npos) << err;
  EXPECT_EQ(err.find("[Warning]"), std::string::npos) << err;
  EXPECT_EQ(err.find("[Exception]"), std::string::npos) << err;

  auto bytes = engine::Files::ReadBytes(shot);
  ASSERT_TRUE(bytes) << err;
  engine::Texture2D picture;
  ASSERT_TRUE(picture.LoadImage(*bytes));
  // The page's background area took the start colour (blue); the sun's middle kept the paper's white.
  const engine::Color32 filled = picture.GetPixel32(200, 200);
  const engine::Color32 middle = picture.GetPixel32(960, 540);
  EXPECT_LT(filled.r, 20);
  EXPECT_GT(filled.b, 235);
  EXPECT_GT(middle.r, 235);
  EXPECT_GT(middle.b, 235);
}

// A scene's picture after N frames depends only on what the run is given: two runs with the same
// random.seed (Args) on fresh data folders draw the same pixels. The play room's bubbles and the safari animals'
// idle moments are placed at random, so these two scenes show it at a frame where the draws are on screen.
TEST_F(VtaProgramTest, TwoRunsWithTheSameSeedDrawTheSamePicture) {
  if (!engine::RenderDevice::Available()) GTEST_SKIP() << engine::RenderDevice::Get().Description();
  struct Case {
    std::string scene;
    std::string frames;
  };
  const std::vector<Case> cases = {{"PlayRoomScene", "60"}, {"PellowMiniSafariGame", "100"}};
  for (const Case& c : cases) {
    std::vector<engine::Color32> pictures[2];
    for (int run = 0; run < 2; ++run) {
      const std::string data = m_data + "/" + c.scene + std::to_string(run);
      const std::string shot = data + ".png";
      std::string err;
      ASSERT_EQ(RunProgram(kProgram, Args({"--scene", c.scene, "--frames", c.frames, "--screenshot", shot}, data),
                           nullptr, &err), 0) << c.scene << err;
      auto bytes = engine::Files::ReadBytes(shot);
      ASSERT_TRUE(bytes) << c.scene << err;
      engine::Texture2D picture;
      ASSERT_TRUE(picture.LoadImage(*bytes)) << c.scene;
      pictures[run] = picture.GetPixels32();
    }
    ASSERT_EQ(pictures[0].size(), pictures[1].size()) << c.scene;
    size_t differing = 0;
    for (size_t i = 0; i < pictures[0].size(); ++i) {
      const engine::Color32 a = pictures[0][i], b = pictures[1][i];
      differing += a.r != b.r || a.g != b.g || a.b != b.b || a.a != b.a;
    }
    EXPECT_EQ(differing, 0u) << c.scene << ": pixels that differ between the two runs";
  }
}
