#pragma once
// Natural-feature matching of one planar picture (a character card) in camera frames: ORB key points and
// descriptors, brute-force Hamming matching with a ratio test, and a RANSAC homography through the
// matches. A frame "contains" the pattern when at least 15 matches survive the ratio test and a
// homography can be fitted through them.
//
// Calling order: buildPatternFromImage, train, then any number of FastFindPattern (features of the frame
// extracted by the caller, once for several detectors) or findPattern calls. A detector keeps per-call
// scratch data, so one detector serves one caller at a time.
//
// This header brings in OpenCV: include it only where the matching is done.

#include <opencv2/core.hpp>
#include <opencv2/features2d.hpp>
#include <vector>

namespace Tessant::Gnombles {

// A prepared pattern picture.
struct Pattern {
  cv::Size size;
  // A copy of the picture passed in.
  cv::Mat frame;
  cv::Mat grayImg;
  std::vector<cv::KeyPoint> keypoints;
  // One row of 32 bytes per key point.
  cv::Mat descriptors;
  // The picture's corners in pixels: (0, 0), (w, 0), (w, h), (0, h).
  std::vector<cv::Point2f> points2d;
  // The same corners on a unit square centred on the origin in the plane z = 0.
  std::vector<cv::Point3f> points3d;
};

// Where a found pattern lies in the frame.
struct PatternTrackingInfo {
  cv::Mat homography;
  // The pattern's corners carried into the frame, in the order of Pattern::points2d.
  std::vector<cv::Point2f> points2d;
  // The camera pose of the pattern; all zero until computePose fills it.
  cv::Matx44f pose3d = cv::Matx44f::zeros();

  // solvePnP with the pattern's unit square and the found corners, then Rodrigues: pose3d rows are
  // (r00, r01, r02, t0), (r10, r11, r12, t1), (r20, r21, r22, t2), (0, 0, 0, 1).
  void computePose(const Pattern& pattern, const cv::Mat& camMatrix, const cv::Mat& distCoeff);
  // Draws the found outline corner to corner, thickness 2, anti-aliased.
  void draw2dContour(cv::Mat& image, cv::Scalar color) const;
};

class PatternDetector {
 public:
  // An absent detector or extractor becomes ORB limited to 1000 features; an absent matcher a
  // brute-force Hamming matcher.
  explicit PatternDetector(cv::Ptr<cv::FeatureDetector> detector = {},
                           cv::Ptr<cv::DescriptorExtractor> extractor = {},
                           cv::Ptr<cv::DescriptorMatcher> matcher = {}, bool ratioTest = true);

  // Fills `pattern` from a picture of 1, 3 or 4 channels.
  void buildPatternFromImage(const cv::Mat& image, Pattern& pattern) const;
  // Remembers the pattern and makes its descriptors the matcher's only training set.
  void train(const Pattern& pattern);

  // One gray channel: 3 channels as RGB, 4 as RGBA, 1 copied. Other channel counts leave `gray` as it
  // was (getGray) or give an empty matrix (GetGray).
  static void getGray(const cv::Mat& image, cv::Mat& gray);
  static cv::Mat GetGray(const cv::Mat& original);

  // Key points and descriptors of a one-channel picture; false (nothing written) for an empty or
  // multi-channel picture and when no key point is found.
  bool extractFeatures(const cv::Mat& image, std::vector<cv::KeyPoint>& keypoints, cv::Mat& descriptors) const;
  bool ExtractFeatures(const cv::Mat& image, std::vector<cv::KeyPoint>& keypoints, cv::Mat& descriptors) const {
    return extractFeatures(image, keypoints, descriptors);
  }

  // The accepted matches of frame descriptors against the trained pattern.
  void getMatches(const cv::Mat& queryDescriptors, std::vector<cv::DMatch>& matches);

  // The homography test: -1 with fewer than 15 matches, a match index out of range or no model found;
  // otherwise the number of matches that went in, with `matches` reduced to the inliers and `homography`
  // the fitted pattern-to-frame model.
  static int refineMatchesWithHomography(const std::vector<cv::KeyPoint>& queryKeypoints,
                                         const std::vector<cv::KeyPoint>& trainKeypoints,
                                         float reprojectionThreshold, std::vector<cv::DMatch>& matches,
                                         cv::Mat& homography);

  // The per-frame search on ready-made frame features: the candidate count of a positive test (info
  // filled), else 0 or -1 (info untouched).
  int FastFindPattern(const std::vector<cv::KeyPoint>& queryKeypoints, const cv::Mat& queryDescriptors,
                      PatternTrackingInfo& info);
  // The same on a whole frame, converting and extracting itself.
  int findPattern(const cv::Mat& image, PatternTrackingInfo& info);

  bool enableRatioTest = true;
  float homographyReprojectionThreshold = 3.0f;

  // The accepted matches of the last search (the inliers after a positive test).
  const std::vector<cv::DMatch>& Matches() const { return m_matches; }
  const Pattern& TrainedPattern() const { return m_pattern; }

  // The ratio below which the nearest of two matches is kept (strictly).
  static constexpr float kMinRatio = 1.0f / 1.5f;
  static constexpr int kMinCandidates = 15;
  static constexpr int kMaxFeatures = 1000;

 private:
  std::vector<cv::KeyPoint> m_queryKeypoints;
  cv::Mat m_queryDescriptors;
  std::vector<cv::DMatch> m_matches;
  std::vector<std::vector<cv::DMatch>> m_knnMatches;
  cv::Mat m_grayImg;
  cv::Mat m_roughHomography;
  Pattern m_pattern;
  cv::Ptr<cv::FeatureDetector> m_detector;
  cv::Ptr<cv::DescriptorExtractor> m_extractor;
  cv::Ptr<cv::DescriptorMatcher> m_matcher;
};

}  // namespace Tessant::Gnombles
