// Element effects and their triggers played on a drawn page: start states, delays, easing, loops,
// sounds, sibling triggers, letter-by-letter text and the effect delegate's hold.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "storyplayer/effects/StoryAnimationEffectRenderer.h"
#include "storyplayer/effects/StoryTextCharByCharAnimationEffectRenderer.h"
#include "storyplayer/elements/StoryElementRenderer.h"
#include "tests/storyplayer/StoryTestScene.h"
#include "tests/support/UiDriver.h"

namespace vta::test {
namespace {

// One element with id "a" carrying the given animations (a JSON array), size 200 x 100 at the centre.
std::string OneElement(const std::string& animations, const std::string& extra = "") {
  return R"({"Pages":[{"Elements":[{"Id":"a","Size":{"Width":200,"Height":100})" + extra +
         R"(,"Animations":)" + animations + "}]}]}";
}

class StoryEffectsTest : public StoryTestFixture {
 protected:
  // The element of a one-element story, with a picture so that it catches taps.
  StoryElementRenderer& Element(const std::string& json) {
    story = std::make_unique<Story>(ReadStory(json));
    story->Pages[0].Elements[0].BackgroundImage = LoadedPicture(200, 100);
    page = &RenderPageOf(*story, 0);
    return *page->ElementRenderers()[0];
  }
  // Ticks until the element's first animation starts, then `seconds` more of the animation.
  void TickIntoFirstAnimation(StoryElementRenderer& e, float seconds, float dt = 0.05f) {
    bool started = false;
    engine::Connection watch = e.OnFirstAnimationStarted.ConnectScoped([&] { started = true; });
    for (int frame = 0; frame < 100 && !started; ++frame) TickFrames(1, dt);
    ASSERT_TRUE(started);
    TickSeconds(seconds, dt);
  }
  float Scale(const StoryElementRenderer& e) const { return e.GetTransform().LocalScale().x; }

  std::unique_ptr<Story> story;
  StoryPageRenderer* page = nullptr;
};

TEST_F(StoryEffectsTest, PopIgnoresItsEaseAndOtherEffectsFollowTheirs) {
  StoryElementRenderer& pop = Element(OneElement(
      R"([{"Trigger":{"Type":1},"Animation":{"Type":1,"Duration":1000,"Ease":27}},
          {"Trigger":{"Type":2},"Animation":{"Type":7,"Duration":1000,"Value":3,"Ease":5}}])"));
  // The start state is taken at once, before the trigger.
  EXPECT_EQ(Scale(pop), 0);
  TickIntoFirstAnimation(pop, 0.5f);
  EXPECT_NEAR(Scale(pop), 0.5f, 0.01f);
  TickSeconds(0.6f, 0.05f);
  EXPECT_FLOAT_EQ(Scale(pop), 1);

  // Scale to 3 with InQuad: a quarter of the way at half time (linear would be half, OutQuad three quarters).
  Tap(pop.GetTransform().Path());
  TickSeconds(0.5f, 0.05f);
  EXPECT_NEAR(Scale(pop), 1.5f, 0.2f);

  // The document's numbers are the easing table's; one outside it plays linear.
  for (const auto& [number, ease] : {std::pair{27, engine::Ease::OutBack}, std::pair{1, engine::Ease::Linear},
                                     std::pair{31, engine::Ease::InOutBounce}, std::pair{-4, engine::Ease::Linear},
                                     std::pair{36, engine::Ease::Linear}, std::pair{1 << 30, engine::Ease::Linear}})
    EXPECT_EQ(ToEngineEase(static_cast<StoryEase>(number)), ease) << number;
}

TEST_F(StoryEffectsTest, TriggerAndEffectDelaysAddUpButClicksFireAtOnce) {
  StoryElementRenderer& e = Element(OneElement(
      R"([{"Trigger":{"Type":1,"Delay":500},"Animation":{"Type":2,"Delay":300,"Duration":100}},
          {"Trigger":{"Type":2,"Delay":1000},"Animation":{"Type":7,"Value":2,"Duration":100}}])"));
  float startedAt = -1;
  e.OnFirstAnimationStarted.Connect([&] { startedAt = engine::Time::Elapsed(); });
  const float setUpAt = engine::Time::Elapsed();
  EXPECT_EQ(e.GetComponent<engine::CanvasGroup>()->alpha, 0);
  TickSeconds(1.0f, 0.02f);
  EXPECT_NEAR(startedAt - setUpAt, 0.8f, 0.03f);
  EXPECT_EQ(e.GetComponent<engine::CanvasGroup>()->alpha, 1);

  // Each click plays the click-triggered effect without the trigger's delay.
  for (int click = 0; click < 2; ++click) {
    e.GetTransform().SetLocalScale(engine::Vector3::One());
    Tap(e.GetTransform().Path());
    TickSeconds(0.2f, 0.02f);
    EXPECT_FLOAT_EQ(Scale(e), 2) << "click " << click;
  }
}

TEST_F(StoryEffectsTest, AnEffectWithoutATweenPlaysOnlyItsSoundAfterItsDelay) {
  Story base = ReadStory(OneElement(R"([{"Trigger":{"Type":1},"Animation":{"Type":0,"Delay":400}}])"));
  base.Pages[0].Elements[0].Animations[0].Animation.Sound = LoadedSound();
  story = std::make_unique<Story>(base);
  StoryElementRenderer& e = *RenderPageOf(*story, 0).ElementRenderers()[0];
  bool started = false;
  e.OnFirstAnimationStarted.Connect([&] { started = true; });
  TickSeconds(0.3f, 0.05f);
  auto* source = e.GetComponent<engine::AudioSource>();
  ASSERT_NE(source, nullptr);
  EXPECT_FALSE(source->IsPlaying());
  TickSeconds(0.2f, 0.05f);
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_EQ(source->clip, base.Pages[0].Elements[0].Animations[0].Animation.Sound.Clip);
  EXPECT_FALSE(started);
}

TEST_F(StoryEffectsTest, SiblingTriggersWaitForTheLastAnimationWhateverItsTiming) {
  // "a": a long first animation and a short last one; "b" follows a's last; "c" follows a looping "d";
  // "e" waits for an element that is not on the page.
  story = std::make_unique<Story>(ReadStory(R"({"Pages":[{"Elements":[
      {"Id":"a","Animations":[{"Trigger":{"Type":1},"Animation":{"Type":7,"Value":2,"Duration":1000}},
                              {"Trigger":{"Type":1},"Animation":{"Type":9,"Value":45,"Duration":200}}]},
      {"Id":"b","Animations":[{"Trigger":{"Type":5,"SiblingElement":{"ElementId":"a"}},"Animation":{"Type":1,"Duration":100}}]},
      {"Id":"c","Animations":[{"Trigger":{"Type":5,"SiblingElement":{"ElementId":"d"}},"Animation":{"Type":1,"Duration":100}}]},
      {"Id":"d","Animations":[{"Trigger":{"Type":1},"Animation":{"Type":7,"Value":2,"Duration":100,"Loop":true,"LoopType":1}}]},
      {"Id":"e","Animations":[{"Trigger":{"Type":5,"SiblingElement":{"ElementId":"nobody"}},"Animation":{"Type":1,"Duration":100}}]}
  ]}]})"));
  StoryPageRenderer& shown = RenderPageOf(*story, 0);
  StoryElementRenderer& a = *shown.GetElementRenderer("a");
  int first = 0, last = 0;
  a.OnFirstAnimationStarted.Connect([&] { ++first; });
  a.OnLastAnimationFinished.Connect([&] { ++last; });
  TickSeconds(0.5f, 0.05f);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(last, 1);  // the short last animation finished; the long first one still runs
  EXPECT_FLOAT_EQ(Scale(*shown.GetElementRenderer("b")), 1);
  TickSeconds(2.0f, 0.05f);
  EXPECT_EQ(last, 1);
  EXPECT_EQ(Scale(*shown.GetElementRenderer("c")), 0);  // a looping effect never finishes
  EXPECT_EQ(Scale(*shown.GetElementRenderer("e")), 0);
}

TEST_F(StoryEffectsTest, MoveFromLeftStartsBeyondTheScreensLeftEdgeAndSlidesBack) {
  StoryElementRenderer& e = Element(OneElement(R"([{"Trigger":{"Type":2},"Animation":{"Type":3,"Duration":300}}])"));
  auto& rect = dynamic_cast<engine::RectTransform&>(e.GetTransform());
  // The right edge (world x = screen pixels on an overlay canvas) lies on the screen's left edge.
  EXPECT_NEAR(rect.GetWorldCorners()[2].x, 0, 0.01f);
  EXPECT_NEAR(rect.AnchoredPosition().x, -(960 + 100), 0.01f);
  auto* effect = e.GetComponent<StoryAnimationEffectRenderer>();
  effect->RenderAnimation(effect->AnimationEffect);
  TickSeconds(0.4f, 0.05f);
  EXPECT_NEAR(rect.AnchoredPosition().x, 0, 0.01f);
}

TEST_F(StoryEffectsTest, LetterByLetterAlphaFollowsTheRevealValue) {
  StoryElementRenderer& e = Element(OneElement(
      R"([{"Trigger":{"Type":1},"Animation":{"Type":8,"UseSpeedInsteadOfDuration":true,"Speed":10}}])",
      R"(,"Text":{"_String":{"Value":"abcdefghijklmnopqrst"}})"));
  auto* limiter = e.GetComponentInChildren<CharLimiter>();
  auto* alpha = e.GetComponentInChildren<CharAlpha>();
  ASSERT_NE(limiter, nullptr);
  ASSERT_NE(alpha, nullptr);
  EXPECT_EQ(limiter->NumberOfLetters(), 0);
  bool finished = false;
  e.OnLastAnimationFinished.Connect([&] { finished = true; });
  // 20 letters at 10 a second: t = 4.5 after 0.45 s.
  TickIntoFirstAnimation(e, 0.45f);
  EXPECT_EQ(limiter->NumberOfLetters(), 5);
  EXPECT_EQ(alpha->Alphas().at(4), 127);
  for (int letter = 0; letter < 4; ++letter) {
    const auto entry = alpha->Alphas().find(letter);
    if (entry != alpha->Alphas().end()) {
      EXPECT_EQ(entry->second, 255) << letter;
    }
  }
  TickSeconds(1.5f, 0.05f);
  EXPECT_FALSE(finished);
  TickSeconds(0.1f, 0.05f);
  EXPECT_TRUE(finished);  // 2 s in all

  // The mesh steps: the limiter keeps whole quads, the alpha map changes single letters.
  engine::VertexHelper mesh;
  for (int quad = 0; quad < 4; ++quad)
    engine::GraphicMesh::AddQuad(mesh, engine::Rect(quad * 10.0f, 0, 10, 10), engine::Rect(0, 0, 1, 1),
                                 engine::Color::White());
  limiter->SetNumberOfLetters(2);
  limiter->ModifyMesh(mesh);
  EXPECT_EQ(mesh.CurrentVertCount(), 8);
  EXPECT_EQ(mesh.CurrentIndexCount(), 12);
  alpha->SetCharAlpha(0, 255);
  alpha->SetCharAlpha(1, 51);
  alpha->ModifyMesh(mesh);
  EXPECT_FLOAT_EQ(mesh.Vertices()[0].color.a, 1);
  EXPECT_FLOAT_EQ(mesh.Vertices()[5].color.a, 0.2f);
}

TEST_F(StoryEffectsTest, TheRevealCountsSpacesAndFadesTheLetterItIsAt) {
  // "ab cd" at 10 letters a second: at t = 3.5 "ab " is shown and 'c' (letter 3, the space being
  // letter 2 with no quad of its own) fades in; 'd' is still hidden.
  StoryElementRenderer& e = Element(OneElement(
      R"([{"Trigger":{"Type":1},"Animation":{"Type":8,"UseSpeedInsteadOfDuration":true,"Speed":10}}])",
      R"(,"Text":{"_String":{"Value":"ab cd"}})"));
  TickIntoFirstAnimation(e, 0.35f);
  auto* text = e.GetComponentInChildren<engine::Text>();
  ASSERT_NE(text, nullptr);
  ASSERT_EQ(text->QuadCharacters(), (std::vector<int>{0, 1, 3, 4}));
  engine::VertexHelper mesh;
  engine::GraphicMesh::Build(*text, mesh);
  ASSERT_EQ(mesh.CurrentVertCount(), 3 * 4) << "a, b and c are drawn, d is not";
  const int c = text->CharacterQuad(3);
  EXPECT_NEAR(mesh.Vertices()[static_cast<size_t>(c) * 4].color.a, 0.5f, 0.01f);
  EXPECT_FLOAT_EQ(mesh.Vertices()[static_cast<size_t>(text->CharacterQuad(1)) * 4].color.a, 1.0f);
}

TEST_F(StoryEffectsTest, ATextWithoutAControlLogsAndStaysStill) {
  Element(OneElement(R"([{"Trigger":{"Type":1},"Animation":{"Type":8}}])"));
  EXPECT_EQ(CountLogged(engine::LogLevel::Error, "Missing required text renderer in component or children"), 1);
}

// Holds every effect until released.
class Holding : public StoryPlayerDefaultDelegate {
 public:
  bool WillPerformAnimationEffect(StoryAnimationEffectRenderer&, const StoryAnimationEffect&,
                                  std::function<void()> perform) override {
    if (release) return true;
    held = std::move(perform);
    return false;
  }
  std::function<void()> held;
  bool release = false;
};

TEST_F(StoryEffectsTest, TheEffectDelegateHoldsAnEffectUntilItPerformsIt) {
  auto holding = std::make_shared<Holding>();
  context->AnimationEffectRendererDelegate = holding;
  StoryElementRenderer& e = Element(OneElement(R"([{"Trigger":{"Type":1},"Animation":{"Type":1,"Duration":100}}])"));
  TickSeconds(0.3f, 0.05f);
  EXPECT_EQ(Scale(e), 0);
  ASSERT_TRUE(holding->held);
  holding->release = true;
  holding->held();
  TickSeconds(0.2f, 0.05f);
  EXPECT_FLOAT_EQ(Scale(e), 1);
}

}  // namespace
}  // namespace vta::test
