/*
 * Finds out which shape a picture shows. The picture is reduced to one outline, the outline to a
 * polygon with few corners, and Classify tries circle, triangle, square or rectangle, pentagon,
 * hexagon and star in that order, then the registered custom shapes; a plain PDShape means nothing
 * fitted. Measuring is done in picture pixels, and the built-in shapes are converted to world
 * units through the main camera as they are created. Custom definitions take their reference
 * outline from a texture and must be registered after the evaluator's Start, which empties the
 * list. The Hausdorff functions compare outlines by point distance and stand apart from this path.
 */
#include "shapedrawing/recognition/PDShapeEvaluator.h"

#include <algorithm>
#include <cmath>

#include <opencv2/imgproc.hpp>

#include "engine/io/Resources.h"
#include "engine/media/drawing/Camera.h"
#include "shapedrawing/physics/PDStore.h"

namespace VTPhysicsDrawings {

namespace {

std::vector<cv::Point> ToCv(const PDContour& contour) {
  std::vector<cv::Point> out;
  out.reserve(contour.size());
  for (const PDPoint& p : contour) out.emplace_back(p.x, p.y);
  return out;
}

std::vector<cv::Point2f> ToCvFloat(const PDContour& contour) {
  std::vector<cv::Point2f> out;
  out.reserve(contour.size());
  for (const PDPoint& p : contour) out.emplace_back(static_cast<float>(p.x), static_cast<float>(p.y));
  return out;
}

PDContour FromCv(const std::vector<cv::Point>& contour) {
  PDContour out;
  out.reserve(contour.size());
  for (const cv::Point& p : contour) out.push_back({p.x, p.y});
  return out;
}

// The contour of a picture whose convex hull is longest; a picture of more than two channels is turned
// grey and cut at 127 first.
PDContour ContourOf(const cv::Mat& picture) {
  cv::Mat work;
  if (picture.channels() > 2) {
    cv::Mat grey;
    cv::cvtColor(picture, grey, cv::COLOR_BGR2GRAY);
    cv::threshold(grey, work, 127, 255, cv::THRESH_BINARY);
  } else {
    work = picture.clone();
  }
  std::vector<std::vector<cv::Point>> contours;
  // RETR_LIST returns outer and inner outlines alike, without nesting. CHAIN_APPROX_NONE keeps all
  // the boundary pixels, so the circle test can check the whole outline and not just its corners.
  cv::findContours(work, contours, cv::RETR_LIST, cv::CHAIN_APPROX_NONE);
  if (contours.empty()) return {};
  size_t best = 0;
  if (contours.size() >= 2) {
    double longest = -1;
    for (size_t i = 0; i < contours.size(); ++i) {
      std::vector<int> hullIndices;
      // Outlines are ranked by hull perimeter, not by their own length, so a ragged small outline
      // cannot beat a larger one through its wiggles. On a tie the first one found stays.
      cv::convexHull(contours[i], hullIndices);
      std::vector<cv::Point> hull;
      hull.reserve(hullIndices.size());
      for (int index : hullIndices) hull.push_back(contours[i][static_cast<size_t>(index)]);
      const double perimeter = cv::arcLength(hull, true);
      if (perimeter > longest) {
        longest = perimeter;
        best = i;
      }
    }
  }
  return FromCv(contours[best]);
}

// The matrix borrows the picture's buffer, so it must not outlive the picture, and rgba must hold
// width × height × 4 bytes.
cv::Mat MatOf(const PDPicture& picture) {
  // The picture's rows are read in place; OpenCV copies what it changes.
  return cv::Mat(picture.height, picture.width, CV_8UC4, const_cast<uint8_t*>(picture.rgba.data()));
}

// The unsigned angle in degrees between two vectors (0 when either has no length).
float UnsignedAngle(engine::Vector2 a, engine::Vector2 b) {
  const float lengths = a.Magnitude() * b.Magnitude();
  if (lengths <= 0) return 0;
  // Rounding can push the quotient slightly beyond 1, for which acos would give NaN.
  const float cosine = engine::Mathf::Clamp((a.x * b.x + a.y * b.y) / lengths, -1.0f, 1.0f);
  return std::acos(cosine) * engine::Mathf::Rad2Deg;
}

// The tolerance is a percentage of closeness, so a higher value is stricter: 80 with an ideal of
// 90 accepts 72 to 108, and 100 accepts only 90 itself.
bool InBand(float value, float ideal, float tolerance) {
  return value >= tolerance * ideal / 100.0f && value <= (200.0f - tolerance) * ideal / 100.0f;
}

// Splits alternating corners: of ten points, first = 0 takes 0, 2, 4, 6, 8 and first = 1 takes the
// others.
PDContour Pick(const PDContour& points, size_t first) {
  PDContour out;
  for (size_t i = first; i < points.size(); i += 2) out.push_back(points[i]);
  return out;
}

engine::Vector2 Minus(const PDPoint& p, engine::Vector2 c) {
  return {static_cast<float>(p.x) - c.x, static_cast<float>(p.y) - c.y};
}

}  // namespace

// ---- contours and polygons ----

void PDShapeEvaluator::RetrieveContour(const PDPicture& picture, PDContour& contour, bool) {
  contour = picture.width > 0 && picture.height > 0 ? ContourOf(MatOf(picture)) : PDContour{};
}

void PDShapeEvaluator::RetrieveApproxPoly(const PDContour& contour, PDContour& approxPoly, double factor,
                                          double smallLength, double smallFactor, double bigLength,
                                          double bigFactor) {
  // The output is cleared before the input is read, so the two arguments must not be the same
  // contour.
  approxPoly.clear();
  if (contour.empty()) return;
  const std::vector<cv::Point2f> points = ToCvFloat(contour);
  const double length = cv::arcLength(points, true);
  // The allowed deviation is a percentage of the closed outline's length, chosen by that length:
  // 800 pixels with a factor of 2 give 16 pixels. The big limit is tested first and wins if the
  // limits overlap.
  const double epsilon = length >= bigLength     ? length * bigFactor / 100.0
                         : length >= smallLength ? length * factor / 100.0
                                                 : length * smallFactor / 100.0;
  std::vector<cv::Point2f> approx;
  cv::approxPolyDP(points, approx, epsilon, true);
  for (const cv::Point2f& p : approx) approxPoly.push_back({static_cast<int>(p.x), static_cast<int>(p.y)});
}

void PDShapeEvaluator::RetrieveApproxPoly(const PDContour& contour, PDContour& approxPoly) const {
  RetrieveApproxPoly(contour, approxPoly, MaximumApproxPolygonFactor, SmallPolygonLength,
                     SmallMaximumApproxPolygonFactor, BigPolygonLength, BigMaximumApproxPolygonFactor);
}

// This is the centre of the enclosed area, not the average of the points, so unevenly spaced
// corners do not pull it aside. The points must be in outline order and enclose an area, which is
// the divisor.
engine::Vector2 PDShapeEvaluator::CentroidVector(const PDContour& points) {
  const cv::Moments m = cv::moments(ToCv(points));
  return {static_cast<float>(m.m10 / m.m00), static_cast<float>(m.m01 / m.m00)};
}

PDPoint PDShapeEvaluator::CentroidPoint(const PDContour& points) {
  const cv::Moments m = cv::moments(ToCv(points));
  return {static_cast<int>(m.m10 / m.m00), static_cast<int>(m.m01 / m.m00)};
}

float PDShapeEvaluator::MeanRadius(const PDContour& points, engine::Vector2 centroid) {
  if (points.empty()) return 0;
  float sum = 0;
  for (const PDPoint& p : points) sum += Minus(p, centroid).Magnitude();
  return sum / static_cast<float>(points.size());
}

float PDShapeEvaluator::ConvertPixelToWorldUnit(float pixels) const {
  engine::Camera* camera = _MainCamera.Get();
  if (!camera) return pixels;
  // The scale is the world distance between two neighbouring screen pixels: at 0.01 units per
  // pixel, 150 pixels become 1.5 units. Without a camera the value stays in pixels.
  const engine::Vector3 a = camera->ScreenToWorldPoint({0, 0, 0});
  const engine::Vector3 b = camera->ScreenToWorldPoint({1, 0, 0});
  return pixels * engine::Vector3::Distance(a, b);
}

// Picture rows grow downwards and world y upwards, hence the minus sign. At 0.01 units per pixel,
// (100, 50) becomes (1, -0.5, 0), measured from the picture's top left corner.
std::vector<engine::Vector3> PDShapeEvaluator::ConvertPointToWorldVector(const PDContour& points) const {
  std::vector<engine::Vector3> out;
  for (const PDPoint& p : points)
    out.emplace_back(ConvertPixelToWorldUnit(static_cast<float>(p.x)), -ConvertPixelToWorldUnit(static_cast<float>(p.y)),
                     0.0f);
  return out;
}

// Entry i holds the side from corner i to the next one and the angle at corner i. Angles are
// unsigned and at most 180, so an inward corner of 252 degrees is reported as 108; callers that
// care test convexity separately.
void PDShapeEvaluator::ComputePolyDimensionsAndAngles(const PDContour& points, std::vector<float>& dimensions,
                                                      std::vector<float>& angles) {
  dimensions.clear();
  angles.clear();
  const size_t n = points.size();
  for (size_t i = 0; i < n; ++i) {
    const PDPoint& v = points[i];
    const PDPoint& next = points[(i + 1) % n];
    // Adding n before subtracting keeps the unsigned index from wrapping below zero at corner 0.
    const PDPoint& previous = points[(i + n - 1) % n];
    const engine::Vector2 toNext(static_cast<float>(next.x - v.x), static_cast<float>(next.y - v.y));
    const engine::Vector2 toPrevious(static_cast<float>(previous.x - v.x), static_cast<float>(previous.y - v.y));
    dimensions.push_back(toNext.Magnitude());
    angles.push_back(UnsignedAngle(toPrevious, toNext));
  }
}

// An empty list passes, so callers check the number of corners first.
bool PDShapeEvaluator::RegularPolygon(const std::vector<float>& angles, float regularAngle) const {
  return std::all_of(angles.begin(), angles.end(),
                     [&](float a) { return InBand(a, regularAngle, MaximumRegularPolygonApprox); });
}

bool PDShapeEvaluator::StraightSided(const PDContour& contour) const {
  PDContour polygon;
  RetrieveApproxPoly(contour, polygon);
  if (polygon.size() < 3 || polygon.size() > 6) return false;
  // A polygon's outline lies on its few corners' straight sides; a circle bulges out between them (by a
  // fifth of the polygon's area or more at these approximation factors).
  const double outline = std::fabs(cv::contourArea(ToCv(contour)));
  const double corners = std::fabs(cv::contourArea(ToCv(polygon)));
  // A circle reduced to a regular hexagon has an area of 3.14 r² against the hexagon's 2.60 r²,
  // about 21 percent more. With an allowed excess of 10, a polygon of 1000 square pixels accepts
  // an outline of up to 1100.
  return corners > 0 && outline <= corners * (1.0 + MaximumPolygonAreaExcess / 100.0);
}

// ---- the tests ----

std::shared_ptr<PDShape> PDShapeEvaluator::Classify(const PDPicture& picture, bool debug) const {
  PDContour contour;
  RetrieveContour(picture, contour, debug);
  if (contour.empty()) return std::make_shared<PDShape>();

  // A circle: a fine polygon of many corners, every contour point near the mean radius.
  PDContour approx;
  // The small limit of 0 switches the small case off. Outlines of 10000 pixels or more get a
  // deviation of 0, and shorter ones use the circle factor.
  RetrieveApproxPoly(contour, approx, MaximumApproxCirclePolygonFactor, 0, 0, 10000, 0);
  if (approx.size() >= 10) {
    const engine::Vector2 c = CentroidVector(approx);
    const float r = MeanRadius(approx, c);
    const float f = MaximumApproxCircleRadiusFactor;
    // The radius comes from the polygon's corners, but the whole outline is checked against it:
    // with a factor of 80 and a radius of 100, a single point outside 80 to 120 rules the circle
    // out.
    const bool round = std::all_of(contour.begin(), contour.end(), [&](const PDPoint& p) {
      const float d = Minus(p, c).Magnitude();
      return d >= r * f / 100.0f && d <= r * (200.0f - f) / 100.0f;
    });
    if (round && !StraightSided(contour)) return std::make_shared<PDCircle>(ConvertPixelToWorldUnit(r), CircleSides);
  }

  // The circle test's fine polygon is replaced here by one made with the ordinary factors; the
  // tests below count the corners of this one.
  RetrieveApproxPoly(contour, approx);
  std::vector<float> dimensions, angles;
  ComputePolyDimensionsAndAngles(approx, dimensions, angles);
  const float f = MaximumRegularPolygonApprox;
  const std::vector<cv::Point> cvApprox = ToCv(approx);

  if (approx.size() == 3) return std::make_shared<PDTriangle>(ConvertPointToWorldVector(approx));

  if (approx.size() == 4 && RegularPolygon(angles, 90)) {
    const cv::RotatedRect rect = cv::minAreaRect(ToCvFloat(approx));
    const float w = rect.size.width, h = rect.size.height;
    // With a factor of 80, ratios from 0.8 to 1.2 count as square: 90 by 100 gives a square of
    // side 95, the mean, while 200 by 100 stays a rectangle. The angle changes sign because
    // picture y points down and world y points up.
    const float ratio = h != 0 ? w / h : 0.0f;
    if (ratio >= f / 100.0f && ratio <= (200.0f - f) / 100.0f)
      return std::make_shared<PDSquare>(ConvertPixelToWorldUnit((w + h) * 0.5f), -rect.angle);
    return std::make_shared<PDRectangle>(ConvertPixelToWorldUnit(w), ConvertPixelToWorldUnit(h), -rect.angle);
  }

  // The regular pentagon's corner of 108 degrees lies within the band around 105; a factor of 80
  // accepts 84 to 126. The rotation is measured from (0, -1), which is up in the picture, to the
  // first corner.
  if (approx.size() == 5 && cv::isContourConvex(cvApprox) && RegularPolygon(angles, 105)) {
    const engine::Vector2 c = CentroidVector(approx);
    return std::make_shared<PDPentagon>(ConvertPixelToWorldUnit(MeanRadius(approx, c)),
                                        UnsignedAngle({0, -1}, Minus(approx[0], c)));
  }

  if (approx.size() == 6 && cv::isContourConvex(cvApprox) && RegularPolygon(angles, 120)) {
    const engine::Vector2 c = CentroidVector(approx);
    return std::make_shared<PDHexagon>(ConvertPixelToWorldUnit(MeanRadius(approx, c)),
                                       UnsignedAngle({1, 0}, Minus(approx[0], c)));
  }

  if (approx.size() == 10 && !cv::isContourConvex(cvApprox)) {
    // With a factor of 80 the limits are 12 and 48 degrees, which take in the 36 degree tips of a
    // regular five-pointed star.
    const float lower = f * 15.0f / 100.0f;
    const float upper = (200.0f - f * 0.5f) * 30.0f / 100.0f;
    auto tips = [&](size_t first) {
      for (size_t i = first; i < angles.size(); i += 2)
        if (angles[i] < lower || angles[i] > upper) return false;
      return true;
    };
    // The polygon may begin at a tip or at a notch, so either set of alternating corners may be
    // the tips. The smaller of the two mean radii is then the inner one.
    if (tips(0) || tips(1)) {
      const PDContour even = Pick(approx, 0), odd = Pick(approx, 1);
      const float rE = ConvertPixelToWorldUnit(MeanRadius(even, CentroidVector(even)));
      const float rO = ConvertPixelToWorldUnit(MeanRadius(odd, CentroidVector(odd)));
      return std::make_shared<PDStar>(std::min(rE, rO), std::max(rE, rO),
                                      UnsignedAngle({0, -1}, Minus(approx[0], CentroidVector(approx))));
    }
  }

  // Custom shapes are tried only once the scene has registered at least six.
  if (_CustomShapes.size() > 5) {
    const std::vector<cv::Point> cvContour = ToCv(contour);
    const cv::Rect r = cv::boundingRect(cvContour);
    // Leaves a margin of 5 pixels on all sides. An 80 by 60 box at (300, 200) gets a 90 by 70
    // canvas, and the offset (-295, -195) moves its corner to (5, 5).
    cv::Mat outline = cv::Mat::zeros(r.height + 10, r.width + 10, CV_8UC1);
    const std::vector<std::vector<cv::Point>> all{cvContour};
    cv::drawContours(outline, all, 0, cv::Scalar(255), 1, cv::LINE_8, cv::noArray(), 2147483647,
                     cv::Point(5 - r.x, 5 - r.y));
    for (const auto& definition : _CustomShapes) {
      if (!definition || definition->Size.width <= 0 || definition->Size.height <= 0) continue;
      cv::Mat resized;
      // The outline is stretched to the definition's texture size without keeping its proportions.
      // It has one channel, so ContourOf skips the threshold and grey pixels from the resizing
      // count as part of the line.
      cv::resize(outline, resized, cv::Size(definition->Size.width, definition->Size.height));
      // The first match wins, so the order of registration decides between similar shapes.
      if (definition->Match(ContourOf(resized))) return definition->BuildShape();
    }
  }
  return std::make_shared<PDShape>();
}

void PDShapeEvaluator::AddCustomShape(std::shared_ptr<PDCustomShapeDefinition> definition) {
  _CustomShapes.push_back(std::move(definition));
}

// Definitions added before this runs are lost, which is why PDCustomShapesHelper waits before
// registering.
void PDShapeEvaluator::Start() { _CustomShapes.clear(); }

void PDShapeEvaluator::OnLowMemory() { engine::Resources::UnloadUnusedAssets(); }

// ---- comparisons the activity does not use ----

std::array<float, 3> PDShapeEvaluator::MatchShapes(const PDContour& a, const PDContour& b, PDPicture* debugPicture) {
  const std::vector<cv::Point> ca = ToCv(a), cb = ToCv(b);
  if (debugPicture && !ca.empty() && !cb.empty()) {
    const cv::Rect ra = cv::boundingRect(ca), rb = cv::boundingRect(cb);
    const cv::Size size(std::max(ra.width, rb.width), std::max(ra.height, rb.height));
    cv::Mat mat = cv::Mat::zeros(size, CV_8UC4);
    auto draw = [&](const std::vector<cv::Point>& contour, const cv::Rect& box, const cv::Scalar& colour) {
      // Centres a contour's box on the shared canvas: on a width of 100, a box 60 wide at x = 10
      // gets the offset 10 and starts at 20.
      const cv::Point offset((size.width - box.width) / 2 - box.x, (size.height - box.height) / 2 - box.y);
      cv::drawContours(mat, std::vector<std::vector<cv::Point>>{contour}, 0, colour, 5, cv::LINE_8, cv::noArray(),
                       2147483647, offset);
    };
    draw(ca, ra, cv::Scalar(0, 255, 0, 255));
    draw(cb, rb, cv::Scalar(255, 0, 0, 255));
    debugPicture->width = size.width;
    debugPicture->height = size.height;
    debugPicture->rgba.assign(mat.data, mat.data + mat.total() * 4);
  }
  // The three values compare moments that do not depend on position, size or rotation; smaller
  // means more alike, and identical contours give 0.
  return {static_cast<float>(cv::matchShapes(ca, cb, cv::CONTOURS_MATCH_I1, 0)),
          static_cast<float>(cv::matchShapes(ca, cb, cv::CONTOURS_MATCH_I2, 0)),
          static_cast<float>(cv::matchShapes(ca, cb, cv::CONTOURS_MATCH_I3, 0))};
}

// Measures one direction only: the largest distance from a point of a to its nearest point of b.
// For a = {(0,0)} and b = {(0,0), (3,4)} it is 0, but 5 with the arguments exchanged. An empty a
// gives 0; an empty b with points in a gives 1000000.
float PDShapeEvaluator::HausdorffDistance(const PDContour& a, const PDContour& b) {
  float largest = 0;
  for (const PDPoint& p : a) {
    float smallest = 1000000.0f;
    for (const PDPoint& q : b) {
      const float d = std::hypot(static_cast<float>(p.x - q.x), static_cast<float>(p.y - q.y));
      if (d < smallest) smallest = d;
      if (d == 0) break;
    }
    largest = std::max(largest, smallest);
  }
  return largest;
}

namespace {

// Scales the groups of A to B's bounding box and centres both on the middle of the larger box.
void Fit(std::vector<PDContour>& groupA, std::vector<PDContour>& groupB, bool scale) {
  auto joined = [](const std::vector<PDContour>& groups) {
    PDContour all;
    for (const PDContour& g : groups) all.insert(all.end(), g.begin(), g.end());
    return all;
  };
  PDContour allA = joined(groupA), allB = joined(groupB);
  if (allA.empty() || allB.empty()) return;
  cv::Rect boxA = cv::boundingRect(ToCv(allA));
  const cv::Rect boxB = cv::boundingRect(ToCv(allB));
  if (scale && boxA.width > 0 && boxA.height > 0) {
    // The larger ratio is used for both axes, which keeps A's proportions: 50 by 40 against 100 by
    // 60 gives 2 and 1.5, so A becomes 100 by 80. All groups share this factor, so their
    // arrangement survives.
    const double ratio =
        std::max(static_cast<double>(boxB.width) / boxA.width, static_cast<double>(boxB.height) / boxA.height);
    for (PDContour& g : groupA)
      for (PDPoint& p : g)
        p = {static_cast<int>(std::nearbyint(p.x * ratio)), static_cast<int>(std::nearbyint(p.y * ratio))};
    // The joined copy and its box still describe the unscaled points, and the centring below needs
    // the new ones.
    allA = joined(groupA);
    boxA = cv::boundingRect(ToCv(allA));
  }
  const PDPoint middle{std::max(boxA.width, boxB.width) / 2, std::max(boxA.height, boxB.height) / 2};
  auto centre = [&](std::vector<PDContour>& groups, const PDContour& all) {
    const PDPoint c = PDShapeEvaluator::CentroidPoint(all);
    for (PDContour& g : groups)
      for (PDPoint& p : g) p = {p.x - c.x + middle.x, p.y - c.y + middle.y};
  };
  centre(groupA, allA);
  centre(groupB, allB);
}

float Symmetric(const PDContour& a, const PDContour& b) {
  return std::max(PDShapeEvaluator::HausdorffDistance(a, b), PDShapeEvaluator::HausdorffDistance(b, a));
}

}  // namespace

float PDShapeEvaluator::GetHausdorffDistance(const PDContour& a, const PDContour& b, bool scale) {
  // Fit moves and scales points in place, so it works on copies and the caller's contours stay as
  // they were.
  std::vector<PDContour> groupA{a}, groupB{b};
  Fit(groupA, groupB, scale);
  return Symmetric(groupA[0], groupB[0]);
}

float PDShapeEvaluator::GetHausdorffDistance(const std::vector<PDContour>& listsA, const std::vector<PDContour>& listsB,
                                             std::vector<int>& abRelation, std::vector<float>& abClassification) {
  std::vector<PDContour> groupA = listsA, groupB = listsB;
  Fit(groupA, groupB, true);
  // A group keeps relation -1 and the value 1000000 when B has no groups. Several groups of A may
  // point to the same group of B, because matches are not reserved.
  abRelation.assign(groupA.size(), -1);
  abClassification.assign(groupA.size(), 0.0f);
  for (size_t i = 0; i < groupA.size(); ++i) {
    float best = 1000000.0f;
    for (size_t j = 0; j < groupB.size(); ++j) {
      const float d = HausdorffDistance(groupA[i], groupB[j]);
      if (d < best) {
        best = d;
        abRelation[i] = static_cast<int>(j);
      }
    }
    abClassification[i] = best;
  }
  // The returned distance treats all groups as one cloud of points, independent of the pairing
  // above.
  PDContour allA, allB;
  for (const PDContour& g : groupA) allA.insert(allA.end(), g.begin(), g.end());
  for (const PDContour& g : groupB) allB.insert(allB.end(), g.begin(), g.end());
  return Symmetric(allA, allB);
}

// ---- custom shapes ----

void PDCustomShapeDefinition::Initialize() {
  // The reference outline is built once and then kept. Without a texture it stays null, and Match
  // then refuses everything.
  if (!_contour && Texture) _contour = std::make_shared<PDContour>(GetContour(*Texture, true));
}

PDContour PDCustomShapeDefinition::GetContour(const engine::Texture2D& texture, bool main) {
  PDPicture picture;
  picture.width = texture.Width();
  picture.height = texture.Height();
  picture.rgba.resize(static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height) * 4);
  const auto pixels = texture.Pixels();
  // Textures keep their bottom row first; the picture starts at the top.
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      const engine::Color32 c = pixels[static_cast<size_t>((picture.height - 1 - y) * picture.width + x)];
      uint8_t* out = &picture.rgba[(static_cast<size_t>(y) * static_cast<size_t>(picture.width) + static_cast<size_t>(x)) * 4];
      out[0] = c.r;
      out[1] = c.g;
      out[2] = c.b;
      out[3] = c.a;
    }
  }
  // Only the main outline sets Size, the size to which Classify stretches a drawing before Match
  // sees it.
  if (main) Size = {picture.width, picture.height};
  PDContour contour;
  if (PDStore::InstanceExists()) PDStore::Instance()->RetrieveContour(picture, contour, false);
  else PDShapeEvaluator::RetrieveContour(picture, contour, false);
  return contour;
}

bool PDCustomShapeDefinition::Match(const PDContour& contour) const {
  if (contour.empty() || !_contour || _contour->empty() || !PDStore::InstanceExists()) return false;
  PDContour approx;
  if (!PDStore::Instance()->RetrieveApproxPoly(contour, approx)) return false;
  // Convexity and the number of corners are settled on the simplified polygon before the full
  // outlines are compared.
  if (cv::isContourConvex(ToCv(approx)) != IsConvex) return false;
  if (static_cast<int>(approx.size()) < ApproxPolyMinimumSides) return false;
  const std::vector<cv::Point> mine = ToCv(contour), theirs = ToCv(*_contour);
  const std::array<std::pair<int, float>, 3> tests{
      {{cv::CONTOURS_MATCH_I1, MaxI1Value}, {cv::CONTOURS_MATCH_I2, MaxI2Value}, {cv::CONTOURS_MATCH_I3, MaxI3Value}}};
  // A limit of 0 or less switches its measure off. Otherwise the value must stay strictly below
  // it: with a limit of 0.1, 0.09 passes and 0.1 fails.
  for (const auto& [method, maximum] : tests)
    if (maximum > 0 && cv::matchShapes(mine, theirs, method, 0) >= maximum) return false;
  return true;
}

std::shared_ptr<PDShape> PDCustomShapeDefinition::BuildShape() const { return std::make_shared<PDCustomShape>(ShapeName); }

void PDCustomShapesHelper::Start() { StartCoroutine(Register()); }

engine::Routine PDCustomShapesHelper::Register() {
  // Waiting for a physics step lets the evaluator's Start clear its list first.
  co_yield engine::WaitForFixedUpdate{};
  for (const auto& definition : _PdCustomShapes) {
    if (!definition) continue;
    // Initialize comes before the registration so that the outline and Size are ready when a
    // drawing is compared.
    definition->Initialize();
    if (PDStore::InstanceExists()) PDStore::Instance()->AddCustomShape(definition);
  }
}

}  // namespace VTPhysicsDrawings
