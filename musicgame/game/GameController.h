#pragma once
// The judge of a play. Notes slide through a row of hit zones in front of the four keys; the controller
// keeps, for each zone, the notes in it (oldest first). A key judges the oldest note of the most favourable
// zone that holds one, plays the feedback, counts correct notes and runs of them, and earns stars for every
// good hit one second later. It sits on the lane's object.
//
// Also here: the keys (GameButton), the zones (InteractiveArea) and a pointer-down event (MouseAction).

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Signal.h"
#include "engine/ui/events/EventHandlers.h"
#include "musicgame/app/Tables.h"
#include "musicgame/song/SongChart.h"

namespace engine {
class Animator;
class AudioClip;
class AudioSource;
class Image;
class ParticleSystem;
}  // namespace engine

namespace Tessant::Gnombles {

class GameButton;
class GameNote;
class GameSongPlayer;
class ScoreVisualizer;

enum class InteractionAreaType {
  Perfect = 0,
  Good = 1,
  Good2 = 2,
  Miss = 3,
  Miss2 = 4,
  TooFar = 5,
  TutorialRepeat = 6,
  TutorialShowArrow = 7,
  TutorialHideArrow = 8
};

enum class EvaluationResult { Great = 1, Ok = 2, Miss = 10, Void = 100 };

class GameController : public engine::Component {
 public:
  static constexpr const char* DefaultSongFile = "Songs/Pop/gnombles_demo_01_full";

  // Settings.
  engine::Ref<GameButton> purpleKey, turquoiseKey, yellowKey, pinkKey;
  engine::Ref<engine::AudioSource> backSpeaker, melodySpeaker, outOfToneSpeaker;
  engine::Ref<ScoreVisualizer> scoreVisualizer;
  engine::Ref<engine::ParticleSystem> scoreParticle;
  engine::Ref<engine::Image> feedbackImage;
  float tutorialThreshold = 0.05f;

  void Awake() override;
  // The lane, when it was added after the controller.
  void Start() override;

  // `Perfect`, `Good` and `Miss` alone; every other zone answers Void.
  static EvaluationResult Evaluate(NoteType expectedNote, NoteType pressedKey, InteractionAreaType areaType);

  void InitializeMP3(const UnlockableSong& song);
  void LoadSongData();
  float PlaySong();
  void StopSong();
  void ReloadAll();
  void PauseGame();
  void OnKeyPressed(NoteType keyType);
  void OnNoteEnterArea(engine::SceneObject& note, InteractionAreaType area);
  void RemoveFromOtherAreas(GameNote& note, InteractionAreaType area);
  void React(GameNote& note, EvaluationResult evaluation, NoteType expectedNote = NoteType::Void,
             NoteType pressedKey = NoteType::Void);
  void SilentReact(GameNote& note, EvaluationResult evaluation, NoteType expectedNote = NoteType::Void,
                   NoteType pressedKey = NoteType::Void);
  // The counting of SilentReact without any feedback.
  void UpdateStats(EvaluationResult evaluation);
  void InitializeTutorial() { isTutorial = true; }
  void StartTutorial();
  void ClearAreas();
  void UpdateBestSeries();
  void CheckTutorialPause();

  int GetScore() const { return score; }
  int GetCorrectNotes() const { return correctNotes; }
  void SetCorrectNotes(int n) { correctNotes = n; }
  int BestSeries() const { return bestSeries; }
  bool IsPause() const { return isPause; }
  void SetIsPause(bool pause) { isPause = pause; }
  bool IsTutorial() const { return isTutorial; }
  bool Rebuilding() const { return rebuilding; }
  void SetRebuilding(bool value) { rebuilding = value; }
  const std::shared_ptr<SongDescriptor>& MySong() const { return mySong; }
  GameSongPlayer* SongPlayer() const { return songPlayer.Get(); }
  const GameParameters& Parameters() const { return gameParameters; }
  // The notes in a zone, oldest first (the five judging zones).
  const std::vector<engine::Ref<GameNote>>& Area(InteractionAreaType area) const;

 private:
  std::vector<engine::Ref<GameNote>>* List(InteractionAreaType area);
  void RunCheck();
  void ShowFace(const std::string& sprite);
  void SetMelodyVolume(float volume);
  void PlayWrongNote(bool resetPitch);
  engine::Routine Reward(EvaluationResult evaluation);
  void RequestRepeat();

  std::vector<engine::Ref<GameNote>> missArea, missArea2, goodArea, goodArea2, perfectArea;
  GameParameters gameParameters;
  std::shared_ptr<SongDescriptor> mySong;
  std::string songfilename = DefaultSongFile;
  std::shared_ptr<engine::AudioClip> back, melody;
  engine::Ref<GameSongPlayer> songPlayer;
  bool isStarted = false;
  bool isPause = false;
  bool isTutorial = false;
  int score = 0;
  int correctNotes = 0;
  int bestSeries = 0;
  int currentCorrectNotes = 0;
  bool rebuilding = false;
  const InstrumentData* currentInstrument = nullptr;
};

// A key of the lane: a pointer down on its collider presses it, unless the game is paused.
class GameButton : public engine::Component, public engine::IPointerDownHandler {
 public:
  engine::Ref<engine::Animator> animController;
  engine::Ref<GameController> gameController;
  NoteType type = NoteType::Void;

  void OnPointerDown(engine::PointerEventData& eventData) override;
  void Press();
};

// A hit zone: a collider entering its trigger volume is reported to the controller.
class InteractiveArea : public engine::Component {
 public:
  InteractionAreaType areaType = InteractionAreaType::Perfect;
  engine::Ref<GameController> gameController;

  void OnTriggerEnter(engine::Collider& other) override;
};

// Raises onMouseDown when a pointer goes down on its collider.
class MouseAction : public engine::Component, public engine::IPointerDownHandler {
 public:
  engine::Signal<> onMouseDown;
  void OnPointerDown(engine::PointerEventData&) override { onMouseDown(); }
};

}  // namespace Tessant::Gnombles
