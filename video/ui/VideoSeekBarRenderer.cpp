/*
 * Ties a slider to the movie player in both directions. While m_Update is set and a clip is ready,
 * every frame copies the player's position to the slider and the time texts; pressing or hovering
 * clears m_Update so that the handle is left alone, and letting go seeks to the slider's value.
 * The ready event brings the controller and the starting position, and Start gives the video
 * player a callback that reads the slider.
 */
#include "video/ui/VideoSeekBarRenderer.h"

#include <cstdio>

#include "engine/device/playback/MoviePlayer.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Slider.h"
#include "video/model/VideoActions.h"
#include "video/player/VideoRenderer.h"

namespace vta {

// Negative times count as zero and part seconds are dropped: 125900 becomes 125 seconds and
// "02:05". Minutes do not roll over into hours, so 3725000 gives "62:05".
std::string VideoSeekBarRenderer::FormatTime(int milliseconds) {
  const int seconds = milliseconds > 0 ? milliseconds / 1000 : 0;
  char text[32];
  std::snprintf(text, sizeof text, "%02d:%02d", seconds / 60, seconds % 60);
  return text;
}

void VideoSeekBarRenderer::Start() {
  if (m_VideoRenderer) {
    engine::Ref<VideoSeekBarRenderer> self(this);
    m_VideoRenderer->SeekBarValue = [self] { return self ? self->GetSliderValue() : 0.0f; };
  }
  FluxStoreRenderer<VideoStore>::Start();
}

float VideoSeekBarRenderer::PlayerFraction() const {
  // A missing player or a length of zero counts as the start, which also avoids dividing by zero.
  if (!m_PlayerCtrl || m_PlayerCtrl->Duration() <= 0) return 0;
  return m_PlayerCtrl->Position() / m_PlayerCtrl->Duration();
}

void VideoSeekBarRenderer::Refresh(Flux::EventPtr refreshEvent) {
  if (auto ready = Flux::As<VideoPlayerReadyEvent>(refreshEvent)) {
    m_VideoIsReady = true;
    if (ready->Controller) {
      m_Update = true;
      m_PlayerCtrl = ready->Controller;
      if (m_Slider) m_Slider->SetValue(ready->SeekTime);
      // Seeks to what the slider now holds, so the slider has to be set first; without a slider
      // the clip starts from 0.
      m_PlayerCtrl->SeekFraction(GetSliderValue());
    }
    // The times are right from the frame the time line appears, not one frame later.
    if (m_Update) FollowPlayer();
  } else if (Flux::Is<VideoPlayerClosedEvent>(refreshEvent)) {
    m_VideoIsReady = false;
  }
}

void VideoSeekBarRenderer::Update() {
  if (m_Update && m_VideoIsReady) FollowPlayer();
}

void VideoSeekBarRenderer::FollowPlayer() {
  if (m_PlayerCtrl) {
    if (m_Slider) m_Slider->SetValue(PlayerFraction());
    // The player counts in seconds and FormatTime in milliseconds: at 45.25 of 90.5 seconds the
    // fraction is 0.5, the length 90500, and the text "00:45 / 01:30".
    const int length = static_cast<int>(m_PlayerCtrl->Duration() * 1000.0f);
    ShowTimes(FormatTime(static_cast<int>(PlayerFraction() * static_cast<float>(length))) + " / " +
              FormatTime(length));
  } else {
    ShowTimes("00:00 / 00:00");
    if (m_Slider) m_Slider->SetValue(0);
  }
}

void VideoSeekBarRenderer::ShowTimes(const std::string& text) {
  if (m_CurrentTime) m_CurrentTime->text = text;
  if (m_CurrentTimeShadow) m_CurrentTimeShadow->text = text;
}

void VideoSeekBarRenderer::OnPointerDown(engine::PointerEventData&) {
  // Following stops first, or the next Update would pull the handle back to the player's position.
  m_Update = false;
  // A clip the child had paused stays paused once the bar is let go; a playing one plays on.
  m_ResumeAfterSeek = m_VideoRenderer && m_VideoRenderer->IsPlaying;
  if (m_VideoRenderer) m_VideoRenderer->PausePlayer();
}

void VideoSeekBarRenderer::OnPointerUp(engine::PointerEventData&) {
  // The seek comes before following is switched on again, so that the slider's value is read
  // before FollowPlayer can overwrite it.
  if (m_PlayerCtrl) m_PlayerCtrl->SeekFraction(GetSliderValue());
  m_Update = true;
  if (m_VideoRenderer && m_ResumeAfterSeek) m_VideoRenderer->ResumePlayer();
  m_ResumeAfterSeek = false;
}

void VideoSeekBarRenderer::OnPointerEnter(engine::PointerEventData&) { m_Update = false; }
void VideoSeekBarRenderer::OnPointerExit(engine::PointerEventData&) { m_Update = true; }

float VideoSeekBarRenderer::GetSliderValue() const { return m_Slider ? m_Slider->Value() : 0.0f; }

}  // namespace vta
