#include <gtest/gtest.h>

#include "app/AppRegistration.h"
#include "engine/core/SceneObject.h"
#include "engine/device/MoviePlayer.h"
#include "engine/device/Screen.h"
#include "engine/io/Files.h"
#include "engine/io/Settings.h"
#include "services/userstore/UserStore.h"
#include "shell/Bootstraper.h"
#include "shell/IntroVideoPlayer.h"
#include "shell/VTMainMenu.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/UiDriver.h"

using vta::test::EngineFixture;

class StartUpSequenceTest : public EngineFixture {
 protected:
  vta::Bootstraper* Boot() {
    engine::Settings::Set("movie.scripted", "true");  // the intro video is not among the test data
    vta::RegisterAll(Eng().Scenes(), Eng().Templates());
    EXPECT_NE(Eng().SceneLoader().LoadScene("BootstrapScene"), nullptr);
    auto found = engine::FindObjectsOfType<vta::Bootstraper>();
    return found.empty() ? nullptr : found[0];
  }
};

// The first start: the AR warning comes first, the intro video only after the tap, and once the video
// ends the launch opens the main menu; the warning's flag is kept.
TEST_F(StartUpSequenceTest, FirstStartShowsTheWarningThenTheVideoThenTheMainMenu) {
  vta::Bootstraper* boot = Boot();
  ASSERT_NE(boot, nullptr);
  TickSeconds(2);
  ASSERT_TRUE(boot->m_MessageBox->ActiveSelf());
  EXPECT_EQ(boot->LastStage(), 9);
  EXPECT_EQ(boot->LastStageText(), "Playing Intro Video");
  EXPECT_EQ(boot->VideoURL(), "Video/intro_en.mp4");
  engine::MoviePlayer* player = boot->m_IntroPlayer->m_Player.Get();
  ASSERT_NE(player, nullptr);
  EXPECT_TRUE(player->FileName.empty());
  EXPECT_EQ(engine::Screen::GetSleepTimeout(), engine::SleepTimeout::NeverSleep);
  EXPECT_EQ(engine::Screen::RequestedOrientation(), engine::ScreenOrientation::LandscapeLeft);

  vta::test::Tap("Canvas/ARWarning/ConfirmButton");
  EXPECT_FALSE(boot->m_MessageBox->ActiveSelf());
  EXPECT_TRUE(vta::UserStore::Instance()->AcceptedARWarning());
  TickSeconds(1);
  EXPECT_EQ(player->FileName, "Video/intro_en.mp4");
  EXPECT_TRUE(boot->m_IntroPlayer->CanShow());
  EXPECT_FALSE(boot->Launched());

  TickSeconds(player->LengthSeconds + 1.0f);
  EXPECT_TRUE(boot->Launched());
  EXPECT_EQ(boot->LastStageText(), "All done, Opening Main Menu.");
  ASSERT_TRUE(vta::VTMainMenu::HasInstance());
  EXPECT_TRUE(vta::VTMainMenu::Instance()->Active);
  EXPECT_TRUE(boot->m_BgMusicTemplate->ActiveSelf());
  EXPECT_EQ(CountLogged(engine::LogLevel::Exception), 0);
}

// A player that never gets ready is abandoned 5 s after Play and start-up goes on.
TEST_F(StartUpSequenceTest, AnIntroVideoThatNeverGetsReadyIsAbandoned) {
  vta::Bootstraper* boot = Boot();
  ASSERT_NE(boot, nullptr);
  engine::MoviePlayer* player = boot->m_IntroPlayer->m_Player.Get();
  player->PrepareSeconds = 1000.0f;
  TickSeconds(2);
  vta::test::Tap("Canvas/ARWarning/ConfirmButton");
  TickSeconds(4);
  EXPECT_FALSE(boot->Launched());
  TickSeconds(1.5f);
  EXPECT_FALSE(boot->m_IntroPlayer->CanShow());
  EXPECT_FALSE(boot->m_IntroPlayer->IsPlayTaskRunning());
  EXPECT_TRUE(boot->Launched());
}

// A save killed half-way leaves its temporary file; the next start removes it and keeps the record.
TEST_F(StartUpSequenceTest, TemporaryFilesOfKilledSavesAreRemovedAtStart) {
  const std::string leftover = DataDir() + "/UserData.vta.tmp999999999_4";  // no such process runs
  const std::string cached = CacheDir() + "/pictures/a.png.tmp999999999_0";
  engine::Files::WriteText(leftover, "half a record");
  engine::Files::CreateDirectories(CacheDir() + "/pictures");
  engine::Files::WriteText(cached, "half a picture");
  ASSERT_NE(Boot(), nullptr);
  TickFrames(1);
  EXPECT_FALSE(engine::Files::Exists(leftover));
  EXPECT_FALSE(engine::Files::Exists(cached));
  EXPECT_EQ(CountLogged(engine::LogLevel::Info, "Temporary files of unfinished saves removed"), 2);
}

TEST(StartUpAddressCheck, OnlyDottedQuadsOfBytesOtherThanZeroAreAddresses) {
  const std::pair<const char*, bool> cases[] = {
      {"", false},          {"   ", false},        {"0.0.0.0", false},  {"1.2.3", false},
      {"1.2.3.4.5", false}, {"256.1.1.1", false},  {"a.b.c.d", false},  {"1..2.3", false},
      {"10.0.0.1", true},   {"255.255.255.255", true}, {"0.0.0.1", true},
  };
  for (const auto& [ip, valid] : cases) EXPECT_EQ(vta::Bootstraper::ValidateIPv4(ip), valid) << ip;
}

TEST(StartUpOrientation, AutoRotationIsRefusedAndPortraitForbidsLandscape) {
  EXPECT_THROW(vta::Bootstraper::SetScreenOrientation(engine::ScreenOrientation::AutoRotation), std::runtime_error);
  vta::Bootstraper::SetScreenOrientation(engine::ScreenOrientation::Portrait);
  EXPECT_TRUE(engine::Screen::AutorotateToPortrait());
  EXPECT_FALSE(engine::Screen::AutorotateToLandscapeLeft());
  vta::Bootstraper::SetScreenOrientation(engine::ScreenOrientation::LandscapeRight);
  EXPECT_TRUE(engine::Screen::AutorotateToLandscapeLeft());
  EXPECT_FALSE(engine::Screen::AutorotateToPortraitUpsideDown());
  engine::Screen::Reset();
}
