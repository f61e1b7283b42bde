// The game UI kit: hex colours, frame animation, the drag bridge, pop-in, text styles and the
// conversions from the story document.

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/SceneObject.h"
#include "engine/media/drawing/Camera.h"
#include "engine/media/images/Sprite.h"
#include "engine/media/images/Texture2D.h"
#include "engine/ui/Text.h"
#include "engine/ui/events/EventData.h"
#include "storygames/kit/AnimatedSprite.h"
#include "storygames/kit/ColorHexConverter.h"
#include "storygames/kit/DragForwardBridge.h"
#include "storygames/kit/StoryConversionExtensions.h"
#include "storygames/kit/UiAnimations.h"
#include "tests/support/EngineFixture.h"

namespace vta::test {
namespace {

// Each call makes a new texture and a new sprite, so two frames of the same size still differ as
// pointers. The animation checks tell frames apart by pointer alone.
std::shared_ptr<engine::Sprite> MakeSprite(int width = 100, int height = 100) {
  return engine::Sprite::Create(std::make_shared<engine::Texture2D>(width, height));
}

using GameKitTest = EngineFixture;

// The leading # and the letter case don't matter, and six digits imply alpha 255. With eight
// digits the last pair is the alpha: 80 in "00FF0080" reads as 128. Five digits or a non-hex
// letter give opaque black instead of a failure.
TEST(ColorHexConverterTest, ReadsSixOrEightDigitsAndWritesEight) {
  struct Case {
    const char* text;
    engine::Color32 expected;
  } cases[] = {
      {"#FF8000", {255, 128, 0, 255}},
      {"ff8000", {255, 128, 0, 255}},
      {"00FF0080", {0, 255, 0, 128}},
      {"#00ff0080", {0, 255, 0, 128}},
      {"12345", {0, 0, 0, 255}},
      {"GG0000", {0, 0, 0, 255}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Converting to Color32 compares whole bytes, so no tolerance is needed.
    EXPECT_EQ(engine::Color32(ColorHexConverter::HexToColor(c.text)), c.expected);
  }
  EXPECT_EQ(ColorHexConverter::ColorToHex({255, 128, 0, 255}), "#FF8000FF");
  // Four different values expose swapped channels, and 12 and 7 need a padding zero: the text is
  // "#0CC80721".
  const engine::Color32 odd{12, 200, 7, 33};
  EXPECT_EQ(engine::Color32(ColorHexConverter::HexToColor(ColorHexConverter::ColorToHex(odd))), odd);
}

TEST_F(GameKitTest, AnimateLoopsFramesAtItsDelayOrOnePerFrame) {
  engine::SceneObject* object = engine::SceneObject::Create("Ball");
  auto* renderer = object->AddComponent<engine::SpriteRenderer>();
  auto animation = std::make_shared<AnimatedSprite>();
  animation->SpriteList = {MakeSprite(), MakeSprite(), MakeSprite()};

  // The coroutine runs up to its first wait inside StartCoroutine, so frame 0 is already on the
  // renderer before a tick.
  engine::TaskHandle task = renderer->StartCoroutine(AnimationUtils::Animate(renderer, animation));
  EXPECT_EQ(renderer->sprite, animation->SpriteList[0]);
  // Delay still has its default here, so each tick moves on one frame: one tick gives index 1, and
  // two more pass index 2 and wrap to 0.
  TickFrames(1);
  EXPECT_EQ(renderer->sprite, animation->SpriteList[1]);
  TickFrames(2);
  EXPECT_EQ(renderer->sprite, animation->SpriteList[0]) << "after the last frame comes the first";
  // Without this stop, the first loop would go on writing to the same renderer beside the delayed
  // one.
  renderer->StopCoroutine(task);

  animation->Delay = 0.5f;
  renderer->StartCoroutine(AnimationUtils::Animate(renderer, animation));
  // 0.4 s is short of the 0.5 s delay, so frame 0 stays. The next 0.2 s brings the total to 0.6 s,
  // past one delay but not two, hence index 1.
  TickSeconds(0.4f);
  EXPECT_EQ(renderer->sprite, animation->SpriteList[0]);
  TickSeconds(0.2f);
  EXPECT_EQ(renderer->sprite, animation->SpriteList[1]);

  // One frame: shown, and the task ends.
  auto single = std::make_shared<AnimatedSprite>();
  single->SpriteList = {MakeSprite()};
  // The delayed loop's handle was not kept, so it is ended together with everything else running
  // on the renderer.
  renderer->StopAllCoroutines();
  renderer->StartCoroutine(AnimationUtils::Animate(renderer, single));
  EXPECT_EQ(renderer->sprite, single->SpriteList[0]);
}

TEST_F(GameKitTest, DragBridgeHandsOnWorldDeltasSinceTheLastStep) {
  engine::SceneObject* cameraObject = engine::SceneObject::Create("Main Camera");
  cameraObject->SetTag("MainCamera");
  cameraObject->GetTransform().SetPosition({0, 0, -10});
  auto* camera = cameraObject->AddComponent<engine::Camera>();
  camera->orthographic = true;
  // An orthographic view is twice orthographicSize high, so this is the world height of one pixel.
  // The same factor serves for x, as the view's width follows the pixel aspect.
  const float unitsPerPixel = 2 * camera->orthographicSize / static_cast<float>(camera->PixelHeight());

  auto* bridge = engine::SceneObject::Create("DragArea")->AddComponent<DragForwardBridge>();
  std::vector<engine::Vector2> deltas;
  // The handler holds a reference to the local vector, so the bridge must not emit after this test
  // returns.
  bridge->OnDragEvent.Connect([&](engine::Vector2 d) { deltas.push_back(d); });
  engine::PointerEventData data(nullptr);
  data.position = {100, 100};
  bridge->OnBeginDrag(data);
  // Begin and end without a move in between hand on nothing, not even a zero delta.
  bridge->OnEndDrag(data);
  EXPECT_TRUE(deltas.empty());

  bridge->OnBeginDrag(data);
  data.position = {200, 150};
  bridge->OnDrag(data);
  // The second step counts from the previous drag position, 200 to 150, giving -50 pixels.
  // Measured from the start at 100 it would be +50.
  data.position = {150, 150};
  bridge->OnDrag(data);
  ASSERT_EQ(deltas.size(), 2u);
  EXPECT_NEAR(deltas[0].x, 100 * unitsPerPixel, 1e-4);
  EXPECT_NEAR(deltas[0].y, 50 * unitsPerPixel, 1e-4);
  EXPECT_NEAR(deltas[1].x, -50 * unitsPerPixel, 1e-4);
  EXPECT_NEAR(deltas[1].y, 0, 1e-4);
}

TEST_F(GameKitTest, PopInRestartsFromZeroEachTimeItIsEnabled) {
  engine::SceneObject* object = engine::SceneObject::Create("Label");
  // The odd z value shows that the animation scales x but leaves depth alone.
  object->GetTransform().SetLocalScale({1, 1, 3});
  // Adding the component to an active object enables it at once, so the scale is zero before a
  // frame has passed.
  object->AddComponent<PopInAnimation>();
  EXPECT_FLOAT_EQ(object->GetTransform().LocalScale().x, 0);
  EXPECT_FLOAT_EQ(object->GetTransform().LocalScale().z, 3);
  TickSeconds(0.5f);
  EXPECT_FLOAT_EQ(object->GetTransform().LocalScale().x, 1);
  // Switching the object off and on enables the component again. No tick follows, so the zero must
  // come from enabling itself.
  object->SetActive(false);
  object->SetActive(true);
  EXPECT_FLOAT_EQ(object->GetTransform().LocalScale().x, 0);
}

TEST_F(GameKitTest, TextStylesAndConversionsFromTheDocument) {
  GameTextAttributes style;
  // A null label is reported as one error and the call returns normally.
  style.SetAttributes(nullptr);
  EXPECT_EQ(CountLogged(engine::LogLevel::Error, "[GameTextAttribute SetAttributes] Text is null and shouldn't be"), 1);

  StoryTextAttributes fallback = StoryTextAttributes::AttributesRecommendedByDefault();
  StoryText text;
  text._String.Value = "Score";
  // Only the size is set by the text itself. It wins over the fallback, while the remaining style
  // values come out as 20, 200 and white.
  text.UserDefinedAttributes._FontSize = 44;
  text.SetDefaultAttributes(&fallback);
  const GameTextAttributes converted = StoryConversionExtensions::ToGameTextAttributes(text);
  EXPECT_EQ(converted.FontSize, 44);
  EXPECT_EQ(converted.BestFitMinSize, 20);
  EXPECT_EQ(converted.BestFitMaxSize, 200);
  EXPECT_EQ(converted.DefaultText, "Score");
  EXPECT_EQ(engine::Color32(converted.TextColor), engine::Color32(255, 255, 255, 255));

  auto* label = engine::SceneObject::Create("Label")->AddComponent<engine::Text>();
  label->resizeTextForBestFit = false;
  converted.SetAttributes(label);
  EXPECT_EQ(label->fontSize, 44);
  EXPECT_EQ(label->resizeTextMaxSize, 200);
  EXPECT_EQ(label->text, "") << "the default text is the game's to place";

  StoryImageResource sheet;
  sheet.URL = "/ball.png";
  sheet.IsSpritesheet = true;
  // The document gives the delay in milliseconds and the animation keeps seconds: 250 becomes
  // 0.25.
  sheet.Animation.Delay = 250;
  sheet.Sprites = {MakeSprite(), MakeSprite()};
  auto animated = StoryConversionExtensions::ToAnimatedSprite(sheet);
  EXPECT_EQ(animated->SpriteList.size(), 2u);
  EXPECT_FLOAT_EQ(animated->Delay, 0.25f);
  // With the flag off, the 250 still stored in the record is ignored and the delay is 0, which the
  // animation plays as one frame per tick.
  sheet.IsSpritesheet = false;
  EXPECT_FLOAT_EQ(StoryConversionExtensions::ToAnimatedSprite(sheet)->Delay, 0);
  // An empty image record gives null, not an animation without frames, so callers can test for its
  // absence.
  EXPECT_EQ(StoryConversionExtensions::ToAnimatedSpriteIfGiven(StoryImageResource{}), nullptr);
}

}  // namespace
}  // namespace vta::test
