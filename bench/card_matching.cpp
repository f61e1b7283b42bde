// Card matching of a 640 x 480 camera frame against the eight character cards: the scanner's way (the
// frame's ORB features extracted once, then matched against every trained card) against the plain way
// of asking each card's matcher to search the whole frame itself. Both on a frame holding a card and on
// one without.

#include <benchmark/benchmark.h>

#include <memory>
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
      detector->buildPatternFromImage(TextureToMat(*CardArt::Draw(g)), pattern);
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
    cv::warpAffine(TextureToMat(*CardArt::Draw(GnombleType::Ismira)), frame, affine, frame.size(), cv::INTER_LINEAR,
                   cv::BORDER_TRANSPARENT);
  }
  return PatternDetector::GetGray(frame);
}

void BM_ScannerMatchesOnce(benchmark::State& state) {
  Cards& cards = TrainedCards();
  const cv::Mat gray = Frame(state.range(0) != 0);
  PatternTrackingInfo info;
  for (auto _ : state) {
    std::vector<cv::KeyPoint> keypoints;
    cv::Mat descriptors;
    cards.detectors[0]->ExtractFeatures(gray, keypoints, descriptors);
    int best = -1;
    for (auto& detector : cards.detectors) best = std::max(best, detector->FastFindPattern(keypoints, descriptors, info));
    benchmark::DoNotOptimize(best);
  }
}
BENCHMARK(BM_ScannerMatchesOnce)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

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
BENCHMARK(BM_EachCardSearchesTheFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

BENCH_COMPARE("BM_ScannerMatchesOnce/1", "BM_EachCardSearchesTheFrame/1");
BENCH_COMPARE("BM_ScannerMatchesOnce/0", "BM_EachCardSearchesTheFrame/0");

}  // namespace
