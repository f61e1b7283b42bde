// Rectangles under anchors and pivots, children following their parent, and canvases fitted to the screen.

#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/device/screen/Screen.h"
#include "engine/media/drawing/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/controls/DefaultControls.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
namespace ui = engine::DefaultControls;

namespace {

// Checks rectangle geometry by comparing the four world corners with screen pixels worked out by
// hand. Most tests hang rectangles under an overlay canvas of 1000 by 500, where world units and
// pixels agree, so the expected corners can be read straight off the screen. Others change the
// screen, the scaler or the camera and call ForceUpdateCanvases before measuring, because no frame
// runs in between. Two tests add a component to a plain object and check that its children survive
// the change of transform.
class RectTransformTest : public vta::test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    Screen::SetResolution(1000, 500);
    canvas = ui::CreateCanvas("Canvas");
  }
  // Usable once SetUp has made the canvas.
  RectTransform* Root() { return canvas->GetRectTransform(); }
  Canvas* canvas = nullptr;
};

// Compares x and y and leaves z out. The whole point is printed on a failure.
void ExpectNear(Vector3 actual, Vector2 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3) << ToString(actual);
  EXPECT_NEAR(actual.y, expected.y, 1e-3) << ToString(actual);
}

void ExpectCorners(const RectTransform& rt, Vector2 bottomLeft, Vector2 topRight) {
  // The corners run clockwise from the bottom left: bottom-left, top-left, top-right,
  // bottom-right.
  auto c = rt.GetWorldCorners();
  ExpectNear(c[0], bottomLeft);
  ExpectNear(c[1], {bottomLeft.x, topRight.y});
  ExpectNear(c[2], topRight);
  ExpectNear(c[3], {topRight.x, bottomLeft.y});
}

TEST_F(RectTransformTest, OverlayCanvasCoversTheScreenInPixels) {
  ExpectCorners(*Root(), {0, 0}, {1000, 500});
  Screen::SetResolution(800, 600);
  // The new resolution reaches the canvas rectangle through this update, as the test ticks no
  // frame.
  Canvas::ForceUpdateCanvases();
  ExpectCorners(*Root(), {0, 0}, {800, 600});
}

TEST_F(RectTransformTest, CanvasAddedToAPlainObjectGetsARectangleAndKeepsItsChildren) {
  SceneObject* obj = SceneObject::Create("Plain");
  // The child is attached before the canvas is added, so it has to be carried over to the
  // rectangle that takes the plain transform's place.
  SceneObject* child = SceneObject::Create("Child", &obj->GetTransform());
  auto* c = obj->AddComponent<Canvas>();
  ASSERT_NE(c->GetRectTransform(), nullptr);
  EXPECT_EQ(Find("Plain/Child"), child);
  Canvas::ForceUpdateCanvases();
  ExpectCorners(*c->GetRectTransform(), {0, 0}, {1000, 500});
}

TEST_F(RectTransformTest, CornersFollowAnchorsPivotAndSize) {
  struct Case {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
    Vector2 bottomLeft, topRight;
  };
  // The size is the anchor span plus sizeDelta, and the pivot lies at its anchor point plus
  // anchoredPosition. In the moved case the pivot is at (500 + 10, 250 - 20) = (510, 230), and
  // half of 100 by 50 on each side gives 460 to 560 and 205 to 255. With stretched margins the
  // size is 1000 - 20 by 500 - 40, centred on the screen.
  const Case cases[] = {
      {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {0, 0}, {450, 225}, {550, 275}},
      {"centred, moved", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {10, -20}, {460, 205}, {560, 255}},
      {"bottom-left corner, pivot at its corner", {0, 0}, {0, 0}, {0, 0}, {100, 50}, {5, 5}, {5, 5}, {105, 55}},
      {"top-right corner, pivot at its corner", {1, 1}, {1, 1}, {1, 1}, {100, 50}, {0, 0}, {900, 450}, {1000, 500}},
      {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -40}, {0, 0}, {10, 20}, {990, 480}},
      {"stretched across, fixed height at the top", {0, 1}, {1, 1}, {0.5f, 1}, {0, 60}, {0, 0}, {0, 440}, {1000, 500}},
      {"pivot off-centre on a stretched rect", {0, 0}, {1, 1}, {0, 0}, {-100, -100}, {50, 50}, {50, 50}, {950, 450}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RectTransform* rt = ui::CreateRect("R", Root(), {10, 10});
    // Each case sets all of the values that shape the rectangle, so the starting size of 10 by 10
    // has no effect on the result.
    rt->SetAnchors(c.anchorMin, c.anchorMax);
    rt->SetPivot(c.pivot);
    rt->SetSizeDelta(c.sizeDelta);
    rt->SetAnchoredPosition(c.anchoredPosition);
    ExpectCorners(*rt, c.bottomLeft, c.topRight);
    EXPECT_EQ(rt->AnchoredPosition(), c.anchoredPosition);
    DestroyImmediate(&rt->Object());
  }
}

TEST_F(RectTransformTest, ChildrenKeepTheirAnchoringWhenTheParentChanges) {
  RectTransform* panel = ui::CreateRect("Panel", Root(), {400, 200});
  RectTransform* fill = ui::CreateRect("Fill", panel, {0, 0});
  fill->Stretch();
  RectTransform* badge = ui::CreateRect("Badge", panel, {20, 20});
  // Both anchors sit on the panel's top-right corner, so the badge keeps its distance from that
  // corner when the panel grows.
  badge->SetAnchors({1, 1}, {1, 1});
  badge->SetAnchoredPosition({-10, -10});

  panel->SetSizeDelta({600, 300});
  // The panel now covers 200 to 800 and 100 to 400. The badge's centre is 10 in from its top-right
  // corner, at (790, 390), with 10 on each side.
  ExpectCorners(*fill, {200, 100}, {800, 400});
  ExpectCorners(*badge, {780, 380}, {800, 400});

  // A pivot moved keeps the anchored position, so the panel itself moves; its children go with it.
  panel->SetPivot({0, 0});
  // The bottom-left corner now sits where the centre was, at (500, 250). The panel reaches past
  // the screen's edge and is not cut to it.
  ExpectCorners(*panel, {500, 250}, {1100, 550});
  ExpectCorners(*badge, {1080, 530}, {1100, 550});

  // Setting the local position directly is read back as the anchored position.
  panel->SetLocalPosition({0, 0, 0});
  // The two values agree here because the panel's anchors lie at the canvas's pivot.
  EXPECT_EQ(panel->AnchoredPosition(), Vector2(0, 0));
  panel->SetLocalPosition({-100, 0, 0});
  EXPECT_EQ(panel->AnchoredPosition(), Vector2(-100, 0));
}

TEST_F(RectTransformTest, OffsetsAndEdgeInsets) {
  RectTransform* rt = ui::CreateRect("R", Root(), {0, 0});
  rt->Stretch();
  // OffsetMin runs from the lower anchor to the bottom-left corner and OffsetMax from the upper
  // anchor to the top-right one. Negative maximum values therefore pull the corner inwards: 1000 -
  // 30 = 970 and 500 - 40 = 460.
  rt->SetOffsetMin({10, 20});
  rt->SetOffsetMax({-30, -40});
  ExpectCorners(*rt, {10, 20}, {970, 460});
  EXPECT_EQ(rt->OffsetMin(), Vector2(10, 20));
  EXPECT_EQ(rt->OffsetMax(), Vector2(-30, -40));

  // Each call sets one axis only, so two are needed. The right edge lands at 1000 - 25 = 975 and
  // the left one 100 before it; the second call fixes the height against the top.
  rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Right, 25, 100);
  rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 0, 50);
  ExpectCorners(*rt, {875, 450}, {975, 500});

  rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 40);
  EXPECT_FLOAT_EQ(rt->GetRect().width, 40);
}

TEST_F(RectTransformTest, ObjectGainingARectTransformKeepsItsChildren) {
  SceneObject* parent = SceneObject::Create("Plain", Root());
  SceneObject* child = SceneObject::Create("Child", &parent->GetTransform());
  child->GetTransform().SetLocalPosition({3, 4, 0});
  // GetTransform returns the new rectangle from here on, so the parent's transform must be fetched
  // again after this call.
  auto* rt = parent->AddComponent<RectTransform>();
  ASSERT_EQ(&parent->GetTransform(), rt);
  ASSERT_EQ(rt->ChildCount(), 1u);
  EXPECT_EQ(&rt->GetChild(0)->Object(), child);
  EXPECT_EQ(child->GetTransform().LocalPosition(), Vector3(3, 4, 0));
  EXPECT_EQ(Find("Canvas/Plain/Child"), child);
}

TEST_F(RectTransformTest, ScalerSizesTheCanvasInReferenceUnits) {
  struct Case {
    const char* name;
    CanvasScaler::ScaleMode mode;
    CanvasScaler::ScreenMatchMode match;
    // A weight used by the matching mode only: 0 follows the width ratio and 1 the height ratio.
    // Halfway the ratios are averaged as logarithms, 2^((-1 + 0) / 2) = 0.7071, while expand takes
    // the smaller ratio and shrink the larger.
    float matchWidthOrHeight;
    float expectedScale;
  };
  // Screen 1000 x 500 against a reference of 2000 x 500: width ratio 0.5, height ratio 1.
  const Case cases[] = {
      {"constant pixel size", CanvasScaler::ScaleMode::ConstantPixelSize, {}, 0, 1.0f},
      {"match width", CanvasScaler::ScaleMode::ScaleWithScreenSize, CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 0, 0.5f},
      {"match height", CanvasScaler::ScaleMode::ScaleWithScreenSize, CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 1, 1.0f},
      {"halfway, in log space", CanvasScaler::ScaleMode::ScaleWithScreenSize, CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 0.5f, 0.70710678f},
      {"expand", CanvasScaler::ScaleMode::ScaleWithScreenSize, CanvasScaler::ScreenMatchMode::Expand, 0, 0.5f},
      {"shrink", CanvasScaler::ScaleMode::ScaleWithScreenSize, CanvasScaler::ScreenMatchMode::Shrink, 0, 1.0f},
  };
  auto* scaler = canvas->GetComponent<CanvasScaler>();
  scaler->referenceResolution = {2000, 500};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    scaler->uiScaleMode = c.mode;
    scaler->screenMatchMode = c.match;
    scaler->matchWidthOrHeight = c.matchWidthOrHeight;
    Canvas::ForceUpdateCanvases();
    EXPECT_NEAR(canvas->ScaleFactor(), c.expectedScale, 1e-5);
    // The canvas is measured in its own units: at scale 0.5 the 1000 pixels are 2000 units wide.
    EXPECT_NEAR(Root()->GetRect().width, 1000 / c.expectedScale, 1e-2);
    ExpectCorners(*Root(), {0, 0}, {1000, 500});  // always the whole screen
  }
}

TEST_F(RectTransformTest, CameraCanvasFillsTheViewAndMapsScreenPointsBack) {
  SceneObject* camObj = SceneObject::Create("Camera");
  auto* cam = camObj->AddComponent<Camera>();
  camObj->GetTransform().SetPosition({0, 0, -10});
  canvas->renderMode = RenderMode::ScreenSpaceCamera;
  canvas->worldCamera = cam;
  canvas->planeDistance = 5;
  // Fits the canvas to the camera's view before the box is placed and measured.
  Canvas::ForceUpdateCanvases();

  RectTransform* box = ui::CreateRect("Box", Root(), {100, 100}, {200, 0});
  // The box lies 200 to the right of the screen's centre: 500 + 200 = 700 across and 250 up. It
  // covers 650 to 750 and 200 to 300, so (749, 299) is just inside and 760 is outside.
  Vector2 centre = RectTransformUtility::ScreenCenter(*box, cam);
  EXPECT_NEAR(centre.x, 700, 1e-2);
  EXPECT_NEAR(centre.y, 250, 1e-2);
  EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(*box, {700, 250}, cam));
  EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(*box, {749, 299}, cam));
  EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(*box, {760, 250}, cam));
  Vector2 local;
  ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*box, {725, 260}, cam, local));
  // The local point counts from the box's pivot, its centre at (700, 250): 725 - 700 = 25 and 260
  // - 250 = 10.
  EXPECT_NEAR(local.x, 25, 1e-2);
  EXPECT_NEAR(local.y, 10, 1e-2);
}

}  // namespace
