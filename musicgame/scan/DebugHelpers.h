#pragma once
// Debug aids of the card matcher: a matrix shown as a texture on the component's own renderer, and a
// side-by-side picture of matches. Nothing in the module's flow uses them.

#include <memory>
#include <vector>

#include "engine/core/SceneObject.h"

namespace cv {
class Mat;
class KeyPoint;
class DMatch;
}

namespace engine {
class Texture2D;
}

namespace Tessant::Gnombles {

class DebugHelpers : public engine::Component {
 public:
  // Shows a 1-, 3- (RGB) or 4-channel (RGBA) 8-bit matrix as an RGBA texture on this object's renderer
  // and scales the object to (columns, rows, 1).
  void showMat(const cv::Mat& mat);
  // The query and the pattern side by side with at most `maxMatchesDrawn` of the first matches drawn in
  // green, single points in random colours.
  static cv::Mat getMatchesImage(const cv::Mat& query, const cv::Mat& pattern, const std::vector<cv::KeyPoint>& queryKp,
                                 const std::vector<cv::KeyPoint>& trainKp, const std::vector<cv::DMatch>& matches,
                                 int maxMatchesDrawn);

  // The texture shown last (null before the first showMat).
  const std::shared_ptr<engine::Texture2D>& Shown() const { return m_texture; }

 private:
  std::shared_ptr<engine::Texture2D> m_texture;
};

}  // namespace Tessant::Gnombles
