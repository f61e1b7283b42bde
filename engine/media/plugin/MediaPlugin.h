#pragma once
// Video decoding (FFmpeg) and camera capture (OpenCV's video I/O) live in a plug-in, libvta_media.so,
// loaded the first time a video or a capture device is opened. Those libraries and theirs are some two
// hundred shared objects: a program that never plays a video or opens a camera never maps them, and
// starts in a fraction of the time.
//
// The plug-in is found beside the running program first, then where the build put it. It is loaded once
// per process and never unloaded. Only the types below cross the boundary.

#include <string>
#include <vector>

#include "engine/media/images/Texture2D.h"

namespace engine::mediaplugin {

inline constexpr int kVersion = 1;

// One video file (or a URL the demuxer can open) decoded frame by frame into RGBA pixels, top row first.
class Video {
 public:
  virtual ~Video() = default;
  // Opens the first video stream of `source` and decodes its first frame; false with `error` set.
  virtual bool Open(const std::string& source, std::string& error) = 0;
  virtual double Duration() const = 0;
  virtual bool AdvanceTo(double seconds) = 0;
  virtual bool AtEnd() const = 0;
  virtual bool Seek(double seconds) = 0;
  virtual double FrameTime() const = 0;
  virtual const ImageCodec::Image& Frame() const = 0;
  virtual const std::string& LastError() const = 0;
};

// A capture device ("/dev/video0").
class Capture {
 public:
  virtual ~Capture() = default;
  virtual bool Open(const std::string& device) = 0;
  // Waits for the device's next picture and converts it to RGBA, top row first; false when none came.
  virtual bool Read(ImageCodec::Image& picture) = 0;
};

struct Api {
  int version = kVersion;
  Video* (*newVideo)() = nullptr;
  Capture* (*newCapture)() = nullptr;
};

// The plug-in's entry points, or null with `error` saying why it could not be loaded (the same answer for
// the rest of the run).
const Api* Load(std::string& error);
// The first of `paths` that loads as a plug-in of this version (what Load does once with the places it
// looks in), or null with `error` saying what each path was found to be.
const Api* LoadFrom(const std::vector<std::string>& paths, std::string& error);
// Where Load looks, in order.
std::vector<std::string> SearchPaths();

}  // namespace engine::mediaplugin

// The one symbol the plug-in exports.
extern "C" const engine::mediaplugin::Api* vta_media_plugin_api();
