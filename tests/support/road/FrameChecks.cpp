/*
 * Judges rendered frames: it finds the part of the screen where something should be, measures what
 * share of its pixels has a colour, a hue or a change, and turns that into a test result.
 * Coordinates are pixels counted from the lower left. Of, Around and FromRect make regions, and
 * the Share functions clip them to the frame before counting. The checks hold the share against a
 * limit and, when it is missed, say what was seen and have the road keep evidence. PartShown and
 * PictureShown take what to expect from the scene object itself, while BlackAtMost follows the
 * picture over time.
 */
#include "tests/support/road/FrameChecks.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <optional>
#include <sstream>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/io/Files.h"
#include "engine/math/Bounds.h"
#include "engine/media/drawing/Renderer.h"
#include "engine/media/images/Texture2D.h"
#include "engine/media/drawing/Camera.h"
#include "engine/media/drawing/Material.h"
#include "engine/media/drawing/Mesh.h"
#include "engine/media/images/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace vta::test::frame {
namespace {

// The region clipped to the frame.
Region Clip(const engine::Texture2D& frame, Region r) {
  // On a frame 100 wide, a region at x -10 with width 30 becomes x 0 with width 20. One at x 120
  // with width 10 would come out at -20, so the size is held at 0 and callers can test for an
  // empty region.
  const int x0 = std::max(0, r.x), y0 = std::max(0, r.y);
  const int x1 = std::min(frame.Width(), r.x + r.width), y1 = std::min(frame.Height(), r.y + r.height);
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

std::string Describe(Region r) {
  std::ostringstream s;
  s << r.width << "x" << r.height << " at " << r.x << "," << r.y;
  return s.str();
}

// The casts make the channels print as numbers; a stream would write bytes as characters. Alpha is
// left out, as it is in Distance.
std::string Describe(engine::Color32 c) {
  std::ostringstream s;
  s << "(" << int(c.r) << "," << int(c.g) << "," << int(c.b) << ")";
  return s.str();
}

// Rounds to whole percent for messages only. A share of 0.496 that misses a wanted 0.5 therefore
// prints as 50% beside a wanted 50%.
std::string Percent(double share) { return std::to_string(static_cast<int>(std::lround(share * 100))) + "%"; }

// Calls f for each pixel of the region, row by row. It does no clipping, so the region must
// already lie inside the frame if f reads pixels. A return inside f leaves that one pixel, not the
// loop.
template <typename F>
void ForEach(Region r, F&& f) {
  for (int y = r.y; y < r.y + r.height; ++y)
    for (int x = r.x; x < r.x + r.width; ++x) f(x, y);
}

}  // namespace

Region Around(engine::Vector2 centre, int half) {
  return {static_cast<int>(std::lround(centre.x)) - half, static_cast<int>(std::lround(centre.y)) - half, 2 * half + 1,
          2 * half + 1};
}

// Rounds outwards so that pixels the rectangle merely touches are included: from 2.3 to 5.1 gives
// x 2 and width 4, which is pixels 2 to 5.
Region FromRect(const engine::Rect& rect) {
  const int x0 = static_cast<int>(std::floor(rect.xMin())), y0 = static_cast<int>(std::floor(rect.yMin()));
  const int x1 = static_cast<int>(std::ceil(rect.xMax())), y1 = static_cast<int>(std::ceil(rect.yMax()));
  return {x0, y0, x1 - x0, y1 - y0};
}

// Finds the region an object covers: a UI element under a canvas by its screen rectangle, anything
// else by projecting the bounds of its active renderers and those of its children. A camera passed
// in forces the projection even for UI. The result is empty when the object, a camera or an active
// renderer is lacking, and it is not clipped to the frame.
Region Of(const std::string& path, int inset, const engine::Camera* camera) {
  engine::SceneObject* object = engine::Find(path);
  if (!object) return {};
  Region r;
  if (!camera && dynamic_cast<const engine::RectTransform*>(&object->GetTransform()) &&
      object->GetComponentInParent<engine::Canvas>()) {
    r = FromRect(engine::RectTransformUtility::ScreenRectOf(*object));
  } else {
    if (!camera) camera = engine::Camera::Main();
    if (!camera) return {};
    // Starts as an inside-out box, so the first projected corner sets all four sides.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    bool any = false;
    for (const engine::Renderer* renderer : object->GetComponentsInChildren<engine::Renderer>()) {
      if (!renderer->Object().ActiveInHierarchy()) continue;
      const engine::Bounds b = renderer->GetBounds();
      // The three low bits of i choose the side on x, y and z, which gives the eight corners of
      // the box. For i = 5 that is +x, -y, +z. All eight are needed because, seen at an angle, any
      // of them may be the outermost on the screen.
      for (int i = 0; i < 8; ++i) {
        const engine::Vector3 corner(b.center.x + ((i & 1) ? b.extents.x : -b.extents.x),
                                     b.center.y + ((i & 2) ? b.extents.y : -b.extents.y),
                                     b.center.z + ((i & 4) ? b.extents.z : -b.extents.z));
        const engine::Vector3 p = camera->WorldToScreenPoint(corner);
        // A point level with the camera or behind it has no usable place on the screen, and one
        // such corner would spoil the whole rectangle, so the object counts as out of view.
        if (p.z <= 0) return {};
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
        any = true;
      }
    }
    if (!any) return {};
    r = FromRect(engine::Rect(x0, y0, x1 - x0, y1 - y0));
  }
  // The inset trims soft or shared edges from each side. A width of 10 with inset 3 leaves 4, with
  // inset 5 leaves 0, and with 6 would be negative and gives the empty region. A negative inset
  // widens the region.
  r.x += inset, r.y += inset, r.width -= 2 * inset, r.height -= 2 * inset;
  if (r.width < 0 || r.height < 0) return {};
  return r;
}

// The sum of the three channel differences, from 0 for the same colour to 765 for black against
// white. Alpha plays no part. A tolerance of 24 thus allows 8 on each channel or 24 on one.
int Distance(engine::Color32 a, engine::Color32 b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

// The share is taken of the part of the region inside the frame, not of the whole region asked
// for. A region wholly off the frame gives 0, which fails a "drawn" check but satisfies a "not
// drawn" one.
double ShareNear(const engine::Texture2D& frame, Region region, engine::Color32 colour, int tolerance) {
  const Region r = Clip(frame, region);
  if (r.width == 0 || r.height == 0) return 0;
  long near = 0;
  ForEach(r, [&](int x, int y) { near += Distance(frame.GetPixel32(x, y), colour) <= tolerance; });
  return static_cast<double>(near) / (static_cast<double>(r.width) * r.height);
}

double ShareChanged(const engine::Texture2D& before, const engine::Texture2D& after, Region region, int tolerance) {
  // Clipped to both frames in turn, since they may differ in size and the same pixel is read from
  // each.
  const Region r = Clip(after, Clip(before, region));
  if (r.width == 0 || r.height == 0) return 0;
  long changed = 0;
  ForEach(r, [&](int x, int y) { changed += Distance(before.GetPixel32(x, y), after.GetPixel32(x, y)) > tolerance; });
  return static_cast<double>(changed) / (static_cast<double>(r.width) * r.height);
}

// Compares each channel's part of the whole brightness, so a colour and its darker shade match:
// 200, 100, 0 and 100, 50, 0 both give 0.67, 0.33, 0. The tolerance applies to each of the three
// proportions separately.
double ShareInHue(const engine::Texture2D& frame, Region region, engine::Color32 colour, double tolerance) {
  const Region r = Clip(frame, region);
  if (r.width == 0 || r.height == 0) return 0;
  const auto proportions = [](engine::Color32 c, double out[3]) {
    // At least 1, so that pure black gives three zeros and no division by zero.
    const double sum = std::max(1, c.r + c.g + c.b);
    out[0] = c.r / sum, out[1] = c.g / sum, out[2] = c.b / sum;
  };
  double want[3];
  proportions(colour, want);
  long near = 0;
  ForEach(r, [&](int x, int y) {
    const engine::Color32 c = frame.GetPixel32(x, y);
    // The sum runs from 0 to 765. Pixels passed over as too dark or too bright still count in the
    // divisor below, so they lower the share.
    const int sum = c.r + c.g + c.b;
    if (sum < 60 || sum > 720) return;  // black and white have every hue
    double seen[3];
    proportions(c, seen);
    near += std::abs(seen[0] - want[0]) <= tolerance && std::abs(seen[1] - want[1]) <= tolerance &&
            std::abs(seen[2] - want[2]) <= tolerance;
  });
  return static_cast<double>(near) / (static_cast<double>(r.width) * r.height);
}

// Finds the commonest colour by grouping: a pixel joins the first group whose founding colour is
// within 24, else it founds a new one. The founder stands for its group and is not averaged, so
// the answer is a colour really present in the frame. On a tie the earlier group wins, and an
// empty region gives a default colour.
engine::Color32 MostOf(const engine::Texture2D& frame, Region region) {
  const Region r = Clip(frame, region);
  struct Group {
    engine::Color32 colour;
    long count;
  };
  std::vector<Group> groups;
  ForEach(r, [&](int x, int y) {
    const engine::Color32 c = frame.GetPixel32(x, y);
    for (Group& g : groups)
      if (Distance(g.colour, c) <= 24) {
        ++g.count;
        return;
      }
    // At most 64 groups bound the work per pixel. In a picture with more colours than that, later
    // ones that fit no group are not counted.
    if (groups.size() < 64) groups.push_back({c, 1});
  });
  if (groups.empty()) return {};
  return std::max_element(groups.begin(), groups.end(), [](const Group& a, const Group& b) { return a.count < b.count; })
      ->colour;
}

// The evidence and the search for the commonest colour are made after the share has missed its
// limit, so a passing check costs one count.
Result DrawnHere(Road& road, const engine::Texture2D& frame, Region region, engine::Color32 colour, double minShare,
                 const std::string& what, int tolerance) {
  const double share = ShareNear(frame, region, colour, tolerance);
  if (share >= minShare) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << what << ": only " << Percent(share) << " of " << Describe(region) << " shows "
                                       << Describe(colour) << " (wanted " << Percent(minShare) << "; most of it is "
                                       << Describe(MostOf(frame, region)) << ")\n"
                                       << road.KeepEvidence("not-drawn");
}

// The counterpart of DrawnHere for things that light or shadow may brighten or darken, where the
// exact colour cannot be foretold.
Result DrawnInHue(Road& road, const engine::Texture2D& frame, Region region, engine::Color32 colour, double minShare,
                  const std::string& what, double tolerance) {
  const double share = ShareInHue(frame, region, colour, tolerance);
  if (share >= minShare) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << what << ": only " << Percent(share) << " of " << Describe(region)
                                       << " shows the hue of " << Describe(colour) << " (wanted " << Percent(minShare)
                                       << "; most of it is " << Describe(MostOf(frame, region)) << ")\n"
                                       << road.KeepEvidence("not-drawn");
}

// A share of 0 passes here, and that is also what a region off the frame gives. A caller who needs
// the place to be in view has to establish that separately.
Result NotDrawnInHue(Road& road, const engine::Texture2D& frame, Region region, engine::Color32 colour,
                     double maxShare, const std::string& what, double tolerance) {
  const double share = ShareInHue(frame, region, colour, tolerance);
  if (share <= maxShare) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << what << ": " << Percent(share) << " of " << Describe(region)
                                       << " still shows the hue of " << Describe(colour) << " (at most "
                                       << Percent(maxShare) << ")\n"
                                       << road.KeepEvidence("still-drawn");
}

// Passes at exactly maxShare. As with the hue, a region that misses the frame passes too, having
// nothing to count.
Result NotDrawnHere(Road& road, const engine::Texture2D& frame, Region region, engine::Color32 colour, double maxShare,
                    const std::string& what, int tolerance) {
  const double share = ShareNear(frame, region, colour, tolerance);
  if (share <= maxShare) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << what << ": " << Percent(share) << " of " << Describe(region) << " still shows "
                                       << Describe(colour) << " (at most " << Percent(maxShare) << ")\n"
                                       << road.KeepEvidence("still-drawn");
}

// A region off either frame counts as unchanged and fails here whenever minShare is above 0.
Result ChangedHere(Road& road, const engine::Texture2D& before, const engine::Texture2D& after, Region region,
                   double minShare, const std::string& what, int tolerance) {
  const double share = ShareChanged(before, after, region, tolerance);
  if (share >= minShare) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << what << ": only " << Percent(share) << " of " << Describe(region)
                                       << " changed (wanted " << Percent(minShare) << ")\n"
                                       << road.KeepEvidence("not-changed");
}

// The limit leaves room for small motion or noise, while the tolerance does so for each pixel's
// colour. A region off either frame counts as unchanged and passes.
Result UnchangedHere(Road& road, const engine::Texture2D& before, const engine::Texture2D& after, Region region,
                     double maxShare, const std::string& what, int tolerance) {
  const double share = ShareChanged(before, after, region, tolerance);
  if (share <= maxShare) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << what << ": " << Percent(share) << " of " << Describe(region)
                                       << " changed (at most " << Percent(maxShare) << ")\n"
                                       << road.KeepEvidence("changed");
}

// Fails when one colour fills too much of the region, as when nothing was drawn there. An
// off-frame region is turned away first, since its share of 0 would otherwise pass.
Result NotFlat(Road& road, const engine::Texture2D& frame, Region region, const std::string& what, double maxFlatShare) {
  const Region r = Clip(frame, region);
  if (r.width == 0 || r.height == 0)
    return ::testing::AssertionFailure() << what << ": the region " << Describe(region) << " is off the frame";
  const engine::Color32 most = MostOf(frame, r);
  // Counted afresh and not taken from MostOf, because there a pixel near two group colours went to
  // the earlier group. The tolerance is the same 24, so the share is at least that group's.
  const double share = ShareNear(frame, r, most, 24);
  if (share <= maxFlatShare) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << what << ": " << Percent(share) << " of " << Describe(r) << " is one colour "
                                       << Describe(most) << " (at most " << Percent(maxFlatShare) << ")\n"
                                       << road.KeepEvidence("flat");
}

// Tells which way an arrow points by comparing where its colour lies at mid-height with where it
// lies at the top and bottom. The direction is 1 for right and -1 for left, and the region should
// fit the arrow closely, since the bands are quarters of its height. Less than 4 rows would leave
// a quarter with none.
Result Points(Road& road, const engine::Texture2D& frame, Region region, engine::Color32 colour, int direction,
              const std::string& what, int tolerance) {
  const Region r = Clip(frame, region);
  if (r.width == 0 || r.height < 4)
    return ::testing::AssertionFailure() << what << ": the region " << Describe(region) << " is off the frame";
  // The mean x of the colour's pixels in a band of rows (from the bottom), or none there.
  const auto meanX = [&](int from, int to) -> std::optional<double> {
    double sum = 0;
    int n = 0;
    for (int y = r.y + from; y < r.y + to; ++y)
      for (int x = r.x; x < r.x + r.width; ++x)
        if (Distance(frame.GetPixel32(x, y), colour) <= tolerance) {
          sum += x;
          ++n;
        }
    // No pixel of the colour gives no value, which the caller reports as a lacking arrow, and
    // avoids dividing by zero.
    return n ? std::optional<double>(sum / n) : std::nullopt;
  };
  // For a height of 40, q is 10: the low band is rows 0 to 9, the tip band 15 to 24 and the high
  // band 30 to 39. The gaps between them keep the slopes of the arrow out of the comparison.
  const int q = r.height / 4;
  const auto tip = meanX(q + q / 2, r.height - q - q / 2);
  const auto low = meanX(0, q), high = meanX(r.height - q, r.height);
  if (!tip || !low || !high)
    return ::testing::AssertionFailure() << what << ": no " << Describe(colour) << " arrow in " << Describe(r) << "\n"
                                         << road.KeepEvidence("no-arrow");
  // With the tip at 60 and the ends at 48 and 52 the lead is 10, which points right. Taking the
  // middle of both ends cancels a slant of the whole arrow.
  const double lead = *tip - (*low + *high) / 2;  // the tip stands out the way the arrow points
  // More than two pixels are asked for, so a straight bar or a rounding difference does not pass
  // as an arrow. Multiplying by the direction lets one comparison serve both ways.
  if (lead * direction > 2) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << what << ": the arrow in " << Describe(r) << " points "
                                       << (lead > 2 ? "right" : lead < -2 ? "left" : "neither way") << ", not "
                                       << (direction < 0 ? "left" : "right") << "\n"
                                       << road.KeepEvidence("arrow-way");
}

// Paints a left and a right half in different colours with a disc in the middle, so that a
// mirrored, shifted or stretched picture shows as such.
std::shared_ptr<engine::Texture2D> TestCard::Picture(int width, int height) {
  auto picture = std::make_shared<engine::Texture2D>(width, height);
  const float cx = static_cast<float>(width) / 2, cy = static_cast<float>(height) / 2, r = SunRadius(height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // Half a pixel is added to measure from pixel centres, which keeps the disc symmetric. At
      // width 4 the distances are -1.5, -0.5, 0.5 and 1.5.
      const float dx = static_cast<float>(x) + 0.5f - cx, dy = static_cast<float>(y) + 0.5f - cy;
      picture->SetPixel32(x, y, dx * dx + dy * dy <= r * r ? Sun : x < width / 2 ? Left : Right);
    }
  picture->Apply();
  return picture;
}

// Writes the card as frame.png into a "camera" folder below the given one and returns that inner
// folder, not the file's path.
std::string TestCard::Folder(const std::string& under) {
  const std::string folder = under + "/camera";
  engine::Files::CreateDirectories(folder);
  engine::Files::WriteBytes(folder + "/frame.png", Picture()->EncodeToPNG());
  return folder;
}

// Samples eight points, two along each half axis: at 0.8 of the radius the colour must be there,
// at 1.25 it must not. For a radius of 20 that is 16 and 25 pixels out. A disc stretched to 30
// sideways still shows its colour at 25 and is caught.
Result DrawnRound(Road& road, const engine::Texture2D& frame, engine::Vector2 centre, float radius,
                  engine::Color32 colour, const std::string& what, int tolerance) {
  std::ostringstream wrong;
  const engine::Vector2 axes[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
  for (const engine::Vector2 axis : axes)
    for (const float at : {0.8f, 1.25f}) {
      const engine::Vector2 p = centre + axis * (radius * at);
      const int x = static_cast<int>(std::lround(p.x)), y = static_cast<int>(std::lround(p.y));
      if (x < 0 || y < 0 || x >= frame.Width() || y >= frame.Height()) {
        // A point off the frame counts as wrong, so a disc that is partly cut off fails. The loop
        // goes on, and the message lists each bad point.
        wrong << " " << x << "," << y << " is off the frame;";
        continue;
      }
      const engine::Color32 seen = frame.GetPixel32(x, y);
      const bool inside = Distance(seen, colour) <= tolerance;
      if (inside != (at < 1)) wrong << " " << x << "," << y << (at < 1 ? " (inside)" : " (outside)") << " shows " << Describe(seen) << ";";
    }
  if (wrong.str().empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << what << ": no round disc of " << Describe(colour) << " with radius " << radius
                                       << " at " << centre.x << "," << centre.y << ":" << wrong.str() << "\n"
                                       << road.KeepEvidence("not-round");
}

// Takes the expected colour from the object's own material, so a test need not repeat it, and
// compares by hue because shading changes the brightness. The renderer must be on the object
// itself, although the region from Of also takes in its children.
Result PartShown(Road& road, const engine::Texture2D& frame, const std::string& path, const std::string& what,
                 double minShare, int inset, const engine::Camera* camera) {
  engine::SceneObject* object = engine::Find(path);
  const auto* renderer = object ? object->GetComponent<engine::Renderer>() : nullptr;
  const std::shared_ptr<engine::Material> material = renderer ? renderer->SharedMaterial() : nullptr;
  if (!material) return ::testing::AssertionFailure() << what << ": no " << path << " with a material";
  const engine::Color c = material->color();
  // Clamped before the conversion, since a colour channel above 1 would not fit in a byte: 1.2
  // becomes 255.
  const auto channel = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
  const Region region = Of(path, inset, camera);
  if (region.width == 0 || region.height == 0) return ::testing::AssertionFailure() << what << ": " << path << " is not in view";
  return DrawnInHue(road, frame, region, engine::Color32(channel(c.r), channel(c.g), channel(c.b), 255), minShare, what);
}

namespace {
// Compares a picture's own pixels with what the frame shows at the same places. It first finds the
// texture, the part of it in use, its tint and a mapping from picture to screen, then samples a
// grid through that mapping. With `as` the pixels come from there, for textures that keep none of
// their own.
Result PictureShownWith(Road& road, const engine::Texture2D& frame, const std::string& path,
                        const engine::Texture2D* as, const std::string& what, double minShare, int tolerance) {
  engine::SceneObject* object = engine::Find(path);
  if (!object) return ::testing::AssertionFailure() << what << ": no " << path;
  std::shared_ptr<engine::Texture2D> picture;
  engine::Rect source;
  engine::Color tint{1, 1, 1, 1};
  bool keepAspect = false;
  // Where a point of the picture (u, v across it from its lower left) is seen on the screen, if at all.
  std::function<std::optional<engine::Vector2>(float, float)> seenAt;
  engine::Rect shown;
  // The kinds are tried in order: an Image with a sprite, then a RawImage, then a mesh. A texture
  // that is no Texture2D leaves `picture` null, which is reported below as no picture.
  if (const auto* image = object->GetComponent<engine::Image>(); image && image->sprite && image->sprite->GetTexture()) {
    picture = image->sprite->GetTexture();
    // A sprite may use part of a larger texture, so sampling has to stay within its rectangle.
    source = image->sprite->TextureRect();
    tint = image->color;
    keepAspect = image->preserveAspect;
  } else if (const auto* raw = object->GetComponent<engine::RawImage>()) {
    picture = std::dynamic_pointer_cast<engine::Texture2D>(raw->texture);
    if (picture) source = engine::Rect(0, 0, static_cast<float>(picture->Width()), static_cast<float>(picture->Height()));
    tint = raw->color;
  } else if (auto* renderer = object->GetComponent<engine::MeshRenderer>()) {
    // A picture in the world: a flat mesh (a quad) whose material shows a texture across its bounds.
    const auto* filter = object->GetComponent<engine::MeshFilter>();
    const std::shared_ptr<engine::Material> material = renderer->SharedMaterial();
    const engine::Camera* camera = engine::Camera::Main();
    if (filter && filter->sharedMesh && material && camera) {
      picture = std::dynamic_pointer_cast<engine::Texture2D>(material->GetTexture("_MainTexture"));
      if (picture) source = engine::Rect(0, 0, static_cast<float>(picture->Width()), static_cast<float>(picture->Height()));
      if (material->HasProperty("_Color")) tint = material->GetColor("_Color");  // else the shader's white
      const engine::Bounds local = filter->sharedMesh->GetBounds();
      const engine::Vector3 low = local.center - local.extents, size = local.extents * 2.0f;
      // Maps u and v across the mesh's local bounds, halfway through their depth, then through the
      // object's transform and the camera. Rotation and perspective are thus followed point by
      // point, which a screen rectangle could not do.
      seenAt = [object, camera, low, size](float u, float v) -> std::optional<engine::Vector2> {
        const engine::Vector3 world =
            object->GetTransform().TransformPoint({low.x + u * size.x, low.y + v * size.y, low.z + 0.5f * size.z});
        const engine::Vector3 at = camera->WorldToScreenPoint(world);
        if (at.z <= 0) return std::nullopt;
        return engine::Vector2(at.x, at.y);
      };
    }
  }
  // Also keeps the aspect ratio below from dividing by zero.
  if (!picture || source.width < 1 || source.height < 1)
    return ::testing::AssertionFailure() << what << ": " << path << " has no picture";
  if (as) {
    // The sizes must agree, because the source rectangle is measured in the shown texture's pixels
    // and is used to read from `as`.
    if (as->Width() != picture->Width() || as->Height() != picture->Height())
      return ::testing::AssertionFailure() << what << ": " << path << " shows a picture of " << picture->Width() << " x "
                                           << picture->Height() << ", not the " << as->Width() << " x " << as->Height()
                                           << " one expected\n" << road.KeepEvidence("picture-other");
  } else if (!picture->IsReadable()) {
    return ::testing::AssertionFailure() << what << ": " << path
                                         << "'s texture keeps no pixels to compare: give its picture as `as`";
  }
  const engine::Texture2D& pixels = as ? *as : *picture;
  if (!seenAt) {
    shown = engine::RectTransformUtility::ScreenRectOf(*object);
    // Repeats the fitting that preserveAspect does, with the picture centred in its rectangle. A
    // square picture in 200 by 100 is seen 100 wide, starting 50 in; without this the samples
    // would land on the empty sides.
    if (keepAspect) {
      const float aspect = source.width / source.height;
      if (shown.width / shown.height > aspect) {
        const float width = shown.height * aspect;
        shown = engine::Rect(shown.x + (shown.width - width) / 2, shown.y, width, shown.height);
      } else {
        const float height = shown.width / aspect;
        shown = engine::Rect(shown.x, shown.y + (shown.height - height) / 2, shown.width, height);
      }
    }
    seenAt = [shown](float u, float v) -> std::optional<engine::Vector2> {
      return engine::Vector2(shown.x + u * shown.width, shown.y + v * shown.height);
    };
  } else {
    // For a mesh the rectangle serves just the failure message. The samples go through seenAt.
    const auto a = seenAt(0, 0), b = seenAt(1, 1);
    if (a && b)
      shown = engine::Rect(std::min(a->x, b->x), std::min(a->y, b->y), std::abs(b->x - a->x), std::abs(b->y - a->y));
  }
  constexpr int kGrid = 24;
  int samples = 0, matching = 0;
  for (int j = 0; j < kGrid; ++j)
    for (int i = 0; i < kGrid; ++i) {
      // Samples the middles of a 24 by 24 grid, at most 576 points. The first lies at 0.5 / 24,
      // about 0.02, which keeps clear of the picture's very edge, where filtering mixes in the
      // background.
      const float u = (static_cast<float>(i) + 0.5f) / kGrid, v = (static_cast<float>(j) + 0.5f) / kGrid;
      const engine::Color32 own = pixels.GetPixel32(static_cast<int>(source.x + u * source.width),
                                                      static_cast<int>(source.y + v * source.height));
      if (own.a < 250) continue;  // what shows through is not the picture's
      const auto point = seenAt(u, v);
      if (!point) continue;
      const int x = static_cast<int>(point->x), y = static_cast<int>(point->y);
      // Points off the frame are left out of the count, so a picture that is partly out of view is
      // judged by the part that can be seen.
      if (x < 0 || y < 0 || x >= frame.Width() || y >= frame.Height()) continue;
      // The tint multiplies each channel, as in drawing: 200 under a tint of 0.5 is expected as
      // 100. The tint's alpha is not considered, so a half-faded picture is held against its full
      // colours.
      const auto channel = [](uint8_t c, float t) { return static_cast<int>(std::lround(c * std::clamp(t, 0.0f, 1.0f))); };
      const engine::Color32 expected(static_cast<uint8_t>(channel(own.r, tint.r)), static_cast<uint8_t>(channel(own.g, tint.g)),
                                     static_cast<uint8_t>(channel(own.b, tint.b)), 255);
      ++samples;
      matching += Distance(frame.GetPixel32(x, y), expected) <= tolerance;
    }
  // With nothing sampled there is no share to compute, and the check fails instead of dividing by
  // zero.
  if (samples == 0) return ::testing::AssertionFailure() << what << ": " << path << " is off the frame or has no opaque pixel";
  const double share = static_cast<double>(matching) / samples;
  if (share >= minShare) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << what << ": only " << Percent(share) << " of " << samples << " points of "
                                       << path << "'s picture are seen as it is (wanted " << Percent(minShare)
                                       << "; most of its rectangle is "
                                       << Describe(MostOf(frame, FromRect(shown))) << ")\n"
                                       << road.KeepEvidence("picture-unseen");
}
}  // namespace

// Reads the expected pixels from the object's own texture, which must therefore be readable.
Result PictureShown(Road& road, const engine::Texture2D& frame, const std::string& path, const std::string& what,
                    double minShare, int tolerance) {
  return PictureShownWith(road, frame, path, nullptr, what, minShare, tolerance);
}

// For a texture without readable pixels, or to prove that a particular picture is the one shown.
Result PictureShown(Road& road, const engine::Texture2D& frame, const std::string& path, const engine::Texture2D& as,
                    const std::string& what, double minShare, int tolerance) {
  return PictureShownWith(road, frame, path, &as, what, minShare, tolerance);
}

namespace {
// At least 98% of the frame is black (within 12 of it).
bool AllBlack(const engine::Texture2D& frame) {
  // The remaining 2% leaves room for something small that stays lit over a black screen.
  return ShareNear(frame, {0, 0, frame.Width(), frame.Height()}, engine::Color32(0, 0, 0, 255), 12) >= 0.98;
}
}  // namespace

// Waits for a black screen to come, then measures how long it lasts. It fails if black does not
// come within waitSeconds or lasts longer than `seconds`, and it returns at the first frame that
// is not black, so a later black spell is not looked at.
Result BlackAtMost(Road& road, float seconds, const std::string& what, float waitSeconds) {
  auto black = [&] {
    const auto frame = road.Picture();
    // No picture counts as not black, so it neither begins the dark time nor prolongs it.
    return frame && AllBlack(*frame);
  };
  if (auto dark = road.Until(what + " goes through black", black, waitSeconds); !dark) return dark;
  float dark = 0;
  // Adds the game's own frame time after each frame and looks at a new picture before going on.
  // With a limit of 1 s and frames of 0.25 s, black at a count of 1.0 is still accepted and at
  // 1.25 fails.
  for (; black(); dark += engine::Time::DeltaTime()) {
    if (dark > seconds)
      return ::testing::AssertionFailure() << what << ": the screen stays black for more than " << seconds << " s\n"
                                           << road.KeepEvidence("black");
    road.Frames(1);
  }
  return ::testing::AssertionSuccess();
}

}  // namespace vta::test::frame
