/*
 * Holds the shared steps with which the drawing tests drive activities from the play room and
 * measure what comes out of them. Movement through the room is handed to the common road steps,
 * while strokes are given in world units and turned into screen points by the main camera. Saved
 * work is read back from the road's data folder: files are listed, decoded to textures and
 * compared pixel by pixel. Two audio helpers stand apart, one writing a tone to use as microphone
 * input and the other estimating the pitch of samples.
 */
#include "tests/roads/drawing/DrawingRoad.h"

#include "tests/support/road/FrameChecks.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/core/SceneObject.h"
#include "engine/io/Files.h"
#include "engine/media/drawing/Camera.h"
#include "engine/media/drawing/Mesh.h"
#include "engine/media/images/Texture2D.h"
#include "engine/ui/controls/Button.h"
#include "tests/support/road/FrameChecks.h"
#include "tests/support/road/RoadSteps.h"

namespace vta::test {

namespace {

// Uses whichever camera is the main one at the time of the call, so points must be converted after
// the activity's scene is up. The depth in z is dropped.
engine::Vector2 OnScreen(engine::Vector3 world) {
  const engine::Vector3 p = engine::Camera::Main()->WorldToScreenPoint(world);
  return {p.x, p.y};
}

}  // namespace

RoadOptions DrawingRoad::Granted() {
  RoadOptions options;
  options.settings = {{"permissions.granted", "android.permission.CAMERA,android.permission.RECORD_AUDIO"}};
  return options;
}

DrawingRoad::Result DrawingRoad::FocusStation(Road& road, const std::string& station) {
  return steps::BringIntoView(road, station);
}

DrawingRoad::Result DrawingRoad::OpenStation(Road& road, const std::string& station, const std::string& scene,
                                             bool firstStart) {
  return steps::OpenFromThePlayRoom(road, station, scene, firstStart);
}

DrawingRoad::Result DrawingRoad::TapObject(Road& road, const std::string& name) {
  return steps::TapRoomObject(road, name);
}

engine::Vector2 DrawingRoad::ScreenOf(engine::Vector2 world) { return OnScreen({world.x, world.y, 0}); }

// Both ends are converted before the drag begins, so the stroke lands true only while the camera
// holds still.
DrawingRoad::Result DrawingRoad::StrokeWorld(Road& road, engine::Vector2 from, engine::Vector2 to, int frames) {
  return road.Drag(OnScreen({from.x, from.y, 0}), OnScreen({to.x, to.y, 0}), frames);
}

std::vector<std::string> DrawingRoad::SavedPictures(Road& road, const std::string& contentFolder) {
  namespace fs = std::filesystem;
  std::vector<std::pair<fs::file_time_type, std::string>> found;
  const fs::path root = fs::path(road.Folders().data) / "ContentManager" / contentFolder;
  std::error_code ec;
  // A folder that does not exist sets ec, so the loop is skipped and the result is an empty list
  // instead of an exception.
  for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file() && it->path().extension() == ".jpg")
      found.emplace_back(it->last_write_time(), it->path().string());
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  std::vector<std::string> paths;
  for (const auto& [time, path] : found) paths.push_back(path);
  return paths;
}

std::shared_ptr<engine::Texture2D> DrawingRoad::Decode(const std::string& path) {
  auto bytes = engine::Files::ReadBytes(path);
  auto texture = std::make_shared<engine::Texture2D>(1, 1);
  if (!bytes || !texture->LoadImage(*bytes)) return nullptr;
  return texture;
}

DrawingRoad::Result DrawingRoad::PaintAStrokeOnAPhoto(Road& road) {
  const std::string bar = "PhotographyPaintCanvas/";
  if (auto r = OpenStation(road, "CameraDraw", "DrawingsPhotoScene"); !r) return r;
  if (auto r = road.Tap(bar + "LeftGroup/ScreenshotButtonHolder/ScreenshotButton", 15); !r) return r;
  if (auto r = road.UntilActive(bar + "MiddleGroup/PencilButtonHolder", 5); !r) return r;
  if (auto r = road.Tap(bar + "MiddleGroup/PencilButtonHolder/PencilButton"); !r) return r;
  // The photo tests look for the stroke at this height: 0.3 of the 0.54 half height below the
  // middle, which is row 240 on a 1080-row screen and row 80 in a 360-row picture.
  if (auto r = StrokeWorld(road, {-0.6f, -0.3f}, {0.5f, -0.3f}); !r) return r;
  road.Frames(2);
  return ::testing::AssertionSuccess();
}

std::shared_ptr<engine::Texture2D> DrawingRoad::CloseAndTakeTheSaved(Road& road, const std::string& closeButton,
                                                                     const std::string& contentFolder) {
  // EXPECT is used because gtest's ASSERT macros need a function that returns void; the steps
  // after a failure therefore still run.
  EXPECT_TRUE(road.Tap(closeButton));
  EXPECT_TRUE(road.UntilScene("PlayRoomScene", 20));
  const auto saved = SavedPictures(road, contentFolder);
  EXPECT_EQ(saved.size(), 1u) << contentFolder;
  if (saved.size() != 1) return nullptr;
  auto picture = Decode(saved[0]);
  EXPECT_TRUE(picture) << saved[0];
  return picture;
}

float DrawingRoad::MeanDifference(const engine::Texture2D& a, const engine::Texture2D& b, float fromRow, float toRow) {
  // Scaling is done on a copy, so the caller's picture keeps its size.
  engine::Texture2D scaled(b.Width(), b.Height());
  scaled.SetPixels32(b.GetPixels32());
  scaled.Scale(a.Width(), a.Height());
  const int w = a.Width(), h = a.Height();
  const int y0 = static_cast<int>(fromRow * static_cast<float>(h)), y1 = static_cast<int>(toRow * static_cast<float>(h));
  double sum = 0;
  long count = 0;
  for (int y = std::max(0, y0); y < std::min(h, y1); ++y)
    for (int x = 0; x < w; ++x) {
      const engine::Color32 pa = a.GetPixel32(x, y), pb = scaled.GetPixel32(x, y);
      sum += std::abs(pa.r - pb.r) + std::abs(pa.g - pb.g) + std::abs(pa.b - pb.b);
      ++count;
    }
  // Dividing by three channels per pixel means a lone pixel that is 30 off in red alone gives 10.
  // An empty band of rows gives 0, the same as identical pictures.
  return count == 0 ? 0 : static_cast<float>(sum / (3.0 * static_cast<double>(count)));
}

std::string DrawingRoad::SpeechWav(const std::string& under, float hertz, float seconds) {
  constexpr int kRate = 16000;
  std::vector<int16_t> samples(static_cast<size_t>((0.5f + seconds + 1.5f) * kRate), 0);
  for (size_t i = static_cast<size_t>(0.5f * kRate); i < static_cast<size_t>((0.5f + seconds) * kRate); ++i)
    samples[i] = static_cast<int16_t>(14000 * std::sin(2 * 3.14159265f * hertz * static_cast<float>(i) / kRate));
  std::vector<uint8_t> wav;
  // Appends the low bytes first, as WAV requires: put(16, 4) writes 16, 0, 0, 0.
  auto put = [&wav](uint32_t value, int bytes) {
    for (int b = 0; b < bytes; ++b) wav.push_back(static_cast<uint8_t>(value >> (8 * b)));
  };
  const uint32_t data = static_cast<uint32_t>(samples.size() * 2);
  for (char c : std::string("RIFF")) wav.push_back(static_cast<uint8_t>(c));
  // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the format chunk and 8 for
  // the data header make 36.
  put(36 + data, 4);
  for (char c : std::string("WAVEfmt ")) wav.push_back(static_cast<uint8_t>(c));
  put(16, 4), put(1, 2), put(1, 2), put(kRate, 4), put(kRate * 2, 4), put(2, 2), put(16, 2);
  for (char c : std::string("data")) wav.push_back(static_cast<uint8_t>(c));
  put(data, 4);
  for (int16_t v : samples) put(static_cast<uint16_t>(v), 2);
  const std::string path = under + "/speech.wav";
  engine::Files::WriteBytes(path, wav);
  return path;
}

float DrawingRoad::Frequency(const std::vector<float>& samples, int rate) {
  // The loud middle of the sound: rising crossings where the signal is well above silence.
  int crossings = 0, first = -1, last = -1;
  // The 0.02 step drops faint crossings. A 300 Hz tone at 16000 samples a second rises by about
  // 0.118 of its amplitude per sample at zero, so it counts only above an amplitude of roughly
  // 0.17.
  for (size_t i = 1; i < samples.size(); ++i)
    if (samples[i - 1] < 0 && samples[i] >= 0 && std::abs(samples[i] - samples[i - 1]) > 0.02f) {
      ++crossings;
      if (first < 0) first = static_cast<int>(i);
      last = static_cast<int>(i);
    }
  if (crossings < 2 || last <= first) return 0;
  // N crossings enclose N - 1 periods: 31 crossings spread over 1600 samples at rate 16000 give 30
  // * 16000 / 1600 = 300 Hz. Silence between the first and last crossing would lower the result.
  return static_cast<float>(crossings - 1) * static_cast<float>(rate) / static_cast<float>(last - first);
}

}  // namespace vta::test
