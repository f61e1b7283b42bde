/*
 * Forwards playback calls to a video object made by the plug-in, which is loaded when a source is
 * first opened. The state exists only from a successful Open until the next Open or Close. Without
 * it the queries give neutral answers: zero, false, at the end, or an empty picture or text.
 */
#include "engine/media/plugin/VideoDecoder.h"

#include "engine/media/plugin/MediaPlugin.h"

namespace engine {

struct VideoDecoder::State {
  std::unique_ptr<mediaplugin::Video> video;
};

// Defined below State because destroying it needs the complete type.
VideoDecoder::VideoDecoder() = default;
VideoDecoder::~VideoDecoder() = default;

bool VideoDecoder::Open(const std::string& source, std::string& error) {
  // Closing first means a failed Open leaves the decoder closed, not still on the previous video.
  Close();
  if (source.empty()) {
    error = "Cannot open video " + source + ": no file name";
    return false;
  }
  std::string why;
  const mediaplugin::Api* api = mediaplugin::Load(why);
  if (!api) {
    error = "Cannot open video " + source + ": " + why;
    return false;
  }
  std::unique_ptr<mediaplugin::Video> video(api->newVideo());
  if (!video->Open(source, error)) return false;
  // Stored only once the source has opened; on failure the local pointer frees the video.
  m = std::make_unique<State>(State{std::move(video)});
  return true;
}

void VideoDecoder::Close() { m.reset(); }
bool VideoDecoder::IsOpen() const { return m != nullptr; }
int VideoDecoder::Width() const { return m ? m->video->Frame().width : 0; }
int VideoDecoder::Height() const { return m ? m->video->Frame().height : 0; }
double VideoDecoder::Duration() const { return m ? m->video->Duration() : 0; }
bool VideoDecoder::AdvanceTo(double seconds) { return m && m->video->AdvanceTo(seconds); }
bool VideoDecoder::AtEnd() const { return !m || m->video->AtEnd(); }
bool VideoDecoder::Seek(double seconds) { return m && m->video->Seek(seconds); }
double VideoDecoder::FrameTime() const { return m ? m->video->FrameTime() : 0; }

const ImageCodec::Image& VideoDecoder::Frame() const {
  // Static because the caller gets a reference, which must outlive this call.
  static const ImageCodec::Image none;
  return m ? m->video->Frame() : none;
}

const std::string& VideoDecoder::LastError() const {
  static const std::string none;
  return m ? m->video->LastError() : none;
}

}  // namespace engine
