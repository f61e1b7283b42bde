// The video half of the media plug-in: FFmpeg demuxes and decodes, swscale converts to RGBA.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/log.h>
#include <libswscale/swscale.h>
}

#include <memory>
#include <mutex>

#include "engine/media/plugin/MediaPlugin.h"

namespace engine::mediaplugin {

namespace {

std::string AvError(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

// Holds one open stream and two pictures: `current` is on show, and `next` is decoded ahead so
// that its time can be compared before it is shown. DecodeNext fills `next` through Convert;
// TakeNext moves it to `current` and decodes again.
struct FfmpegState {
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  SwsContext* scaler = nullptr;
  AVPacket* packet = nullptr;
  AVFrame* decoded = nullptr;
  int stream = -1;
  // Seconds per timestamp tick: at 1/90000, a pts of 180000 is 2 seconds.
  double timeBase = 0;
  bool drained = false;     // the decoder has given its last frame
  bool hasNext = false;     // `next` holds a decoded frame not shown yet
  double nextTime = 0;
  ImageCodec::Image next;
  ImageCodec::Image current;
  double currentTime = 0;
  // Set by a decoding fault and kept until Seek clears it; a plain end of stream leaves it empty.
  std::string error;

  // Each of these calls accepts a null pointer, so a state that Open gave up on halfway is
  // released here too.
  ~FfmpegState() {
    sws_freeContext(scaler);
    av_frame_free(&decoded);
    av_packet_free(&packet);
    avcodec_free_context(&codec);
    avformat_close_input(&format);
  }

  // Decodes the next frame into `next`; false at the end of the stream or on a fault.
  bool DecodeNext() {
    hasNext = false;
    while (!drained) {
      // The decoder is asked first and fed only when it answers EAGAIN, since one packet may give
      // no frame or several.
      int got = avcodec_receive_frame(codec, decoded);
      if (got == 0) {
        Convert();
        hasNext = true;
        return true;
      }
      if (got == AVERROR_EOF) {
        drained = true;
        break;
      }
      if (got != AVERROR(EAGAIN)) {
        error = "Cannot decode video: " + AvError(got);
        drained = true;
        break;
      }
      int read = av_read_frame(format, packet);
      if (read < 0) {
        // A read error counts as the end of the file here. After the null packet the decoder gives
        // out its remaining frames and then AVERROR_EOF, which ends the loop.
        avcodec_send_packet(codec, nullptr);  // flush the frames the decoder still holds
        continue;
      }
      if (packet->stream_index == stream) {
        int sent = avcodec_send_packet(codec, packet);
        if (sent < 0 && sent != AVERROR(EAGAIN)) {
          error = "Cannot decode video: " + AvError(sent);
          av_packet_unref(packet);
          drained = true;
          break;
        }
      }
      av_packet_unref(packet);
    }
    return false;
  }

  void Convert() {
    int64_t pts = decoded->best_effort_timestamp;
    if (pts == AV_NOPTS_VALUE) pts = decoded->pts;
    // Times count from the stream's own start: with a start of 0.5 s, a pts worth 2.5 s becomes
    // 2.0. Seek adds the same start back.
    const double start = format->streams[stream]->start_time == AV_NOPTS_VALUE
                             ? 0.0
                             : static_cast<double>(format->streams[stream]->start_time) * timeBase;
    nextTime = pts == AV_NOPTS_VALUE ? (hasNext ? nextTime : currentTime) : pts * timeBase - start;
    if (nextTime < 0) nextTime = 0;
    scaler = sws_getCachedContext(scaler, decoded->width, decoded->height,
                                  static_cast<AVPixelFormat>(decoded->format), codec->width, codec->height,
                                  AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    next.width = codec->width;
    next.height = codec->height;
    next.hasAlpha = false;
    next.rgba.resize(static_cast<size_t>(next.width) * next.height * 4);
    uint8_t* planes[4] = {next.rgba.data(), nullptr, nullptr, nullptr};
    int strides[4] = {next.width * 4, 0, 0, 0};
    if (scaler) sws_scale(scaler, decoded->data, decoded->linesize, 0, decoded->height, planes, strides);
    av_frame_unref(decoded);
  }

  // Call only while `hasNext` is true. The swap leaves the old picture in `next` for the following
  // decode to overwrite; when nothing follows, `hasNext` turns false and the last frame stays on
  // show.
  void TakeNext() {
    std::swap(current, next);
    currentTime = nextTime;
    DecodeNext();
  }
};

class FfmpegVideo final : public Video {
 public:
  bool Open(const std::string& source, std::string& error) override {
    // The old stream is dropped first and `m` is set only on success, so after a failed Open no
    // video is held.
    m.reset();
    auto s = std::make_unique<FfmpegState>();
    auto fail = [&](const std::string& why) {
      error = "Cannot open video " + source + ": " + why;
      return false;
    };
    if (source.empty()) return fail("no file name");
    static std::once_flag quiet;
    std::call_once(quiet, [] { av_log_set_level(AV_LOG_QUIET); });  // faults come back as our messages
    int rc = avformat_open_input(&s->format, source.c_str(), nullptr, nullptr);
    if (rc < 0) return fail(AvError(rc));
    rc = avformat_find_stream_info(s->format, nullptr);
    if (rc < 0) return fail(AvError(rc));
    const AVCodec* codec = nullptr;
    s->stream = av_find_best_stream(s->format, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (s->stream < 0 || !codec) return fail("no video stream");
    AVStream* stream = s->format->streams[s->stream];
    s->timeBase = av_q2d(stream->time_base);
    s->codec = avcodec_alloc_context3(codec);
    if (!s->codec) return fail("out of memory");
    rc = avcodec_parameters_to_context(s->codec, stream->codecpar);
    if (rc < 0) return fail(AvError(rc));
    rc = avcodec_open2(s->codec, codec, nullptr);
    if (rc < 0) return fail(AvError(rc));
    if (s->codec->width <= 0 || s->codec->height <= 0) return fail("no picture size");
    s->packet = av_packet_alloc();
    s->decoded = av_frame_alloc();
    if (!s->packet || !s->decoded) return fail("out of memory");
    if (!s->DecodeNext()) return fail(s->error.empty() ? "no frames" : s->error);
    s->TakeNext();
    m = std::move(s);
    return true;
  }

  double Duration() const override {
    if (!m) return 0;
    AVStream* stream = m->format->streams[m->stream];
    if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0) return stream->duration * m->timeBase;
    // The container counts its duration in units of 1/AV_TIME_BASE second: 2500000 gives 2.5. A
    // result of zero means the length is unknown.
    if (m->format->duration != AV_NOPTS_VALUE && m->format->duration > 0)
      return static_cast<double>(m->format->duration) / AV_TIME_BASE;
    return 0;
  }

  bool AdvanceTo(double seconds) override {
    if (!m) return false;
    bool changed = false;
    // With frames at 0.00, 0.04 and 0.08, AdvanceTo(0.05) stops on 0.04. A time before the current
    // frame changes nothing; going back needs Seek.
    while (m->hasNext && m->nextTime <= seconds) {
      m->TakeNext();
      changed = true;
    }
    return changed;
  }

  // True as soon as the last frame is on show, not when its time has passed. A decoding fault
  // looks the same, so LastError tells the two apart.
  bool AtEnd() const override { return !m || !m->hasNext; }

  bool Seek(double seconds) override {
    if (!m) return false;
    AVStream* stream = m->format->streams[m->stream];
    const double start = stream->start_time == AV_NOPTS_VALUE ? 0.0 : stream->start_time * m->timeBase;
    const auto target = static_cast<int64_t>((seconds + start) / m->timeBase);
    // The seek lands on a keyframe at or before the target where it can, so decoding restarts
    // there and AdvanceTo below runs through the frames up to the wanted time.
    if (av_seek_frame(m->format, m->stream, target, AVSEEK_FLAG_BACKWARD) < 0) return false;
    // The decoder may still hold frames from the old position, and once drained it takes no
    // packets until it is flushed.
    avcodec_flush_buffers(m->codec);
    m->drained = false;
    m->error.clear();
    if (!m->DecodeNext()) return false;
    m->TakeNext();
    AdvanceTo(seconds);
    return true;
  }

  double FrameTime() const override { return m ? m->currentTime : 0; }

  // The reference is to the held picture, so its pixels change with the next AdvanceTo or Seek,
  // and Open ends its life.
  const ImageCodec::Image& Frame() const override {
    static const ImageCodec::Image none;
    return m ? m->current : none;
  }

  const std::string& LastError() const override {
    static const std::string none;
    return m ? m->error : none;
  }

 private:
  std::unique_ptr<FfmpegState> m;
};

}  // namespace

Video* NewFfmpegVideo() { return new FfmpegVideo(); }

}  // namespace engine::mediaplugin
