#pragma once
// The note lane and the song clock. A play turns the chart into a sequence of slots (four per beat) and one
// note object per coloured slot, scrolls the notes toward the keys at the song's tempo, starts the backing
// and melody after a lead-in, and raises onSongComplete once no note is left ahead of the clock.
//
// The lane also runs the four-note gameplay tutorial: one note per colour comes to a metronome and must be
// hit before the next one comes; a missed note comes again at the next beat window.
//
// A note of slot s is placed at world x = s × 0.25 − 2.886 + startPoint × bps and reaches x = −2.886 (the
// line of the hit zones) when the audio reaches s / (4 × bps) seconds.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Signal.h"
#include "musicgame/song/SongChart.h"

namespace engine {
class Animator;
class AudioClip;
class AudioSource;
class Collider;
class Material;
class RectTransform;
class Renderer;
}  // namespace engine

namespace Tessant::Gnombles {

class GameController;
class GameNote;

// The tutorial view's part in the lane: the fourth tutorial note has been hit.
class TutorialCompletionScreen {
 public:
  virtual ~TutorialCompletionScreen() = default;
  virtual void StartCompletion() = 0;
};

class GameSongPlayer : public engine::Component {
 public:
  // World x of the line the notes cross on their beat, and the lane's length per slot.
  static constexpr float HitLineX = -2.886f;
  static constexpr float SlotLength = 0.25f;

  // Settings.
  engine::Ref<engine::SceneObject> notesRoot;
  // The note templates of the colours.
  std::string purpleNote, turquoiseNote, yellowNote, pinkNote;
  float purpleY = 0, turquoiseY = 0, yellowY = 0, pinkY = 0;
  float purpleZ = 0, turquoiseZ = 0, yellowZ = 0, pinkZ = 0;
  // Lead-in in seconds between the start of play and the start of the audio.
  float startPoint = 0.0f;
  engine::Ref<engine::AudioSource> backAudioSource;
  engine::Ref<engine::AudioSource> melodyAudioSource;
  // The star counter on screen: validated notes fly to it.
  engine::Ref<engine::RectTransform> score;

  // Tutorial settings (all arrays by step: pink, yellow, turquoise, purple).
  float tutorialBps = 2.0f;
  int tutorialStartBeat = 20;
  float beatFrequency = 0.25f;
  engine::Ref<engine::AudioSource> metronome;
  std::vector<engine::Ref<engine::Animator>> arrowsAC;
  std::vector<engine::Ref<engine::AudioSource>> buttonsAudioSource;
  std::vector<engine::Ref<engine::Renderer>> buttonRenderers;
  std::vector<engine::Ref<engine::Renderer>> buttonBorderRenderers;
  std::vector<std::shared_ptr<engine::Material>> lockedMaterials, unlockedMaterials, lockedBordersMaterials,
      unlockedBordersMaterials;
  std::vector<engine::Ref<engine::SceneObject>> buttonVfxs;
  std::vector<engine::Ref<engine::Collider>> buttonColliders;

  engine::Signal<> onSongComplete;

  void Start() override;
  void Update() override;

  // The controller's current song.
  void Initialize();
  // The clips are already on the sources; `beatIndex` −1 plays from the start.
  void PlaySong(int beatIndex, std::shared_ptr<SongDescriptor> mySong,
                std::shared_ptr<engine::AudioClip> backingTrack = nullptr,
                std::shared_ptr<engine::AudioClip> leadTrack = nullptr);
  void StopSong();
  void Rebuild(const std::shared_ptr<SongDescriptor>& mySong);
  void Rebuild();
  // Places one note object at the slot; null for a value without a colour.
  engine::SceneObject* Set3D(int beat, NoteType noteType, float bps = 0.0f);

  // The backing source's time while playing, else 0.
  float GetTimeInstant() const;
  int GetTimelineIndex(float time) const;
  NoteType GetNextNoteAtTime(float time) const;
  NoteType GetPrevNoteAtTime(float time) const;
  int GetNextNoteIndex(float time) const;
  int GetPrevNoteIndex(float time) const;
  float GetNextTime(float time) const;
  float GetPrevTime(float time) const;
  float normalTime() const;
  // Puts a 2D bar panel along the song's time (no part of the game uses it).
  void UpdateTrackBarShift(float songTime, engine::RectTransform& bar, float barPosition = 436.0f,
                           float gestureSize = 32.0f, float spacing = 0.0f) const;
  void DelayedCallback(float time, std::function<void()> callback);
  // Every slot that is not Void (Null and numbers without colour included).
  int GetTotalNotesCount() const;

  // Feedback on a judged note.
  void ValidateNote(GameNote& note);
  void InvalidateNote(GameNote& note);

  bool Playing() const { return playing; }
  bool PlayingTutorial() const { return playingTutorial; }
  const std::vector<NoteType>& NoteSequence() const { return noteSequence; }
  engine::SceneObject* FirstNote() const { return firstNote.Get(); }
  NoteType LastExpectedNote() const { return lastExpectedNote; }
  const std::shared_ptr<SongDescriptor>& Song() const { return song; }

  // Tutorial mode.
  // Lane set-up on entering the tutorial: clock at 0, the anticipation window, the keys' sounds.
  void SetupTutorial();
  // Tutorial mode on and the four tutorial notes built (only the first visible).
  void PlayTutorial();
  // Hides the current arrow and asks for a repeat at the next beat window.
  void RepeatTutorial();
  void ShowArrow();
  void HideArrow();
  // The current step's note was hit: on to the next step (or the completion after the fourth).
  void ProceedTutorial();
  int TutorialIndex() const { return tutorialIndex; }
  const std::vector<engine::Ref<engine::SceneObject>>& TutorialNotes() const { return tutorialNotes; }
  bool NeedRebuild() const { return needRebuild; }

 private:
  bool Paused() const;
  float Bps() const;
  engine::Routine LeadIn(float seconds);
  engine::Routine RepeatTask(float delay);
  engine::Routine Delayed(float time, std::function<void()> callback);
  void SetArrowTrigger(int step, const char* trigger);
  void UpdateTutorial();

  std::shared_ptr<SongDescriptor> song;
  std::vector<NoteType> noteSequence;
  engine::Ref<engine::SceneObject> firstNote;
  bool playing = false;
  bool playingTutorial = false;
  float beatAnticipationTime = 0.0f;
  NoteType lastExpectedNote = NoteType::Null;
  engine::Ref<GameController> gameController;
  engine::TaskHandle m_waiting;

  std::vector<engine::Ref<engine::SceneObject>> tutorialNotes;
  int tutorialIndex = 0;
  float tutorialTime = 0.0f;
  float beatTime = 0.0f;
  bool needRebuild = false;
  bool needProceed = false;
};

}  // namespace Tessant::Gnombles
