#pragma once
// Decodes a video file (or a URL the demuxer can open) frame by frame into RGBA pixels, top row first.
// The codec library stays behind this class; callers see only sizes, times and pixels.

#include <memory>
#include <string>

#include "engine/media/images/Texture2D.h"

namespace engine {

class VideoDecoder {
 public:
  VideoDecoder();
  ~VideoDecoder();
  VideoDecoder(const VideoDecoder&) = delete;
  VideoDecoder& operator=(const VideoDecoder&) = delete;

  // Opens the first video stream of `source` and decodes its first frame. False with `error` set when the
  // source is missing, not a video or its first frame cannot be decoded.
  bool Open(const std::string& source, std::string& error);
  void Close();
  bool IsOpen() const;

  int Width() const;
  int Height() const;
  // Seconds; 0 when the container does not say.
  double Duration() const;

  // Decodes forward until the current frame is the last one that starts at or before `seconds`. Returns
  // true when the current frame changed. A decoding fault after the first frame ends the video (AtEnd)
  // with `LastError` set.
  bool AdvanceTo(double seconds);
  // True once every frame has been decoded.
  bool AtEnd() const;
  // Jumps to the frame at or before `seconds` (the next AdvanceTo continues from there).
  bool Seek(double seconds);

  // The current frame's start time and pixels (width * height * 4 bytes, RGBA, top row first).
  double FrameTime() const;
  const ImageCodec::Image& Frame() const;
  const std::string& LastError() const;

 private:
  struct State;
  std::unique_ptr<State> m;
};

}  // namespace engine
