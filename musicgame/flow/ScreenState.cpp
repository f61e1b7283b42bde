/*
 * Carries a screen state from entry to exit. BeginScreen takes the view and the faders, uncovers
 * the screen and sets the music; Leave stores an action and fades to black, and the fader's signal
 * brings control to OnFadeInCompleted, which runs it. OnStateExit drops the connection and the
 * references.
 */
#include "musicgame/flow/ScreenState.h"

#include "musicgame/app/ApplicationController.h"
#include "studiokit/fade/Faders.h"

namespace Tessant::Gnombles {

StudioKit::UIView* ScreenState::CurrentView() {
  ApplicationController* app = ApplicationController::Instance();
  return app ? app->CurrentView() : nullptr;
}

StudioKit::ImageFader* ScreenState::BlackFader() const { return blackFader.Get(); }
StudioKit::AudioFader* ScreenState::MusicFader() const { return musicFader.Get(); }

void ScreenState::BeginScreen(StudioKit::UIView* view, MusicOnEntry music) {
  m_view = engine::Ref<StudioKit::UIView>(view);
  ApplicationController* app = ApplicationController::Instance();
  blackFader = engine::Ref<StudioKit::ImageFader>(app->BlackFader());
  musicFader = engine::Ref<StudioKit::AudioFader>(app->MusicFader());
  if (StudioKit::ImageFader* black = blackFader.Get()) {
    m_fadeIn = black->OnFadeInCompleted.ConnectScoped([this] { OnFadeInCompleted(); });
    black->FadeOut();
  }
  StudioKit::AudioFader* fader = musicFader.Get();
  if (!fader) return;
  const bool playing = fader->IsAudioClipPlaying();
  switch (music) {
    case MusicOnEntry::FadeIn:
      if (!playing) fader->PlayAudioClip();
      fader->FadeIn();
      break;
    case MusicOnEntry::FadeInIfSilent:
      if (!playing) {
        fader->FadeIn();
        fader->PlayAudioClip();
      }
      break;
    case MusicOnEntry::Stop:
      if (playing) fader->StopAudioClip();
      break;
    case MusicOnEntry::Keep: break;
  }
}

void ScreenState::FadeMusicOut() {
  if (StudioKit::AudioFader* fader = musicFader.Get()) fader->FadeOut();
}

// A second Leave before the fade has ended replaces the first action. Without a black fader there
// is nothing to wait for, and the action runs at once.
void ScreenState::Leave(std::function<void()> action) {
  actionFadeIn = std::move(action);
  if (StudioKit::ImageFader* black = blackFader.Get())
    black->FadeIn();
  else
    OnFadeInCompleted();
}

void ScreenState::OnFadeInCompleted() {
  if (!actionFadeIn) return;
  // Moved out before the call, because the action may change state or call Leave again, and both
  // write actionFadeIn while the function is still running.
  std::function<void()> action = std::move(actionFadeIn);
  actionFadeIn = nullptr;
  action();
}

void ScreenState::OnStateExit(engine::Animator&, const engine::AnimatorStateInfo&, int) {
  // Comes first so that the derived state can still reach View() and the faders for its own
  // clean-up.
  ExtendExit();
  m_fadeIn.Disconnect();
  m_view = engine::Ref<StudioKit::UIView>();
  blackFader = engine::Ref<StudioKit::ImageFader>();
  musicFader = engine::Ref<StudioKit::AudioFader>();
  actionFadeIn = nullptr;
}

}  // namespace Tessant::Gnombles
