/*
 * Entering either state stores the animator through FSM_Base, hands an AnimationManager to Listen
 * and calls PlayAnimation; the Music variant first readies faders, sound and the current view.
 */
#include "studiokit/flow/FSM_PlayableAnimation.h"

#include "studiokit/app/ViewHost.h"
#include "studiokit/fade/Faders.h"
#include "studiokit/ui/UIView.h"

namespace Tessant::StudioKit::Safari {

void FSM_PlayableAnimation::OnStateEnter(engine::Animator& entered, const engine::AnimatorStateInfo& info, int layer) {
  FSM_Base::OnStateEnter(entered, info, layer);
  Listen(AnimationManager::Instance());
  PlayAnimation();
}

}  // namespace Tessant::StudioKit::Safari

namespace Tessant::StudioKit::Music {

void FSM_PlayableAnimation::OnStateEnter(engine::Animator& entered, const engine::AnimatorStateInfo& info, int layer) {
  FSM_Base::OnStateEnter(entered, info, layer);
  ViewHost* host = ViewHost::Active();
  // The cast gives null for a missing host and for one that is no FaderHost; both fader references
  // then stay as they were.
  if (auto* faders = dynamic_cast<FaderHost*>(host)) {
    blackFader = engine::Ref<ImageFader>(faders->BlackFader());
    musicFader = engine::Ref<AudioFader>(faders->MusicFader());
  }
  // FadeOut only starts a coroutine, so the black image is still fading when PlayAnimation is
  // called, while the music is cut at once.
  if (ImageFader* black = blackFader.Get()) black->FadeOut();
  if (AudioFader* music = musicFader.Get(); music && music->IsAudioClipPlaying()) music->StopAudioClip();
  Listen(engine::FindObjectOfType<AnimationManager>());
  if (host)
    if (auto* game = dynamic_cast<InstrumentView*>(host->CurrentView())) game->SetUnlockedInstrumentEnabled(true);
  PlayAnimation();
}

}  // namespace Tessant::StudioKit::Music
