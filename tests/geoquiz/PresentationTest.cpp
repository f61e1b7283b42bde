// The quiz's presentation: the mascot's moods, the music per continent, fonts and writing direction by
// language, the progress bar, the continent banner and the exit button.

#include <gtest/gtest.h>

#include "framework/Theme/Theme.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/device/input/Input.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/events/EventData.h"
#include "geoquiz/presentation/CloseContentButton.h"
#include "geoquiz/presentation/PlanetBackgroundMusicRenderer.h"
#include "geoquiz/presentation/PlanetFontHandler.h"
#include "geoquiz/presentation/PlanetMascotRenderer.h"
#include "geoquiz/presentation/WorldProgressionRenderer.h"
#include "geoquiz/presentation/ZoneChangeRenderer.h"
#include "tests/geoquiz/GeoQuizFixture.h"

namespace vta::Planet {
namespace {

// The length is given in samples: the default 5 seconds at 44100 per second make 220500. Tests
// that depend on a sound still playing pass a longer time.
std::shared_ptr<engine::AudioClip> Clip(const std::string& name, float seconds = 5) {
  return engine::AudioClip::Create(name, static_cast<int>(44100 * seconds), 1, 44100, false);
}

// Open() is separate from SetUp() so that a test can change the context first. The pointers belong
// to the scene opened last; after TearDown() and SetUp() they must be fetched again by another
// Open().
class PresentationTest : public test::GeoQuizFixture {
 protected:
  void Open() {
    OpenQuiz();
    mascot = engine::FindObjectOfType<PlanetMascotRenderer>();
    music = engine::FindObjectOfType<PlanetBackgroundMusicRenderer>();
    progress = engine::FindObjectOfType<WorldProgressionRenderer>();
    banner = engine::FindObjectOfType<ZoneChangeRenderer>();
    ASSERT_TRUE(mascot && music && progress && banner);
  }
  PlanetMascotRenderer* mascot = nullptr;
  PlanetBackgroundMusicRenderer* music = nullptr;
  WorldProgressionRenderer* progress = nullptr;
  ZoneChangeRenderer* banner = nullptr;
};

TEST_F(PresentationTest, TheMascotSleepsWithoutTouchesAndWakesWithAWave) {
  Open();
  // The wait is set to 30 seconds so that the 31 seconds run below are just past it.
  mascot->m_SleepWaitTime = 30;
  mascot->m_SnoringClip = AudioClipSetting{Clip("snore"), 1, 1, true};
  // Random waves and blinks come and go meanwhile; with no touch the mascot falls asleep.
  TickSeconds(31);
  ASSERT_EQ(mascot->CurrentState(), PlanetMascotState::Sleep);
  EXPECT_EQ(mascot->m_AudioSource->clip, mascot->m_SnoringClip->Clip);
  // The touch is held for one whole frame so that the mascot's update can see it before it ends.
  engine::Input::BeginTouch(0, {100, 100});
  TickFrames(1);
  engine::Input::EndTouch(0);
  EXPECT_EQ(mascot->CurrentState(), PlanetMascotState::Wave);
  // The next wait is drawn at random, so only its bounds are checked, 10 and 19 included.
  EXPECT_GE(mascot->NextWaitTime(), 10);
  EXPECT_LE(mascot->NextWaitTime(), 19);
  // A wave ends by itself: within 3.1 seconds the mascot is idle again without another trigger.
  TickSeconds(3.1f);
  EXPECT_EQ(mascot->CurrentState(), PlanetMascotState::Idle);
}

TEST_F(PresentationTest, NoRandomAnimationWhileTheSpaceshipSounds) {
  Open();
  // The clip is long so that it keeps sounding through all 600 frames below.
  mascot->m_SpaceshipClip = AudioClipSetting{Clip("spaceship", 30), 1, 1, false};
  mascot->TriggerStartSpaceship();
  for (int i = 0; i < 20 * 30; ++i) {
    TickFrames(1);
    // The state is checked in each frame, because a short blink or wave could be over by the end
    // of the loop; the frame number is printed on failure.
    ASSERT_EQ(mascot->CurrentState(), PlanetMascotState::Idle) << i;
  }
}

TEST_F(PresentationTest, TheMusicFollowsTheContinentAndKeepsPlayingTheSamePiece) {
  Open();
  music->m_EuropeMusic = Clip("europe");
  music->m_AsiaMusic = Clip("asia");
  // The clips must be assigned before this, since the renderer picks the piece when the continent
  // changes.
  Dispatch<PlanetChangedContinentAct>(Continents::EU, false);
  TickSeconds(0.5f);
  ASSERT_EQ(music->m_AudioSource->clip, music->m_EuropeMusic);
  TickSeconds(0.5f);
  EXPECT_NEAR(music->m_AudioSource->Volume(), 0.7f, 1e-3);
  // About one second of a five-second clip has played, so a later position can be compared
  // directly without the clip having wrapped round.
  const float playedFor = music->m_AudioSource->Time();
  Dispatch<PlanetChangedContinentAct>(Continents::EU, true);
  TickSeconds(0.1f);
  // Announcing the same continent again, even with the other InGame value, neither restarts the
  // piece nor starts a fade: the position moves on and the volume stays at 0.7.
  EXPECT_GT(music->m_AudioSource->Time(), playedFor);
  EXPECT_NEAR(music->m_AudioSource->Volume(), 0.7f, 1e-3);
  Dispatch<PlanetChangedContinentAct>(Continents::AS, true);
  TickSeconds(0.2f);
  // A change fades the old piece out before swapping: 0.2 seconds in, Europe is still the clip but
  // quieter, and by 0.9 seconds Asia has taken over.
  EXPECT_LT(music->m_AudioSource->Volume(), 0.7f);
  EXPECT_EQ(music->m_AudioSource->clip, music->m_EuropeMusic);
  TickSeconds(0.7f);
  EXPECT_EQ(music->m_AudioSource->clip, music->m_AsiaMusic);
}

TEST_F(PresentationTest, HebrewAndArabicGetTheirFontAndRightToLeftText) {
  const struct {
    const char* language;
    const char* font;  // null: the scene's own, the theme's
    bool rightToLeft;
  } cases[] = {{"HE", "Noto Sans Hebrew", true}, {"ar", "Noto Sans Arabic", true}, {"es", nullptr, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    TearDown();
    SetUp();
    context.LanguageCode = c.language;
    Open();
    auto* fonts = engine::FindObjectOfType<PlanetFontHandler>();
    // With an empty list the loop below would check nothing and still pass.
    ASSERT_FALSE(fonts->m_TextToChange.empty());
    for (auto& text : fonts->m_TextToChange) {
      // A null in the table stands for the theme's font, which shows that Spanish text is left as
      // the scene had it.
      EXPECT_EQ(text->font, c.font ? c.font : vta::theme::kFont);
      EXPECT_EQ(text->rightToLeft, c.rightToLeft);
    }
  }
}

TEST_F(PresentationTest, TheProgressBarCountsTheReturnToTheStart) {
  Open();
  const struct {
    int start, current, segments;
    bool finished;
    const char* text;
    float fraction;
  } cases[] = {
      {7, 2, 10, false, "46%", 5.0f / 11},
      {7, 7, 10, true, "100%", 1.0f},
      {0, 0, 10, false, "0%", 0.0f},
      {3, 8, 10, false, "46%", 5.0f / 11},
  };
  // The full width is read from the scene, so the expected width of the route follows any change
  // of layout.
  const float full = progress->m_ParentRectTransform->Size().x;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // The tour is a ring, so the way back to the start counts as one more step: 10 segments give
    // 11 parts. From start 7 to stop 2 the distance wraps to 2 - 7 + 10 = 5, the same as from 3 to
    // 8. 5/11 is 45.45 percent and shows as 46%, so the text rounds up. When current equals start,
    // only the finished flag tells 100% from 0%.
    progress->UpdateProgress(c.start, c.current, c.segments, c.finished);
    EXPECT_EQ(progress->m_ProgressText->text, c.text);
    EXPECT_EQ(progress->m_ProgressTextShadow->text, c.text);
    // The image is filled by the part still to go, 6/11 in the first row, while the route's width
    // grows with the part done.
    EXPECT_NEAR(progress->m_ProgressImage->FillAmount(), 1 - c.fraction, 1e-5);
    EXPECT_NEAR(progress->m_ProgressRouteTransform->Size().x, c.fraction * full, 1e-3);
  }
}

TEST_F(PresentationTest, TheBannerNamesANewContinentOnceAtATime) {
  Open();
  // With InGame false the change is no arrival during the tour, so no banner appears.
  Dispatch<PlanetChangedContinentAct>(Continents::OC, false);
  EXPECT_FALSE(banner->Showing());
  Dispatch<PlanetChangedContinentAct>(Continents::OC, true);
  EXPECT_TRUE(banner->Showing());
  EXPECT_TRUE(banner->m_Container->ActiveSelf());
  EXPECT_EQ(banner->m_ZoneText->text, "PLANET_CONTINENT_OC:en");
  Dispatch<PlanetChangedContinentAct>(Continents::SA, true);
  // A continent that comes while the banner shows does not replace its text.
  EXPECT_EQ(banner->m_ZoneText->text, "PLANET_CONTINENT_OC:en");
  TickSeconds(3.6f);
  // The second continent was not queued either: once the first banner has run out, none follows
  // it.
  EXPECT_FALSE(banner->Showing());
  EXPECT_FALSE(banner->m_Container->ActiveSelf());
}

TEST_F(PresentationTest, TheExitButtonClosesTheQuizOnce) {
  Open();
  auto* exit = engine::FindObjectOfType<CloseContentButton>();
  ASSERT_TRUE(exit);
  auto* button = exit->GetComponent<engine::Button>();
  ASSERT_TRUE(button);
  button->Press();
  // The second press must have no effect, as the host would otherwise be told twice; the list
  // below holds one entry.
  button->Press();
  EXPECT_EQ(closed, std::vector<std::string>{""});
}

}  // namespace
}  // namespace vta::Planet
