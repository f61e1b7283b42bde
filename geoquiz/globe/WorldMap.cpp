/*
 * Draws a coarse world map from hand-set polygons. IsLandOnWorldMap brings the longitude into the
 * polygons' range and tests the point against one outline after another. WorldMapTexture asks it
 * about the centre of each pixel, and about the surroundings of sea pixels to find coasts, then
 * keeps the finished picture by size. One lock covers both lookup and drawing, so a second caller
 * waits for a complete texture.
 */
#include "geoquiz/globe/WorldMap.h"

#include <cmath>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/media/images/Texture2D.h"

namespace vta::Planet {

namespace {

// Outlines of the land masses as (longitude, latitude) corners, a child's atlas rather than a survey.
using Outline = std::vector<std::pair<float, float>>;

// Built once, on the first call. Corners give longitude first, unlike IsLandOnWorldMap, which
// takes latitude first. The last corner joins the first by itself. Longitudes must stay within
// -180 to 180, so land that crosses that line needs an outline on each side. Europe and Asia share
// three corners, which leaves no gap between them.
const std::vector<Outline>& Lands() {
  static const std::vector<Outline> lands = {
      // North America.
      {{-168, 66}, {-140, 70}, {-110, 72}, {-85, 70}, {-80, 63}, {-65, 60}, {-55, 52}, {-66, 45}, {-75, 38},
       {-81, 31}, {-80, 25}, {-90, 29}, {-97, 26}, {-97, 20}, {-88, 16}, {-83, 10}, {-78, 8}, {-90, 14},
       {-105, 20}, {-112, 30}, {-118, 34}, {-124, 40}, {-124, 48}, {-135, 57}, {-150, 60}, {-165, 60}},
      // Greenland.
      {{-55, 60}, {-45, 60}, {-20, 70}, {-20, 82}, {-60, 83}, {-70, 77}, {-55, 68}},
      // South America.
      {{-80, 10}, {-62, 11}, {-50, 0}, {-35, -7}, {-40, -22}, {-48, -28}, {-58, -38}, {-65, -45}, {-68, -55},
       {-73, -50}, {-72, -30}, {-70, -18}, {-81, -5}, {-78, 2}},
      // Europe.
      {{-10, 36}, {-9, 43}, {-2, 44}, {-5, 48}, {2, 51}, {8, 54}, {5, 58}, {10, 63}, {20, 70}, {30, 71},
       {40, 67}, {45, 55}, {40, 45}, {28, 41}, {24, 36}, {15, 38}, {12, 44}, {5, 43}, {-2, 37}},
      // Great Britain and Ireland.
      {{-5, 50}, {2, 51}, {-2, 58}, {-6, 57}},
      {{-10, 52}, {-6, 52}, {-6, 55}, {-10, 54}},
      // Africa.
      {{-17, 21}, {-10, 30}, {-6, 36}, {10, 37}, {20, 32}, {32, 31}, {35, 28}, {43, 12}, {51, 12}, {42, -1},
       {40, -15}, {35, -25}, {20, -35}, {17, -29}, {12, -17}, {9, -1}, {8, 4}, {-8, 4}, {-17, 14}},
      // Madagascar.
      {{44, -25}, {50, -15}, {49, -12}, {43, -22}},
      // Asia.
      {{26, 40}, {36, 36}, {35, 30}, {43, 13}, {55, 22}, {60, 25}, {67, 24}, {73, 19}, {78, 8}, {81, 15},
       {90, 22}, {98, 16}, {100, 4}, {104, 1}, {108, 11}, {107, 21}, {117, 23}, {122, 30}, {121, 40}, {127, 36},
       {130, 43}, {142, 47}, {140, 53}, {160, 60}, {170, 65}, {180, 68}, {180, 72}, {140, 73}, {110, 77},
       {80, 73}, {60, 69}, {45, 67}, {40, 67}, {45, 55}, {40, 45}},
      // Japan, Borneo, Sumatra, New Guinea.
      {{130, 31}, {141, 36}, {142, 43}, {139, 41}, {135, 34}},
      {{109, 1}, {118, 7}, {119, -3}, {110, -3}},
      {{95, 5}, {106, -6}, {102, -4}},
      {{131, -1}, {150, -6}, {141, -9}, {132, -4}},
      // Australia and New Zealand.
      {{114, -22}, {122, -18}, {130, -12}, {137, -12}, {142, -11}, {146, -19}, {153, -26}, {150, -37},
       {141, -38}, {131, -31}, {115, -34}},
      {{172, -35}, {178, -38}, {171, -46}, {167, -46}},
  };
  return lands;
}

// Counts the edges that lie east of the point on its latitude; an odd count means inside. For a
// square from 0 to 10 and a point at latitude 5, longitude 5 has one edge to the east and is
// inside, while longitude -5 has two and 15 has none, so both are outside.
bool Inside(const Outline& outline, float lon, float lat) {
  bool inside = false;
  // Here j trails i by one corner and starts at the last, which closes the outline.
  for (size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
    const auto [xi, yi] = outline[i];
    const auto [xj, yj] = outline[j];
    // The first test skips edges of constant latitude, so the division never meets a zero height.
    // Treating a corner exactly on the latitude as not above it keeps two edges that meet there
    // from being counted wrongly.
    if ((yi > lat) != (yj > lat) && lon < (xj - xi) * (lat - yi) / (yj - yi) + xi) inside = !inside;
  }
  return inside;
}

}  // namespace

bool IsLandOnWorldMap(float latitude, float longitude) {
  if (latitude < -68) return true;  // Antarctica
  // Wraps any longitude into -180 up to 180. Since fmod keeps the sign, negative results need
  // another 360: 200 becomes 20 and then -160, while -200 becomes -20, 340 and then 160.
  float lon = std::fmod(longitude + 180.0f, 360.0f);
  if (lon < 0) lon += 360.0f;
  lon -= 180.0f;
  for (const Outline& outline : Lands())
    if (Inside(outline, lon, latitude)) return true;
  return false;
}

std::shared_ptr<engine::Texture2D> WorldMapTexture(int width, int height) {
  static std::mutex lock;
  static std::map<std::pair<int, int>, std::shared_ptr<engine::Texture2D>> made;
  std::lock_guard guard(lock);
  // A new size creates an empty slot here, which is filled below. The map is static and keeps each
  // texture alive, and callers asking for the same size share one object, so a change made by one
  // shows for the others.
  auto& texture = made[{width, height}];
  if (texture) return texture;
  texture = std::make_shared<engine::Texture2D>(width, height);
  const engine::Color32 deep(30, 90, 170, 255), shallow(60, 140, 205, 255), grass(90, 170, 80, 255),
      forest(55, 130, 60, 255), sand(215, 190, 120, 255), ice(240, 245, 250, 255);
  for (int y = 0; y < height; ++y) {
    // The half pixel samples the centre of the row: at height 256, row 0 lies at about -89.65
    // degrees and row 255 at 89.65.
    const float lat = -90.0f + 180.0f * (static_cast<float>(y) + 0.5f) / static_cast<float>(height);
    for (int x = 0; x < width; ++x) {
      // Runs from 0 to 360 to match the globe's layout; the land test does the wrapping.
      const float lon = 360.0f * (static_cast<float>(x) + 0.5f) / static_cast<float>(width);
      engine::Color32 c;
      if (IsLandOnWorldMap(lat, lon)) {
        const float a = std::fabs(lat);
        // Colour follows the distance from the equator, alike in both hemispheres. The bands 10 to
        // 14 and 32 to 62 fall through to grass, so 12 degrees is grass and 20 is sand.
        c = a > 62 ? ice : (a > 14 && a < 32) ? sand : a < 10 ? forest : grass;
      } else {
        // Shallow water along the coasts.
        bool coast = false;
        // Sea counts as coast when land lies 3 degrees north, south, east or west. A point at
        // latitude -66 is shallow because -69 already counts as land.
        for (const auto& [dLat, dLon] : {std::pair{3.0f, 0.0f}, {-3.0f, 0.0f}, {0.0f, 3.0f}, {0.0f, -3.0f}})
          coast = coast || IsLandOnWorldMap(lat + dLat, lon + dLon);
        c = coast ? shallow : deep;
      }
      texture->SetPixel32(x, y, c);
    }
  }
  texture->Apply();
  return texture;
}

}  // namespace vta::Planet
