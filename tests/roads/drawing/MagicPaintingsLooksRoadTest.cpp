// Magic paintings as a child reads them, in English and in Hebrew: a priced page's lock says its price in
// stars on the button that pays it, and in the 3D mode the chick's buttons show running and jumping and its
// listening turn keeps its head on its body.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/media/drawing/Camera.h"
#include "engine/media/images/Sprite.h"
#include "engine/ui/Image.h"
#include "painting/magicpaintings/model3d/MPMagicDrawingModeRenderer.h"
#include "painting/magicpaintings/talking/MPTalkingModel.h"
#include "tests/roads/drawing/DrawingRoad.h"
#include "tests/support/road/FrameChecks.h"

namespace vta::test {
namespace {

constexpr const char* kLock = "MagicPaintingsCanvas/LockRoot/LockCard/";
constexpr const char* kNextPage = "MagicPaintingsCanvas/MiddleLayerRoot/NextDrawingButton";
constexpr const char* kActions = "MagicPaintingsCanvas/Model3DButtons/ActionButtons/Content/";

class MagicPaintingsLooksRoad : public DrawingRoad, public ::testing::WithParamInterface<const char*> {};

TEST_P(MagicPaintingsLooksRoad, ThePricedPageSaysItsPriceAndTheChicksButtonsAndHeadReadRight) {
  RoadOptions options = Granted();
  options.language = GetParam();
  options.microphoneFile = SpeechWav(Folders().data, 300, 1.2f);
  Road& road = Start(options);
  ASSERT_TRUE(OpenStation(road, "MagicDraw", "DrawingsMagicScene"));

  // The 3D mode of the page the activity opens on, once its bar is there (the play button takes no press on
  // a fresh page: the tap only waits for the bar and the curtain).
  ASSERT_TRUE(road.Tap("MagicPaintingsCanvas/TopSection/RightGroup/PlayButton", 15));
  road.Seconds(1);
  ASSERT_TRUE(road.Tap("MagicPaintingsCanvas/TopSection/RightGroup/3DButton"));
  ASSERT_TRUE(road.UntilActive("Model3D/AnimalPivot/Chick", 5));
  // Listening, the chick cocks its head on its neck: the head stays over the middle of the body.
  auto* mode = engine::FindObjectOfType<VTMagicPaintings::MPMagicDrawingModeRenderer>();
  ASSERT_TRUE(mode && mode->TalkingModel());
  auto* talking = mode->TalkingModel();
  ASSERT_TRUE(road.Until("the chick listens", [&] {
    return talking->CurrentState() == VTMagicPaintings::MPTalkingModel::TalkingState::Listening;
  }, 20));
  road.Seconds(0.5f);
  auto* view = engine::Find("Model3D")->GetTransform().Find("AnimalCamera")->Object().GetComponent<engine::Camera>();
  const frame::Region head = frame::Of("Model3D/AnimalPivot/Chick/Mesh/Head", 0, view);
  const frame::Region body = frame::Of("Model3D/AnimalPivot/Chick/Mesh/Body", 0, view);
  ASSERT_GT(body.width, 0);
  ASSERT_GT(head.width, 0);
  const float offset = std::fabs((head.x + head.width / 2.0f) - (body.x + body.width / 2.0f));
  EXPECT_LT(offset, 0.15f * static_cast<float>(body.width))
      << "the head swings " << offset << " px off the middle of a body " << body.width << " px wide ("
      << road.KeepEvidence("head-off") << ")";
  // Its buttons, shown with the talking: running and jumping.
  {
    const auto shown = road.Picture();
    ASSERT_TRUE(shown);
    for (const auto& [button, icon] : {std::pair{"RunButton", "run"}, std::pair{"JumpButton", "jump"}}) {
      const std::string path = std::string(kActions) + button + "/Face/Icon";
      const engine::SceneObject* object = engine::Find(path);
      const auto* image = object ? object->GetComponent<engine::Image>() : nullptr;
      EXPECT_TRUE(image && image->sprite && image->sprite->name == icon) << button << " shows its action's picture";
      EXPECT_TRUE(frame::PictureShown(road, *shown, path, std::string(button) + "'s picture"));
    }
  }

  EXPECT_SCREEN_OK(road);
  ASSERT_TRUE(road.Tap("MagicPaintingsCanvas/Model3DButtons/BackHolder/Content/BackButton"));
  ASSERT_TRUE(road.UntilGone("Model3D/AnimalPivot/Chick", 5));
  road.Seconds(3);

  // The gallery's pages, one by one, to the priced one: its lock card.
  ASSERT_TRUE(road.Until("the priced page", [&] {
    if (road.IsActive(std::string(kLock) + "LockButton")) return true;
    (void)road.Tap(kNextPage, 5);
    road.Seconds(1);
    return false;
  }, 30));
  road.Seconds(1);
  EXPECT_EQ(road.ShownText(std::string(kLock) + "LockButton/Face/Text"), "10") << "the price on the button";
  {
    const auto locked = road.Picture();
    ASSERT_TRUE(locked);
    EXPECT_TRUE(frame::PictureShown(road, *locked, std::string(kLock) + "LockButton/Face/Icon", "the star it pays with"));
    EXPECT_TRUE(frame::PictureShown(road, *locked, std::string(kLock) + "Padlock", "the padlock"));
    EXPECT_TRUE(frame::NotFlat(road, *locked, frame::Of(std::string(kLock) + "LockButton"), "the pay button"));
  }
  EXPECT_SCREEN_OK(road);
  // The page buttons still take the child to the other pages.
  ASSERT_TRUE(road.Tap("MagicPaintingsCanvas/MiddleLayerRoot/PreviousDrawingButton"));
  ASSERT_TRUE(road.UntilGone(std::string(kLock) + "LockButton", 5));
}

INSTANTIATE_TEST_SUITE_P(Languages, MagicPaintingsLooksRoad, ::testing::Values("en", "he"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace vta::test
