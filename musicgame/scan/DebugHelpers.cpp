/*
 * Copies a matrix into a texture that the component keeps between calls and puts that texture on
 * its renderer; separately, it has OpenCV draw two pictures with their matches.
 */
#include "musicgame/scan/DebugHelpers.h"

#include <opencv2/features2d.hpp>
#include <opencv2/imgproc.hpp>

#include "engine/media/images/Texture2D.h"
#include "musicgame/scan/MatTexture.h"

namespace Tessant::Gnombles {

void DebugHelpers::showMat(const cv::Mat& mat) {
  if (mat.empty()) return;
  // The texture is reused while the size stays the same, so a run of equally sized frames
  // allocates once.
  if (!m_texture || m_texture->Width() != mat.cols || m_texture->Height() != mat.rows)
    m_texture = std::make_shared<engine::Texture2D>(mat.cols, mat.rows);
  MatToTexture(mat, *m_texture);
  ShowOnRenderer(*this, m_texture);
  GetTransform().SetLocalScale({static_cast<float>(mat.cols), static_cast<float>(mat.rows), 1.0f});
}

cv::Mat DebugHelpers::getMatchesImage(const cv::Mat& query, const cv::Mat& pattern,
                                      const std::vector<cv::KeyPoint>& queryKp, const std::vector<cv::KeyPoint>& trainKp,
                                      const std::vector<cv::DMatch>& matches, int maxMatchesDrawn) {
  cv::Mat outImg;
  std::vector<cv::DMatch> toDraw;
  // Takes matches from the front in the order given, without sorting them by distance; a limit of
  // zero or less leaves none.
  for (int i = 0; i < static_cast<int>(matches.size()) && i < maxMatchesDrawn; ++i) toDraw.push_back(matches[i]);
  cv::drawMatches(query, queryKp, pattern, trainKp, toDraw, outImg, cv::Scalar(0, 200, 0, 255), cv::Scalar::all(-1));
  return outImg;
}

}  // namespace Tessant::Gnombles
