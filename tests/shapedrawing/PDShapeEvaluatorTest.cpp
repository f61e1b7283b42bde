// Recognition from pictures: thick hand-drawn outlines (white on black, as the print camera sees them)
// through the real contour and polygon code, the tests' order, the sizes handed to the shapes, and the
// custom shapes' rules.

#include <gtest/gtest.h>

#include <cmath>

#include <opencv2/imgproc.hpp>

#include "engine/media/drawing/Camera.h"
#include "shapedrawing/recognition/PDShapeEvaluator.h"
#include "tests/shapedrawing/PhysicsDrawingsFixture.h"

namespace vta::test {
namespace {

using namespace VTPhysicsDrawings;

constexpr int kWidth = 1920, kHeight = 1080;

// A picture of a closed outline through the points, 20 pixels thick, with a little wobble.
PDPicture Outline(const std::vector<cv::Point>& points, bool closed = true) {
  cv::Mat mat = cv::Mat::zeros(kHeight, kWidth, CV_8UC4);
  cv::polylines(mat, std::vector<std::vector<cv::Point>>{points}, closed, cv::Scalar(255, 255, 255, 255), 20,
                cv::LINE_AA);
  PDPicture picture;
  picture.width = kWidth;
  picture.height = kHeight;
  picture.rgba.assign(mat.data, mat.data + mat.total() * 4);
  return picture;
}

// Corners of a regular polygon around (960, 540), the first at `start` degrees (screen y down).
std::vector<cv::Point> Regular(int sides, float radius, float start = -90, float innerRadius = 0) {
  std::vector<cv::Point> points;
  const int count = innerRadius > 0 ? sides * 2 : sides;
  for (int i = 0; i < count; ++i) {
    const float r = innerRadius > 0 && i % 2 == 1 ? innerRadius : radius;
    const float a = (start + 360.0f * static_cast<float>(i) / static_cast<float>(count)) * 3.1415927f / 180.0f;
    points.emplace_back(static_cast<int>(960 + r * std::cos(a)), static_cast<int>(540 + r * std::sin(a)));
  }
  return points;
}

// A hand-drawn path through the corners: each side sampled every 10 pixels with a small sideways wobble.
std::vector<cv::Point> Wobbly(const std::vector<cv::Point>& corners) {
  std::vector<cv::Point> out;
  for (size_t i = 0; i < corners.size(); ++i) {
    const cv::Point a = corners[i], b = corners[(i + 1) % corners.size()];
    const float length = static_cast<float>(std::hypot(b.x - a.x, b.y - a.y));
    const int steps = std::max(1, static_cast<int>(length / 10));
    for (int k = 0; k < steps; ++k) {
      const float t = static_cast<float>(k) / static_cast<float>(steps);
      const float wobble = 3.0f * std::sin(static_cast<float>(k) * 1.7f);
      const float nx = -(b.y - a.y) / length, ny = (b.x - a.x) / length;
      out.emplace_back(static_cast<int>(a.x + (b.x - a.x) * t + nx * wobble), static_cast<int>(a.y + (b.y - a.y) * t + ny * wobble));
    }
  }
  return out;
}

class PDShapeEvaluatorTest : public PhysicsDrawingsFixture {
 protected:
  void SetUp() override {
    PhysicsDrawingsFixture::SetUp();
    Open();
    evaluator = engine::FindObjectOfType<PDShapeEvaluator>();
    ASSERT_TRUE(evaluator);
  }
  PDShapeEvaluator* evaluator = nullptr;
};

TEST_F(PDShapeEvaluatorTest, HandDrawnOutlinesAreRecognisedInOrder) {
  struct Case {
    const char* expected;
    std::vector<cv::Point> corners;
  };
  const std::vector<Case> cases{
      {"Circle", Regular(60, 250)},
      {"Triangle", Wobbly(Regular(3, 300))},
      {"Square", Wobbly({{700, 300}, {1200, 300}, {1200, 800}, {700, 800}})},
      {"Rectangle", Wobbly({{500, 400}, {1400, 400}, {1400, 700}, {500, 700}})},
      {"Pentagon", Wobbly(Regular(5, 300))},
      {"Hexagon", Wobbly(Regular(6, 300, 0))},
      // Small clean polygons: their thick outline's rounded corners keep every point near one radius, yet
      // their straight sides tell them from a circle.
      {"Hexagon", Regular(6, 50, 15)},
      {"Hexagon", Regular(6, 70, 30)},
      {"Pentagon", Regular(5, 100)},
      {"Circle", Regular(60, 40)},
      {"Circle", Wobbly(Regular(24, 60))},
      {"Star", Regular(5, 380, -90, 150)},
      // Right angles fail on a rhombus; an open hook is no polygon of the list.
      {"Unknown", Wobbly({{960, 340}, {1400, 540}, {960, 740}, {520, 540}})},
      {"Unknown", Wobbly({{600, 300}, {1300, 300}, {1300, 800}, {900, 800}, {900, 500}, {600, 500}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    const auto shape = evaluator->Classify(Outline(c.corners));
    ASSERT_TRUE(shape);
    EXPECT_EQ(shape->ToString(), c.expected);
    EXPECT_EQ(shape->IsRecognized(), std::string(c.expected) != "Unknown");
  }
  EXPECT_EQ(evaluator->Classify(Outline({})) ->ToString(), "Unknown") << "an empty picture";
}

TEST_F(PDShapeEvaluatorTest, SizesAreHandedOverInWorldUnits) {
  // The scene's camera: 10.8 world units over 1080 pixels.
  EXPECT_NEAR(evaluator->ConvertPixelToWorldUnit(100), 1.0f, 1e-4f);
  const auto square = evaluator->Classify(Outline({{700, 300}, {1200, 300}, {1200, 800}, {700, 800}}));
  ASSERT_EQ(square->ToString(), "Square");
  // The outer edge of a 20-pixel line around a 500-pixel square: about 5.2 units a side.
  EXPECT_NEAR(std::sqrt(square->Area()), 5.2f, 0.15f);
  const auto circle = evaluator->Classify(Outline(Regular(60, 250)));
  ASSERT_EQ(circle->ToString(), "Circle");
  EXPECT_NEAR(std::sqrt(circle->Area() / 3.1415927f), 2.6f, 0.1f);
}

TEST_F(PDShapeEvaluatorTest, SupportOperations) {
  const PDContour square{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  const engine::Vector2 c = PDShapeEvaluator::CentroidVector(square);
  EXPECT_FLOAT_EQ(c.x, 5);
  EXPECT_FLOAT_EQ(c.y, 5);
  EXPECT_NEAR(PDShapeEvaluator::MeanRadius(square, c), std::sqrt(50.0f), 1e-4f);
  std::vector<float> dimensions, angles;
  PDShapeEvaluator::ComputePolyDimensionsAndAngles(square, dimensions, angles);
  EXPECT_EQ(dimensions, (std::vector<float>{10, 10, 10, 10}));
  for (float a : angles) EXPECT_NEAR(a, 90, 1e-3f);
  // The tolerance band, both ends included: 70 % .. 130 % of the ideal.
  EXPECT_TRUE(evaluator->RegularPolygon({63, 117}, 90));
  EXPECT_FALSE(evaluator->RegularPolygon({62.9f}, 90));
  // Pixels turn into world vectors with y flipped.
  const auto world = evaluator->ConvertPointToWorldVector({{100, 200}});
  EXPECT_NEAR(world[0].x, 1.0f, 1e-4f);
  EXPECT_NEAR(world[0].y, -2.0f, 1e-4f);
  EXPECT_FLOAT_EQ(PDShapeEvaluator::HausdorffDistance({{0, 0}, {3, 4}}, {{0, 0}}), 5.0f);
  // Fitted sets: a moved copy is at distance 0, a scaled one nearly (the boxes count pixels, 11 and 21);
  // groups pair their nearest contours.
  const PDContour moved{{20, 20}, {30, 20}, {30, 30}, {20, 30}};
  const PDContour doubled{{0, 0}, {20, 0}, {20, 20}, {0, 20}};
  EXPECT_FLOAT_EQ(PDShapeEvaluator::GetHausdorffDistance(square, moved, false), 0.0f);
  EXPECT_LT(PDShapeEvaluator::GetHausdorffDistance(square, doubled, true), 1.5f);
  EXPECT_GT(PDShapeEvaluator::GetHausdorffDistance(square, doubled, false), 7.0f);
  std::vector<int> relation;
  std::vector<float> distances;
  const PDContour left{{0, 0}, {2, 0}, {2, 2}}, right{{8, 0}, {10, 0}, {10, 2}};
  EXPECT_FLOAT_EQ(PDShapeEvaluator::GetHausdorffDistance({left, right}, {right, left}, relation, distances), 0.0f);
  EXPECT_EQ(relation, (std::vector<int>{1, 0}));
  EXPECT_EQ(distances, (std::vector<float>{0, 0}));
  // Hu distances of a shape to its own scaled copy are nil; the debug picture holds both, centred.
  PDPicture debug;
  const auto hu = PDShapeEvaluator::MatchShapes(square, doubled, &debug);
  for (float d : hu) EXPECT_NEAR(d, 0.0f, 1e-3f);
  EXPECT_EQ(debug.width, 21);
  EXPECT_EQ(debug.height, 21);
}

TEST_F(PDShapeEvaluatorTest, CustomShapesNeedSixDefinitionsAndTheFirstMatchWins) {
  // An arrow that none of the built-in tests takes.
  const std::vector<cv::Point> arrow{{600, 450}, {1100, 450}, {1100, 300}, {1400, 540}, {1100, 780}, {1100, 630}, {600, 630}};
  const PDPicture picture = Outline(arrow);
  PDContour contour;
  PDShapeEvaluator::RetrieveContour(picture, contour);
  ASSERT_FALSE(contour.empty());

  auto definition = [&](const std::string& name, bool convex, float maxI1) {
    auto d = std::make_shared<PDCustomShapeDefinition>();
    d->ShapeName = name;
    d->IsConvex = convex;
    d->MaxI1Value = maxI1;
    d->Size = {400, 250};
    d->_contour = std::make_shared<PDContour>(contour);
    return d;
  };
  for (int i = 0; i < 5; ++i) evaluator->AddCustomShape(definition("Arrow" + std::to_string(i), false, 0));
  EXPECT_EQ(evaluator->Classify(picture)->ToString(), "Unknown") << "five definitions are never tried";

  evaluator->_CustomShapes.clear();
  evaluator->AddCustomShape(definition("Convex", true, 0));      // fails the convexity test
  evaluator->AddCustomShape(definition("TooFar", false, 1e-9f));  // fails the first Hu distance
  for (int i = 0; i < 4; ++i) evaluator->AddCustomShape(definition("Arrow" + std::to_string(i), false, 0));
  const auto shape = evaluator->Classify(picture);
  EXPECT_EQ(shape->ToString(), "Arrow0");
  EXPECT_TRUE(shape->IsRecognized());
  EXPECT_FALSE(shape->ToMesh()) << "a custom shape is named but never drawn";
}

}  // namespace
}  // namespace vta::test
