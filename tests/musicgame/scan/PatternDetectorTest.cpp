// The card matcher on real pictures (the shipped character cards placed in camera-sized frames, turned,
// scaled and tilted) and on hand-made matches and descriptors for its rules.

#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>
#include <string>
#include <vector>

#include "engine/media/images/Texture2D.h"
#include "musicgame/scan/CardArt.h"
#include "musicgame/scan/MatTexture.h"
#include "musicgame/scan/PatternDetector.h"

namespace {

using namespace Tessant::Gnombles;

// Tests the card matcher in two ways: end to end, with shipped cards warped into synthetic frames,
// and rule by rule, with key points and descriptors whose right answer is known beforehand. In the
// end-to-end tests a detector builds a pattern from a card picture, trains on it, and then
// searches a frame or features extracted from one. The same transform that places the card also
// yields the expected corners. Random input comes from generators with fixed seeds, so each run
// sees the same data.
cv::Mat Card(GnombleType gnomble) { return TextureToMat(*CardArt::Shipped(gnomble)); }

// A 640 x 480 RGBA camera frame: a soft gradient with the card carried in by `cardToFrame`.
cv::Mat Frame(const cv::Mat& card, const cv::Mat& cardToFrame) {
  cv::Mat frame(480, 640, CV_8UC4);
  // The background runs from 90 to 169 across and from 110 to 169 down, in steps of one level per
  // eight pixels, so it offers no strong corners to compete with the card's.
  for (int y = 0; y < frame.rows; ++y)
    for (int x = 0; x < frame.cols; ++x)
      frame.at<cv::Vec4b>(y, x) = cv::Vec4b(static_cast<uchar>(90 + x / 8), static_cast<uchar>(110 + y / 8), 120, 255);
  // The transparent border leaves frame pixels outside the card as they are. That needs the frame
  // to have its final size and type already, or the gradient would be lost.
  cv::warpPerspective(card, frame, cardToFrame, frame.size(), cv::INTER_LINEAR, cv::BORDER_TRANSPARENT);
  return frame;
}

// Turns and scales the card about its own centre, then shifts that centre to `at`. Positive angles
// turn counter-clockwise, as OpenCV defines them.
cv::Mat Similarity(double angleDegrees, double scale, cv::Point2f at) {
  cv::Mat affine = cv::getRotationMatrix2D(cv::Point2f(CardArt::kWidth / 2.0f, CardArt::kHeight / 2.0f), angleDegrees, scale);
  affine.at<double>(0, 2) += at.x - CardArt::kWidth / 2.0;
  affine.at<double>(1, 2) += at.y - CardArt::kHeight / 2.0;
  // The 2 x 3 affine matrix fills the top two rows of an identity; the last row stays 0, 0, 1,
  // which makes it a valid input for the perspective functions.
  cv::Mat h = cv::Mat::eye(3, 3, CV_64F);
  affine.copyTo(h.rowRange(0, 2));
  return h;
}

// Keeps a detector together with the pattern it was trained on, so tests can read the pattern's
// key points and corners later. The last constructor argument turns the ratio test on; the pattern
// has to be built before it is trained.
struct TrainedDetector {
  PatternDetector detector{{}, {}, {}, true};
  Pattern pattern;
  explicit TrainedDetector(const cv::Mat& picture) {
    detector.buildPatternFromImage(picture, pattern);
    detector.train(pattern);
  }
};

struct Placement {
  const char* name;
  cv::Mat cardToFrame;
};

TEST(PatternDetectorTest, FindsTheCardTurnedScaledAndTiltedAndTellsWhereItLies) {
  TrainedDetector lumiva(Card(GnombleType::Lumiva));
  ASSERT_GT(lumiva.pattern.keypoints.size(), 100u);
  // Each descriptor row holds 32 bytes, that is 256 bits, the same layout that Descriptor() builds
  // by hand.
  ASSERT_EQ(lumiva.pattern.descriptors.cols, 32);

  // The top edge goes to a step of (290, 30) and the bottom edge to (290, 40). They are no longer
  // parallel, so no similarity could produce this placement.
  cv::Mat tilt = cv::getPerspectiveTransform(
      std::vector<cv::Point2f>{{0, 0}, {320, 0}, {320, 240}, {0, 240}},
      std::vector<cv::Point2f>{{180, 110}, {470, 140}, {450, 380}, {160, 340}});
  const Placement placements[] = {
      {"upright", Similarity(0, 1.0, {320, 240})},
      {"turned 30 degrees", Similarity(30, 1.0, {300, 250})},
      {"scaled to 70 percent", Similarity(0, 0.7, {350, 220})},
      {"turned and enlarged", Similarity(-20, 1.3, {320, 240})},
      {"tilted", tilt},
  };
  for (const Placement& p : placements) {
    SCOPED_TRACE(p.name);
    const cv::Mat frame = Frame(Card(GnombleType::Lumiva), p.cardToFrame);
    PatternTrackingInfo info;
    const int found = lumiva.detector.findPattern(frame, info);
    ASSERT_GE(found, PatternDetector::kMinCandidates);
    // The result counts the candidates; the kept matches are the inliers among them.
    EXPECT_LE(lumiva.detector.Matches().size(), static_cast<size_t>(found));
    ASSERT_EQ(info.points2d.size(), 4u);
    std::vector<cv::Point2f> expected;
    // The pattern's own corners go through the placing transform, so the expected values need no
    // measuring; each found corner may be up to 6 pixels off.
    cv::perspectiveTransform(lumiva.pattern.points2d, expected, p.cardToFrame);
    for (int i = 0; i < 4; ++i) EXPECT_LT(cv::norm(info.points2d[i] - expected[i]), 6.0) << "corner " << i;
  }
}

TEST(PatternDetectorTest, FrameFeaturesExtractedOnceServeEveryCharacterAndOnlyTheRightOneMatches) {
  // The order matters: expectedIndex in the cases below is a position in this list, for example 5
  // for Wenlo and 7 for Ismira.
  const GnombleType all[] = {GnombleType::Lumiva, GnombleType::Zandel, GnombleType::Tovrin, GnombleType::Parsko,
                             GnombleType::Orbisk, GnombleType::Wenlo,  GnombleType::Elgarod, GnombleType::Ismira};
  std::vector<std::unique_ptr<TrainedDetector>> detectors;
  for (GnombleType g : all) detectors.push_back(std::make_unique<TrainedDetector>(Card(g)));

  struct Case {
    std::string name;
    cv::Mat frame;
    int expectedIndex;  // -1: no card at all
  };
  cv::Mat noise(480, 640, CV_8UC1);
  // The upper bound is exclusive, so the noise covers the full range from 0 to 255.
  cv::RNG(7).fill(noise, cv::RNG::UNIFORM, 0, 256);
  // A page of print: nothing like a card.
  cv::Mat page(480, 640, CV_8UC3, cv::Scalar(235, 230, 220));
  // Fourteen baselines from y = 40 to y = 456 fill the page with strong corners, so a refusal here
  // is not for want of features.
  for (int line = 0; line < 14; ++line)
    cv::putText(page, line % 2 ? "Once upon a time, a tune" : "rolled over the green hills", {24, 40 + line * 32},
                cv::FONT_HERSHEY_SIMPLEX, 0.9, cv::Scalar(30, 30, 30), 2);
  std::vector<Case> cases = {
      {"Ismira's card turned", Frame(Card(GnombleType::Ismira), Similarity(15, 0.9, {320, 240})), 7},
      {"Wenlo's card small", Frame(Card(GnombleType::Wenlo), Similarity(-10, 0.6, {200, 300})), 5},
      {"random noise", noise, -1},
      {"a page of print", page, -1},
  };
  // Every shipped card, each held a little differently, is itself and no other.
  for (int i = 0; i < 8; ++i)
    cases.push_back({ToString(all[i]) + "'s card", Frame(Card(all[i]), Similarity(-20 + 6 * i, 0.7 + 0.1 * (i % 3), {300.0f + 6 * i, 250})), i});
  // Each frame is tried against all eight detectors, so a wrong character that matches fails the
  // test just as a missed card does. With expectedIndex -1 no detector may match.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const cv::Mat gray = PatternDetector::GetGray(c.frame);
    std::vector<cv::KeyPoint> keypoints;
    cv::Mat descriptors;
    // Features are extracted once, by the first detector, and handed to the others. This works
    // because extraction does not depend on the pattern a detector was trained on.
    ASSERT_TRUE(detectors[0]->detector.ExtractFeatures(gray, keypoints, descriptors));
    for (int i = 0; i < 8; ++i) {
      PatternTrackingInfo info;
      const int result = detectors[i]->detector.FastFindPattern(keypoints, descriptors, info);
      if (i == c.expectedIndex) {
        EXPECT_GE(result, PatternDetector::kMinCandidates) << "detector " << i;
        EXPECT_EQ(info.points2d.size(), 4u);
      } else {
        EXPECT_LE(result, 0) << "detector " << i;
        EXPECT_TRUE(info.points2d.empty()) << "a negative result leaves the record alone";
      }
    }
  }
}

// Key points on a grid; matches i -> i. The first `inliers` frame points follow a fixed homography, the
// rest are thrown far off.
struct Synthetic {
  std::vector<cv::KeyPoint> train, query;
  std::vector<cv::DMatch> matches;
  Synthetic(int count, int inliers) {
    // The last row is not 0, 0, 1, so mapped points need the division by the third coordinate. For
    // example (20, 15) gives (55, 36.5, 1.0055), which is about (54.7, 36.3).
    const cv::Matx33d h(0.9, -0.2, 40, 0.25, 1.1, 15, 0.0002, 0.0001, 1);
    cv::RNG rng(3);
    for (int i = 0; i < count; ++i) {
      // A grid eight points wide, with steps of 37 and 29 and a jitter of 0 to 8. The jitter is
      // smaller than the steps, so no two points coincide, and it breaks up the exact rows and
      // columns.
      const cv::Point2f p(static_cast<float>(20 + (i % 8) * 37 + rng.uniform(0, 9)),
                          static_cast<float>(15 + (i / 8) * 29 + rng.uniform(0, 9)));
      train.emplace_back(p, 7.0f);
      cv::Point2f q;
      if (i < inliers) {
        const cv::Vec3d v = h * cv::Vec3d(p.x, p.y, 1);
        q = cv::Point2f(static_cast<float>(v[0] / v[2]), static_cast<float>(v[1] / v[2]));
      } else {
        q = cv::Point2f(static_cast<float>(rng.uniform(0, 600)), static_cast<float>(rng.uniform(0, 400)));
      }
      query.emplace_back(q, 7.0f);
      // Query and train index are equal by construction, so after filtering the index tells which
      // of the original matches survived.
      matches.emplace_back(i, i, 10.0f);
    }
  }
};

TEST(PatternDetectorTest, HomographyTestNeedsFifteenCandidatesAndCountsThemNotTheInliers) {
  {
    Synthetic s(14, 14);
    cv::Mat h;
    EXPECT_EQ(PatternDetector::refineMatchesWithHomography(s.query, s.train, 3, s.matches, h), -1);
    EXPECT_EQ(s.matches.size(), 14u) << "too few candidates leave the list alone";
    EXPECT_TRUE(h.empty()) << "no estimate is made";
  }
  {
    // One candidate more than the refused case above, which pins the limit at exactly fifteen.
    Synthetic s(15, 15);
    cv::Mat h;
    EXPECT_EQ(PatternDetector::refineMatchesWithHomography(s.query, s.train, 3, s.matches, h), 15);
    EXPECT_EQ(h.rows, 3);
    EXPECT_EQ(h.cols, 3);
  }
  {
    Synthetic s(40, 22);
    cv::Mat h;
    // The return value is the 40 candidates that went in, while the list itself shrinks to the 22
    // inliers. A caller that wants the number of inliers has to read the list's size.
    EXPECT_EQ(PatternDetector::refineMatchesWithHomography(s.query, s.train, 3, s.matches, h), 40);
    ASSERT_EQ(s.matches.size(), 22u);
    for (size_t i = 0; i < s.matches.size(); ++i) EXPECT_EQ(s.matches[i].queryIdx, static_cast<int>(i)) << "order kept";
  }
  // With 20 points on each side the valid indexes are 0 to 19. Each pair puts one index just
  // outside, at 20 or -1, on the query or the train side; a single bad match among twenty refuses
  // the whole list.
  for (auto [queryIdx, trainIdx] : {std::pair{0, 20}, std::pair{20, 0}, std::pair{-1, 0}, std::pair{0, -1}}) {
    Synthetic s(20, 20);
    s.matches[5].queryIdx = queryIdx;
    s.matches[5].trainIdx = trainIdx;
    cv::Mat h;
    EXPECT_EQ(PatternDetector::refineMatchesWithHomography(s.query, s.train, 3, s.matches, h), -1)
        << "match " << queryIdx << " -> " << trainIdx;
  }
}

// A 32-byte descriptor with the given bits set.
cv::Mat Descriptor(int firstBit, int bitCount) {
  cv::Mat d = cv::Mat::zeros(1, 32, CV_8UC1);
  // Bit b lives in byte b / 8 at position b % 8: bit 10, for instance, sets the value 4 in byte 1.
  // The range must end by bit 256.
  for (int b = firstBit; b < firstBit + bitCount; ++b) d.at<uchar>(0, b / 8) |= static_cast<uchar>(1u << (b % 8));
  return d;
}

TEST(PatternDetectorTest, RatioTestKeepsOnlyClearlyNearestMatches) {
  struct Case {
    const char* name;
    cv::Mat patternA, patternB, query;
    bool kept;
  };
  // Distances are counts of differing bits. In the last two cases they are 0 and 0, which gives no
  // usable ratio, and 0 and 49 (9 bits of the query plus 40 of the far one), which is as clear as
  // a match can be.
  const Case cases[] = {
      // Distances 2 and 3: exactly two thirds.
      {"ratio of exactly 2/3", Descriptor(0, 0), Descriptor(0, 5), Descriptor(0, 2), false},
      // Distances 33 and 50.
      {"ratio of 0.66", Descriptor(0, 0), Descriptor(33, 17), Descriptor(0, 33), true},
      {"two zero distances", Descriptor(0, 9), Descriptor(0, 9), Descriptor(0, 9), false},
      {"an exact match beside a far one", Descriptor(0, 9), Descriptor(100, 40), Descriptor(0, 9), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Pattern pattern;
    // The two candidates become rows 0 and 1 of one pattern, so the query has exactly two
    // neighbours to compare.
    cv::vconcat(c.patternA, c.patternB, pattern.descriptors);
    // A detector built without arguments applies the ratio test as well; otherwise the refused
    // cases would each give one match.
    PatternDetector detector;
    detector.train(pattern);
    std::vector<cv::DMatch> matches;
    detector.getMatches(c.query, matches);
    EXPECT_EQ(matches.size(), c.kept ? 1u : 0u);
  }
  // A pattern of one descriptor gives one neighbour: no ratio, no match; without the ratio test the
  // best match is taken.
  Pattern single;
  single.descriptors = Descriptor(0, 3);
  // The two detectors differ in the last argument alone, so any difference in their results comes
  // from the ratio test.
  PatternDetector withRatio(nullptr, nullptr, nullptr, true), plain(nullptr, nullptr, nullptr, false);
  withRatio.train(single);
  plain.train(single);
  std::vector<cv::DMatch> matches;
  withRatio.getMatches(Descriptor(0, 3), matches);
  EXPECT_TRUE(matches.empty());
  plain.getMatches(Descriptor(0, 3), matches);
  EXPECT_EQ(matches.size(), 1u);
}

TEST(PatternDetectorTest, GrayConversionAndFeaturesByChannelCount) {
  cv::Mat one(30, 40, CV_8UC1);
  cv::RNG(5).fill(one, cv::RNG::UNIFORM, 0, 256);
  cv::Mat copy = PatternDetector::GetGray(one);
  // The infinity norm is the largest difference of any pixel, so 0 means that every pixel is
  // equal; the next check shows that the memory is not shared.
  EXPECT_EQ(cv::norm(copy, one, cv::NORM_INF), 0.0) << "one channel is copied unchanged";
  EXPECT_NE(copy.data, one.data);

  cv::Mat rgb(2, 2, CV_8UC3, cv::Scalar(255, 0, 0)), rgba(2, 2, CV_8UC4, cv::Scalar(0, 0, 255, 255));
  // Red weighs 0.299 and blue 0.114: 0.299 * 255 is about 76 and 0.114 * 255 about 29. Reading the
  // channels in BGR order would swap the two results.
  EXPECT_EQ(PatternDetector::GetGray(rgb).at<uchar>(0, 0), 76) << "red through the RGB weights";
  EXPECT_EQ(PatternDetector::GetGray(rgba).at<uchar>(0, 0), 29) << "blue through the RGBA weights";

  cv::Mat two(30, 40, CV_8UC2, cv::Scalar(9, 9));
  EXPECT_TRUE(PatternDetector::GetGray(two).empty());
  cv::Mat kept(3, 3, CV_8UC1, cv::Scalar(42));
  // Two channels have no conversion. GetGray answers with an empty matrix, while getGray, which
  // writes to a matrix of the caller's, keeps the old content; a caller that reuses one cannot
  // tell failure from the pixels.
  PatternDetector::getGray(two, kept);
  EXPECT_EQ(kept.at<uchar>(1, 1), 42) << "the output is left untouched";

  PatternDetector detector;
  std::vector<cv::KeyPoint> keypoints;
  cv::Mat descriptors;
  EXPECT_FALSE(detector.extractFeatures(two, keypoints, descriptors));
  EXPECT_FALSE(detector.extractFeatures(cv::Mat(), keypoints, descriptors));
  EXPECT_FALSE(detector.extractFeatures(cv::Mat(100, 100, CV_8UC1, cv::Scalar(128)), keypoints, descriptors))
      << "a flat picture has no key points";
  EXPECT_TRUE(descriptors.empty());

  // A frame without features: 0 candidates, so -1 from the homography test.
  Pattern pattern;
  detector.buildPatternFromImage(Card(GnombleType::Tovrin), pattern);
  detector.train(pattern);
  PatternTrackingInfo info;
  EXPECT_EQ(detector.findPattern(cv::Mat(100, 100, CV_8UC4, cv::Scalar(128, 128, 128, 255)), info), -1);
}

TEST(PatternDetectorTest, PatternCornersPoseAndOutline) {
  // A plain black picture gives no key points, yet size, corners and gray image must still be
  // filled in.
  cv::Mat picture(300, 400, CV_8UC3, cv::Scalar(0, 0, 0));
  PatternDetector detector;
  Pattern pattern;
  detector.buildPatternFromImage(picture, pattern);
  EXPECT_EQ(pattern.size, cv::Size(400, 300));
  // The corners lie at the full width and height, 400 and 300, not at the last pixel, and run
  // clockwise from the top left. The 3D corners follow the same order, which pairs them for the
  // pose.
  EXPECT_EQ(pattern.points2d, (std::vector<cv::Point2f>{{0, 0}, {400, 0}, {400, 300}, {0, 300}}));
  EXPECT_EQ(pattern.points3d,
            (std::vector<cv::Point3f>{{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}}));
  EXPECT_EQ(pattern.grayImg.channels(), 1);
  EXPECT_TRUE(pattern.keypoints.empty());

  // A card seen square on, centred in a 640 x 480 frame with focal length 640: the pose puts it straight
  // ahead, unturned, at the distance where its unit width covers 200 pixels.
  PatternTrackingInfo info;
  // The 3D corners form a unit square whatever the picture's proportions, so a square on view is
  // 200 by 200 pixels here even though the picture is 400 by 300.
  info.points2d = {{220, 140}, {420, 140}, {420, 340}, {220, 340}};
  cv::Mat cam = (cv::Mat_<double>(3, 3) << 640, 0, 320, 0, 640, 240, 0, 0, 1);
  info.computePose(pattern, cam, cv::Mat::zeros(4, 1, CV_64F));
  EXPECT_NEAR(info.pose3d(0, 0), 1.0f, 1e-3);
  EXPECT_NEAR(info.pose3d(1, 1), 1.0f, 1e-3);
  EXPECT_NEAR(info.pose3d(0, 3), 0.0f, 1e-3);
  // Depth is focal length times width over pixels covered: 640 * 1 / 200 = 3.2.
  EXPECT_NEAR(info.pose3d(2, 3), 3.2f, 1e-2);
  EXPECT_EQ(info.pose3d(3, 0), 0.0f);
  EXPECT_EQ(info.pose3d(3, 3), 1.0f);

  cv::Mat canvas(480, 640, CV_8UC3, cv::Scalar(0, 0, 0));
  info.draw2dContour(canvas, cv::Scalar(0, 255, 0));
  // Pixels are read as (row, column), so this is the middle of the top edge at x = 320, y = 140.
  // The threshold of 100 leaves room for a line that is blended at its edges.
  EXPECT_GT(canvas.at<cv::Vec3b>(140, 320)[1], 100) << "top edge";
  EXPECT_GT(canvas.at<cv::Vec3b>(240, 220)[1], 100) << "left edge";
  EXPECT_EQ(canvas.at<cv::Vec3b>(240, 320)[1], 0) << "inside stays";
}

}  // namespace
