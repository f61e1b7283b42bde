// The toy detector: three touches in a nearly equilateral triangle over an element fire its toy action
// once per showing, reported to the host's analytics.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/device/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "framework/VTExternal/VTExternalInterface.h"
#include "storyplayer/elements/StoryElementRenderer.h"
#include "storyplayer/navigation/STORYPLAYER_LOAD_STORY.h"
#include "storyplayer/navigation/StoryNavigationStore.h"
#include "storyplayer/navigation/StoryPlayerDispatcher.h"
#include "storyplayer/toys/StoryToyDetector.h"
#include "framework/Toolkit/extensions/LayoutRectExtension.h"
#include "tests/storyplayer/StoryTestScene.h"

namespace vta::test {
namespace {

struct Tracked {
  std::string category, action, label;
};

// Three points around `centre` at distance `radius`, at the given angles (degrees).
std::vector<engine::Vector2> Feet(engine::Vector2 centre, float radius, std::vector<float> angles) {
  std::vector<engine::Vector2> feet;
  for (float a : angles) {
    const float r = a * 3.14159265f / 180.0f;
    feet.push_back({centre.x + radius * std::cos(r), centre.y + radius * std::sin(r)});
  }
  return feet;
}

class StoryToyDetectorTest : public StoryTestFixture {
 protected:
  void SetUp() override {
    StoryTestFixture::SetUp();
    VTExternal::VTExternalInterface::Instance().TrackAnalyticsEvent =
        [this](const std::string& category, const std::string& action, const std::string& label, std::optional<int>) {
          tracked.push_back({category, action, label});
        };
    // Toy detection waits half a second of game time after the detector is enabled.
    TickSeconds(1.0f);
  }
  // A 400 x 400 element at the page centre whose toy action reloads the page; page 3 of a story "Farm".
  StoryElementRenderer& ToyElement() {
    story = std::make_shared<Story>(ReadStory(R"({"Name":"Farm","Pages":[{},{},{},{"Elements":[
        {"Id":"toy","Size":{"Width":400,"Height":400},"OnToyUsed":{"Type":6}}]}]})"));
    story->Pages[3].Elements[0].BackgroundImage = LoadedPicture(400, 400);
    return *RenderPageOf(*story, 3).ElementRenderers()[0];
  }
  void PutDown(const std::vector<engine::Vector2>& feet) {
    for (size_t i = 0; i < feet.size(); ++i) engine::Input::BeginTouch(static_cast<int>(i), feet[i]);
    TickFrames(3);
  }
  void LiftUp(size_t count = 3) {
    for (size_t i = 0; i < count; ++i) engine::Input::EndTouch(static_cast<int>(i));
    TickFrames(3);
  }
  int Fired() const { return CountLogged(engine::LogLevel::Info, "New Toy Detected"); }

  std::shared_ptr<Story> story;
  std::vector<Tracked> tracked;
  const engine::Vector2 centre{960, 540};
};

TEST_F(StoryToyDetectorTest, OnlyANearlyEquilateralTriangleCounts) {
  struct Case {
    const char* name;
    std::vector<float> angles;  // of the feet around the centre
    bool toy;
  } cases[] = {
      {"equilateral", {90, 210, 330}, true},
      // Angles 90, 45, 45: a right isosceles triangle.
      {"right isosceles", {0, 90, 180}, false},
      // Inscribed angles half the arcs: 65, 65, 50 (bounds included).
      {"50 65 65", {0, 130, 230}, true},
      {"40 70 70", {0, 140, 220}, false},
  };
  for (const Case& c : cases) {
    const auto feet = Feet(centre, 100, c.angles);
    EXPECT_EQ(StoryToyDetector::IsToyTriangle(feet[0], feet[1], feet[2]), c.toy) << c.name;
  }
}

TEST_F(StoryToyDetectorTest, AToyOverTheElementFiresOncePerShowingAndIsReported) {
  StoryElementRenderer& element = ToyElement();
  // The story is the navigation store's current one.
  StoryNavigationStore::Instance();
  StoryPlayerDispatcher::Instance().Dispatch(std::make_shared<STORYPLAYER_LOAD_STORY>(story, 3, StoryProgress::Empty()));
  ClearLogged();

  PutDown(Feet(centre, 100, {90, 210, 330}));
  EXPECT_EQ(Fired(), 1);
  ASSERT_EQ(tracked.size(), 1u);
  EXPECT_EQ(tracked[0].category, "Magic Content - Farm");
  EXPECT_EQ(tracked[0].action, "ToyUsed");
  EXPECT_EQ(tracked[0].label, "Page - 3 - OnToyPresent");
  EXPECT_EQ(CountLogged(engine::LogLevel::Info,
                        "TrackAnalyticsEvent (Magic Content - Farm, ToyUsed, Page - 3 - OnToyPresent)"), 1);
  EXPECT_EQ(CountLogged(engine::LogLevel::Info, "Performing action From From Toy: ReloadPage"), 1);

  // Lifted and put down again on the same showing: nothing more.
  LiftUp();
  TickSeconds(1.0f);
  PutDown(Feet(centre, 100, {90, 210, 330}));
  EXPECT_EQ(Fired(), 1);
  LiftUp();

  // Shown again: it may fire again (after half a second).
  element.Object().SetActive(false);
  element.Object().SetActive(true);
  TickSeconds(1.0f);
  PutDown(Feet(centre, 100, {90, 210, 330}));
  EXPECT_EQ(Fired(), 2);
}

TEST_F(StoryToyDetectorTest, TheCentreMustLieOnTheElement) {
  ToyElement();
  // Two feet on the element (it spans 760..1160), the centre of the three beyond its right edge.
  PutDown({{1100, 540}, {1150, 600}, {1400, 540}});
  LiftUp();
  PutDown(Feet({1300, 540}, 120, {90, 210, 330}));
  EXPECT_EQ(Fired(), 0);
  EXPECT_TRUE(tracked.empty());
}

TEST_F(StoryToyDetectorTest, WithoutANearbyCanvasNothingFires) {
  StoryElementRenderer& element = ToyElement();
  // Ten levels between the element and the canvas.
  engine::Transform* parent = &scene.Page->GetTransform();
  for (int level = 0; level < 10; ++level) {
    engine::RectTransform* between =
        LayoutRectExtension::AddChild(dynamic_cast<engine::RectTransform&>(*parent), "Level " + std::to_string(level));
    LayoutRectExtension::FitParent(*between);
    parent = between;
  }
  element.Object().GetTransform().Parent()->SetParent(parent, false);
  PutDown(Feet(centre, 100, {90, 210, 330}));
  EXPECT_EQ(Fired(), 0);
}

}  // namespace
}  // namespace vta::test
