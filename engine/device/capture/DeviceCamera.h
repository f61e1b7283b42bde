#pragma once
// The device cameras and their live pictures. The setting "camera.source" says where pictures come from:
// a capture device ("/dev/video0", through the system's video capture), a video file, a folder of PNG or
// JPEG images (shown in name order, looping), or "test" (only what PushTestFrame hands over). With no
// source the device has no cameras. "camera.devices" names the cameras (comma-separated, default
// "Camera"), "camera.front" the ones facing the user.
//
// A camera delivers its source's pictures the way a mounted sensor would: turned by "camera.rotation"
// degrees (0, 90, 180 or 270) counter-clockwise and, with "camera.mirrored", upside down; it reports that
// angle (VideoRotationAngle) and flag (VideoVerticallyMirrored) so a viewer can put the picture upright.
// Images and test frames follow at "camera.fps" (default 30) as the engine clock advances. Until the
// first picture arrives the camera is 16 x 16 pixels, as real devices are; a source that cannot be
// opened leaves it there and logs why.

#include <memory>
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

class Texture2D;
namespace ImageCodec {
struct Image;
}

struct CameraDeviceInfo {
  std::string name;
  bool isFrontFacing = false;
};

class DeviceCamera {
 public:
  static std::vector<CameraDeviceInfo> Devices();

  explicit DeviceCamera(std::string deviceName);
  ~DeviceCamera();
  DeviceCamera(const DeviceCamera&) = delete;
  DeviceCamera& operator=(const DeviceCamera&) = delete;

  const std::string& DeviceName() const { return m_name; }
  void Play();
  void Stop();
  bool IsPlaying() const { return m_playing; }

  int Width() const;
  int Height() const;
  int VideoRotationAngle() const { return m_rotation; }
  bool VideoVerticallyMirrored() const { return m_mirrored; }
  // True in the frame a new picture arrived.
  bool DidUpdateThisFrame() const;
  // A copy of the current picture, bottom row first (the texture's order); empty before the first one.
  std::vector<Color32> GetPixels32() const;
  // The picture as a texture (null before the first one).
  std::shared_ptr<Texture2D> Texture() const { return m_texture; }
  // Why the source could not be opened or read (empty while it works).
  const std::string& LastError() const { return m_error; }

  // Hands a picture (top row first) to every playing camera fed by "test"; it appears in the next frame.
  static void PushTestFrame(const ImageCodec::Image& image);

  // Called by the engine once per frame for every camera.
  void Tick(double seconds);

 private:
  struct Source;
  void Deliver(const ImageCodec::Image& upright);

  std::string m_name;
  bool m_playing = false;
  int m_rotation = 0;
  bool m_mirrored = false;
  int64_t m_updatedFrame = -1;
  std::shared_ptr<Texture2D> m_texture;
  std::unique_ptr<Source> m_source;
  std::string m_error;
};

}  // namespace engine
