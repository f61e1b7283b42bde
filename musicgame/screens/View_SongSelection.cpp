/*
 * Shows the instrument's educational panel, then the song list, and sends the player to the game
 * or its tutorial once a song is picked. The view's Select methods play the tap sound and raise
 * signals; the state connects to these on entry and drives the view back through its setters.
 * Locks and the bouncing button are prepared on entry, while the list is still hidden, and
 * OnEducationalContent reveals them. Exit hides both panels and drops the connections and the
 * view.
 */
#include "musicgame/screens/View_SongSelection.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/space/Collider.h"
#include "engine/ui/controls/Button.h"
#include "musicgame/app/ApplicationController.h"
#include "musicgame/flow/FSM_Trigger.h"
#include "musicgame/reskin/Reskinnable.h"

namespace Tessant::Gnombles {

namespace {

void Show(const engine::Ref<engine::SceneObject>& object, bool shown) {
  if (engine::SceneObject* o = object.Get()) o->SetActive(shown);
}

}  // namespace

void View_SongSelection::Tap() {
  if (engine::AudioSource* tap = audioTapButton.Get()) tap->Play();
}

void View_SongSelection::SelectHome() {
  Tap();
  OnHomeSelected();
}
void View_SongSelection::SelectMap() {
  Tap();
  OnMapSelected();
}
void View_SongSelection::SelectSong(int index) {
  Tap();
  OnSongSelected(index);
}
void View_SongSelection::SelectLockedSong() {
  Tap();
  OnLockedSongSelected();
}
void View_SongSelection::SelectEducationalContent() {
  Tap();
  OnEducationalContentTapped();
}
void View_SongSelection::SelectLockedPopupConfirm() {
  Tap();
  OnLockedPopupDismiss();
}

void View_SongSelection::SetEduHighlight(bool enabled) { Show(highlightEduImage, enabled); }
void View_SongSelection::SetSongHighlight(bool enabled) { Show(highlightSongImage, enabled); }

// The lock cover and the button get opposite states. Each list is checked on its own because their
// lengths may differ: with three covers and two buttons, index 2 changes the cover only.
void View_SongSelection::UnlockSong(int index, bool unlock) {
  const size_t i = static_cast<size_t>(index);
  if (index < 0) return;
  if (i < lockedSongs.size()) Show(lockedSongs[i], !unlock);
  if (i < unlockedSongButtons.size())
    if (engine::Button* button = unlockedSongButtons[i].Get()) button->Object().SetActive(unlock);
}

// Only remembers the animator; EnableBounce starts it. An index outside the list, or a button
// without an Animator, clears the choice, and EnableBounce then does nothing.
void View_SongSelection::SetBounceSongButton(int index) {
  const size_t i = static_cast<size_t>(index);
  engine::Button* button = index >= 0 && i < unlockedSongButtons.size() ? unlockedSongButtons[i].Get() : nullptr;
  bounceAnimator = engine::Ref<engine::Animator>(button ? button->GetComponent<engine::Animator>() : nullptr);
}

void View_SongSelection::EnableBounce() {
  if (engine::Animator* animator = bounceAnimator.Get()) animator->SetTrigger(FSM_Trigger::Forward);
}

void View_SongSelection::DisableBounce() {
  if (engine::Animator* animator = bounceAnimator.Get()) animator->SetTrigger(FSM_Trigger::Backward);
  // Forgetting the animator means a later EnableBounce has no effect until SetBounceSongButton
  // picks a button again.
  bounceAnimator = engine::Ref<engine::Animator>();
}

void View_SongSelection::SetUnlockedInstrumentEnabled(bool enabled) {
  if (ReskinnableUnlockableInstrument* instrument = unlockedInstrument.Get())
    instrument->SetUnlockableInstrumentEnabled(enabled);
}

void View_SongSelection::SetInstrumentEnabled(bool colliders, float volume) {
  for (const engine::Ref<engine::Collider>& c : instrumentColliders)
    if (engine::Collider* collider = c.Get()) collider->SetEnabled(colliders);
  for (const engine::Ref<engine::AudioSource>& s : instrumentsAudioSources)
    if (engine::AudioSource* source = s.Get()) source->SetVolume(volume);
}

void State_Game_SongSelection::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& info,
                                            int layer) {
  View_SongSelection* view = EnterScreen<View_SongSelection>(animator, info, layer, MusicOnEntry::FadeInIfSilent);
  viewSongSelection = engine::Ref<View_SongSelection>(view);
  if (!view) return;
  ApplicationController* app = ApplicationController::Instance();
  const bool tourDone = app->GetPersistentData().tutorialCompleted;
  // The tour overlay stays off while the educational panel is up; OnEducationalContent switches it
  // on if the tour is not finished.
  view->SetTutorialEnabled(false);
  view->SetEduHighlight(!tourDone);
  view->SetSongHighlight(!tourDone);
  Show(view->educationalContent, true);
  Show(view->songsList, false);

  m_events.push_back(view->OnHomeSelected.ConnectScoped([this] { Leave([this] { GoHome(); }); }));
  m_events.push_back(view->OnMapSelected.ConnectScoped([this] { Leave([this] { GoMap(); }); }));
  m_events.push_back(view->OnEducationalContentTapped.ConnectScoped([this] { OnEducationalContent(); }));
  m_events.push_back(view->OnSongSelected.ConnectScoped([this](int index) { OnSong(index); }));
  m_events.push_back(view->OnLockedSongSelected.ConnectScoped([this] {
    View_SongSelection* v = viewSongSelection.Get();
    // While the locked-song panel is open, the instrument behind it shows no effects, takes no
    // touches and makes no sound.
    Show(v->lockedSongPanel, true);
    Show(v->instrumentFX, false);
    v->SetInstrumentEnabled(false, 0.0f);
  }));
  m_events.push_back(view->OnLockedPopupDismiss.ConnectScoped([this] {
    View_SongSelection* v = viewSongSelection.Get();
    Show(v->lockedSongPanel, false);
    Show(v->instrumentFX, true);
    v->SetInstrumentEnabled(false, 1.0f);
  }));

  view->SetUnlockedInstrumentEnabled(true);
  const std::vector<UnlockableSong>* songs = app->GetCurrentSongsList();
  if (songs) {
    for (size_t i = 0; i < songs->size(); ++i) view->UnlockSong(static_cast<int>(i), (*songs)[i].lockContent.Unlocked());
    // Stopping at the first match keeps the lowest index: with songs 0 and 1 played and 2 and 3
    // not, song 2 gets the bounce.
    for (size_t i = 0; i < songs->size(); ++i)
      if (!(*songs)[i].lockContent.IsPlayed()) {
        view->SetBounceSongButton(static_cast<int>(i));
        break;
      }
  }
  // A panel already seen is passed over by running the same step a tap would. This has to come
  // after the bounce choice above, since OnEducationalContent starts the bounce.
  if (const InstrumentData* instrument = app->GetCurrentInstrumentData(); instrument && instrument->isEduContentSeen)
    OnEducationalContent();
}

void State_Game_SongSelection::OnEducationalContent() {
  View_SongSelection* view = viewSongSelection.Get();
  ApplicationController* app = ApplicationController::Instance();
  if (!view || !app) return;
  // Remembered on the instrument's data, so the next entry for this instrument goes straight to
  // the list.
  if (InstrumentData* instrument = app->GetCurrentInstrumentData()) instrument->isEduContentSeen = true;
  Show(view->educationalContent, false);
  Show(view->songsList, true);
  view->EnableBounce();
  view->SetTutorialEnabled(!app->GetPersistentData().tutorialCompleted);
  const std::vector<UnlockableSong>* songs = app->GetCurrentSongsList();
  if (!songs) return;
  // Bounded by both lists: five songs with four buttons rate the first four only.
  for (size_t i = 0; i < songs->size() && i < view->unlockedSongButtons.size(); ++i) {
    engine::Button* button = view->unlockedSongButtons[i].Get();
    engine::Animator* animator = button ? button->GetComponent<engine::Animator>() : nullptr;
    if (!animator) continue;
    // A song with no stars gets no trigger, so its button keeps the look it has.
    switch ((*songs)[i].lockContent.Stars()) {
      case 3: animator->SetTrigger(AnimatorTriggers::ThreeStars); break;
      case 2: animator->SetTrigger(AnimatorTriggers::TwoStars); break;
      case 1: animator->SetTrigger(AnimatorTriggers::OneStar); break;
      default: break;
    }
  }
}

void State_Game_SongSelection::OnSong(int index) {
  View_SongSelection* view = viewSongSelection.Get();
  ApplicationController* app = ApplicationController::Instance();
  if (!view || !app) return;
  view->SetInstrumentEnabled(false, 0.0f);
  // The first song a player picks leads through the gameplay tutorial; once that is marked
  // complete, every pick goes directly forward.
  if (app->GetPersistentData().gameTutorialCompleted)
    Leave([this] { GoForward(); });
  else
    Leave([this] { GoTutorial(); });
  FadeMusicOut();
  // The index is kept by the application, since later states such as the performance ask it for
  // the current song.
  app->SetCurrentSong(index);
}

void State_Game_SongSelection::ExtendExit() {
  if (View_SongSelection* view = viewSongSelection.Get()) {
    Show(view->educationalContent, false);
    Show(view->songsList, false);
  }
  // The locked-song handlers use the view reference without a test, so the connections are dropped
  // before the reference is emptied.
  m_events.clear();
  viewSongSelection = engine::Ref<View_SongSelection>();
}

}  // namespace Tessant::Gnombles
