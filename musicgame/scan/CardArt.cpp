#include "musicgame/scan/CardArt.h"

#include <opencv2/imgproc.hpp>

#include "engine/media/Texture2D.h"
#include "musicgame/scan/MatTexture.h"

namespace Tessant::Gnombles {

std::shared_ptr<engine::Texture2D> CardArt::Draw(GnombleType gnomble) {
  cv::Mat card(kHeight, kWidth, CV_8UC3, cv::Scalar(128, 128, 128));
  const int id = static_cast<int>(gnomble);
  if (id >= 1 && id <= 8) {
    // A fixed seed per character: the same card every time.
    cv::RNG rng(0x9E3779B9u * static_cast<unsigned>(id) + 17u);
    auto colour = [&rng] { return cv::Scalar(rng.uniform(0, 256), rng.uniform(0, 256), rng.uniform(0, 256)); };
    card.setTo(colour());
    for (int i = 0; i < 70; ++i) {
      const cv::Point centre(rng.uniform(0, kWidth), rng.uniform(0, kHeight));
      const int size = rng.uniform(6, 34);
      switch (rng.uniform(0, 3)) {
        case 0: cv::circle(card, centre, size, colour(), cv::FILLED, cv::LINE_8); break;
        case 1:
          cv::rectangle(card, centre, centre + cv::Point(size, rng.uniform(6, 34)), colour(), cv::FILLED, cv::LINE_8);
          break;
        default: {
          const std::vector<cv::Point> triangle{
              centre, centre + cv::Point(size, rng.uniform(-20, 20)), centre + cv::Point(rng.uniform(-20, 20), size)};
          cv::fillConvexPoly(card, triangle, colour(), cv::LINE_8);
        }
      }
    }
    const std::string name = ToString(gnomble);
    cv::rectangle(card, cv::Point(8, kHeight - 52), cv::Point(kWidth - 8, kHeight - 8), cv::Scalar(250, 250, 250),
                  cv::FILLED);
    cv::putText(card, name, cv::Point(18, kHeight - 18), cv::FONT_HERSHEY_DUPLEX, 1.2, cv::Scalar(20, 20, 20), 2);
    cv::rectangle(card, cv::Point(0, 0), cv::Point(kWidth - 1, kHeight - 1), cv::Scalar(10, 10, 10), 6);
  }
  auto texture = std::make_shared<engine::Texture2D>(kWidth, kHeight);
  texture->name = "GN_" + ToString(gnomble);
  MatToTexture(card, *texture);
  return texture;
}

}  // namespace Tessant::Gnombles
