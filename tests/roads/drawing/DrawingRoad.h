#pragma once
// The drawing roads' steps: an activity opened from its station in the play room as a child opens it
// (the arrow keys bring the station into the middle, a tap opens it), strokes drawn by finger on the
// activity's canvas, and what the child finds saved afterwards.

#include <memory>
#include <string>

#include "tests/support/road/Road.h"

namespace engine {
class Texture2D;
}

namespace vta::test {

class DrawingRoad : public RoadTest {
 public:
  using Result = ::testing::AssertionResult;

 protected:

  // The device grants the camera and the microphone without asking.
  static RoadOptions Granted();

  // On a first start the parents' warning accepted and Play room in the main menu; then the station of
  // that name brought into the middle by the arrow keys and tapped; until `scene` is there.
  Result OpenStation(Road& road, const std::string& station, const std::string& scene, bool firstStart = true);
  // Brings a room object into the middle with the arrow keys (no tap).
  Result FocusStation(Road& road, const std::string& station);
  // A tap where the main camera shows the room object of that name.
  Result TapObject(Road& road, const std::string& name);
  // Where the main camera shows a world point of the activity's canvas plane.
  static engine::Vector2 ScreenOf(engine::Vector2 world);
  // A finger stroke through world points of the activity's canvas plane (as the main camera shows them).
  Result StrokeWorld(Road& road, engine::Vector2 from, engine::Vector2 to, int frames = 8);
  // From the room: photo paint opened, a photo taken and a blue stroke painted across its lower part.
  Result PaintAStrokeOnAPhoto(Road& road);
  // The child's saved pictures of a content (its folder under the content save path), newest first.
  static std::vector<std::string> SavedPictures(Road& road, const std::string& contentFolder);
  static std::shared_ptr<engine::Texture2D> Decode(const std::string& path);
  // The close button tapped, back in the room, and the one picture saved of the content (null, with a
  // failure, when there is not exactly one).
  std::shared_ptr<engine::Texture2D> CloseAndTakeTheSaved(Road& road, const std::string& closeButton,
                                                          const std::string& contentFolder);
  // The mean difference of two pictures per channel (0..255), after scaling `b` to `a`'s size, over the
  // rows from `fromRow` up to `toRow` (fractions of the height from the bottom).
  static float MeanDifference(const engine::Texture2D& a, const engine::Texture2D& b, float fromRow = 0,
                              float toRow = 1);
  // A 16-bit mono WAV file: silence, a tone of `hertz` for `seconds`, silence.
  static std::string SpeechWav(const std::string& under, float hertz, float seconds);
  // The strongest frequency of samples at `rate`, by their rising zero crossings.
  static float Frequency(const std::vector<float>& samples, int rate);
};

}  // namespace vta::test
