#include "tests/roads/drawing/DrawingRoad.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/core/SceneObject.h"
#include "engine/io/Files.h"
#include "engine/media/Camera.h"
#include "engine/media/Mesh.h"
#include "engine/media/Texture2D.h"

namespace vta::test {

namespace {

constexpr const char* kWarningButton = "Canvas/ARWarning/ConfirmButton";
constexpr const char* kMenuPlayRoom = "Templates/VTMainMenu/Canvas/PlayRoomButton";

::testing::AssertionResult Failure(const std::string& why) { return ::testing::AssertionFailure() << why; }

engine::Vector2 OnScreen(engine::Vector3 world) {
  const engine::Vector3 p = engine::Camera::Main()->WorldToScreenPoint(world);
  return {p.x, p.y};
}

}  // namespace

DrawingRoad::Result DrawingRoad::FocusStation(Road& road, const std::string& station) {
  engine::SceneObject* object = engine::Find(station);
  auto* box = object ? object->GetComponent<engine::MeshRenderer>() : nullptr;
  if (!box) return Failure("the play room has no " + station);
  const auto onScreen = [&] { return OnScreen(box->GetBounds().center); };
  const auto inFront = [&] {
    const engine::Vector3 p = engine::Camera::Main()->WorldToScreenPoint(box->GetBounds().center);
    return p.z > 0 && std::abs(p.x - 960) < 40;
  };
  // The camera goes from station to station with the arrow key until the station stands in the middle.
  for (int step = 0; step < 12 && !inFront(); ++step) {
    if (auto key = road.Key("LeftArrow"); !key) return key;
    engine::Vector2 last = onScreen();
    for (int settle = 0; settle < 150; ++settle) {
      road.Frames(5);
      const engine::Vector2 now = onScreen();
      if (engine::Vector2::Distance(now, last) < 1) break;
      last = now;
    }
  }
  if (!inFront()) return Failure("the arrow keys never brought " + station + " into view");
  return ::testing::AssertionSuccess();
}

DrawingRoad::Result DrawingRoad::OpenStation(Road& road, const std::string& station, const std::string& scene,
                                             bool firstStart) {
  if (firstStart) {
    if (auto tapped = road.Tap(kWarningButton, 20); !tapped) return tapped;
    if (auto tapped = road.Tap(kMenuPlayRoom, 60); !tapped) return tapped;
  }
  if (auto room = road.UntilScene("PlayRoomScene", 20); !room) return room;
  road.Seconds(1);
  if (auto focused = FocusStation(road, station); !focused) return focused;
  // A tap in the middle of the station as the camera shows it (the room takes taps on its objects
  // itself, not through the UI's event system).
  if (auto tapped = TapObject(road, station); !tapped) return tapped;
  return road.UntilScene(scene, 20);
}

DrawingRoad::Result DrawingRoad::TapObject(Road& road, const std::string& name) {
  engine::SceneObject* object = engine::Find(name);
  auto* box = object ? object->GetComponent<engine::MeshRenderer>() : nullptr;
  if (!box || !object->ActiveInHierarchy()) return Failure("no " + name + " is shown");
  return road.TapAt(OnScreen(box->GetBounds().center));
}

DrawingRoad::Result DrawingRoad::StrokeWorld(Road& road, engine::Vector2 from, engine::Vector2 to, int frames) {
  return road.Drag(OnScreen({from.x, from.y, 0}), OnScreen({to.x, to.y, 0}), frames);
}

std::vector<std::string> DrawingRoad::SavedPictures(Road& road, const std::string& contentFolder) {
  namespace fs = std::filesystem;
  std::vector<std::pair<fs::file_time_type, std::string>> found;
  const fs::path root = fs::path(road.Folders().data) / "ContentManager" / contentFolder;
  std::error_code ec;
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

float DrawingRoad::MeanDifference(const engine::Texture2D& a, const engine::Texture2D& b) {
  engine::Texture2D scaled(b.Width(), b.Height());
  scaled.SetPixels32(b.GetPixels32());
  scaled.Scale(a.Width(), a.Height());
  const auto pa = a.GetPixels32();
  const auto pb = scaled.GetPixels32();
  double sum = 0;
  for (size_t i = 0; i < pa.size() && i < pb.size(); ++i)
    sum += std::abs(pa[i].r - pb[i].r) + std::abs(pa[i].g - pb[i].g) + std::abs(pa[i].b - pb[i].b);
  return pa.empty() ? 0 : static_cast<float>(sum / (3.0 * static_cast<double>(pa.size())));
}

}  // namespace vta::test
