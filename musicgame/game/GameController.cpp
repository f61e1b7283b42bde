/*
 * Runs the playing of a song: it loads the chart and the two audio tracks, keeps track of which
 * notes lie in which zone, and judges key presses against them. InteractiveArea reports notes that
 * enter a zone, and OnNoteEnterArea files them in that zone's list; GameButton passes on key
 * presses, and OnKeyPressed takes a note from those lists. Both lead to React or SilentReact,
 * which update the counters, the face, the melody volume and the lane. InitializeMP3 has to come
 * before PlaySong, which uses the descriptor and clips it stores.
 */
#include "musicgame/game/GameController.h"
#include "studiokit/app/ModuleLog.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/media/drawing/ParticleSystem.h"
#include "engine/space/Collider.h"
#include "engine/ui/Image.h"
#include "engine/util/NumberText.h"
#include "musicgame/app/AnalyticsService.h"
#include "musicgame/app/ApplicationController.h"
#include "musicgame/game/GameNote.h"
#include "musicgame/game/GameSongPlayer.h"
#include "musicgame/ui/ScoreVisualizer.h"
#include "studiokit/app/HostResources.h"

namespace Tessant::Gnombles {

namespace {

// The five zones that keep a list of notes. The remaining areas only set off an action when a note
// enters them.
bool Judging(InteractionAreaType area) {
  switch (area) {
    case InteractionAreaType::Perfect:
    case InteractionAreaType::Good:
    case InteractionAreaType::Good2:
    case InteractionAreaType::Miss:
    case InteractionAreaType::Miss2: return true;
    default: return false;
  }
}

// Also drops references whose note no longer exists, so the lists shrink as notes are destroyed.
void Remove(std::vector<engine::Ref<GameNote>>& list, const GameNote* note) {
  std::erase_if(list, [note](const engine::Ref<GameNote>& n) { return n.Get() == note || !n; });
}

}  // namespace

void GameController::Awake() {
  songPlayer = engine::Ref<GameSongPlayer>(GetComponent<GameSongPlayer>());
  ApplicationController* app = ApplicationController::Instance();
  if (app) gameParameters = app->GetGameParameters();
  ClearAreas();
  // Without an application controller this is a normal game, not a tutorial.
  isTutorial = app && !app->GetPersistentData().gameTutorialCompleted;
  currentInstrument = app ? app->GetCurrentInstrumentData() : nullptr;
  if (currentInstrument) ShowFace(currentInstrument->happyTinyGnomble);
  isPause = false;
}

void GameController::Start() {
  // Looks again for a player component that was not there yet during Awake.
  if (!songPlayer) songPlayer = engine::Ref<GameSongPlayer>(GetComponent<GameSongPlayer>());
  // A face image given after Awake starts with the happy face too.
  if (engine::Image* image = feedbackImage.Get(); image && !image->sprite && currentInstrument)
    ShowFace(currentInstrument->happyTinyGnomble);
}

EvaluationResult GameController::Evaluate(NoteType expectedNote, NoteType pressedKey, InteractionAreaType areaType) {
  const bool same = expectedNote == pressedKey;
  switch (areaType) {
    case InteractionAreaType::Perfect: return same ? EvaluationResult::Great : EvaluationResult::Miss;
    case InteractionAreaType::Good: return same ? EvaluationResult::Ok : EvaluationResult::Miss;
    case InteractionAreaType::Miss: return same ? EvaluationResult::Miss : EvaluationResult::Void;
    default: return EvaluationResult::Void;
  }
}

void GameController::InitializeMP3(const UnlockableSong& song) {
  songfilename = song.songFilename;
  back = StudioKit::LoadHost<engine::AudioClip>(song.baseTrack);
  melody = StudioKit::LoadHost<engine::AudioClip>(song.melodyTrack);
  mySong = std::make_shared<SongDescriptor>(songfilename);
  mySong->Initialize();
  LoadSongData();
}

void GameController::LoadSongData() {
  if (mySong)
    StudioKit::ModuleLog::Info("Track Metadata: total " + engine::NumberText::Shortest(mySong->track.duration) +
                      "   start at " + engine::NumberText::Shortest(mySong->track.startPoint));
  if (engine::AudioSource* source = backSpeaker.Get()) source->clip = back;
  if (engine::AudioSource* source = melodySpeaker.Get()) source->clip = melody;
}

// Returns the length of the base track, or 0 when its clip did not load. The melody's length plays
// no part.
float GameController::PlaySong() {
  if (GameSongPlayer* lane = songPlayer.Get()) lane->PlaySong(-1, mySong, back, melody);
  isStarted = true;
  return back ? back->Length() : 0.0f;
}

// After stopping, the track is built afresh, so the same song can be played again without another
// InitializeMP3.
void GameController::StopSong() {
  isStarted = false;
  if (GameSongPlayer* lane = songPlayer.Get()) lane->StopSong();
  ReloadAll();
}

void GameController::ReloadAll() {
  if (mySong) {
    // The descriptor itself is kept; its note lists are emptied before Initialize so that nothing
    // of the last run stays in them.
    mySong->track.track.clear();
    if (mySong->track.packedtrack) mySong->track.packedtrack->clear();
    mySong->track.packedtrack.reset();
    mySong->track.Initialize();
  }
  LoadSongData();
}

// A toggle: a second call resumes the song. Both speakers are switched together so that melody and
// base track stay in step. GameButton ignores presses while the pause is on.
void GameController::PauseGame() {
  isPause = !isPause;
  for (engine::AudioSource* source : {backSpeaker.Get(), melodySpeaker.Get()}) {
    if (!source) continue;
    if (isPause)
      source->Pause();
    else
      source->UnPause();
  }
}

// Null for an area that keeps no list. Callers inside the class may dereference the result only
// for the five judging zones; Area() checks for null instead.
std::vector<engine::Ref<GameNote>>* GameController::List(InteractionAreaType area) {
  switch (area) {
    case InteractionAreaType::Perfect: return &perfectArea;
    case InteractionAreaType::Good: return &goodArea;
    case InteractionAreaType::Good2: return &goodArea2;
    case InteractionAreaType::Miss: return &missArea;
    case InteractionAreaType::Miss2: return &missArea2;
    default: return nullptr;
  }
}

const std::vector<engine::Ref<GameNote>>& GameController::Area(InteractionAreaType area) const {
  // Static, so that the reference returned for an area without a list stays valid after the call.
  static const std::vector<engine::Ref<GameNote>> none;
  const auto* list = const_cast<GameController*>(this)->List(area);
  return list ? *list : none;
}

void GameController::ClearAreas() {
  for (auto* list : {&missArea, &missArea2, &goodArea, &goodArea2, &perfectArea}) list->clear();
}

// Keeps a note from standing in two zones: one that moves from Good to Perfect leaves the Good
// list on entering Perfect. TooFar and TutorialRepeat take it out of all five lists, and the arrow
// areas leave the lists as they are.
void GameController::RemoveFromOtherAreas(GameNote& note, InteractionAreaType area) {
  const bool all = area == InteractionAreaType::TooFar || area == InteractionAreaType::TutorialRepeat;
  if (!all && !Judging(area)) return;
  for (InteractionAreaType zone : {InteractionAreaType::Perfect, InteractionAreaType::Good, InteractionAreaType::Good2,
                                   InteractionAreaType::Miss, InteractionAreaType::Miss2})
    if (all || zone != area) Remove(*List(zone), &note);
}

void GameController::RequestRepeat() {
  // While this is set, OnKeyPressed ignores the keys during a tutorial. It is set before the lane
  // is asked to repeat.
  rebuilding = true;
  if (GameSongPlayer* lane = songPlayer.Get()) lane->RepeatTutorial();
}

void GameController::OnNoteEnterArea(engine::SceneObject& object, InteractionAreaType area) {
  GameNote* note = object.GetComponent<GameNote>();
  // Other objects with a collider may pass through the areas; without a GameNote they are ignored.
  if (!note) return;
  RemoveFromOtherAreas(*note, area);
  GameSongPlayer* lane = songPlayer.Get();
  switch (area) {
    case InteractionAreaType::Perfect:
    case InteractionAreaType::Good:
    case InteractionAreaType::Good2:
    case InteractionAreaType::Miss: List(area)->emplace_back(note); break;
    case InteractionAreaType::Miss2:
      missArea2.emplace_back(note);
      if (isTutorial && lane) lane->HideArrow();
      break;
    case InteractionAreaType::TooFar:
      if (lane) lane->InvalidateNote(*note);
      SilentReact(*note, EvaluationResult::Miss);
      break;
    // Reaching this area means that the note was not played in time: the passage is repeated and
    // React plays the wrong-note sound, which SilentReact would leave out.
    case InteractionAreaType::TutorialRepeat:
      RequestRepeat();
      React(*note, EvaluationResult::Miss);
      break;
    case InteractionAreaType::TutorialShowArrow:
      if (isTutorial && lane) lane->ShowArrow();
      break;
    case InteractionAreaType::TutorialHideArrow:
      if (isTutorial && lane) lane->HideArrow();
      break;
  }
}

// One press judges one note: the front note of the first zone in the order below that is not
// empty. With notes in both Good2 and Perfect, a press is judged against the Good2 note, and the
// Perfect one stays for the next press. When all the zones are empty the press has no effect.
void GameController::OnKeyPressed(NoteType keyType) {
  StudioKit::ModuleLog::Info("On button pressed: " + ToString(keyType));
  if (isTutorial && rebuilding) return;
  const InteractionAreaType order[] = {InteractionAreaType::Good2, InteractionAreaType::Perfect,
                                       InteractionAreaType::Good, InteractionAreaType::Miss,
                                       InteractionAreaType::Miss2};
  for (InteractionAreaType zone : order) {
    std::vector<engine::Ref<GameNote>>& list = *List(zone);
    // Must precede the empty check and front(): a reference to a destroyed note would otherwise be
    // dereferenced as null.
    std::erase_if(list, [](const engine::Ref<GameNote>& n) { return !n; });
    if (list.empty()) continue;
    GameNote& note = *list.front().Get();
    const bool same = note.GetNoteType() == keyType;
    const bool missZone = zone == InteractionAreaType::Miss || zone == InteractionAreaType::Miss2;
    EvaluationResult result;
    // In a miss zone the right key is merely mistimed and counts as a Miss, which outside the
    // tutorial also invalidates the note. A wrong key there is Void: it sounds wrong but leaves
    // the note on the lane valid.
    if (missZone)
      result = same ? EvaluationResult::Miss : EvaluationResult::Void;
    else if (!same)
      result = EvaluationResult::Miss;
    else
      result = zone == InteractionAreaType::Perfect ? EvaluationResult::Great : EvaluationResult::Ok;

    if (!missZone) {
      if (isTutorial) {
        note.GetTransform().SetParent(nullptr, true);
        if (GameSongPlayer* lane = songPlayer.Get()) lane->ProceedTutorial();
      }
      React(note, result, note.GetNoteType(), keyType);
      Remove(list, &note);
      // Notes still waiting in the late zone count as missed once a note in a hit zone has been
      // judged. They are moved to a local list first, so the loop does not depend on missArea2
      // while the reactions run; clear() then gives the moved-from vector a known state.
      std::vector<engine::Ref<GameNote>> late = std::move(missArea2);
      missArea2.clear();
      for (const engine::Ref<GameNote>& n : late)
        if (GameNote* missed = n.Get()) SilentReact(*missed, EvaluationResult::Miss);
    } else {
      if (isTutorial) RequestRepeat();
      React(note, result, note.GetNoteType(), keyType);
      Remove(list, &note);
    }
    return;
  }
}

void GameController::RunCheck() {
  if (currentCorrectNotes > bestSeries) {
    bestSeries = currentCorrectNotes;
    currentCorrectNotes = 0;
  }
}

void GameController::UpdateBestSeries() { RunCheck(); }

// An empty name or a sprite that cannot be loaded leaves the present face in place.
void GameController::ShowFace(const std::string& sprite) {
  engine::Image* image = feedbackImage.Get();
  if (!image || sprite.empty()) return;
  if (std::shared_ptr<engine::Sprite> face = StudioKit::LoadHostSprite(sprite)) {
    image->sprite = std::move(face);
    image->SetEnabled(true);
  }
}

void GameController::SetMelodyVolume(float volume) {
  if (engine::AudioSource* source = melodySpeaker.Get()) source->SetVolume(volume);
}

// With resetPitch false the speaker keeps whatever pitch it has.
void GameController::PlayWrongNote(bool resetPitch) {
  engine::AudioSource* source = outOfToneSpeaker.Get();
  if (!source) return;
  if (resetPitch) source->SetPitch(1.0f);
  source->Play();
}

// Makes the result audible and visible. A miss silences only the melody while the base track plays
// on, and the next hit brings the melody back. Points are not added here: a hit starts Reward,
// which pays them later. The two key arguments are not used.
void GameController::React(GameNote& note, EvaluationResult evaluation, NoteType, NoteType) {
  GameSongPlayer* lane = songPlayer.Get();
  switch (evaluation) {
    case EvaluationResult::Great:
    case EvaluationResult::Ok:
      ++correctNotes;
      ++currentCorrectNotes;
      if (currentInstrument)
        ShowFace(evaluation == EvaluationResult::Great ? currentInstrument->veryHappyTinyGnomble
                                                       : currentInstrument->happyTinyGnomble);
      if (lane) lane->ValidateNote(note);
      SetMelodyVolume(1.0f);
      StartCoroutine(Reward(evaluation));
      break;
    case EvaluationResult::Miss:
      RunCheck();
      if (currentInstrument) ShowFace(currentInstrument->sadTinyGnomble);
      // In the tutorial the note is left valid on the lane, since the passage is repeated rather
      // than lost.
      if (!isTutorial && lane) lane->InvalidateNote(note);
      SetMelodyVolume(0.0f);
      PlayWrongNote(true);
      break;
    case EvaluationResult::Void:
      RunCheck();
      PlayWrongNote(false);
      break;
  }
}

// The quiet counterpart of React for notes that were missed without a key of their own: same
// counters and face, but no wrong-note sound. A hit passed here is counted yet starts no Reward,
// so it adds no points.
void GameController::SilentReact(GameNote& note, EvaluationResult evaluation, NoteType, NoteType) {
  switch (evaluation) {
    case EvaluationResult::Great:
    case EvaluationResult::Ok:
      ++correctNotes;
      ++currentCorrectNotes;
      break;
    case EvaluationResult::Miss:
      RunCheck();
      if (currentInstrument) ShowFace(currentInstrument->sadTinyGnomble);
      if (!isTutorial)
        if (GameSongPlayer* lane = songPlayer.Get()) lane->InvalidateNote(note);
      SetMelodyVolume(0.0f);
      break;
    case EvaluationResult::Void: RunCheck(); break;
  }
}

// Counts a result without touching the face, the sound, the lane or the score.
void GameController::UpdateStats(EvaluationResult evaluation) {
  if (evaluation == EvaluationResult::Great || evaluation == EvaluationResult::Ok) {
    ++correctNotes;
    ++currentCorrectNotes;
  } else {
    RunCheck();
  }
}

engine::Routine GameController::Reward(EvaluationResult evaluation) {
  const engine::WaitForSeconds second{1.0f};
  // The score therefore trails correctNotes by a second. With the default parameters a Great adds
  // 100 and an Ok 50, so one of each brings 150 once both waits are over.
  co_yield second;
  const bool great = evaluation == EvaluationResult::Great;
  const int amount = great ? gameParameters.scoreGood : gameParameters.scoreOK;
  score += amount;
  if (ScoreVisualizer* counter = scoreVisualizer.Get())
    counter->AddStars(amount, great ? StarReason::NoteGood : StarReason::NoteOk);
  if (engine::ParticleSystem* particle = scoreParticle.Get()) {
    particle->Stop();
    particle->Play();
  }
}

void GameController::StartTutorial() {
  if (GameSongPlayer* lane = songPlayer.Get()) lane->PlayTutorial();
}

void GameController::CheckTutorialPause() {
  GameSongPlayer* lane = songPlayer.Get();
  engine::SceneObject* first = lane ? lane->FirstNote() : nullptr;
  if (!first) return;
  const float x = first->GetTransform().Position().x;
  // True in a narrow window around the position, from about -3.135 to -3.035: a first note at
  // -3.10 is 0.015 away and matches, one at -3.00 is 0.085 away and does not.
  if (x < 0.0f && std::abs(x - -3.085f) < 0.05f) {
    isTutorial = false;
    PauseGame();
  }
}

void GameButton::OnPointerDown(engine::PointerEventData&) { Press(); }

void GameButton::Press() {
  GameController* controller = gameController.Get();
  // Checked before the animation, so a key neither moves nor counts during a pause.
  if (!controller || controller->IsPause()) return;
  if (engine::Animator* animator = animController.Get()) animator->SetTrigger("Press");
  controller->OnKeyPressed(type);
}

void InteractiveArea::OnTriggerEnter(engine::Collider& other) {
  // Passes on whatever object entered; OnNoteEnterArea sorts out those that are not notes.
  if (GameController* controller = gameController.Get()) controller->OnNoteEnterArea(other.Object(), areaType);
}

}  // namespace Tessant::Gnombles
