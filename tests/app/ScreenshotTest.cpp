// vta --screenshot: the main menu drawn headless and written as a PNG, with its buttons where the menu
// lays them out.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "app/AppRegistration.h"
#include "engine/core/SceneObject.h"
#include "engine/device/screen/Screen.h"
#include "engine/io/Files.h"
#include "engine/media/images/Texture2D.h"
#include "engine/render/RenderDevice.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "services/userstore/UserPersistentData.h"
#include "framework/Theme/Theme.h"
#include "shell/VTMainMenu.h"
#include "tests/support/EngineFixture.h"

namespace {

constexpr int kFrames = 300;  // ten seconds at 30 frames a second: past the intro into the main menu

class ScreenshotTest : public vta::test::EngineFixture {
 protected:
  // A returning user who accepted the AR warning, so start-up goes straight on to the menu.
  void AcceptWarning() {
    auto record = vta::UserPersistentData::Load("UserData");
    record.AcceptedARWarning = true;
    record.Save();
  }
  int RunVta(const std::string& args) {
    // One random seed, so what the app places at random is the same on every run.
    const std::string cmd =
        fmt::format("{} --data-dir {} --set random.seed=1 {} >{}/vta.log 2>&1", VTA_EXECUTABLE, DataDir(), args, DataDir());
    return std::system(cmd.c_str());
  }
  std::string Log() { return engine::Files::ReadText(DataDir() + "/vta.log").value_or(""); }
};

// Sibling indices from the root: canvases draw in this order.
std::vector<int> DrawOrder(const engine::Transform& t) {
  std::vector<int> order;
  for (const engine::Transform* p = &t; p; p = p->Parent()) order.insert(order.begin(), p->GetSiblingIndex());
  return order;
}

// Whether a graphic drawn later on the same canvas covers the middle of `button` (a hint pointing at it).
bool Covered(const engine::Button& button) {
  const auto corners = static_cast<const engine::RectTransform&>(button.GetTransform()).GetWorldCorners();
  const float cx = (corners[0].x + corners[2].x) / 2, cy = (corners[0].y + corners[2].y) / 2;
  const auto* canvas = button.GetComponentInParent<engine::Canvas>();
  for (engine::Graphic* g : engine::FindObjectsOfType<engine::Graphic>()) {
    if (!g->IsActiveAndEnabled() || g->GetTransform().IsChildOf(&button.GetTransform())) continue;
    if (g->GetComponentInParent<engine::Canvas>() != canvas || g->DrawColor().a <= 0) continue;
    const auto c = g->GetRectTransform()->GetWorldCorners();
    if (cx >= c[0].x && cx <= c[2].x && cy >= c[0].y && cy <= c[2].y &&
        DrawOrder(g->GetTransform()) > DrawOrder(button.GetTransform()))
      return true;
  }
  return false;
}

}  // namespace

TEST_F(ScreenshotTest, TheMainMenuScreenshotShowsItsButtons) {
  if (!engine::RenderDevice::Available()) GTEST_SKIP() << engine::RenderDevice::Get().Description();
  AcceptWarning();
  const std::string shot = DataDir() + "/menu.png";
  ASSERT_EQ(RunVta(fmt::format("--frames {} --screenshot {}", kFrames, shot)), 0) << Log();
  auto bytes = engine::Files::ReadBytes(shot);
  ASSERT_TRUE(bytes) << Log();
  engine::Texture2D picture;
  ASSERT_TRUE(picture.LoadImage(*bytes));

  // The same start in this process tells where the menu's buttons are and how they are coloured.
  vta::RegisterAll(Eng().Scenes(), Eng().Templates());
  ASSERT_NE(Eng().SceneLoader().LoadScene("BootstrapScene"), nullptr);
  TickFrames(kFrames);
  ASSERT_TRUE(vta::VTMainMenu::HasInstance());
  ASSERT_EQ(picture.Width(), engine::Screen::Width());
  int checked = 0;
  for (engine::Button* button : engine::FindObjectsOfType<engine::Button>()) {
    auto* image = button->GetComponent<engine::Image>();
    if (!image || !image->IsActiveAndEnabled() || !button->GetComponentInParent<vta::VTMainMenu>()) continue;
    if (image->DrawColor().a <= 0) continue;  // on a panel that is not open
    // The face the button draws (its target graphic), over the image that takes its taps.
    auto* faceImage = dynamic_cast<engine::Image*>(button->targetGraphic.Get());
    if (!faceImage) faceImage = image;
    const auto corners = image->GetRectTransform()->GetWorldCorners();
    const int x0 = static_cast<int>(corners[0].x), y0 = static_cast<int>(corners[0].y);
    const int x1 = static_cast<int>(corners[2].x), y1 = static_cast<int>(corners[2].y);
    if (x0 < 0 || y0 < 0 || x1 > picture.Width() || y1 > picture.Height() || x1 - x0 < 8 || y1 - y0 < 8) continue;
    auto near = [](engine::Color32 a, engine::Color32 b) {
      return std::abs(a.r - b.r) <= 8 && std::abs(a.g - b.g) <= 8 && std::abs(a.b - b.b) <= 8;
    };
    // The button's own colour just inside its left edge, clear of its rounded corners, icon and label...
    const engine::Color32 face = engine::Color32(faceImage->DrawColor());
    EXPECT_TRUE(near(picture.GetPixel32(x0 + 10, (y0 + y1) / 2), face)) << button->Object().Name();
    // ...and its label's letters inside its rectangle.
    auto* label = button->GetComponentInChildren<engine::Text>();
    if (label && !label->VisibleText().empty() && !Covered(*button)) {
      // Letters are anti-aliased: count pixels clearly off the button's colour towards the ink's.
      const engine::Color ink = label->DrawColor(), faceColor = faceImage->DrawColor();
      int inked = 0;
      for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
          const engine::Color c = picture.GetPixel(x, y);
          const float towardsInk = (c.r - faceColor.r) * (ink.r - faceColor.r) + (c.g - faceColor.g) * (ink.g - faceColor.g) +
                                   (c.b - faceColor.b) * (ink.b - faceColor.b);
          inked += towardsInk > 0.1f;
        }
      EXPECT_GT(inked, 5) << "label of " << button->Object().Name() << " '" << label->VisibleText() << "' alpha "
                          << label->DrawColor().a;
    }
    ++checked;
  }
  EXPECT_GT(checked, 0) << "no main-menu button on screen";
}

// vta --check-screen prints the screen check of its last frame, one "[rule] path: detail" line per
// violation, and its exit status says whether there were any.
TEST_F(ScreenshotTest, TheScreenCheckOfTheLastFrameIsPrintedAndSetsTheExitStatus) {
  if (!engine::RenderDevice::Available()) GTEST_SKIP() << engine::RenderDevice::Get().Description();
  const int status = RunVta("--frames 30 --check-screen --quiet");
  const std::string out = Log();
  ASSERT_EQ(out.rfind("screen check: ", 0), 0u) << out;
  const bool clean = out.find("screen check: no violations") == 0;
  EXPECT_EQ(WEXITSTATUS(status), clean ? 0 : 1) << out;
  if (!clean) {
    const size_t line = out.find('\n') + 1;
    EXPECT_EQ(out.compare(line, 1, "["), 0) << out;
    EXPECT_NE(out.find("] ", line), std::string::npos) << out;
  }
}

// A scene opened alone shows the app's texts, not their keys: the play room's caption and the islands'
// first tooltip are set in their first frames, before the language manager would have read its texts.
TEST_F(ScreenshotTest, ScenesOpenedAloneShowTheirTextsNotTheirKeys) {
  if (!engine::RenderDevice::Available()) GTEST_SKIP() << engine::RenderDevice::Get().Description();
  for (const char* scene : {"PlayRoomScene", "SurpriselandScene"}) {
    SCOPED_TRACE(scene);
    RunVta(fmt::format("--scene {} --fast --frames 90 --check-screen --quiet", scene));
    EXPECT_EQ(Log().find("[key]"), std::string::npos) << Log();
  }
}

TEST_F(ScreenshotTest, WithoutADisplayTheAppRunsAndSaysWhy) {
  // No EGL vendor library can be found: no display can be made.
  const std::string env = "__EGL_VENDOR_LIBRARY_FILENAMES=/nonexistent/egl.json";
  const std::string cmd = fmt::format("{} {} --data-dir {} --frames 30 >{}/vta.log 2>&1", env, VTA_EXECUTABLE,
                                      DataDir(), DataDir());
  ASSERT_EQ(std::system(cmd.c_str()), 0) << Log();
  // A run that draws nothing never asks for a drawing device, so it has nothing to say about one.
  EXPECT_EQ(Log().find("Rendering"), std::string::npos) << Log();

  const std::string shot = DataDir() + "/none.png";
  const std::string withShot = fmt::format("{} {} --data-dir {} --frames 3 --screenshot {} >{}/vta.log 2>&1", env,
                                           VTA_EXECUTABLE, DataDir(), shot, DataDir());
  EXPECT_NE(std::system(withShot.c_str()), 0) << "a screenshot without pictures is a failure";
  EXPECT_FALSE(engine::Files::Exists(shot));
  EXPECT_NE(Log().find("Rendering is off"), std::string::npos) << Log();
  EXPECT_NE(Log().find("No screenshot written"), std::string::npos) << Log();
}

TEST_F(ScreenshotTest, AWindowOnAVirtualDesktopShowsTheApp) {
  if (!engine::RenderDevice::Available()) GTEST_SKIP() << engine::RenderDevice::Get().Description();
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
  const std::string shot = DataDir() + "/window.png";
  const std::string cmd = fmt::format(
      "xvfb-run -a -s '-screen 0 1280x800x24' {} --data-dir {} --window --frames 10 --screenshot {} >{}/vta.log 2>&1",
      VTA_EXECUTABLE, DataDir(), shot, DataDir());
  ASSERT_EQ(std::system(cmd.c_str()), 0) << Log();
  EXPECT_NE(Log().find("Window of"), std::string::npos) << Log();
  auto bytes = engine::Files::ReadBytes(shot);
  ASSERT_TRUE(bytes) << Log();
  engine::Texture2D picture;
  ASSERT_TRUE(picture.LoadImage(*bytes));
  // The window was fitted into the 1280 x 800 desktop, and the first start's warning shows its card in it.
  EXPECT_LE(picture.Width(), 1280);
  const engine::Color32 card(vta::theme::palette::Card);
  int onCard = 0;
  for (const engine::Color32& c : picture.GetPixels32())
    onCard += std::abs(c.r - card.r) <= 3 && std::abs(c.g - card.g) <= 3 && std::abs(c.b - card.b) <= 3;
  EXPECT_GT(onCard, 1000);
}
