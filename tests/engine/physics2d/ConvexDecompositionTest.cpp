// Splitting outlines into convex pieces: the pieces are convex, small enough for the simulation, wind
// counter-clockwise and cover the outline's area exactly.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics2d/ConvexDecomposition.h"

using namespace engine;

namespace {

// Runs outlines through DecomposeConvex and judges the result by properties rather than by exact
// pieces, so the cuts may change freely. Two builders supply the larger outlines; one table-driven
// test checks valid shapes, and a second checks degenerate and self-crossing ones.
std::vector<Vector2> Star(int points, float outer, float inner) {
  std::vector<Vector2> out;
  for (int i = 0; i < points * 2; ++i) {
    // Corners start at the top and turn counter-clockwise by PI / points, so five points give ten
    // corners, 36 degrees apart.
    const float a = Mathf::PI / 2 + i * Mathf::PI / points;
    const float r = i % 2 ? inner : outer;
    out.push_back({r * std::cos(a), r * std::sin(a)});
  }
  return out;
}

// The closed band a finger stroke makes: a wavy line widened to 0.2.
std::vector<Vector2> StrokeBand() {
  std::vector<Vector2> left, right;
  for (int i = 0; i <= 60; ++i) {
    const float x = i * 0.1f, y = std::sin(x * 2.0f);
    const float slope = 2.0f * std::cos(x * 2.0f);
    // {-slope, 1} is perpendicular to the curve's tangent {1, slope}; normalizing keeps the band's
    // width even on steep stretches.
    Vector2 n = Vector2{-slope, 1}.Normalized() * 0.1f;
    left.push_back(Vector2{x, y} + n);
    right.push_back(Vector2{x, y} - n);
  }
  std::vector<Vector2> band(right.begin(), right.end());
  // Walking back along the upper side closes the loop without a crossing: 61 + 61 = 122 corners.
  band.insert(band.end(), left.rbegin(), left.rend());
  return band;
}

TEST(ConvexDecompositionTest, PiecesAreConvexSmallAndCoverTheOutline) {
  struct Case {
    const char* name;
    std::vector<Vector2> outline;
    // A lower bound: the decagon is already convex, yet its ten corners exceed the limit of eight,
    // so it needs two.
    size_t minPieces;
  };
  const std::vector<Case> cases = {
      {"square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 1},
      {"square clockwise with a repeated point", {{0, 0}, {0, 1}, {0, 1}, {1, 1}, {1, 0}}, 1},
      {"L", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, 2},
      {"cup", {{-2, 0}, {2, 0}, {2, 3}, {1, 3}, {1, 0.5f}, {-1, 0.5f}, {-1, 3}, {-2, 3}}, 3},
      {"five-pointed star", Star(5, 1.0f, 0.4f), 2},
      {"decagon", Star(5, 1.0f, 1.0f), 2},
      {"stroke band", StrokeBand(), 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto pieces = DecomposeConvex(c.outline);
    EXPECT_GE(pieces.size(), c.minPieces);
    float area = 0;
    for (const auto& piece : pieces) {
      EXPECT_GE(piece.size(), 3u);
      EXPECT_LE(piece.size(), 8u);
      EXPECT_TRUE(IsConvex(piece));
      EXPECT_GT(SignedArea2(piece), 0.0f);
      area += SignedArea2(piece);
    }
    // Both sides use SignedArea2, so its scale cancels out; fabs admits the clockwise outline.
    EXPECT_NEAR(area, std::fabs(SignedArea2(c.outline)), 1e-3f);
  }
}

TEST(ConvexDecompositionTest, OutlinesWithoutAreaGiveNoPiecesAndCrossingOnesStillEnd) {
  EXPECT_TRUE(DecomposeConvex({}).empty());
  EXPECT_TRUE(DecomposeConvex({{0, 0}, {1, 0}}).empty());
  EXPECT_TRUE(DecomposeConvex({{0, 0}, {1, 0}, {2, 0}, {3, 0}}).empty());
  // This triangle's area is 5e-7, not zero, but still too small to yield a piece.
  EXPECT_TRUE(DecomposeConvex({{0, 0}, {0.001f, 0}, {0, 0.001f}}).empty());
  EXPECT_TRUE(DecomposeConvex({{NAN, 0}, {1, 0}, {0, 1}}).empty());
  // A figure eight crosses itself: whatever comes out is still convex and small.
  for (const auto& piece : DecomposeConvex({{0, 0}, {2, 2}, {2, 0}, {0, 2}, {-1, 1}}))
    EXPECT_TRUE(IsConvex(piece) && piece.size() <= 8u);
}

}  // namespace
