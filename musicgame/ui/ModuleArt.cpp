/*
 * Draws each face from circles and ellipse arcs on an OpenCV canvas and copies it into a new
 * texture. The mood selects the eyes and the mouth, while the instrument supplies only the skin
 * colour. Nothing is cached, so every call draws again.
 */
#include "musicgame/ui/ModuleArt.h"

#include <opencv2/imgproc.hpp>

#include "engine/media/images/Texture2D.h"
#include "musicgame/app/Tables.h"
#include "musicgame/scan/MatTexture.h"

namespace Tessant::Gnombles {

namespace {

// Scales channels from 0..1 to 0..255 in red, green, blue order, so 0.5 becomes 127.5. The
// colour's own alpha is ignored.
cv::Scalar Rgba(const engine::Color& c, double alpha = 255) {
  return cv::Scalar(c.r * 255.0, c.g * 255.0, c.b * 255.0, alpha);
}

std::shared_ptr<engine::Texture2D> ToTexture(const cv::Mat& rgba, const std::string& name) {
  auto texture = std::make_shared<engine::Texture2D>(rgba.cols, rgba.rows);
  texture->name = name;
  MatToTexture(rgba, *texture);
  return texture;
}

}  // namespace

std::shared_ptr<engine::Texture2D> ModuleArt::Face(const InstrumentData& instrument, Mood mood) {
  const int s = kFaceSize;
  // The canvas starts fully transparent, so the corners outside the head stay see-through.
  cv::Mat picture(s, s, CV_8UC4, cv::Scalar(0, 0, 0, 0));
  const cv::Scalar ink(45, 33, 64, 255);
  const cv::Scalar white(255, 255, 255, 255);
  cv::circle(picture, cv::Point(s / 2, s / 2), s / 2 - 4, ink, cv::FILLED, cv::LINE_AA);
  // Radius 70 over the ink disc of radius 76 leaves a 6 pixel outline. The head follows the face
  // size, but the eyes and mouth use fixed coordinates for a 160 pixel canvas.
  cv::circle(picture, cv::Point(s / 2, s / 2), s / 2 - 10, Rgba(instrument.mainColor), cv::FILLED, cv::LINE_AA);
  // Eyes: white with a dark pupil; very happy eyes are closed arcs.
  for (int x : {56, 104}) {
    if (mood == Mood::VeryHappy) {
      cv::ellipse(picture, cv::Point(x, 66), cv::Size(14, 12), 0, 180, 360, ink, 6, cv::LINE_AA);
    } else {
      cv::circle(picture, cv::Point(x, 64), 15, white, cv::FILLED, cv::LINE_AA);
      cv::circle(picture, cv::Point(x, 67), 7, ink, cv::FILLED, cv::LINE_AA);
    }
  }
  switch (mood) {
    // Image y grows downwards, so 180 to 360 degrees is the upper half of the ellipse, a frown; 0
    // to 180 is the lower half, a smile.
    case Mood::Sad: cv::ellipse(picture, cv::Point(80, 124), cv::Size(28, 16), 0, 180, 360, ink, 7, cv::LINE_AA); break;
    case Mood::VeryHappy:
      cv::ellipse(picture, cv::Point(80, 98), cv::Size(34, 30), 0, 0, 180, ink, cv::FILLED, cv::LINE_AA);
      // The tongue spans y 112 to 122, inside the mouth's 98 to 128, and must be drawn after it to
      // show.
      cv::ellipse(picture, cv::Point(80, 112), cv::Size(18, 10), 0, 0, 180, cv::Scalar(235, 90, 120, 255), cv::FILLED,
                  cv::LINE_AA);
      break;
    // Plain and Happy share this open smile.
    default: cv::ellipse(picture, cv::Point(80, 100), cv::Size(28, 18), 0, 0, 180, ink, 7, cv::LINE_AA);
  }
  return ToTexture(picture, "Face");
}

std::vector<std::pair<std::string, std::shared_ptr<engine::Texture2D>>> ModuleArt::All(const MusicTables& tables) {
  std::vector<std::pair<std::string, std::shared_ptr<engine::Texture2D>>> all;
  for (const InstrumentData& instrument : tables.instrumentsTable.instrumentList) {
    all.emplace_back(instrument.gnombleFaceSprite, Face(instrument, Mood::Plain));
    all.emplace_back(instrument.sadTinyGnomble, Face(instrument, Mood::Sad));
    all.emplace_back(instrument.happyTinyGnomble, Face(instrument, Mood::Happy));
    all.emplace_back(instrument.veryHappyTinyGnomble, Face(instrument, Mood::VeryHappy));
  }
  return all;
}

}  // namespace Tessant::Gnombles
