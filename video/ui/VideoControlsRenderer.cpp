/*
 * Passes button clicks on to the video player and reads the player's state every frame to keep the
 * play symbol in step with it. Next and previous start hidden; each ready event decides them
 * afresh from the playlist's size, its loop flag and the clip that was opened first.
 */
#include "video/ui/VideoControlsRenderer.h"

#include "engine/anim/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/controls/Button.h"
#include "framework/Theme/Theme.h"
#include "video/model/VideoActions.h"
#include "video/player/VideoRenderer.h"

namespace vta {
namespace {

void Show(const engine::Ref<engine::Button>& button, bool shown) {
  if (button) button->Object().SetActive(shown);
}

}  // namespace

void VideoControlsRenderer::Start() {
  engine::Ref<VideoControlsRenderer> self(this);
  // Looks the player up at the moment of the click and gives null once this component is gone, so
  // the listeners need only one test.
  auto player = [self]() -> vta::VideoRenderer* { return self ? self->VideoRenderer.Get() : nullptr; };
  if (PlayButton) PlayButton->onClick.AddListener([player] {
      if (auto* p = player()) p->OnPlayPauseClicked();
    });
  if (NextButton) NextButton->onClick.AddListener([player] {
      if (auto* p = player()) p->ChangeVideo(true);
    });
  if (PreviousButton) PreviousButton->onClick.AddListener([player] {
      if (auto* p = player()) p->ChangeVideo(false);
    });
  if (CloseButton) CloseButton->onClick.AddListener([player] {
      if (auto* p = player()) p->CloseVideo();
    });
  Show(NextButton, false);
  Show(PreviousButton, false);
  FluxStoreRenderer<VideoStore>::Start();
}

void VideoControlsRenderer::Update() {
  const bool playing = VideoRenderer && VideoRenderer->IsPlaying;
  if (PlayAnimator && PlayAnimator->IsActiveAndEnabled() && VideoRenderer) PlayAnimator->SetBool("Play", !playing);
  if (PlayIcon) PlayIcon->sprite = theme::Icon(playing ? "pause" : "play");
}

void VideoControlsRenderer::Refresh(Flux::EventPtr refreshEvent) {
  auto ready = Flux::As<VideoPlayerReadyEvent>(refreshEvent);
  if (!ready) return;
  const int count = static_cast<int>(ready->CurrentPlaylist.Videos.size());
  if (count > 1) {
    const bool loop = ready->CurrentPlaylist.Loop;
    // The round ends on the clip before the one opened first, wrapping below zero: of 5 clips
    // opened at index 2 the last is (2 + 5 - 1) % 5 = 1, and opened at 0 it is 4. Without looping,
    // next is hidden there and previous on the first clip.
    const int beforeFirst = (ready->FirstVideoIndex + count - 1) % count;
    Show(NextButton, !(ready->CurrentVideoIndex == beforeFirst && !loop));
    Show(PreviousButton, ready->CurrentVideoIndex != ready->FirstVideoIndex || loop);
  } else {
    Show(NextButton, false);
    Show(PreviousButton, false);
  }
  if (PlayAnimator) PlayAnimator->SetBool("Play", false);
}

}  // namespace vta
