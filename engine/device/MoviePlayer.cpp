/*
 * Steps a movie through its states by engine time. Play starts the preparation, Update counts it
 * down and then advances the position, and the Report methods change state and raise the signals.
 */
#include "engine/device/MoviePlayer.h"

#include "engine/core/Time.h"

namespace engine {

void MoviePlayer::Play() {
  // Resuming keeps the position and does not count as another play.
  if (m_state == State::Paused && m_ready) {
    m_state = State::Playing;
    return;
  }
  if (m_state == State::Playing || m_state == State::Preparing) return;
  ++m_playCount;
  m_position = 0;
  m_error.clear();
  if (FileName.empty() || FailToOpen) {
    ReportError(FileName.empty() ? "No video file to play" : "Cannot open video " + FileName);
    return;
  }
  // After Stop or the end the video is still loaded, so it restarts without preparing and without
  // raising OnReady again.
  if (m_ready) {
    m_state = State::Playing;
    return;
  }
  m_prepared = 0;
  m_state = State::Preparing;
}

void MoviePlayer::Pause() {
  if (m_state == State::Playing) m_state = State::Paused;
}

void MoviePlayer::Stop() {
  if (m_state == State::Error) return;
  m_state = State::Idle;
  m_position = 0;
}

void MoviePlayer::Unload() {
  m_state = State::Idle;
  m_ready = false;
  m_position = 0;
  m_prepared = 0;
}

void MoviePlayer::ReportReady() {
  if (m_state == State::Error) return;
  m_ready = true;
  // State is set before the signal, so handlers see the player already playing.
  m_state = State::Playing;
  OnReady();
}

void MoviePlayer::ReportEnd() {
  if (m_state == State::Error) return;
  if (Loop) {
    m_position = 0;
    m_state = State::Playing;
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
  // A paused or failed player is left alone when enabled again.
  if (AutoStart && !FileName.empty() && (m_state == State::Idle || m_state == State::Ended)) Play();
}

void MoviePlayer::Update() {
  const float dt = Time::DeltaTime();
  if (m_state == State::Preparing) {
    m_prepared += dt;
    if (m_prepared >= PrepareSeconds) ReportReady();
  } else if (m_state == State::Playing) {
    m_position += dt;
    if (m_position >= LengthSeconds) ReportEnd();
  }
}

}  // namespace engine
