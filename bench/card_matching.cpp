// Card matching of a 640 x 480 camera frame against the eight character cards, on a frame holding a card
// and on one without. The scanner's way (the frame's ORB features extracted once, then matched against
// every trained card) is set against OpenCV used directly for the same work with the same parameters:
// each card's key points and descriptors computed once beforehand, the frame's found and described in
// one pass, then per card a 2-nearest brute-force Hamming match, the ratio test, and a RANSAC homography
// through the kept matches. A third benchmark lets each card's matcher search the whole frame itself
// (the frame's features extracted once per card), the cost the scanner avoids.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <opencv2/calib3d.hpp>
#include <opencv2/features2d.hpp>
#include <opencv2/imgproc.hpp>
#include <vector>

#include "bench/support/Compare.h"
#include "musicgame/scan/CardArt.h"
#include "musicgame/scan/CardVotes.h"
#include "musicgame/scan/MatTexture.h"
#include "musicgame/scan/PatternDetector.h"

namespace {

using namespace Tessant::Gnombles;

struct Cards {
  std::vector<std::unique_ptr<PatternDetector>> detectors;
  Cards() {
    for (GnombleType g : CardVotes::kLoadOrder) {
      auto detector = std::make_unique<PatternDetector>();
      Pattern pattern;
      detector->buildPatternFromImage(TextureToMat(*CardArt::Shipped(g)), pattern);
      detector->train(pattern);
      detectors.push_back(std::move(detector));
    }
  }
};

Cards& TrainedCards() {
  static Cards cards;
  return cards;
}

// A gray frame: a soft gradient, with Ismira's card turned by 15 degrees when asked for.
cv::Mat Frame(bool withCard) {
  cv::Mat frame(480, 640, CV_8UC4);
  for (int y = 0; y < frame.rows; ++y)
    for (int x = 0; x < frame.cols; ++x)
      frame.at<cv::Vec4b>(y, x) = cv::Vec4b(static_cast<uchar>(90 + x / 8), static_cast<uchar>(110 + y / 8), 120, 255);
  if (withCard) {
    cv::Mat affine = cv::getRotationMatrix2D(cv::Point2f(160, 120), 15, 1.0);
    affine.at<double>(0, 2) += 160;
    affine.at<double>(1, 2) += 120;
    cv::warpAffine(TextureToMat(*CardArt::Shipped(GnombleType::Ismira)), frame, affine, frame.size(), cv::INTER_LINEAR,
                   cv::BORDER_TRANSPARENT);
  }
  return PatternDetector::GetGray(frame);
}

// The most candidates any card had, the scanner's way.
int ScannerBest(const cv::Mat& gray) {
  Cards& cards = TrainedCards();
  PatternTrackingInfo info;
  std::vector<cv::KeyPoint> keypoints;
  cv::Mat descriptors;
  cards.detectors[0]->ExtractFeatures(gray, keypoints, descriptors);
  int best = -1;
  for (auto& detector : cards.detectors) best = std::max(best, detector->FastFindPattern(keypoints, descriptors, info));
  return best;
}

// OpenCV spreads some of the work over its threads: every benchmark here counts the CPU time of all.
void BM_ScannerMatchesOnce(benchmark::State& state) {
  const cv::Mat gray = Frame(state.range(0) != 0);
  for (auto _ : state) benchmark::DoNotOptimize(ScannerBest(gray));
}
BENCHMARK(BM_ScannerMatchesOnce)->Arg(1)->Arg(0)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

void BM_EachCardSearchesTheFrame(benchmark::State& state) {
  Cards& cards = TrainedCards();
  const cv::Mat gray = Frame(state.range(0) != 0);
  PatternTrackingInfo info;
  for (auto _ : state) {
    int best = -1;
    for (auto& detector : cards.detectors) best = std::max(best, detector->findPattern(gray, info));
    benchmark::DoNotOptimize(best);
  }
}
BENCHMARK(BM_EachCardSearchesTheFrame)->Arg(1)->Arg(0)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

// The same matching written against OpenCV alone.
struct CvCard {
  std::vector<cv::KeyPoint> keypoints;
  cv::Mat descriptors;
  std::vector<cv::Point2f> corners;
};

std::vector<CvCard>& CvCards() {
  static std::vector<CvCard> cards = [] {
    std::vector<CvCard> out;
    cv::Ptr<cv::ORB> orb = cv::ORB::create(PatternDetector::kMaxFeatures);
    for (GnombleType g : CardVotes::kLoadOrder) {
      const cv::Mat art = TextureToMat(*CardArt::Shipped(g));
      cv::Mat gray;
      cv::cvtColor(art, gray, cv::COLOR_RGBA2GRAY);
      CvCard card;
      orb->detectAndCompute(gray, cv::noArray(), card.keypoints, card.descriptors);
      const float w = static_cast<float>(art.cols), h = static_cast<float>(art.rows);
      card.corners = {{0, 0}, {w, 0}, {w, h}, {0, h}};
      out.push_back(std::move(card));
    }
    return out;
  }();
  return cards;
}

// The candidate count of a card found in the frame, else -1 (the detector's convention).
int CvMatchCard(const CvCard& card, const std::vector<cv::KeyPoint>& keypoints, const cv::Mat& descriptors,
                cv::BFMatcher& matcher, std::vector<cv::Point2f>& outline) {
  std::vector<std::vector<cv::DMatch>> knn;
  matcher.knnMatch(descriptors, card.descriptors, knn, 2);
  std::vector<cv::Point2f> from, to;
  for (const auto& pair : knn) {
    if (pair.size() < 2 || !(pair[0].distance / pair[1].distance < PatternDetector::kMinRatio)) continue;
    from.push_back(card.keypoints[pair[0].trainIdx].pt);
    to.push_back(keypoints[pair[0].queryIdx].pt);
  }
  if (static_cast<int>(from.size()) < PatternDetector::kMinCandidates) return -1;
  std::vector<unsigned char> inliers;
  const cv::Mat homography = cv::findHomography(from, to, cv::RANSAC, 3.0, inliers, 2000, 0.955);
  if (homography.rows != 3 || homography.cols != 3) return -1;
  cv::perspectiveTransform(card.corners, outline, homography);
  return static_cast<int>(from.size());
}

int OpenCvBest(const cv::Mat& gray, cv::ORB& orb, cv::BFMatcher& matcher) {
  std::vector<cv::KeyPoint> keypoints;
  cv::Mat descriptors;
  orb.detectAndCompute(gray, cv::noArray(), keypoints, descriptors);
  std::vector<cv::Point2f> outline;
  int best = -1;
  for (const CvCard& card : CvCards()) best = std::max(best, CvMatchCard(card, keypoints, descriptors, matcher, outline));
  return best;
}

void BM_OpenCvMatchesOnce(benchmark::State& state) {
  const cv::Mat gray = Frame(state.range(0) != 0);
  cv::Ptr<cv::ORB> orb = cv::ORB::create(PatternDetector::kMaxFeatures);
  cv::BFMatcher matcher(cv::NORM_HAMMING);
  // The same work: the same card found with the same number of candidates (none on the empty frame).
  if (const int mine = ScannerBest(gray), theirs = OpenCvBest(gray, *orb, matcher); mine != theirs) {
    state.SkipWithError(("the scanner's best card has " + std::to_string(mine) + " candidates, OpenCV's " +
                         std::to_string(theirs)).c_str());
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(OpenCvBest(gray, *orb, matcher));
}
BENCHMARK(BM_OpenCvMatchesOnce)->Arg(1)->Arg(0)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

BENCH_COMPARE("BM_ScannerMatchesOnce/1/process_time", "BM_OpenCvMatchesOnce/1/process_time");
BENCH_COMPARE("BM_ScannerMatchesOnce/0/process_time", "BM_OpenCvMatchesOnce/0/process_time");
BENCH_COMPARE("BM_EachCardSearchesTheFrame/1/process_time", "BM_OpenCvMatchesOnce/1/process_time");
BENCH_COMPARE("BM_EachCardSearchesTheFrame/0/process_time", "BM_OpenCvMatchesOnce/0/process_time");

}  // namespace
