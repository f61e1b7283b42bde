/*
 * Plays the base and melody tracks of the current song from its performance start while the stage
 * and character are shown, then moves the flow forward when the time is up or the player skips.
 * Entry finds the view, connects the skip signal, starts the sound and resets the timer that each
 * update advances; exit undoes the connection and forgets the view.
 */
#include "musicgame/screens/View_Performance.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "musicgame/app/ApplicationController.h"
#include "musicgame/reskin/Reskinnable.h"
#include "studiokit/app/HostResources.h"

namespace Tessant::Gnombles {

void View_Performance::SelectSkip() {
  if (engine::AudioSource* tap = audioTapButton.Get()) tap->Play();
  OnSkipSelected();
}

void View_Performance::SetUnlockedStageEnabled(bool enabled) {
  if (ReskinnableStage* stage = unlockedStage.Get()) stage->SetStageEnabled(enabled);
}

void View_Performance::SetUnlockedGnombleEnabled(bool enabled) {
  if (ReskinnableUnlockableGnomble* gnomble = unlockedGnomble.Get()) gnomble->SetUnlockableGnombleEnabled(enabled);
}

void State_Game_Performance::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& info,
                                          int layer) {
  FSM_Base::OnStateEnter(animator, info, layer);
  ApplicationController* app = ApplicationController::Instance();
  View_Performance* view = app ? dynamic_cast<View_Performance*>(app->CurrentView()) : nullptr;
  viewPerformance = engine::Ref<View_Performance>(view);
  // Without the right view nothing is connected or played, and the empty reference makes
  // OnStateUpdate return at once.
  if (!view) return;
  m_skip = view->OnSkipSelected.ConnectScoped([this] { OnSkip(); });
  if (const UnlockableSong* song = app->GetCurrentSong()) {
    const std::pair<engine::AudioSource*, const std::string*> tracks[] = {{view->baseSpeaker.Get(), &song->baseTrack},
                                                                          {view->melodySpeaker.Get(), &song->melodyTrack}};
    for (auto [source, name] : tracks) {
      if (!source) continue;
      source->clip = StudioKit::LoadHost<engine::AudioClip>(*name);
      // Both tracks start from the same position, which keeps the melody lined up with the base.
      source->SetTime(song->performanceStartTime);
      source->Play();
    }
  }
  songTime = PerformanceTime;
  songTimer = 0.0f;
  skipped = false;
  BeginScreen(view, MusicOnEntry::Keep);
  view->SetUnlockedStageEnabled(true);
  view->SetUnlockedGnombleEnabled(true);
}

void State_Game_Performance::OnStateUpdate(engine::Animator&, const engine::AnimatorStateInfo&, int) {
  if (!viewPerformance) return;
  songTimer += engine::Time::DeltaTime();
  // The flag means "already leaving", by timeout as well as by skip. At 60 frames a second the
  // limit of 15 is reached after about 900 updates, and later ones must not leave again.
  if (songTimer >= songTime && !skipped) {
    skipped = true;
    Leave([this] { GoForward(); });
    FadeMusicOut();
  }
}

void State_Game_Performance::OnSkip() {
  View_Performance* view = viewPerformance.Get();
  if (!view) return;
  // Set before leaving, so that the timer cannot start a second exit if updates still arrive.
  skipped = true;
  for (engine::AudioSource* source : {view->baseSpeaker.Get(), view->melodySpeaker.Get()})
    if (source) source->Stop();
  Leave([this] { GoForward(); });
  FadeMusicOut();
}

void State_Game_Performance::ExtendExit() {
  m_skip.Disconnect();
  viewPerformance = engine::Ref<View_Performance>();
}

}  // namespace Tessant::Gnombles
