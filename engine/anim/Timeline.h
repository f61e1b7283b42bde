#pragma once
// Timelines: an asset of tracks holding timed clips and signals, played by a TimelinePlayer component.
//
// Each evaluation, per track that is not muted: a clip whose span holds the play head is active; a clip that
// becomes active gets OnBehaviourPlay, one that stops being active (or the whole timeline pausing or
// stopping) OnBehaviourPause, and every active clip ProcessFrame with its local time and weight. A clip's
// weight ramps up over its ease-in and down over its ease-out; where two clips of a track overlap, the
// overlap becomes the later clip's blend-in and the earlier one's blend-out, so the weights cross-fade.
// After the clips the track's mixer sees every clip with its weight (0 for inactive ones). A clip with an
// animation samples it on the track's bound object. Signals fire when playback passes their time.
//
// Bindings (track name -> object) and exposed references (name -> object) belong to the player, so one
// asset serves several players.

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Signal.h"

namespace engine {

class TimelinePlayer;
struct TimelineTrack;
struct TimelineClip;

// What a clip's behaviour is told about the moment it is evaluated.
struct ClipContext {
  TimelinePlayer& player;
  const TimelineTrack& track;
  const TimelineClip& clip;
  SceneObject* binding;  // the track's bound object, or null
  double localTime;      // seconds into the clip (clip-in and time scale applied)
  float weight;          // 0..1
};

class ClipBehaviour {
 public:
  virtual ~ClipBehaviour() = default;
  virtual void OnBehaviourPlay(const ClipContext& /*ctx*/) {}
  virtual void ProcessFrame(const ClipContext& /*ctx*/) {}
  virtual void OnBehaviourPause(const ClipContext& /*ctx*/) {}
};

struct TimelineClip {
  std::string displayName;
  double start = 0;
  double duration = 1;
  double easeInDuration = 0;
  double easeOutDuration = 0;
  double clipIn = 0;       // seconds of the source skipped at the clip's start
  double timeScale = 1;
  std::shared_ptr<ClipBehaviour> behaviour;
  std::shared_ptr<AnimationClip> animation;

  double End() const { return start + duration; }
};

struct TimelineSignal {
  double time = 0;
  std::string name;
  std::function<void(TimelinePlayer&)> callback;
};

// One input of a track's mixer.
struct MixerInput {
  const TimelineClip* clip;
  float weight;
  double localTime;
};
using TrackMixer = std::function<void(TimelinePlayer&, const TimelineTrack&, SceneObject* binding,
                                      const std::vector<MixerInput>& inputs)>;

struct TimelineTrack {
  std::string name;
  bool muted = false;
  std::vector<TimelineClip> clips;  // keep sorted by start (AddClip does)
  std::vector<TimelineSignal> signals;
  TrackMixer mixer;

  TimelineClip& AddClip(double start, double duration, std::shared_ptr<ClipBehaviour> behaviour = nullptr,
                        std::string displayName = {});
  TimelineSignal& AddSignal(double time, std::string name, std::function<void(TimelinePlayer&)> callback = nullptr);
  // The clip's weight at timeline time t (0 outside the clip).
  float WeightAt(size_t clipIndex, double t) const;
};

class TimelineAsset {
 public:
  explicit TimelineAsset(std::string name = "Timeline") : name(std::move(name)) {}
  std::string name;
  std::deque<TimelineTrack> tracks;
  // 0 (the default): the end of the last clip or signal.
  double fixedDuration = 0;

  TimelineTrack& AddTrack(std::string trackName);
  TimelineTrack* FindTrack(const std::string& trackName);
  double Duration() const;
};

enum class DirectorWrapMode { Hold, Loop, None };
enum class DirectorUpdateMode { GameTime, UnscaledGameTime, Manual };
enum class PlayState { Paused, Playing };

class TimelinePlayer : public Component {
 public:
  std::shared_ptr<TimelineAsset> playableAsset;
  DirectorWrapMode extrapolationMode = DirectorWrapMode::None;
  DirectorUpdateMode timeUpdateMode = DirectorUpdateMode::GameTime;
  bool playOnAwake = true;
  double initialTime = 0;

  Signal<TimelinePlayer&> played;
  Signal<TimelinePlayer&> paused;
  Signal<TimelinePlayer&> stopped;

  void Play();
  void Play(std::shared_ptr<TimelineAsset> asset);
  void Pause();
  void Resume() { Play(); }
  // Ends playback: active clips pause, the time returns to initialTime, `stopped` is raised.
  void Stop();
  // Shows the timeline at the current time (also while paused).
  void Evaluate();
  // Advances by dt as playback would (the manual update mode's step).
  void Tick(double dt);

  double Time() const { return m_time; }
  void SetTime(double t) { m_time = t < 0 ? 0 : t; }
  double Duration() const { return playableAsset ? playableAsset->Duration() : 0.0; }
  PlayState State() const { return m_state; }

  void SetGenericBinding(const std::string& trackName, SceneObject* object);
  SceneObject* GetGenericBinding(const std::string& trackName) const;
  // Exposed references: objects the asset's clips name, resolved per player.
  void SetReferenceValue(const std::string& name, SceneObject* object);
  SceneObject* GetReferenceValue(const std::string& name) const;
  void ClearReferenceValue(const std::string& name) { m_references.erase(name); }

  void Start() override;
  void Update() override;
  // Switching the player off pauses it; switching it on again resumes what was playing.
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void EvaluateAt(double t, bool atEnd);
  void PauseActiveClips();
  void FireSignals(double from, double to, bool includeFrom);
  bool IsActive(const TimelineClip& clip, double t, bool atEnd) const;

  PlayState m_state = PlayState::Paused;
  bool m_begun = false;  // playback has run since the last Stop
  bool m_pausedByDisable = false;
  double m_time = 0;
  std::map<std::string, Ref<SceneObject>> m_bindings;
  std::map<std::string, Ref<SceneObject>> m_references;
  // Clips that are active, by address (valid while the asset is unchanged).
  std::map<const TimelineClip*, const TimelineTrack*> m_active;
};

}  // namespace engine
