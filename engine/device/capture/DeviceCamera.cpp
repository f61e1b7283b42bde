/*
 * Delivers pictures from a capture device, a video file, a folder of images or a pushed test frame
 * into one texture. Play opens the source and enters the camera in a per-engine registry, whose
 * input-phase hook ticks the playing cameras. Tick asks the source for a picture that is due, and
 * Deliver turns it as the settings say and stores it in the texture. Capture devices are read on a
 * thread of their own; the other sources are read inside Tick.
 */
#include "engine/device/capture/DeviceCamera.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <sstream>
#include <thread>

#include "engine/core/EngineState.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/io/Files.h"
#include "engine/io/Settings.h"
#include "engine/media/plugin/MediaPlugin.h"
#include "engine/media/images/Texture2D.h"
#include "engine/media/plugin/VideoDecoder.h"

namespace engine {
namespace {

// Trims blanks and drops empty items: " a, ,b" gives "a" and "b".
std::vector<std::string> SplitList(const std::string& text) {
  std::vector<std::string> out;
  std::stringstream in(text);
  std::string item;
  while (std::getline(in, item, ',')) {
    item.erase(0, item.find_first_not_of(" \t"));
    item.erase(item.find_last_not_of(" \t") + 1);
    if (!item.empty()) out.push_back(item);
  }
  return out;
}

struct TestFeed {
  std::mutex lock;
  ImageCodec::Image frame;
  // Goes up with each pushed frame, so every camera can tell by itself whether it has seen the
  // newest one.
  uint64_t version = 0;
};

TestFeed& Feed() { return EngineState<TestFeed>(); }

struct Registry {
  // Plain pointers that own nothing. Stop, which the destructor also calls, takes the camera out
  // before it can dangle.
  std::vector<DeviceCamera*> cameras;
  Engine* engine = nullptr;
};

Registry& Cameras() { return EngineState<Registry>(); }

void HookCameras() {
  Registry& r = Cameras();
  // Hooks once per engine; a new engine gets its own hook.
  if (!Engine::Exists() || r.engine == &Engine::Current()) return;
  r.engine = &Engine::Current();
  r.engine->AddHook(FramePhase::Input, [] {
    const double dt = Time::UnscaledDeltaTime();
    // Loops over a copy, so a change to the registry during a Tick cannot invalidate the
    // iteration.
    for (DeviceCamera* camera : std::vector<DeviceCamera*>(Cameras().cameras)) camera->Tick(dt);
  });
}

// The picture a sensor mounted at `degrees` (counter-clockwise) delivers, upside down when `mirrored`.
ImageCodec::Image AsMounted(const ImageCodec::Image& upright, int degrees, bool mirrored) {
  const int w = upright.width, h = upright.height;
  // A quarter turn swaps width and height.
  const bool swap = degrees == 90 || degrees == 270;
  ImageCodec::Image out;
  out.width = swap ? h : w;
  out.height = swap ? w : h;
  out.hasAlpha = upright.hasAlpha;
  out.rgba.resize(upright.rgba.size());
  for (int y = 0; y < out.height; ++y) {
    for (int x = 0; x < out.width; ++x) {
      // Goes from each output pixel back to its source pixel, so no output pixel is missed. For a
      // 4 x 2 picture at 90 degrees, output (0, 0) reads sx = 4 - 1 - 0 = 3, sy = 0: the top right
      // corner moves to the top left.
      int sx = x, sy = y;
      if (degrees == 90) {
        sx = w - 1 - y;
        sy = x;
      } else if (degrees == 180) {
        sx = w - 1 - x;
        sy = h - 1 - y;
      } else if (degrees == 270) {
        sx = y;
        sy = h - 1 - x;
      }
      // The flip comes after the turn and therefore works on output rows.
      const int dy = mirrored ? out.height - 1 - y : y;
      std::copy_n(&upright.rgba[(static_cast<size_t>(sy) * w + sx) * 4], 4,
                  &out.rgba[(static_cast<size_t>(dy) * out.width + x) * 4]);
    }
  }
  return out;
}

}  // namespace

// Where a playing camera's pictures come from.
struct DeviceCamera::Source {
  enum class Kind { Capture, Video, Images, Test } kind = Kind::Test;
  // Capture: a reader thread keeps the newest picture.
  std::unique_ptr<mediaplugin::Capture> capture;
  std::thread reader;
  std::atomic<bool> stop{false};
  std::mutex lock;
  ImageCodec::Image latest;
  // Counts of pictures read and handed out. They differ when a new picture waits; pictures
  // replaced before Next looks are skipped.
  uint64_t captured = 0, shown = 0;
  // Video file.
  VideoDecoder video;
  double position = 0;
  // Image folder.
  std::vector<std::string> images;
  size_t nextImage = 0;
  double untilNext = 0;
  double interval = 1.0 / 30.0;
  // Test feed.
  uint64_t testVersion = 0;

  ~Source() {
    // The reader uses `capture`, `lock` and `latest`, so it must have ended before the members are
    // destroyed. Joining waits for a Read in progress to return.
    stop = true;
    if (reader.joinable()) reader.join();
  }

  // Opens `where`; false with `error` set when it cannot.
  bool Open(const std::string& where, std::string& error) {
    const double fps = Settings::GetDouble("camera.fps", 30.0);
    // The clamp keeps the divisor between 1 and 240, so 0 fps becomes one picture a second. The
    // interval paces image folders only.
    interval = 1.0 / std::clamp(fps, 1.0, 240.0);
    if (where == "test") {
      kind = Kind::Test;
      return true;
    }
    // True only when the path starts with "/dev/video".
    if (where.rfind("/dev/video", 0) == 0) {
      kind = Kind::Capture;
      std::string why;
      const mediaplugin::Api* api = mediaplugin::Load(why);
      if (!api) {
        error = "Cannot open camera " + where + ": " + why;
        return false;
      }
      capture.reset(api->newCapture());
      if (!capture->Open(where)) {
        error = "Cannot open camera " + where;
        return false;
      }
      reader = std::thread([this] {
        ImageCodec::Image frame;
        while (!stop) {
          // Read runs outside the lock, so Next does not have to wait for the device. The short
          // sleep keeps failed reads from spinning.
          if (!capture->Read(frame)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            continue;
          }
          std::lock_guard guard(lock);
          // Swapping publishes the new picture without copying pixels under the lock and leaves
          // the old buffer for the next Read.
          std::swap(frame, latest);
          ++captured;
        }
      });
      return true;
    }
    if (Files::IsDirectory(where)) {
      kind = Kind::Images;
      for (const std::string& name : Files::List(where)) {
        std::string lower = name;
        // Only the comparison uses lower case; the path keeps the name's own spelling, which
        // matters on case-sensitive file systems.
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
        if (lower.ends_with(".png") || lower.ends_with(".jpg") || lower.ends_with(".jpeg"))
          images.push_back(Files::Combine(where, name));
      }
      if (images.empty()) {
        error = "No pictures in camera folder " + where;
        return false;
      }
      return true;
    }
    // Anything not matched above is taken as a video file.
    kind = Kind::Video;
    return video.Open(where, error);
  }

  // The next picture due after `seconds`, if one is.
  std::optional<ImageCodec::Image> Next(double seconds, bool first, std::string& error) {
    switch (kind) {
      case Kind::Capture: {
        std::lock_guard guard(lock);
        if (captured == shown || latest.width <= 0) return std::nullopt;
        shown = captured;
        return latest;
      }
      case Kind::Video: {
        position += seconds;
        bool changed = video.AdvanceTo(position);
        if (!video.LastError().empty()) {
          error = video.LastError();
          return std::nullopt;
        }
        // Loops once the position has also passed the longer of duration and frame time, so the
        // last frame gets its time on screen.
        if (video.AtEnd() && position >= std::max(video.Duration(), video.FrameTime())) {
          position = 0;
          changed = video.Seek(0);
        }
        // Before the first delivery the current frame is returned even if the decoder did not
        // move.
        if (!changed && !first) return std::nullopt;
        return video.Frame();
      }
      case Kind::Images: {
        untilNext -= seconds;
        if (!first && untilNext > 0) return std::nullopt;
        // The wait starts afresh and overshoot is dropped: at 10 fps, a step of 0.25 s still shows
        // one picture.
        untilNext = interval;
        const std::string& path = images[nextImage];
        // Advances before reading, so an unreadable file is passed over and the next attempt takes
        // the following one. The remainder wraps back to the first.
        nextImage = (nextImage + 1) % images.size();
        auto bytes = Files::ReadBytes(path);
        try {
          if (bytes && ImageCodec::IsPng(*bytes)) return ImageCodec::DecodePng(*bytes);
          if (bytes && ImageCodec::IsJpeg(*bytes)) return ImageCodec::DecodeJpeg(*bytes);
          error = "Cannot read camera picture " + path;
        } catch (const std::exception& e) {
          error = "Cannot read camera picture " + path + ": " + e.what();
        }
        return std::nullopt;
      }
      case Kind::Test: {
        std::lock_guard guard(Feed().lock);
        if (Feed().version == testVersion || Feed().frame.width <= 0) return std::nullopt;
        testVersion = Feed().version;
        return Feed().frame;
      }
    }
    return std::nullopt;
  }
};

std::vector<CameraDeviceInfo> DeviceCamera::Devices() {
  // Without a source there are no cameras, whatever "camera.devices" lists.
  if (Settings::GetString("camera.source").empty()) return {};
  std::vector<std::string> names = SplitList(Settings::GetString("camera.devices", "Camera"));
  if (names.empty()) names.push_back("Camera");
  const std::vector<std::string> front = SplitList(Settings::GetString("camera.front"));
  std::vector<CameraDeviceInfo> out;
  for (const std::string& name : names)
    out.push_back({name, std::find(front.begin(), front.end(), name) != front.end()});
  return out;
}

DeviceCamera::DeviceCamera(std::string deviceName) : m_name(std::move(deviceName)) {}

DeviceCamera::~DeviceCamera() { Stop(); }

void DeviceCamera::Play() {
  if (m_playing) return;
  // Set even if opening fails below. The camera then has no source and Tick does nothing; another
  // attempt needs Stop first.
  m_playing = true;
  m_error.clear();
  // The second remainder handles negative angles: -90 becomes 270. The next line rounds down to a
  // quarter turn, so 100 becomes 90.
  const int rotation = ((Settings::GetInt("camera.rotation", 0) % 360) + 360) % 360;
  m_rotation = rotation - rotation % 90;
  m_mirrored = Settings::GetBool("camera.mirrored", false);
  const std::string where = Settings::GetString("camera.source");
  bool known = false;
  for (const CameraDeviceInfo& device : Devices()) known = known || device.name == m_name;
  auto source = std::make_unique<Source>();
  if (!known) {
    m_error = "No camera named " + m_name;
  } else if (source->Open(where, m_error)) {
    m_source = std::move(source);
  }
  if (!m_error.empty()) Log::Warning(m_error);
  Cameras().cameras.push_back(this);
  HookCameras();
  // A capture device is left out because its reader thread has only just started.
  if (m_source && m_source->kind != Source::Kind::Capture) Tick(0);  // a file's first picture at once
}

void DeviceCamera::Stop() {
  if (!m_playing) return;
  m_playing = false;
  // Destroying the source ends the reader thread. The texture stays, so the last picture can still
  // be read.
  m_source.reset();
  std::erase(Cameras().cameras, this);
}

int DeviceCamera::Width() const { return m_texture ? m_texture->Width() : 16; }
int DeviceCamera::Height() const { return m_texture ? m_texture->Height() : 16; }

bool DeviceCamera::DidUpdateThisFrame() const { return m_playing && m_updatedFrame == Time::FrameCount(); }

std::vector<Color32> DeviceCamera::GetPixels32() const {
  if (!m_texture) return {};
  auto pixels = m_texture->Pixels();
  return {pixels.begin(), pixels.end()};
}

void DeviceCamera::PushTestFrame(const ImageCodec::Image& image) {
  std::lock_guard guard(Feed().lock);
  Feed().frame = image;
  ++Feed().version;
}

void DeviceCamera::Tick(double seconds) {
  if (!m_playing || !m_source) return;
  std::string error;
  // No texture yet means nothing was delivered, which tells the source to give a picture without
  // waiting.
  auto picture = m_source->Next(seconds, !m_texture, error);
  // A lasting error is logged once, not every frame; a Tick without an error clears it.
  if (!error.empty() && error != m_error) Log::Warning(error);
  m_error = error;
  if (picture) Deliver(*picture);
}

void DeviceCamera::Deliver(const ImageCodec::Image& upright) {
  if (upright.width <= 0 || upright.height <= 0) return;
  ImageCodec::Image mounted = AsMounted(upright, m_rotation, m_mirrored);
  // The texture object is kept for later pictures, so whoever holds it sees them too.
  if (!m_texture) m_texture = std::make_shared<Texture2D>(mounted.width, mounted.height);
  m_texture->SetImage(mounted);
  m_updatedFrame = Time::FrameCount();
}

}  // namespace engine
