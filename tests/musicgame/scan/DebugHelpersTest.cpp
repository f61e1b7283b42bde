// The matcher's debug aids: a matrix shown upright on the object's renderer, and the matches picture.

#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

#include "engine/media/drawing/Material.h"
#include "engine/media/drawing/Mesh.h"
#include "engine/media/images/Texture2D.h"
#include "musicgame/scan/CardArt.h"
#include "musicgame/scan/DebugHelpers.h"
#include "musicgame/scan/MatTexture.h"
#include "musicgame/scan/PatternDetector.h"
#include "tests/support/EngineFixture.h"

namespace {

using namespace Tessant::Gnombles;

// Checks that a matrix handed to showMat ends up as the texture of the renderer on the same
// object, and that getMatchesImage draws two pictures in one. The first test works on small
// hand-made matrices; the second runs the real detector on a shipped card to get matches to draw.
class DebugHelpersTest : public vta::test::EngineFixture {};

TEST_F(DebugHelpersTest, ShowsAMatrixUprightOnItsRendererAtItsSize) {
  engine::SceneObject* object = engine::SceneObject::Create("Debug");
  auto* renderer = object->AddComponent<engine::MeshRenderer>();
  auto* helpers = object->AddComponent<DebugHelpers>();
  cv::Mat gray(20, 30, CV_8UC1, cv::Scalar(0));
  gray.row(0).setTo(255);  // the top row white
  helpers->showMat(gray);
  ASSERT_NE(helpers->Shown(), nullptr);
  EXPECT_EQ(renderer->GetMaterial()->mainTexture(), helpers->Shown());
  EXPECT_EQ(helpers->Shown()->Width(), 30);
  // Texture rows count from the bottom, so row 0 of the 20-row matrix is read back at y = 19, and
  // y = 0 shows the black bottom row.
  EXPECT_EQ(helpers->Shown()->GetPixel32(4, 19).r, 255) << "the top row is the texture's last row";
  EXPECT_EQ(helpers->Shown()->GetPixel32(4, 0).r, 0);
  EXPECT_EQ(object->GetTransform().LocalScale(), (engine::Vector3{30, 20, 1}));

  // A second matrix of another size and channel count replaces the first; its channels must come
  // back as r, g, b in the same order, with alpha filled in as 255.
  cv::Mat rgb(5, 6, CV_8UC3, cv::Scalar(10, 20, 30));
  helpers->showMat(rgb);
  const engine::Color32 p = helpers->Shown()->GetPixel32(0, 0);
  EXPECT_EQ((std::array<int, 4>{p.r, p.g, p.b, p.a}), (std::array<int, 4>{10, 20, 30, 255}));
}

TEST_F(DebugHelpersTest, MatchesPictureSetsQueryAndPatternSideBySide) {
  const cv::Mat card = PatternDetector::GetGray(TextureToMat(*CardArt::Shipped(GnombleType::Parsko)));
  PatternDetector detector;
  Pattern pattern;
  detector.buildPatternFromImage(card, pattern);
  detector.train(pattern);
  PatternTrackingInfo info;
  // Matches() is filled by this search, so the picture below needs it to succeed first. The card
  // is searched for in itself, which is why the pattern's key points can serve as both lists.
  ASSERT_GT(detector.findPattern(card, info), 0);
  const cv::Mat picture =
      DebugHelpers::getMatchesImage(card, card, pattern.keypoints, pattern.keypoints, detector.Matches(), 10);
  EXPECT_EQ(picture.cols, 2 * card.cols);
  EXPECT_EQ(picture.rows, card.rows);
}

}  // namespace
