// Page elements drawn by their renderers: placement from alignments, pivots and distances, sizes with
// fit content and padding, pictures with sprite-sheet timing, alternatives and colours.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "storyplayer/elements/StoryElementLayoutRenderers.h"
#include "storyplayer/elements/StoryElementRenderer.h"
#include "storyplayer/elements/StoryImageResourceRenderer.h"
#include "storyplayer/player/StoryPlayContext.h"
#include "storyplayer/text/StoryPlayerUIText.h"
#include "tests/storyplayer/StoryTestScene.h"

namespace vta::test {
namespace {

// Renders single story elements onto a page scene and reads back what the scene then holds: pivot
// positions, rect sizes, sprites, colours and sheet frames. Each test fills a StoryElement and
// passes it to Render, which draws it at once under the scene's page, then inspects the returned
// renderer, its neighbouring components or its children. The scene, the context and the picture
// helpers come from the base fixture. A delegate is set on the context before Render, since the
// drawing happens inside that call.
class StoryElementRenderingTest : public StoryTestFixture {
 protected:
  // Each call adds one more object to the page and leaves it there, so tests that loop destroy
  // theirs at the end of a round. The returned reference is good only as long as that object
  // lives.
  StoryElementRenderer& Render(const StoryElement& element) {
    auto* object = engine::SceneObject::Create("Element 1", &scene.Page->GetTransform());
    auto* renderer = object->AddComponent<StoryElementRenderer>();
    renderer->RenderElement(element, page);
    return *renderer;
  }
  // The element's pivot point in page coordinates, origin at the page's bottom-left corner.
  engine::Vector2 PivotOnPage(const StoryElementRenderer& renderer) {
    const engine::Vector3 world = renderer.GetTransform().Position();
    const engine::Vector3 pageCorner = scene.PageRect->GetWorldCorners()[0];
    return {world.x - pageCorner.x, world.y - pageCorner.y};
  }

  StoryPage page;
};

// The expected points follow from a 1920 x 1080 page: 1920 - 40 = 1880 and 1080 - 30 = 1050 for
// right/top, 960 + 100 = 1060 and 540 - 50 = 490 for centre/centre. Distances from an edge count
// inwards, while distances from the centre are signed.
TEST_F(StoryElementRenderingTest, PlacementFollowsAlignmentPivotAndDistances) {
  struct Case {
    // Fields left out of the JSON keep their defaults, which are centre alignment on both axes and
    // a centre pivot; the second case relies on this.
    const char* json;
    engine::Vector2 pivotOnPage;
    engine::Vector2 pivot;
  } cases[] = {
      // Centre 40 left of the right edge and 30 below the top edge.
      {R"({"Position":{"HorizontalAlignment":2,"VerticalAlignment":0,"HorizontalDistance":40,"VerticalDistance":30}})",
       {1880, 1050}, {0.5f, 0.5f}},
      // Centre/centre: a positive distance moves right, a negative one down.
      {R"({"Position":{"HorizontalDistance":100,"VerticalDistance":-50}})", {1060, 490}, {0.5f, 0.5f}},
      // Left/bottom with a top-right pivot.
      {R"({"Position":{"HorizontalAlignment":0,"VerticalAlignment":2,"HorizontalDistance":10,"VerticalDistance":20},
          "Pivot":{"HorizontalPivot":2,"VerticalPivot":0}})",
       {10, 20}, {1, 1}},
  };
  for (const Case& c : cases) {
    StoryElement element = StoryElement::Empty();
    // The size does not enter the expected point, because the distances place the pivot and not
    // the nearest edge. With the top-right pivot at (10, 20), this 200 x 100 element spans x from
    // -190 to 10 and y from -80 to 20.
    element.Size = {200, 100};
    element.Transform = engine::JsonUtility::FromJson<StoryElementTransform>(c.json);
    StoryElementRenderer& renderer = Render(element);
    const auto& rect = dynamic_cast<const engine::RectTransform&>(renderer.GetTransform());
    EXPECT_EQ(rect.Pivot(), c.pivot) << c.json;
    const engine::Vector2 at = PivotOnPage(renderer);
    EXPECT_NEAR(at.x, c.pivotOnPage.x, 0.01f) << c.json;
    EXPECT_NEAR(at.y, c.pivotOnPage.y, 0.01f) << c.json;
    engine::Destroy(&renderer.Object());
  }

  // Rotation is in degrees and ends up as the local angle around z.
  StoryElement turned = StoryElement::Empty();
  turned.Transform.Rotation = 30;
  EXPECT_NEAR(Render(turned).GetTransform().LocalEulerAngles().z, 30, 0.01f);
}

TEST_F(StoryElementRenderingTest, SizeComesFromThePictureOrTheTextWithPadding) {
  // Width given, height from the picture's aspect.
  StoryElement pictured = StoryElement::Empty();
  pictured.BackgroundImage = LoadedPicture(400, 200);
  // A side of -1 is worked out from the picture: 200 * 200 / 400 = 100.
  pictured.Size = {200, -1};
  StoryElementRenderer& withPicture = Render(pictured);
  EXPECT_EQ(withPicture.RenderedSize(), (StoryElementSize{200, 100}));
  // The reported size and the rect must agree, so both are checked.
  EXPECT_EQ(dynamic_cast<engine::RectTransform&>(withPicture.GetTransform()).Size(), (engine::Vector2{200, 100}));
  auto* image = withPicture.GetComponent<engine::Image>();
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->sprite, pictured.BackgroundImage.Sprites[0]);
  // The picture must not catch pointer hits, or it would cover whatever lies behind it.
  EXPECT_FALSE(image->raycastTarget);

  // A fit-content text element is its text's preferred size plus the padding, known at once.
  Story story = ReadStory(R"({"Pages":[{"Elements":[{"Text":{"_String":{"Value":"Once upon a time"},
      "UserDefinedAttributes":{"_FontSize":40}},"Padding":{"Left":10,"Right":10,"Top":10,"Bottom":10}}]}]})");
  // No tick runs between Render and the size checks, so a layout that waited for the next frame
  // would fail here.
  StoryElementRenderer& texted = Render(story.Pages[0].Elements[0]);
  auto* text = texted.GetComponentInChildren<StoryPlayerUIText>();
  ASSERT_NE(text, nullptr);
  const StoryElementSize size = texted.RenderedSize();
  // The preferred size is cut to a whole number before the padding of 10 + 10 is added; a width of
  // 310.7 would give 330.
  EXPECT_EQ(size.Width, static_cast<int>(text->PreferredWidth()) + 20);
  EXPECT_EQ(size.Height, static_cast<int>(text->PreferredHeight()) + 20);
  EXPECT_EQ(dynamic_cast<engine::RectTransform&>(texted.GetTransform()).Size(),
            (engine::Vector2{static_cast<float>(size.Width), static_cast<float>(size.Height)}));
}

TEST_F(StoryElementRenderingTest, SpriteSheetFramesFollowDelayAndLoopEndWait) {
  for (bool loop : {true, false}) {
    StoryElement element = StoryElement::Empty();
    element.BackgroundImage = LoadedPicture(64, 64, 4);
    // The delay is 100 ms per frame and the extra wait after the last one 500 ms. Frame 3 starts
    // at 300 ms and so stays for 100 + 500 ms, until 900 ms.
    element.BackgroundImage.Animation = {100, 500, loop};
    auto* images = Render(element).GetComponent<StoryImageResourceRenderer>();
    ASSERT_NE(images, nullptr);
    // Sampled every 50 ms: frames at 0, 100, 200, 300 ms, frame 3 held until 900 ms.
    std::vector<int> seen;
    for (int step = 0; step < 22; ++step) {
      // The frame is read before the tick, so entry n shows the state at n * 50 ms, beginning at
      // 0.
      seen.push_back(images->CurrentFrame());
      TickSeconds(0.05f, 0.05f);
    }
    // Entry 18 is the sample at 900 ms, where the loop returns to frame 0. Without looping, frame
    // 3 simply stays.
    const std::vector<int> looping{0, 0, 1, 1, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 0, 0, 1, 1};
    const std::vector<int> once{0, 0, 1, 1, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3};
    EXPECT_EQ(seen, loop ? looping : once) << "loop " << loop;
    engine::Destroy(&images->Object());
  }
}

// Replaces every picture by one alternative.
class Alternative : public StoryPlayerDefaultDelegate {
 public:
  bool ShouldRenderAlternativeImageResource(const StoryPage&, const StoryImageResource&,
                                            const StoryImageResource*& alternative) override {
    // Hands out a pointer to the delegate's own member, so the delegate has to outlive its use;
    // the test keeps a shared pointer to it.
    alternative = &picture;
    return true;
  }
  // Its size differs from the 100 x 100 original, so the rendered size alone shows which picture
  // was used.
  StoryImageResource picture = LoadedPicture(300, 150, 1, "other");
};

TEST_F(StoryElementRenderingTest, TheImageDelegatesAlternativeAndTheBackgroundColour) {
  auto alternative = std::make_shared<Alternative>();
  context->ImageRendererDelegate = alternative;

  StoryElement element = StoryElement::Empty();
  element.BackgroundImage = LoadedPicture(100, 100);
  StoryElementRenderer& renderer = Render(element);
  // The size is taken from the alternative, not from the picture named by the element.
  EXPECT_EQ(renderer.RenderedSize(), (StoryElementSize{300, 150}));
  EXPECT_EQ(renderer.GetComponent<engine::Image>()->sprite, alternative->picture.Sprites[0]);

  // Without a picture the delegate is not asked; a valid colour fills the element.
  StoryElement coloured = StoryElement::Empty();
  coloured.Size = {50, 50};
  // The JSON gives no alpha, and the colour still comes out fully opaque.
  coloured.BackgroundColor = engine::JsonUtility::FromJson<StoryColor>(R"({"RGB":"00FF00"})");
  StoryElementRenderer& plain = Render(coloured);
  ASSERT_NE(plain.GetComponent<StoryColorRenderer>(), nullptr);
  EXPECT_EQ(plain.GetComponent<engine::Image>()->color, (engine::Color{0, 1, 0, 1}));
}

}  // namespace
}  // namespace vta::test
