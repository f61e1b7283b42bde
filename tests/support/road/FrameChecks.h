#pragma once
// Checks on the drawn frame that roads share: is something drawn here, in this colour, did this part of
// the screen change (a stroke), stay as it was (an undo), or is it empty (a black room, a white camera);
// is a lit 3D part seen in its own colour (a board, a cube, a figure's suit), a UI picture seen as it is.
//
//   auto before = road.Picture();
//   ASSERT_TRUE(road.Drag({600, 500}, {1200, 500}, 12));
//   auto after = road.Picture();
//   EXPECT_TRUE(frame::ChangedHere(road, *before, *after, frame::Around({900, 500}, 30), 0.3, "the stroke"));
//   EXPECT_TRUE(frame::DrawnHere(road, *after, frame::Around({900, 500}, 6), brush, 0.5, "the brush colour"));
//   EXPECT_TRUE(frame::NotFlat(road, *after, frame::Of("Canvas/Panel/Picture"), "the picture"));
//   EXPECT_TRUE(frame::PartShown(road, *after, "Board/Ground", "the board", 0.5));
//   EXPECT_TRUE(frame::PictureShown(road, *after, "Canvas/Album/Sticker", "the sticker"));
//
// Regions are screen pixels from the bottom left, like a road's points; a region is clipped to the frame.
// Colours match within `tolerance`, the sum of the red, green and blue differences. A check that fails keeps
// the frame and the scene tree (Road::KeepEvidence) and says what it saw.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/math/Math.h"
#include "tests/support/road/Road.h"

namespace engine {
class Camera;
class Texture2D;
}

namespace vta::test::frame {

using Result = ::testing::AssertionResult;

struct Region {
  int x = 0, y = 0, width = 0, height = 0;
};

// A square of side 2*half+1 around a point.
Region Around(engine::Vector2 centre, int half);
// The whole frame.
inline Region Whole() { return {0, 0, 1 << 20, 1 << 20}; }
// A rectangle of screen pixels (as RectTransformUtility::ScreenRectOf gives it).
Region FromRect(const engine::Rect& rect);
// The screen rectangle of a UI object, or where a camera (the main one unless named) sees a 3D object's
// renderer bounds (with those of its children: a figure of parts); empty when it is not there. `inset`
// shrinks it on every side (stay clear of an outline).
Region Of(const std::string& path, int inset = 0, const engine::Camera* camera = nullptr);

// A picture of known colours for a road's camera: red on the left half, green on the right, and a round
// yellow sun in the middle whose diameter is a third of the height. Bottom row first, like a texture's.
struct TestCard {
  static constexpr engine::Color32 Left{220, 40, 40, 255}, Right{40, 200, 60, 255}, Sun{250, 210, 40, 255};
  static std::shared_ptr<engine::Texture2D> Picture(int width = 320, int height = 240);
  // A folder of the card alone as a PNG picture, for the camera (camera.source), made under `under` (a
  // road's own folders, so no other test writes it).
  static std::string Folder(const std::string& under);
  // The sun's radius in a picture of that height.
  static float SunRadius(int height) { return static_cast<float>(height) / 6.0f; }
};

// A round disc of `colour` at `centre` with `radius` pixels: its colour just inside the rim along both
// axes and the other colours just outside it, so a picture stretched or squeezed (the disc an ellipse),
// or shown elsewhere, fails.
Result DrawnRound(Road& road, const engine::Texture2D& frame, engine::Vector2 centre, float radius,
                  engine::Color32 colour, const std::string& what, int tolerance = 60);

// A move between two screens that goes through black: frames run until the frame is all but black (for at
// most `waitSeconds`), then it must show something again within `seconds`; a longer stretch of full black
// (a screen that stays dark while it loads) fails, saying how long it lasted.
Result BlackAtMost(Road& road, float seconds, const std::string& what, float waitSeconds = 5);

// The sum of the red, green and blue differences.
int Distance(engine::Color32 a, engine::Color32 b);

// The share (0..1) of the region's pixels within `tolerance` of `colour`.
double ShareNear(const engine::Texture2D& frame, Region region, engine::Color32 colour, int tolerance = 40);
// The share of the region's pixels that differ by more than `tolerance` between two frames.
double ShareChanged(const engine::Texture2D& before, const engine::Texture2D& after, Region region, int tolerance = 40);
// The share of the region's pixels of `colour`'s hue whatever the light on it: their red, green and blue in
// the same proportions (each share of the sum within `tolerance`, 0..1), neither black nor white. A lit
// 3D part in its own colour is recognised in its light and in its shade.
double ShareInHue(const engine::Texture2D& frame, Region region, engine::Color32 colour, double tolerance = 0.08);
// The colour most of the region shows (its pixels grouped within 24 of each other).
engine::Color32 MostOf(const engine::Texture2D& frame, Region region);

// At least `minShare` of the region shows `colour`.
Result DrawnHere(Road& road, const engine::Texture2D& frame, Region region, engine::Color32 colour, double minShare,
                 const std::string& what, int tolerance = 40);
// At least `minShare` of the region shows `colour`'s hue, in any light (a lit figure, a painted model).
Result DrawnInHue(Road& road, const engine::Texture2D& frame, Region region, engine::Color32 colour, double minShare,
                  const std::string& what, double tolerance = 0.08);
// At most `maxShare` of the region shows `colour`'s hue (another figure than this one stands there).
Result NotDrawnInHue(Road& road, const engine::Texture2D& frame, Region region, engine::Color32 colour,
                     double maxShare, const std::string& what, double tolerance = 0.08);
// At most `maxShare` of the region shows `colour` (the stroke is gone, the sign not shown).
Result NotDrawnHere(Road& road, const engine::Texture2D& frame, Region region, engine::Color32 colour,
                    double maxShare, const std::string& what, int tolerance = 40);
// At least `minShare` of the region changed between the two frames.
Result ChangedHere(Road& road, const engine::Texture2D& before, const engine::Texture2D& after, Region region,
                   double minShare, const std::string& what, int tolerance = 40);
// At most `maxShare` of the region changed between the two frames.
Result UnchangedHere(Road& road, const engine::Texture2D& before, const engine::Texture2D& after, Region region,
                     double maxShare, const std::string& what, int tolerance = 40);
// The region is not one flat colour: no single colour covers more than `maxFlatShare` of it (a picture, a
// figure, a board is drawn there, not a blank, black or white sheet).
Result NotFlat(Road& road, const engine::Texture2D& frame, Region region, const std::string& what,
               double maxFlatShare = 0.9);

// A chevron of `colour` in the region points left (`direction` -1) or right (+1): its middle rows (its tip)
// reach further that way than its top and bottom rows (its arms' ends).
Result Points(Road& road, const engine::Texture2D& frame, Region region, engine::Color32 colour, int direction,
              const std::string& what, int tolerance = 60);

// The 3D part at `path` (a mesh in one colour: a board, a cube's body, a figure's suit) is seen in its own
// colour, in its light and shade: at least `minShare` of its screen region (as `camera`, else the main one,
// sees its bounds; `inset` pixels in from them) shows the hue of its material's colour.
Result PartShown(Road& road, const engine::Texture2D& frame, const std::string& path, const std::string& what,
                 double minShare = 0.3, int inset = 0, const engine::Camera* camera = nullptr);

// The picture of the UI image at `path` (an Image's sprite, a RawImage's texture) is seen as it is: over
// the image's screen rectangle (the picture's own shape inside it when the image keeps its aspect) the frame
// shows the picture's opaque pixels, tinted by the image's colour, at `minShare` of a grid of samples. A
// blank, a flat rectangle, another picture or one hidden under something else fails. A picture standing in
// the world (a flat mesh whose material's "_MainTexture" spans it) is judged the same way, each sample
// where the main camera sees that point of the mesh.
Result PictureShown(Road& road, const engine::Texture2D& frame, const std::string& path, const std::string& what,
                    double minShare = 0.7, int tolerance = 60);
// The same for a picture whose texture keeps no pixels of its own (a downloaded one, handed to the graphics
// and let go): `as` is that picture (its file decoded), and the image must show a texture of its size.
Result PictureShown(Road& road, const engine::Texture2D& frame, const std::string& path, const engine::Texture2D& as,
                    const std::string& what, double minShare = 0.7, int tolerance = 60);

}  // namespace vta::test::frame
