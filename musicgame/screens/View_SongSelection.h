#pragma once
// The song selection: the instrument's educational panel first, then the song list of the character in
// focus with its locks, star ratings and a bounce on the first song not yet played.

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "musicgame/flow/ScreenState.h"
#include "musicgame/reskin/InstrumentScreens.h"
#include "studiokit/ui/UIView.h"

namespace engine {
class Animator;
class AudioSource;
class Button;
class Collider;
}  // namespace engine

namespace Tessant::Gnombles {

class ReskinnableUnlockableInstrument;

class View_SongSelection : public StudioKit::Music::UIView, public EducationalContentScreen {
 public:
  engine::Signal<> OnHomeSelected, OnMapSelected, OnEducationalContentTapped, OnLockedSongSelected,
      OnLockedPopupDismiss;
  engine::Signal<int> OnSongSelected;

  std::vector<engine::Ref<engine::Button>> unlockedSongButtons;
  std::vector<engine::Ref<engine::SceneObject>> lockedSongs;
  engine::Ref<engine::SceneObject> educationalContent, songsList, lockedSongPanel, highlightEduImage,
      highlightSongImage, instrumentFX;
  std::vector<engine::Ref<engine::Collider>> instrumentColliders;
  std::vector<engine::Ref<engine::AudioSource>> instrumentsAudioSources;
  engine::Ref<engine::AudioSource> audioTapButton;
  engine::Ref<ReskinnableUnlockableInstrument> unlockedInstrument;

  void SelectHome();
  void SelectMap();
  void SelectSong(int index);
  void SelectLockedSong();
  void SelectEducationalContent() override;
  void SelectLockedPopupConfirm();

  void SetEduHighlight(bool enabled);
  void SetSongHighlight(bool enabled);
  // The song's locked look, or its button.
  void UnlockSong(int index, bool unlock);
  void SetBounceSongButton(int index);
  void EnableBounce();
  void DisableBounce();
  void SetUnlockedInstrumentEnabled(bool enabled);
  // The instrument's colliders on or off and its sounds' volume.
  void SetInstrumentEnabled(bool colliders, float volume);
  engine::Animator* BounceAnimator() const { return bounceAnimator.Get(); }

 private:
  void Tap();
  engine::Ref<engine::Animator> bounceAnimator;
};

class State_Game_SongSelection : public ScreenState {
 public:
  void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layer) override;
  void OnEducationalContent();
  void OnSong(int index);

 protected:
  void ExtendExit() override;

 private:
  engine::Ref<View_SongSelection> viewSongSelection;
  std::vector<engine::Connection> m_events;
};

}  // namespace Tessant::Gnombles
