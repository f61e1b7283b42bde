/*
 * Runs the app's launch inside the engine fixture, from loading BootstrapScene to the main menu or
 * the parents' dashboard, and lets time pass only through ticks. The scene tests get their
 * Bootstraper from Boot() and then alternate ticks and taps with checks of its stage text, the
 * movie player and the user store. Whatever stands for an earlier start, a saved record or
 * leftover files, has to be on disk before Boot(), because start-up reads or removes it. The two
 * plain tests at the end call static functions of Bootstraper and need no scene.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "app/AppRegistration.h"
#include "engine/core/SceneObject.h"
#include "engine/device/playback/MoviePlayer.h"
#include "engine/device/screen/Screen.h"
#include "engine/io/Files.h"
#include "engine/io/Settings.h"
#include "framework/App/VTActions.h"
#include "framework/App/VTConstants.h"
#include "framework/VTExternal/VTExternalInterface.h"
#include "services/userstore/UserPersistentData.h"
#include "services/userstore/UserStore.h"
#include "shell/Bootstraper.h"
#include "shell/IntroVideoPlayer.h"
#include "shell/VTMainMenu.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ActionRecorder.h"
#include "tests/support/UiDriver.h"

using vta::test::EngineFixture;

class StartUpSequenceTest : public EngineFixture {
 protected:
  // Registers scenes and templates before it asks for BootstrapScene by name. A failed load is
  // only recorded by EXPECT_NE and the result can be null, so callers check the pointer before
  // using it.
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
  // The stage already reads "Playing Intro Video", but the empty file name shows that the player
  // has been given nothing while the warning waits for its tap.
  EXPECT_TRUE(player->FileName.empty());
  EXPECT_EQ(engine::Screen::GetSleepTimeout(), engine::SleepTimeout::NeverSleep);
  EXPECT_EQ(engine::Screen::RequestedOrientation(), engine::ScreenOrientation::LandscapeLeft);

  // The tap acts at once: the box is hidden and the flag set with no tick in between. The video
  // needs the ticks that follow.
  vta::test::Tap("Canvas/ARWarning/ConfirmButton");
  EXPECT_FALSE(boot->m_MessageBox->ActiveSelf());
  EXPECT_TRUE(vta::UserStore::Instance()->AcceptedARWarning());
  TickSeconds(1);
  EXPECT_EQ(player->FileName, "Video/intro_en.mp4");
  EXPECT_TRUE(boot->m_IntroPlayer->CanShow());
  EXPECT_FALSE(boot->Launched());

  // The extra second leaves room for the launch steps that follow the video's end.
  TickSeconds(player->LengthSeconds + 1.0f);
  EXPECT_TRUE(boot->Launched());
  EXPECT_EQ(boot->LastStageText(), "All done, Opening Main Menu.");
  ASSERT_TRUE(vta::VTMainMenu::HasInstance());
  EXPECT_TRUE(vta::VTMainMenu::Instance()->Active);
  EXPECT_TRUE(boot->m_BgMusicTemplate->ActiveSelf());
  EXPECT_EQ(CountLogged(engine::LogLevel::Exception), 0);
}

// A player that never gets ready is abandoned 5 s after Play, which is reported, and start-up goes on.
TEST_F(StartUpSequenceTest, AnIntroVideoThatNeverGetsReadyIsAbandoned) {
  vta::Bootstraper* boot = Boot();
  ASSERT_NE(boot, nullptr);
  engine::MoviePlayer* player = boot->m_IntroPlayer->m_Player.Get();
  // Far longer than the test's ticks add up to, so the player cannot become ready. It is set
  // before the tap because the tap starts playback.
  player->PrepareSeconds = 1000.0f;
  TickSeconds(2);
  std::vector<std::string> events;
  VTExternal::VTExternalInterface::Instance().TrackAnalyticsEvent =
      [&](const std::string& c, const std::string& a, const std::string& l, std::optional<int> v) {
        events.push_back(c + "|" + a + "|" + l + "|" + (v ? std::to_string(*v) : "none"));
      };
  vta::test::Tap("Canvas/ARWarning/ConfirmButton");
  // 4 s after the tap is still inside the 5 s limit; the next 1.5 s bring it to 5.5 s, just past
  // it.
  TickSeconds(4);
  EXPECT_FALSE(boot->Launched());
  TickSeconds(1.5f);
  EXPECT_FALSE(boot->m_IntroPlayer->CanShow());
  EXPECT_FALSE(boot->m_IntroPlayer->IsPlayTaskRunning());
  EXPECT_TRUE(boot->Launched());
  // The text is category, action, label and value joined by bars: here the label is empty and no
  // value was given. A count of 1 also rules out a report repeated on later frames.
  EXPECT_EQ(std::count(events.begin(), events.end(), "Intro Video|Auto Skip (timeout)||none"), 1);
}

// A later start with the warning accepted long ago: no deep-link check, no video, the main menu.
TEST_F(StartUpSequenceTest, ALaterStartSkipsTheCheckAndTheVideo) {
  {
    // The first start, as it left the record.
    auto earlier = vta::UserPersistentData::Load(vta::UserStore::FileName);
    // This block's Initialize() counts as the first session and the launch under test as the
    // second, hence the 2 expected below. The block closes before Boot(), so the two never hold
    // the record together.
    earlier.AcceptedARWarning = true;
    earlier.Initialize();
  }
  vta::Bootstraper* boot = Boot();
  ASSERT_NE(boot, nullptr);
  TickFrames(3);
  EXPECT_EQ(vta::UserStore::Instance()->NumberOfSessions(), 2);
  std::vector<std::string> stages;
  // Only the latest stage text can be read, so the loop ticks single frames to catch the
  // short-lived ones and stores a text again only when it changes. The limit of 60 frames ends the
  // loop if the launch never happens.
  for (int i = 0; i < 60 && !boot->Launched(); ++i) {
    if (stages.empty() || stages.back() != boot->LastStageText()) stages.push_back(boot->LastStageText());
    TickFrames(1);
  }
  EXPECT_NE(std::find(stages.begin(), stages.end(), "No deeplink check needed"), stages.end());
  EXPECT_NE(std::find(stages.begin(), stages.end(), "Skipping video"), stages.end());
  EXPECT_EQ(std::find(stages.begin(), stages.end(), "Playing Intro Video"), stages.end());
  TickSeconds(1);
  EXPECT_TRUE(boot->Launched());
  EXPECT_EQ(boot->LastStageText(), "All done, Opening Main Menu.");
}

// A registration link and a QR code both waiting at launch: only the dashboard opens (its scene replaces
// the start-up one), the QR code's content does not.
TEST_F(StartUpSequenceTest, ARegistrationLinkAtLaunchOpensOnlyTheDashboard) {
  {
    auto earlier = vta::UserPersistentData::Load(vta::UserStore::FileName);
    earlier.AcceptedARWarning = true;
    earlier.Initialize();
  }
  vta::Bootstraper* boot = Boot();
  ASSERT_NE(boot, nullptr);
  // Both are set before the first tick, so the launch steps find the two of them waiting.
  boot->PerformRegisterURL = "https://example.org/register?x=1";
  boot->ContentToOpen = "SOME-QR";
  vta::test::ActionRecorder sent;
  sent.Attach();
  // The dashboard's scene replaces the one that owns boot, after which the raw pointer would
  // dangle. The Ref turns false once its object is gone, so the loop can test it each frame.
  engine::Ref<vta::Bootstraper> alive(boot);
  for (int i = 0; i < 90 && alive && !alive->Launched(); ++i) TickFrames(1);
  // The loop stops on the very frame that reports the launch, while the Bootstraper still exists
  // and its fields can be read. After the 3 s below it is no longer touched.
  ASSERT_TRUE(alive);
  EXPECT_TRUE(alive->PerformRegisterURL.empty());
  EXPECT_EQ(alive->ContentToOpen, "SOME-QR");
  TickSeconds(3);
  EXPECT_TRUE(sent.Of<vta::VTOpenQRContent>().empty());
  EXPECT_FALSE(vta::VTMainMenu::HasInstance() && vta::VTMainMenu::Instance()->Active);
  ASSERT_NE(Eng().SceneLoader().GetActiveScene(), nullptr);
  EXPECT_EQ(Eng().SceneLoader().GetActiveScene()->Name(), vta::VTConstants::ParentalDashboardSceneName);
  sent.Detach();
}

// A save killed half-way leaves its temporary file; the next start removes it and keeps the record.
TEST_F(StartUpSequenceTest, TemporaryFilesOfKilledSavesAreRemovedAtStart) {
  // The name is the record's own plus .tmp, a process number, an underscore and a further number.
  // The second file lies in a subfolder of the cache, so the removal has to look below the top
  // level too.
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
  // Asking for one landscape side allows the other as well, and takes back what the portrait call
  // before it had permitted.
  vta::Bootstraper::SetScreenOrientation(engine::ScreenOrientation::LandscapeRight);
  EXPECT_TRUE(engine::Screen::AutorotateToLandscapeLeft());
  EXPECT_FALSE(engine::Screen::AutorotateToPortraitUpsideDown());
  // The screen's state is static and outlives the test, and there is no fixture here to restore it
  // for the next one.
  engine::Screen::Reset();
}
