/*
 * Plays tracks of timed clips and signals against a moving play head. The asset half keeps clips
 * in start order and turns overlaps into weights; the player half owns the time. Tick works out
 * the next time, fires the signals passed on the way, and then EvaluateAt compares each clip's
 * span with m_active to tell clips that they begin, run or end. PauseActiveClips empties that same
 * map on pause, stop and loop wrap. The map holds clip addresses, so clips must stay in place in
 * memory while some are active.
 */
#include "engine/anim/Timeline.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

// ---- asset ----------------------------------------------------------------------------------------------------

TimelineClip& TimelineTrack::AddClip(double start, double duration, std::shared_ptr<ClipBehaviour> behaviour,
                                     std::string displayName) {
  TimelineClip c;
  c.start = std::max(0.0, start);
  c.duration = std::max(0.0, duration);
  c.behaviour = std::move(behaviour);
  c.displayName = std::move(displayName);
  // upper_bound places a clip after those with an equal start, so ties keep the order they were
  // added in. The insert can move other clips in memory, which makes references from earlier calls
  // unusable.
  auto it = std::upper_bound(clips.begin(), clips.end(), c.start,
                             [](double s, const TimelineClip& k) { return s < k.start; });
  return *clips.insert(it, std::move(c));
}

TimelineSignal& TimelineTrack::AddSignal(double time, std::string signalName,
                                         std::function<void(TimelinePlayer&)> callback) {
  signals.push_back({std::max(0.0, time), std::move(signalName), std::move(callback)});
  return signals.back();
}

// Each blend or ease is a linear ramp and the lowest one wins. Clips at 0 to 2 and 1 to 3 overlap
// for one second, so at 1.5 the first has (2 - 1.5) / 1 = 0.5 and the second (1.5 - 1) / 1 = 0.5.
float TimelineTrack::WeightAt(size_t i, double t) const {
  if (i >= clips.size()) return 0.0f;
  const TimelineClip& c = clips[i];
  if (t < c.start || t > c.End()) return 0.0f;
  double easeIn = c.easeInDuration, easeOut = c.easeOutDuration;
  // Overlaps with the neighbours become blends.
  for (size_t j = 0; j < clips.size(); ++j) {
    if (j == i) continue;
    const TimelineClip& o = clips[j];
    // The min caps the blend-in at this clip's own length when the earlier clip outlasts it. Clips
    // with equal starts match neither test and do not blend.
    if (o.start < c.start && o.End() > c.start) easeIn = std::max(easeIn, std::min(o.End(), c.End()) - c.start);
    if (o.start > c.start && o.start < c.End()) easeOut = std::max(easeOut, c.End() - o.start);
  }
  double w = 1.0;
  if (easeIn > 0) w = std::min(w, (t - c.start) / easeIn);
  if (easeOut > 0) w = std::min(w, (c.End() - t) / easeOut);
  return static_cast<float>(std::clamp(w, 0.0, 1.0));
}

TimelineTrack& TimelineAsset::AddTrack(std::string trackName) {
  tracks.emplace_back();
  tracks.back().name = std::move(trackName);
  return tracks.back();
}

TimelineTrack* TimelineAsset::FindTrack(const std::string& trackName) {
  for (auto& t : tracks)
    if (t.name == trackName) return &t;
  return nullptr;
}

double TimelineAsset::Duration() const {
  // A fixed length wins even when clips or signals lie beyond it.
  if (fixedDuration > 0) return fixedDuration;
  double d = 0;
  for (auto& t : tracks) {
    for (auto& c : t.clips) d = std::max(d, c.End());
    for (auto& s : t.signals) d = std::max(d, s.time);
  }
  return d;
}

// ---- player -----------------------------------------------------------------------------------------------------

void TimelinePlayer::Start() {
  if (playOnAwake && playableAsset && m_state != PlayState::Playing && !m_begun) Play();
}

void TimelinePlayer::Play(std::shared_ptr<TimelineAsset> asset) {
  if (asset != playableAsset) {
    // The old asset must still be in place here: Stop pauses its clips through playableAsset and
    // m_active.
    if (m_begun) Stop();
    playableAsset = std::move(asset);
  }
  Play();
}

void TimelinePlayer::Play() {
  if (!playableAsset) {
    Log::Warning("TimelinePlayer.Play: no timeline to play");
    return;
  }
  if (m_state == PlayState::Playing) return;
  if (!m_begun) {
    // Set before the signals fire, so a callback that calls Play does not begin the run a second
    // time.
    m_begun = true;
    m_time = initialTime;
    // Tick leaves out signals at its own starting time, so those exactly at initialTime fire here.
    FireSignals(m_time, m_time, true);
  }
  m_state = PlayState::Playing;
  EvaluateAt(m_time, false);
  played(*this);
}

void TimelinePlayer::Pause() {
  if (m_state != PlayState::Playing) return;
  m_state = PlayState::Paused;
  PauseActiveClips();
  paused(*this);
}

void TimelinePlayer::Stop() {
  if (!m_begun && m_state != PlayState::Playing) return;
  m_state = PlayState::Paused;
  m_begun = false;
  // Runs before the time is reset, because the local time given to OnBehaviourPause comes from
  // m_time.
  PauseActiveClips();
  m_time = initialTime;
  stopped(*this);
}

void TimelinePlayer::Evaluate() { EvaluateAt(m_time, m_time >= Duration()); }

void TimelinePlayer::Update() {
  if (timeUpdateMode == DirectorUpdateMode::Manual) return;
  Tick(timeUpdateMode == DirectorUpdateMode::UnscaledGameTime ? engine::Time::UnscaledDeltaTime()
                                                              : engine::Time::DeltaTime());
}

void TimelinePlayer::Tick(double dt) {
  if (m_state != PlayState::Playing || !playableAsset) return;
  const double duration = Duration();
  const double from = m_time;
  double to = from + dt;
  if (to < duration - 1e-6) {
    FireSignals(from, to, false);
    m_time = to;
    EvaluateAt(m_time, false);
    return;
  }
  switch (extrapolationMode) {
    case DirectorWrapMode::Hold:
      // The state stays Playing, so later ticks show the last frame again; their signal range is
      // empty.
      FireSignals(from, duration, false);
      m_time = duration;
      EvaluateAt(m_time, true);
      break;
    case DirectorWrapMode::Loop: {
      if (duration <= 0) {
        m_time = 0;
        EvaluateAt(0, false);
        break;
      }
      FireSignals(from, duration, false);
      // With a duration of 4, a step from 3.9 by 0.3 gives 4.2 and a rest of 0.2: signals in (3.9,
      // 4] fire, then those in [0, 0.2].
      double rest = std::fmod(to - duration, duration);
      // Clips that end at the end of the timeline play out before the wrap.
      EvaluateAt(duration, true);
      // Emptying the active set makes a clip that also covers the new time receive OnBehaviourPlay
      // again.
      PauseActiveClips();
      FireSignals(0, rest, true);
      m_time = rest;
      EvaluateAt(m_time, false);
      break;
    }
    case DirectorWrapMode::None:
      FireSignals(from, duration, false);
      m_time = duration;
      EvaluateAt(m_time, true);
      Stop();
      break;
  }
}

// The span is half open, so where one clip ends exactly as the next starts, the later one alone is
// active.
bool TimelinePlayer::IsActive(const TimelineClip& clip, double t, bool atEnd) const {
  if (t < clip.start) return false;
  if (t < clip.End()) return true;
  // At the end of the timeline, clips that reach it show their last frame.
  return atEnd && clip.End() >= Duration() - 1e-9;
}

void TimelinePlayer::EvaluateAt(double t, bool atEnd) {
  if (!playableAsset) return;
  for (const auto& track : playableAsset->tracks) {
    SceneObject* binding = GetGenericBinding(track.name);
    std::vector<MixerInput> inputs;
    inputs.reserve(track.clips.size());
    for (size_t i = 0; i < track.clips.size(); ++i) {
      const TimelineClip& clip = track.clips[i];
      const bool active = !track.muted && IsActive(clip, t, atEnd);
      // A clip at 2 with clipIn 0.5 and timeScale 2 has the local time 0.5 + (3 - 2) * 2 = 2.5 at
      // time 3.
      const double local = clip.clipIn + (std::min(t, clip.End()) - clip.start) * clip.timeScale;
      const float weight = active ? track.WeightAt(i, std::min(t, clip.End())) : 0.0f;
      inputs.push_back({&clip, weight, local});
      auto it = m_active.find(&clip);
      ClipContext ctx{*this, track, clip, binding, local, weight};
      if (active) {
        if (it == m_active.end()) {
          m_active[&clip] = &track;
          if (clip.behaviour) Guarded([&] { clip.behaviour->OnBehaviourPlay(ctx); });
        }
        if (clip.behaviour) Guarded([&] { clip.behaviour->ProcessFrame(ctx); });
      } else if (it != m_active.end()) {
        m_active.erase(it);
        if (clip.behaviour) Guarded([&] { clip.behaviour->OnBehaviourPause(ctx); });
      }
    }
    if (track.muted) continue;
    // Animations: the heaviest active clip shows on the bound object.
    if (binding) {
      // On equal weights the later clip in the track wins through the >= test.
      const MixerInput* best = nullptr;
      for (auto& in : inputs)
        if (in.weight > 0 && in.clip->animation && (!best || in.weight >= best->weight)) best = &in;
      if (best) Guarded([&] { best->clip->animation->Sample(*binding, static_cast<float>(best->localTime)); });
    }
    if (track.mixer) Guarded([&] { track.mixer(*this, track, binding, inputs); });
  }
}

void TimelinePlayer::PauseActiveClips() {
  // Taken out first, so a callback that pauses or stops the player again finds nothing left to
  // pause.
  auto active = std::move(m_active);
  m_active.clear();
  auto pause = [this](const TimelineClip& clip, const TimelineTrack& track) {
    if (!clip.behaviour) return;
    const double local = clip.clipIn + (std::clamp(m_time, clip.start, clip.End()) - clip.start) * clip.timeScale;
    ClipContext ctx{*this, track, clip, GetGenericBinding(track.name), local, 0.0f};
    Guarded([&] { clip.behaviour->OnBehaviourPause(ctx); });
  };
  // In the timeline's order, as they play, not in the order of where the clips happen to lie in memory.
  if (playableAsset)
    for (const auto& track : playableAsset->tracks)
      for (const auto& clip : track.clips)
        if (active.erase(&clip) != 0) pause(clip, track);
  for (auto& [clip, track] : active) pause(*clip, *track);
}

// The range is (from, to], or [from, to] with includeFrom, so consecutive ticks fire a signal at
// their shared time once. Due signals are gathered first and sorted across tracks; equal times
// keep track order. The gathered pointers must stay valid, so a callback must not add signals to
// the asset.
void TimelinePlayer::FireSignals(double from, double to, bool includeFrom) {
  if (!playableAsset) return;
  struct Due {
    double time;
    const TimelineSignal* signal;
  };
  std::vector<Due> due;
  for (const auto& track : playableAsset->tracks) {
    if (track.muted) continue;
    for (const auto& s : track.signals)
      if ((includeFrom ? s.time >= from : s.time > from) && s.time <= to) due.push_back({s.time, &s});
  }
  std::stable_sort(due.begin(), due.end(), [](const Due& a, const Due& b) { return a.time < b.time; });
  for (auto& d : due)
    if (d.signal->callback) Guarded([&] { d.signal->callback(*this); });
}

void TimelinePlayer::OnEnable() {
  if (!m_pausedByDisable) return;
  m_pausedByDisable = false;
  Play();
}

void TimelinePlayer::OnDisable() {
  if (m_state != PlayState::Playing) return;
  Pause();
  // Set for a pause made here, so a player that was already paused stays paused when enabled
  // again.
  m_pausedByDisable = true;
}

void TimelinePlayer::OnDestroy() { PauseActiveClips(); }

void TimelinePlayer::SetGenericBinding(const std::string& trackName, SceneObject* object) {
  m_bindings[trackName] = object;
}

SceneObject* TimelinePlayer::GetGenericBinding(const std::string& trackName) const {
  auto it = m_bindings.find(trackName);
  return it == m_bindings.end() ? nullptr : it->second.Get();
}

void TimelinePlayer::SetReferenceValue(const std::string& name, SceneObject* object) { m_references[name] = object; }

SceneObject* TimelinePlayer::GetReferenceValue(const std::string& name) const {
  auto it = m_references.find(name);
  return it == m_references.end() ? nullptr : it->second.Get();
}

}  // namespace engine
