// The music game's faders at 30 frames a second: timing, cancellation, interaction and the music
// variation.

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "studiokit/fade/Faders.h"
#include "tests/support/EngineFixture.h"

namespace {

using namespace Tessant::StudioKit;

// Counts the value changes of a canvas fade.
class CountingFader : public CanvasFader {
 public:
  int changes = 0;
  // The fade calls this for each step. Passing the value on keeps the real alpha moving while the
  // steps are counted.
  void UpdateTargetValue(float value) override {
    ++changes;
    CanvasFader::UpdateTargetValue(value);
  }
};

class FadersTest : public vta::test::EngineFixture {
 protected:
  // Puts the target and its fader on one object and links them before the first frame runs. The
  // scene owns both, so the pointers are good only as long as the object is.
  template <class F, class T>
  F* Make(T** target) {
    engine::SceneObject* object = engine::SceneObject::Create("Faded");
    *target = object->AddComponent<T>();
    F* fader = object->AddComponent<F>();
    fader->m_TargetComponent = engine::Ref<T>(*target);
    return fader;
  }
};

TEST_F(FadersTest, HalfASecondIsFifteenStepsThenTheCompletion) {
  engine::CanvasGroup* group = nullptr;
  auto* fader = Make<CountingFader>(&group);
  int completed = 0;
  fader->OnFadeOutCompleted.Connect([&] { ++completed; });
  TickFrames(1);
  fader->FadeOut();
  // The first step is taken inside FadeOut, so 14 frames complete the 15 steps of 1/15 each.
  TickFrames(14);
  EXPECT_EQ(fader->changes, 15);
  EXPECT_NEAR(group->alpha, 0.0f, 1e-5f);
  EXPECT_EQ(completed, 0);
  int frames = 0;
  // The completion may come one or two frames after the last step. The limit of 3 keeps a missing
  // completion from looping forever.
  while (!completed && frames < 3) {
    TickFrames(1);
    ++frames;
  }
  EXPECT_EQ(completed, 1);
  EXPECT_LE(fader->changes, 16);
  EXPECT_LE(frames, 2);
  EXPECT_FALSE(group->interactable) << "a completed fade-out ignores taps";
  EXPECT_FALSE(group->blocksRaycasts);

  // With no fade time the completion comes at once and the value stays.
  fader->m_FadeTime = 0;
  int in = 0;
  fader->OnFadeInCompleted.Connect([&] { ++in; });
  fader->FadeIn();
  // No frame runs between the call and this check. The group takes input again although its alpha
  // is still 0.
  EXPECT_EQ(in, 1);
  EXPECT_NEAR(group->alpha, 0.0f, 1e-5f);
  EXPECT_TRUE(group->interactable);
}

TEST_F(FadersTest, ANewFadeCancelsTheRunningOne) {
  engine::CanvasGroup* group = nullptr;
  auto* fader = Make<CanvasFader>(&group);
  int out = 0, in = 0;
  fader->OnFadeOutCompleted.Connect([&] { ++out; });
  fader->OnFadeInCompleted.Connect([&] { ++in; });
  TickFrames(1);
  fader->FadeOut();
  // With the step inside FadeOut this makes 8 of 15 steps, so alpha stands near 1 - 8/15 = 0.47.
  TickFrames(7);
  const float reached = group->alpha;
  EXPECT_GT(reached, 0.4f);
  EXPECT_LT(reached, 0.6f);
  fader->FadeIn();
  EXPECT_GT(group->alpha, reached) << "up from where it stood";
  TickSeconds(1);
  // A cancelled fade must not report its completion: only the fade-in that replaced it does.
  EXPECT_EQ(out, 0);
  EXPECT_EQ(in, 1);
  EXPECT_FLOAT_EQ(group->alpha, 1.0f);
}

TEST_F(FadersTest, AnImageFadesOnlyItsAlpha) {
  engine::Image* image = nullptr;
  auto* fader = Make<ImageFader>(&image);
  image->color = engine::Color(0.2f, 0.4f, 0.6f, 1.0f);
  // Set before the first frame, because that is when the starting value is applied to the image.
  fader->m_StartAtFadeOut = true;
  fader->m_ValueFadeOut = 0.25f;
  TickFrames(1);
  EXPECT_EQ(image->color, engine::Color(0.2f, 0.4f, 0.6f, 0.25f));
  fader->FadeIn();
  TickSeconds(1);
  EXPECT_EQ(image->color, engine::Color(0.2f, 0.4f, 0.6f, 1.0f));
}

TEST_F(FadersTest, TheMusicVariationFadesOutSwapsAndFadesIn) {
  engine::AudioSource* source = nullptr;
  auto* fader = Make<AudioFader>(&source);
  // Clips of 100 s cannot run out during the test, so a stopped source is the fader's doing.
  fader->mainTheme = engine::AudioClip::Create("Main", 100000, 1, 1000);
  fader->variationTheme = engine::AudioClip::Create("Variation", 100000, 1, 1000);
  source->playOnAwake = false;
  source->clip = fader->mainTheme;
  source->Play();
  TickSeconds(2);
  const float position = source->Time();
  // A fade-in that completes while the source plays does not restart it.
  fader->FadeIn();
  TickSeconds(1);
  EXPECT_GT(source->Time(), position);

  fader->MusicVariationStart();
  // The fade-out takes 0.5 s and the swap waits for its end: not yet at 0.3 s, done at 0.7 s.
  TickSeconds(0.3f);
  EXPECT_EQ(source->clip, fader->mainTheme) << "still fading out";
  TickSeconds(0.4f);
  EXPECT_EQ(source->clip, fader->variationTheme);
  TickSeconds(1);
  EXPECT_FLOAT_EQ(source->Volume(), 1.0f);
  EXPECT_TRUE(fader->IsAudioClipPlaying()) << "the fade-in starts a stopped source";
  fader->MusicVariationStop();
  TickSeconds(2);
  EXPECT_EQ(source->clip, fader->mainTheme);
  // A handler left behind would swap the clip again at the next fade-out.
  EXPECT_EQ(fader->OnFadeOutCompleted.Count(), 0u) << "each swap unsubscribes itself";
}

}  // namespace
