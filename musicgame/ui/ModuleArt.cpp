#include "musicgame/ui/ModuleArt.h"

#include <cmath>

#include <opencv2/imgproc.hpp>

#include "engine/media/Texture2D.h"
#include "musicgame/app/Tables.h"
#include "musicgame/scan/MatTexture.h"

namespace Tessant::Gnombles {

namespace {

constexpr double kPi = 3.14159265358979;

cv::Scalar Rgba(const engine::Color& c, double alpha = 255) {
  return cv::Scalar(c.r * 255.0, c.g * 255.0, c.b * 255.0, alpha);
}

std::vector<cv::Point> Star(cv::Point2d centre, double outer, double inner, int points) {
  std::vector<cv::Point> star;
  for (int i = 0; i < 2 * points; ++i) {
    const double r = i % 2 == 0 ? outer : inner;
    const double a = -kPi / 2 + kPi * i / points;
    star.emplace_back(static_cast<int>(centre.x + r * std::cos(a)), static_cast<int>(centre.y + r * std::sin(a)));
  }
  return star;
}

std::vector<cv::Point> Heart(cv::Point2d centre, double size) {
  std::vector<cv::Point> heart;
  for (int i = 0; i < 64; ++i) {
    const double t = 2 * kPi * i / 64;
    const double x = 16 * std::pow(std::sin(t), 3);
    const double y = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
    heart.emplace_back(static_cast<int>(centre.x + x * size / 17), static_cast<int>(centre.y - y * size / 17));
  }
  return heart;
}

std::shared_ptr<engine::Texture2D> ToTexture(const cv::Mat& rgba, const std::string& name) {
  auto texture = std::make_shared<engine::Texture2D>(rgba.cols, rgba.rows);
  texture->name = name;
  MatToTexture(rgba, *texture);
  return texture;
}

}  // namespace

std::shared_ptr<engine::Texture2D> ModuleArt::Sticker(GenreType genre, int slot, const engine::Color& colour) {
  const int s = kStickerSize;
  cv::Mat picture(s, s, CV_8UC4, cv::Scalar(0, 0, 0, 0));
  const cv::Point2d c(s / 2.0, s / 2.0);
  const cv::Scalar fill = Rgba(colour);
  const cv::Scalar white(255, 255, 255, 255);
  const cv::Scalar ink(45, 33, 64, 255);
  // The white rim of a cut-out sticker, then the shape of the slot on it.
  switch (slot % 3) {
    case 0:
      cv::fillPoly(picture, std::vector<std::vector<cv::Point>>{Star(c, 92, 44, 5)}, white, cv::LINE_AA);
      cv::fillPoly(picture, std::vector<std::vector<cv::Point>>{Star(c, 78, 36, 5)}, fill, cv::LINE_AA);
      break;
    case 1:
      cv::fillPoly(picture, std::vector<std::vector<cv::Point>>{Heart(c + cv::Point2d(0, 6), 90)}, white, cv::LINE_AA);
      cv::fillPoly(picture, std::vector<std::vector<cv::Point>>{Heart(c + cv::Point2d(0, 6), 76)}, fill, cv::LINE_AA);
      break;
    default: {
      // A note: a head, a stem and a flag.
      cv::circle(picture, cv::Point(78, 132), 44, white, cv::FILLED, cv::LINE_AA);
      cv::rectangle(picture, cv::Point(100, 28), cv::Point(132, 140), white, cv::FILLED, cv::LINE_AA);
      cv::circle(picture, cv::Point(78, 132), 32, fill, cv::FILLED, cv::LINE_AA);
      cv::rectangle(picture, cv::Point(108, 36), cv::Point(122, 134), fill, cv::FILLED, cv::LINE_AA);
      cv::ellipse(picture, cv::Point(132, 62), cv::Size(34, 24), 30, 180, 360, fill, 14, cv::LINE_AA);
    }
  }
  // A shine and the page's mark: one dot per page in page order, so that stickers of pages differ.
  cv::circle(picture, cv::Point(70, 70), 10, cv::Scalar(255, 255, 255, 200), cv::FILLED, cv::LINE_AA);
  const int page = static_cast<int>(genre);
  for (int i = 0; i < page; ++i) cv::circle(picture, cv::Point(s - 22, 20 + 16 * i), 6, ink, cv::FILLED, cv::LINE_AA);
  return ToTexture(picture, "Sticker_" + ToString(genre) + "_" + std::to_string(slot + 1));
}

std::shared_ptr<engine::Texture2D> ModuleArt::Face(const InstrumentData& instrument, Mood mood) {
  const int s = kFaceSize;
  cv::Mat picture(s, s, CV_8UC4, cv::Scalar(0, 0, 0, 0));
  const cv::Scalar ink(45, 33, 64, 255);
  const cv::Scalar white(255, 255, 255, 255);
  cv::circle(picture, cv::Point(s / 2, s / 2), s / 2 - 4, ink, cv::FILLED, cv::LINE_AA);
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
    case Mood::Sad: cv::ellipse(picture, cv::Point(80, 124), cv::Size(28, 16), 0, 180, 360, ink, 7, cv::LINE_AA); break;
    case Mood::VeryHappy:
      cv::ellipse(picture, cv::Point(80, 98), cv::Size(34, 30), 0, 0, 180, ink, cv::FILLED, cv::LINE_AA);
      cv::ellipse(picture, cv::Point(80, 112), cv::Size(18, 10), 0, 0, 180, cv::Scalar(235, 90, 120, 255), cv::FILLED,
                  cv::LINE_AA);
      break;
    default: cv::ellipse(picture, cv::Point(80, 100), cv::Size(28, 18), 0, 0, 180, ink, 7, cv::LINE_AA);
  }
  return ToTexture(picture, "Face");
}

std::vector<std::pair<std::string, std::shared_ptr<engine::Texture2D>>> ModuleArt::All(const MusicTables& tables) {
  std::vector<std::pair<std::string, std::shared_ptr<engine::Texture2D>>> all;
  for (const Genre& page : tables.albumTable.genres)
    for (size_t slot = 0; slot < page.stickersList.size(); ++slot)
      all.emplace_back(page.stickersList[slot].graphics, Sticker(page.type, static_cast<int>(slot), page.mainColor));
  for (const InstrumentData& instrument : tables.instrumentsTable.instrumentList) {
    all.emplace_back(instrument.gnombleFaceSprite, Face(instrument, Mood::Plain));
    all.emplace_back(instrument.sadTinyGnomble, Face(instrument, Mood::Sad));
    all.emplace_back(instrument.happyTinyGnomble, Face(instrument, Mood::Happy));
    all.emplace_back(instrument.veryHappyTinyGnomble, Face(instrument, Mood::VeryHappy));
  }
  return all;
}

}  // namespace Tessant::Gnombles
