/*
 * Plays a video as a state machine that Update moves on by the engine's frame time, either through
 * a decoder or through a timed script without one. Play opens or rewinds the video; Update then
 * reports it ready, shows the frame due at m_position and reports the end. The Report methods set
 * the state before they raise their signal. An error outlasts Stop, ReportReady and ReportEnd; a
 * new Play or Unload clears it.
 */
#include "engine/device/playback/MoviePlayer.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/device/system/Application.h"
#include "engine/io/Files.h"
#include "engine/io/Settings.h"
#include "engine/media/images/Texture2D.h"
#include "engine/media/plugin/VideoDecoder.h"

namespace engine {

MoviePlayer::MoviePlayer() = default;
MoviePlayer::~MoviePlayer() = default;

bool MoviePlayer::IsScripted() const { return Scripted || Settings::GetBool("movie.scripted", false); }

std::string MoviePlayer::ResolvedFileName() const {
  // Play turns away an empty name before it gets here, which front() needs.
  if (FileName.find("://") != std::string::npos || FileName.front() == '/' || Files::Exists(FileName)) return FileName;
  const std::string shipped = Files::Combine(Application::StreamingAssetsPath(), FileName);
  return Files::Exists(shipped) ? shipped : FileName;
}

void MoviePlayer::Load(const std::string& fileName) {
  Unload();
  FileName = fileName;
}

float MoviePlayer::Duration() const {
  if (IsScripted()) return LengthSeconds;
  return m_decoder ? static_cast<float>(m_decoder->Duration()) : 0.0f;
}

void MoviePlayer::SeekFraction(float fraction) {
  if (!m_ready) return;
  fraction = std::clamp(fraction, 0.0f, 1.0f);
  // With a duration of 8 seconds, 0.25 gives position 2, while 1.5 is clamped to 1 and gives 8.
  m_position = fraction * Duration();
  if (m_decoder && m_decoder->Seek(m_position)) ShowFrame();
}

void MoviePlayer::ShowFrame() {
  const ImageCodec::Image& frame = m_decoder->Frame();
  if (frame.width <= 0 || frame.height <= 0) return;
  // Later frames go into the same texture, so a holder of Texture() sees them without asking
  // again, until Unload drops it.
  if (!m_texture) m_texture = std::make_shared<Texture2D>(frame.width, frame.height);
  m_texture->SetImage(frame);
  ++m_framesShown;
}

void MoviePlayer::Play() {
  // Resuming keeps the position and does not count as a new play.
  if (m_state == State::Paused && m_ready) {
    m_state = State::Playing;
    return;
  }
  if (m_state == State::Playing || m_state == State::Preparing) return;
  ++m_playCount;
  m_position = 0;
  m_framesShown = 0;
  m_error.clear();
  if (FileName.empty() || (IsScripted() && FailToOpen)) {
    ReportError(FileName.empty() ? "No video file to play" : "Cannot open video " + FileName);
    return;
  }
  if (!IsScripted()) {
    // A video already open is replayed by rewinding, with no preparing phase and no second
    // OnReady. If the rewind fails, a fresh decoder is opened below.
    if (m_decoder && m_ready && m_decoder->Seek(0)) {
      ShowFrame();
      m_state = State::Playing;
      return;
    }
    m_ready = false;
    auto decoder = std::make_unique<VideoDecoder>();
    std::string error;
    // A failed open raises OnError before Play returns.
    if (!decoder->Open(ResolvedFileName(), error)) {
      m_decoder.reset();
      ReportError(error);
      return;
    }
    m_decoder = std::move(decoder);
    m_state = State::Preparing;
    return;
  }
  if (m_ready) {
    m_state = State::Playing;
    return;
  }
  m_prepared = 0;
  m_state = State::Preparing;
}

void MoviePlayer::Pause() {
  // A pause asked for while preparing has no effect.
  if (m_state == State::Playing) m_state = State::Paused;
}

void MoviePlayer::Stop() {
  if (m_state == State::Error) return;
  // The decoder and m_ready stay, so the next Play can rewind instead of opening the file again.
  m_state = State::Idle;
  m_position = 0;
}

void MoviePlayer::Unload() {
  m_decoder.reset();
  m_texture.reset();
  m_framesShown = 0;
  m_state = State::Idle;
  m_ready = false;
  m_position = 0;
  m_prepared = 0;
}

void MoviePlayer::ReportReady() {
  if (m_state == State::Error) return;
  m_ready = true;
  m_state = State::Playing;
  OnReady();
}

void MoviePlayer::ReportEnd() {
  if (m_state == State::Error) return;
  if (Loop) {
    m_position = 0;
    m_state = State::Playing;
    if (m_decoder && m_decoder->Seek(0)) ShowFrame();
  } else {
    m_state = State::Ended;
  }
  OnEnd();
}

void MoviePlayer::ReportError(const std::string& error) {
  m_state = State::Error;
  m_ready = false;
  m_error = error;
  OnError(error);
}

void MoviePlayer::OnEnable() {
  if (AutoStart && !FileName.empty() && (m_state == State::Idle || m_state == State::Ended)) Play();
}

void MoviePlayer::Update() {
  const float dt = Time::DeltaTime();
  if (m_decoder && !IsScripted()) {
    if (m_state == State::Preparing) {
      ReportReady();
      ShowFrame();
    } else if (m_state == State::Playing) {
      m_position += dt;
      if (m_decoder->AdvanceTo(m_position)) ShowFrame();
      // The later time counts: with a duration of 5.0 and a last frame at 5.2, the end comes at
      // 5.2.
      const double end = std::max(m_decoder->Duration(), m_decoder->FrameTime());
      if (!m_decoder->LastError().empty()) {
        ReportError(m_decoder->LastError());
      } else if (m_decoder->AtEnd() && m_position >= end) {
        ReportEnd();
      }
    }
    return;
  }
  if (m_state == State::Preparing) {
    m_prepared += dt;
    // In frames of 0.04 s the default 0.1 s is reached in the third update.
    if (m_prepared >= PrepareSeconds) ReportReady();
  } else if (m_state == State::Playing) {
    m_position += dt;
    if (m_position >= LengthSeconds) ReportEnd();
  }
}

}  // namespace engine
