/*
 * Turns a song chart into a flat row of slots with note objects, scrolls them by moving their
 * common root, and reads the backing source's time to find the note due next. PlaySong stores the
 * song, builds the notes and starts the lead-in; from then on Update scrolls and looks ahead until
 * StopSong clears the playing flag. The tutorial shares the root, the sequence and Set3D but runs
 * on its own clock: a hit or a miss only sets flags, which UpdateTutorial picks up in the beat
 * window and RepeatTask carries out after a delay.
 */
#include "musicgame/game/GameSongPlayer.h"
#include "studiokit/app/ModuleLog.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/anim/Tween.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/media/drawing/Renderer.h"
#include "engine/space/Collider.h"
#include "engine/ui/RectTransform.h"
#include "engine/util/NumberText.h"
#include "musicgame/app/ApplicationController.h"
#include "musicgame/game/GameController.h"
#include "musicgame/game/GameNote.h"
#include "studiokit/app/HostResources.h"
#include "studiokit/ui/UIView.h"

namespace Tessant::Gnombles {

namespace {

// tutorialIndex counts along this order, so a change here means reordering the arrows, sounds,
// keys and materials in the settings too.
constexpr NoteType kTutorialSteps[] = {NoteType::Pink, NoteType::Yellow, NoteType::Turquoise, NoteType::Purple};

// Answers null for an index outside the list as well as for an empty reference. ProceedTutorial
// relies on this: after the fourth hit tutorialIndex is 4, one past the last step.
template <class T>
T* At(const std::vector<engine::Ref<T>>& list, int index) {
  return index >= 0 && static_cast<size_t>(index) < list.size() ? list[static_cast<size_t>(index)].Get() : nullptr;
}

}  // namespace

void GameSongPlayer::Start() { gameController = engine::Ref<GameController>(GetComponent<GameController>()); }

void GameSongPlayer::Initialize() {
  if (!gameController) gameController = engine::Ref<GameController>(GetComponent<GameController>());
  if (GameController* controller = gameController.Get()) song = controller->MySong();
}

bool GameSongPlayer::Paused() const {
  GameController* controller = gameController.Get();
  return controller && controller->IsPause();
}

// The tutorial's tempo wins over the song's. With neither the result is 0 and the lane stands
// still.
float GameSongPlayer::Bps() const {
  if (playingTutorial) return tutorialBps;
  return song ? song->track.bps() : 0.0f;
}

void GameSongPlayer::PlaySong(int beatIndex, std::shared_ptr<SongDescriptor> mySong,
                              std::shared_ptr<engine::AudioClip>, std::shared_ptr<engine::AudioClip>) {
  if (!gameController) gameController = engine::Ref<GameController>(GetComponent<GameController>());
  song = std::move(mySong);
  // The song must be stored first, because Rebuild places the notes through Bps(), which reads the
  // member and not the argument.
  if (song) Rebuild(song);
  const float bps = Bps();
  StudioKit::ModuleLog::Info("beatTime:\t" + std::to_string(beatIndex));
  StudioKit::ModuleLog::Info("song.track.bps:\t" + engine::NumberText::Shortest(bps));
  const float audioStart = beatIndex == -1 ? 0.0f : static_cast<float>(beatIndex) / bps + startPoint;
  for (engine::AudioSource* source : {backAudioSource.Get(), melodyAudioSource.Get()})
    if (source) source->SetTime(audioStart);
  const float backTime = backAudioSource ? backAudioSource->Time() : 0.0f;
  StudioKit::ModuleLog::Info("PLAY FROM BEAT [" + std::to_string(beatIndex) + "] : " + engine::NumberText::Shortest(backTime));
  // Half a beat in seconds: 0.25 at 2 beats per second.
  beatAnticipationTime = (1.0f / bps) * 0.5f;
  StartCoroutine(LeadIn(startPoint));
  playing = true;
}

engine::Routine GameSongPlayer::LeadIn(float seconds) {
  const engine::WaitForSeconds leadIn{seconds};
  co_yield leadIn;
  if (engine::AudioSource* back = backAudioSource.Get()) back->Play();
  if (engine::AudioSource* lead = melodyAudioSource.Get()) lead->Play();
}

void GameSongPlayer::StopSong() {
  StudioKit::ModuleLog::Info("Song Stopped Playback");
  playing = false;
  // Drops a callback still waiting from DelayedCallback, so it does not fire after the stop.
  m_waiting.Stop();
  for (engine::AudioSource* source : {backAudioSource.Get(), melodyAudioSource.Get()})
    if (source) {
      source->Stop();
      source->SetTime(0.0f);
    }
}

void GameSongPlayer::Rebuild() {
  if (song) Rebuild(song);
}

// Flattens the chart so that slot = 4 × beat + position in the beat: the second note of beat 2
// lands in slot 9. Without a song the sequence stays empty, and the lookups then answer -1 or
// Null.
void GameSongPlayer::Rebuild(const std::shared_ptr<SongDescriptor>& mySong) {
  noteSequence.clear();
  firstNote = engine::Ref<engine::SceneObject>();
  if (!mySong) return;
  const std::vector<std::shared_ptr<SongNote>>& beats = mySong->track.track;
  noteSequence.assign(beats.size() * 4, NoteType::Void);
  for (size_t i = 0; i < beats.size(); ++i) {
    // A null beat is read as a default SongNote and still takes its four slots, so later beats
    // keep their time.
    const SongNote beat = beats[i] ? *beats[i] : SongNote{};
    const NoteType slots[] = {beat.note1, beat.note2, beat.note3, beat.note4};
    for (size_t k = 0; k < 4; ++k) {
      Set3D(static_cast<int>(4 * i + k), slots[k]);
      noteSequence[4 * i + k] = slots[k];
    }
  }
}

// Only the four colours make an object; a Void slot exists in noteSequence alone.
engine::SceneObject* GameSongPlayer::Set3D(int beat, NoteType noteType, float) {
  const std::string* templ = nullptr;
  float y = 0, z = 0;
  switch (noteType) {
    case NoteType::Purple: templ = &purpleNote, y = purpleY, z = purpleZ; break;
    case NoteType::Turquoise: templ = &turquoiseNote, y = turquoiseY, z = turquoiseZ; break;
    case NoteType::Yellow: templ = &yellowNote, y = yellowY, z = yellowZ; break;
    case NoteType::Pink: templ = &pinkNote, y = pinkY, z = pinkZ; break;
    default: return nullptr;
  }
  // The last term is the way the lane scrolls during the lead-in. With startPoint 2 and 2 beats
  // per second, slot 8 starts at 2 − 2.886 + 4 = 3.114 and needs 3 s to the hit line: 2 s of
  // lead-in and 1 s of audio.
  const float x = static_cast<float>(beat) * SlotLength + HitLineX + startPoint * Bps();
  engine::SceneObject* note = engine::Instantiate(*templ);
  if (!note) return nullptr;
  note->SetName("Note" + engine::NumberText::Shortest(static_cast<float>(beat) * SlotLength));
  note->GetTransform().SetPosition({x, y, z});
  // Holds the first object made since Rebuild emptied the reference; later notes leave it alone.
  if (!firstNote) firstNote = engine::Ref<engine::SceneObject>(note);
  if (engine::SceneObject* root = notesRoot.Get()) note->GetTransform().SetParent(&root->GetTransform(), true);
  return note;
}

void GameSongPlayer::Update() {
  if (playingTutorial && !Paused()) UpdateTutorial();
  if (!playing || Paused()) return;
  if (engine::SceneObject* root = notesRoot.Get()) {
    engine::Transform& t = root->GetTransform();
    engine::Vector3 p = t.Position();
    // One beat is four slots of 0.25, so the lane moves one unit per beat and Bps() is also its
    // speed in units per second.
    p.x -= Bps() * engine::Time::DeltaTime();
    t.SetPosition(p);
  }
  // GetTimelineIndex subtracts startPoint, so it is added here to leave the plain audio time.
  const NoteType next = GetNextNoteAtTime(GetTimeInstant() + startPoint);
  if (next == NoteType::Null)
    onSongComplete();
  else
    lastExpectedNote = next;
}

float GameSongPlayer::GetTimeInstant() const {
  engine::AudioSource* back = backAudioSource.Get();
  return playing && back ? back->Time() : 0.0f;
}

// Takes a time that includes the lead-in and truncates to the slot under way: with startPoint 2
// and 2 beats per second, 3.1 gives 1.1 × 8 = 8.8, slot 8. Times outside the song are clamped to
// the first or last slot; an empty sequence gives -1.
int GameSongPlayer::GetTimelineIndex(float time) const {
  int index = static_cast<int>((time - startPoint) * Bps() * 4.0f);
  const int length = static_cast<int>(noteSequence.size());
  if (index < 0) index = 0;
  if (index >= length) index = length - 1;
  return index;
}

// The search includes the current slot, while GetPrevNoteIndex starts one before it, so a note
// under way counts as next and not as previous. The max turns the -1 of an empty sequence into 0
// before the unsigned cast.
int GameSongPlayer::GetNextNoteIndex(float time) const {
  for (size_t i = static_cast<size_t>(std::max(GetTimelineIndex(time), 0)); i < noteSequence.size(); ++i)
    if (noteSequence[i] != NoteType::Void) return static_cast<int>(i);
  return -1;
}

int GameSongPlayer::GetPrevNoteIndex(float time) const {
  for (int i = GetTimelineIndex(time) - 1; i >= 0; --i)
    if (noteSequence[static_cast<size_t>(i)] != NoteType::Void) return i;
  return -1;
}

NoteType GameSongPlayer::GetNextNoteAtTime(float time) const {
  const int index = GetNextNoteIndex(time);
  return index < 0 ? NoteType::Null : noteSequence[static_cast<size_t>(index)];
}

NoteType GameSongPlayer::GetPrevNoteAtTime(float time) const {
  const int index = GetPrevNoteIndex(time);
  return index < 0 ? NoteType::Null : noteSequence[static_cast<size_t>(index)];
}

// Reverses GetTimelineIndex: with startPoint 2 and 2 beats per second, slot 8 gives 2 + 8 / 8 = 3
// s. The result is -1 when no note is left.
float GameSongPlayer::GetNextTime(float time) const {
  const int index = GetNextNoteIndex(time);
  return index < 0 ? -1.0f : startPoint + static_cast<float>(index) / (Bps() * 4.0f);
}

float GameSongPlayer::GetPrevTime(float time) const {
  const int index = GetPrevNoteIndex(time);
  return index < 0 ? -1.0f : startPoint + static_cast<float>(index) / (Bps() * 4.0f);
}

float GameSongPlayer::normalTime() const {
  engine::AudioSource* back = backAudioSource.Get();
  return (back ? back->Time() : 0.0f) - startPoint;
}

void GameSongPlayer::UpdateTrackBarShift(float songTime, engine::RectTransform& bar, float barPosition,
                                         float gestureSize, float spacing) const {
  engine::Vector2 position = bar.AnchoredPosition();
  // The bar moves left by one gesture plus spacing per slot. With the default sizes, startPoint 2
  // and 2 beats per second, time 3 is 8 slots in: 468 − 8 × 32 = 212.
  position.x = barPosition + gestureSize + (songTime - startPoint) * (gestureSize + spacing) * Bps() * -4.0f;
  bar.SetAnchoredPosition(position);
}

void GameSongPlayer::DelayedCallback(float time, std::function<void()> callback) {
  // The handle is kept so that StopSong can cancel the wait.
  m_waiting = StartCoroutine(Delayed(time, std::move(callback)));
}

engine::Routine GameSongPlayer::Delayed(float time, std::function<void()> callback) {
  const engine::WaitForSeconds wait{time};
  co_yield wait;
  if (callback) callback();
}

int GameSongPlayer::GetTotalNotesCount() const {
  int count = 0;
  for (NoteType slot : noteSequence) count += slot != NoteType::Void;
  return count;
}

void GameSongPlayer::ValidateNote(GameNote& note) {
  // The collider goes off first, so the hit zones no longer see a judged note while its effects
  // play.
  note.DisableCollision();
  note.OnGoodNote();
  engine::SceneObject* graphics = note.GetGraphics();
  if (!graphics) return;
  // Without a counter the target is the note's own place, so it grows where it is.
  engine::Vector3 target = graphics->GetTransform().Position();
  if (engine::RectTransform* counter = score.Get()) target = counter->Position();
  engine::Ref<GameNote> ref(&note);
  // The tween outlasts this call, so the note is held by reference and looked up again at the end.
  // Both tweens run it, which does no harm because it only deactivates the graphics.
  auto hide = [ref] {
    if (GameNote* n = ref.Get()) n->DisableGraphics();
  };
  engine::Tween::Move(graphics->GetTransform(), target, 1.0f).SetEase(engine::Ease::InQuad).OnComplete(hide);
  engine::Tween::Scale(graphics->GetTransform(), engine::Vector3{10, 10, 10}, 1.0f)
      .SetEase(engine::Ease::InQuad)
      .OnComplete(hide);
}

void GameSongPlayer::InvalidateNote(GameNote& note) {
  note.DisableCollision();
  note.OnBadNote();
  engine::SceneObject* graphics = note.GetGraphics();
  if (!graphics) return;
  engine::Transform& t = graphics->GetTransform();
  // A miss drops the note down and to the left while it shrinks to nothing.
  engine::Tween::Move(t, t.Position() - engine::Vector3{2, 5, 0}, 1.0f).SetEase(engine::Ease::OutQuad);
  engine::Tween::Scale(t, engine::Vector3{0, 0, 0}, 1.0f).SetEase(engine::Ease::Linear);
}

// ---- tutorial mode

void GameSongPlayer::SetupTutorial() {
  tutorialTime = 0.0f;
  beatAnticipationTime = (1.0f / tutorialBps) * 0.5f;
  ApplicationController* app = ApplicationController::Instance();
  const InstrumentData* instrument = app ? app->GetCurrentInstrumentData() : nullptr;
  // Clips are matched by step number, not by colour. A key without one keeps the clip it had and
  // logs an error.
  for (size_t i = 0; i < buttonsAudioSource.size(); ++i) {
    engine::AudioSource* source = buttonsAudioSource[i].Get();
    if (!source) continue;
    if (instrument && i < instrument->instrumentNotes.size())
      source->clip = StudioKit::LoadHost<engine::AudioClip>(instrument->instrumentNotes[i]);
    else
      engine::Log::Error("Gnombles: the instrument has no note clip for tutorial key " + std::to_string(i));
  }
}

void GameSongPlayer::PlayTutorial() {
  // Must be set before the notes are built, so that Set3D places them with the tutorial's tempo.
  playingTutorial = true;
  noteSequence.assign(std::begin(kTutorialSteps), std::end(kTutorialSteps));
  tutorialIndex = 0;
  tutorialNotes.clear();
  // All four notes share one start place, since only the current one is shown. With startPoint 0
  // and the default settings that is 5 units before the hit line, 2.5 s of scrolling.
  for (NoteType step : kTutorialSteps) tutorialNotes.emplace_back(Set3D(tutorialStartBeat, step));
  for (size_t i = 1; i < tutorialNotes.size(); ++i)
    if (engine::SceneObject* note = tutorialNotes[i].Get()) note->SetActive(false);
}

void GameSongPlayer::SetArrowTrigger(int step, const char* trigger) {
  engine::Animator* arrow = At(arrowsAC, step);
  if (!arrow) return;
  // The object is activated before its trigger is set, so an arrow that starts inactive can
  // appear. Hide only sets the trigger and leaves the object active.
  if (std::string(trigger) == "Show") arrow->Object().SetActive(true);
  arrow->SetTrigger(trigger);
}

void GameSongPlayer::ShowArrow() { SetArrowTrigger(tutorialIndex, "Show"); }
void GameSongPlayer::HideArrow() { SetArrowTrigger(tutorialIndex, "Hide"); }

void GameSongPlayer::RepeatTutorial() {
  HideArrow();
  // needProceed stays as it is, so after a plain miss RepeatTask rewinds the lane and brings the
  // same note again.
  needRebuild = true;
}

void GameSongPlayer::ProceedTutorial() {
  // Has to run before the index moves on, as it hides the arrow of the step just hit.
  HideArrow();
  if (engine::AudioSource* sound = At(buttonsAudioSource, tutorialIndex)) sound->Play();
  ++tutorialIndex;
  if (tutorialIndex == static_cast<int>(tutorialNotes.size())) {
    ApplicationController* app = ApplicationController::Instance();
    if (auto* view = dynamic_cast<TutorialCompletionScreen*>(app ? app->CurrentView() : nullptr))
      view->StartCompletion();
    return;
  }
  // Tells RepeatTask to reveal the next note and key once the lane has been rewound.
  needProceed = true;
  HideArrow();
  needRebuild = true;
}

void GameSongPlayer::UpdateTutorial() {
  const float dt = engine::Time::DeltaTime();
  tutorialTime += dt;
  beatTime = std::fmod(std::fabs(tutorialTime), 1.0f / tutorialBps) * beatFrequency;
  if (beatTime <= beatAnticipationTime) {
    // Inside the window this lies between half a beat and a whole one: at 2 beats per second a
    // beatTime of 0.1 gives 0.5 − 0.1 = 0.4 s.
    const float delay = 2.0f * beatAnticipationTime - beatTime;
    if (engine::AudioSource* tick = metronome.Get(); tick && !tick->IsPlaying()) tick->PlayDelayed(delay);
    if (needRebuild) {
      // Cleared before the task starts, so one request starts one RepeatTask and not one per frame
      // of the window.
      needRebuild = false;
      StartCoroutine(RepeatTask(delay));
    }
  }
  if (engine::SceneObject* root = notesRoot.Get()) {
    engine::Transform& t = root->GetTransform();
    engine::Vector3 p = t.Position();
    p.x -= tutorialBps * dt;
    t.SetPosition(p);
  }
}

engine::Routine GameSongPlayer::RepeatTask(float delay) {
  const engine::WaitForSeconds wait{delay};
  co_yield wait;
  for (size_t i = 0; i < arrowsAC.size(); ++i) SetArrowTrigger(static_cast<int>(i), "Hide");
  if (GameController* controller = gameController.Get()) {
    // The zones are emptied of the notes from the last pass before the lane jumps back.
    controller->ClearAreas();
    controller->SetRebuilding(false);
  }
  // Undoes the scrolling, which only ever moved the root, so the notes need not be built again.
  if (engine::SceneObject* root = notesRoot.Get()) root->GetTransform().SetPosition({0, 0, 0});
  if (!needProceed) co_return;
  needProceed = false;
  if (engine::SceneObject* note = At(tutorialNotes, tutorialIndex)) note->SetActive(true);
  for (int i = 0; i < 4; ++i) {
    // Only the current step's key gets the unlocked look, its effect and an enabled collider, so
    // presses on the other three do not register.
    const bool active = i == tutorialIndex;
    const size_t k = static_cast<size_t>(i);
    const auto& keyLook = active ? unlockedMaterials : lockedMaterials;
    const auto& borderLook = active ? unlockedBordersMaterials : lockedBordersMaterials;
    if (engine::Renderer* key = At(buttonRenderers, i); key && k < keyLook.size()) key->SetMaterial(keyLook[k]);
    if (engine::Renderer* border = At(buttonBorderRenderers, i); border && k < borderLook.size())
      border->SetMaterial(borderLook[k]);
    if (engine::SceneObject* fx = At(buttonVfxs, i)) fx->SetActive(active);
    if (engine::Collider* collider = At(buttonColliders, i)) collider->SetEnabled(active);
  }
}

}  // namespace Tessant::Gnombles
