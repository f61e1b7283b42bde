/*
 * Finds one trained picture in a frame by matching feature descriptors and fitting a homography
 * through the matches. Training stores the pattern's key points and loads its descriptors into the
 * matcher; a search filters the nearest neighbours by ratio, then keeps those a RANSAC model
 * agrees with. Match indices that come from the matcher look up points in the stored pattern, so
 * both must belong to the same picture.
 */
#include "musicgame/scan/PatternDetector.h"

#include <opencv2/calib3d.hpp>
#include <opencv2/imgproc.hpp>

namespace Tessant::Gnombles {

PatternDetector::PatternDetector(cv::Ptr<cv::FeatureDetector> detector, cv::Ptr<cv::DescriptorExtractor> extractor,
                                 cv::Ptr<cv::DescriptorMatcher> matcher, bool ratioTest)
    : enableRatioTest(ratioTest),
      m_detector(detector ? detector : cv::Ptr<cv::FeatureDetector>(cv::ORB::create(kMaxFeatures))),
      m_extractor(extractor ? extractor : cv::Ptr<cv::DescriptorExtractor>(cv::ORB::create(kMaxFeatures))),
      m_matcher(matcher ? matcher : cv::Ptr<cv::DescriptorMatcher>(cv::BFMatcher::create(cv::NORM_HAMMING))) {}

void PatternDetector::getGray(const cv::Mat& image, cv::Mat& gray) {
  switch (image.channels()) {
    case 3: cv::cvtColor(image, gray, cv::COLOR_RGB2GRAY); break;
    case 4: cv::cvtColor(image, gray, cv::COLOR_RGBA2GRAY); break;
    case 1: image.copyTo(gray); break;
    default: break;
  }
}

cv::Mat PatternDetector::GetGray(const cv::Mat& original) {
  cv::Mat gray;
  getGray(original, gray);
  return gray;
}

bool PatternDetector::extractFeatures(const cv::Mat& image, std::vector<cv::KeyPoint>& keypoints,
                                      cv::Mat& descriptors) const {
  if (image.empty() || image.channels() != 1) return false;
  m_detector->detect(image, keypoints);
  if (keypoints.empty()) return false;
  m_extractor->compute(image, keypoints, descriptors);
  // compute removes key points it cannot describe, so the list may have become empty; those left
  // line up with the descriptor rows.
  return !keypoints.empty();
}

void PatternDetector::buildPatternFromImage(const cv::Mat& image, Pattern& pattern) const {
  const float w = static_cast<float>(image.cols), h = static_cast<float>(image.rows);
  pattern.size = cv::Size(image.cols, image.rows);
  pattern.frame = image.clone();
  getGray(image, pattern.grayImg);
  // Both corner lists run in the same order because computePose pairs them by index. A 200 x 300
  // picture gives (0, 0), (200, 0), (200, 300), (0, 300).
  pattern.points2d = {{0, 0}, {w, 0}, {w, h}, {0, h}};
  pattern.points3d = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}};
  extractFeatures(pattern.grayImg, pattern.keypoints, pattern.descriptors);
}

void PatternDetector::train(const Pattern& pattern) {
  m_pattern = pattern;
  // add appends, so without clear an earlier pattern's descriptors would still be matched and
  // their indices would point into the wrong key points.
  m_matcher->clear();
  m_matcher->add(std::vector<cv::Mat>{pattern.descriptors.clone()});
  m_matcher->train();
}

void PatternDetector::getMatches(const cv::Mat& queryDescriptors, std::vector<cv::DMatch>& matches) {
  matches.clear();
  if (queryDescriptors.empty() || m_matcher->empty()) return;
  if (!enableRatioTest) {
    m_matcher->match(queryDescriptors, matches);
    return;
  }
  m_knnMatches.clear();
  m_matcher->knnMatch(queryDescriptors, m_knnMatches, 2);
  for (const std::vector<cv::DMatch>& pair : m_knnMatches) {
    // A pattern with a single descriptor gives a single neighbour: no ratio, no match.
    if (pair.size() < 2) continue;
    // Two zero distances give no number and are not kept.
    const float ratio = pair[0].distance / pair[1].distance;
    // Distances 30 and 50 give 0.6, below 2/3, and the match is kept; 40 and 50 give 0.8, too
    // close to tell apart, and it is dropped.
    if (ratio < kMinRatio) matches.push_back(pair[0]);
  }
}

int PatternDetector::refineMatchesWithHomography(const std::vector<cv::KeyPoint>& queryKeypoints,
                                                 const std::vector<cv::KeyPoint>& trainKeypoints,
                                                 float reprojectionThreshold, std::vector<cv::DMatch>& matches,
                                                 cv::Mat& homography) {
  // Counted before RANSAC shrinks the list: 40 matches with 22 inliers return 40 and leave 22 in
  // matches.
  const int candidates = static_cast<int>(matches.size());
  if (candidates < kMinCandidates) return -1;
  std::vector<cv::Point2f> srcPoints, dstPoints;
  srcPoints.reserve(matches.size());
  dstPoints.reserve(matches.size());
  for (const cv::DMatch& m : matches) {
    if (m.trainIdx < 0 || m.trainIdx >= static_cast<int>(trainKeypoints.size())) return -1;
    if (m.queryIdx < 0 || m.queryIdx >= static_cast<int>(queryKeypoints.size())) return -1;
    // Pattern points are the source and frame points the destination, so the model maps pattern to
    // frame, as FastFindPattern needs to project the corners.
    srcPoints.push_back(trainKeypoints[m.trainIdx].pt);
    dstPoints.push_back(queryKeypoints[m.queryIdx].pt);
  }
  std::vector<unsigned char> inliersMask(srcPoints.size(), 0);
  // At most 2000 rounds at confidence 0.955; an inlier's projected pattern point lands within the
  // threshold, in frame pixels, of its frame point.
  cv::Mat found = cv::findHomography(srcPoints, dstPoints, cv::RANSAC, reprojectionThreshold, inliersMask, 2000, 0.955);
  found.copyTo(homography);
  // When no model fits, findHomography returns an empty matrix; the size check catches that before
  // matches is changed.
  if (homography.rows != 3 || homography.cols != 3) return -1;
  std::vector<cv::DMatch> inliers;
  for (size_t i = 0; i < inliersMask.size(); ++i)
    if (inliersMask[i] == 1) inliers.push_back(matches[i]);
  matches.swap(inliers);
  return candidates;
}

int PatternDetector::FastFindPattern(const std::vector<cv::KeyPoint>& queryKeypoints, const cv::Mat& queryDescriptors,
                                     PatternTrackingInfo& info) {
  getMatches(queryDescriptors, m_matches);
  const int result = refineMatchesWithHomography(queryKeypoints, m_pattern.keypoints, homographyReprojectionThreshold,
                                                 m_matches, m_roughHomography);
  if (result <= 0) return result;
  // A deep copy, since the next search writes into the member and must not alter a result already
  // handed out.
  m_roughHomography.copyTo(info.homography);
  cv::perspectiveTransform(m_pattern.points2d, info.points2d, m_roughHomography);
  return result;
}

int PatternDetector::findPattern(const cv::Mat& image, PatternTrackingInfo& info) {
  getGray(image, m_grayImg);
  // extractFeatures returns early on a frame without key points; uncleared, the previous frame's
  // features would be matched again.
  m_queryKeypoints.clear();
  m_queryDescriptors.release();
  extractFeatures(m_grayImg, m_queryKeypoints, m_queryDescriptors);
  return FastFindPattern(m_queryKeypoints, m_queryDescriptors, info);
}

void PatternTrackingInfo::computePose(const Pattern& pattern, const cv::Mat& camMatrix, const cv::Mat& distCoeff) {
  cv::Mat rvec, tvec;
  cv::solvePnP(pattern.points3d, points2d, camMatrix, distCoeff, rvec, tvec);
  cv::Mat rotation32, translation32, rotation;
  // solvePnP yields doubles, while at<float> below reads the raw elements as floats, so both
  // vectors are converted first. Rodrigues keeps the depth of its input.
  rvec.convertTo(rotation32, CV_32F);
  tvec.convertTo(translation32, CV_32F);
  cv::Rodrigues(rotation32, rotation);
  pose3d = cv::Matx44f::zeros();
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) pose3d(row, col) = rotation.at<float>(row, col);
    pose3d(row, 3) = translation32.at<float>(row);
  }
  pose3d(3, 3) = 1.0f;
  rvec.release();
  tvec.release();
  rotation32.release();
  translation32.release();
  rotation.release();
}

void PatternTrackingInfo::draw2dContour(cv::Mat& image, cv::Scalar color) const {
  // The index wraps round: with four corners, i = 3 joins the last to the first. No corners, no
  // lines.
  for (size_t i = 0; i < points2d.size(); ++i)
    cv::line(image, points2d[i], points2d[(i + 1) % points2d.size()], color, 2, cv::LINE_AA, 0);
}

}  // namespace Tessant::Gnombles
