/*
 * Keeps a tree of mixer groups and works out the gain that applies to each. The mixer owns its
 * groups in one flat list, and groups point to their parent and mixer with raw pointers, which
 * hold because groups are not removed while the mixer lives. Named parameters go through Apply to
 * the clamping setters, and GetFloat reads the group's current value back.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace engine {

std::string AudioMixerGroup::Path() const { return m_parent ? m_parent->Path() + "/" + name : name; }
float AudioMixerGroup::VolumeDb() const { return m_volumeDb; }
float AudioMixerGroup::Pitch() const { return m_pitch; }

float AudioMixerGroup::EffectiveGain() const {
  float gain = AudioMixer::DbToLinear(m_volumeDb);
  // Multiplying gains adds their decibels: -6 dB under a Master at -6 dB gives about 0.5 * 0.5 =
  // 0.25. A silent group silences the groups below it.
  return m_parent ? gain * m_parent->EffectiveGain() : gain;
}

std::shared_ptr<AudioMixer> AudioMixer::Create(std::string name) { return std::make_shared<AudioMixer>(std::move(name)); }

AudioMixer::AudioMixer(std::string name_) : name(std::move(name_)) {
  // Must be the first group added, since Master() returns the front of the list.
  m_groups.push_back(std::make_unique<AudioMixerGroup>("Master", this, nullptr));
}

AudioMixerGroup* AudioMixer::AddGroup(const std::string& groupName, AudioMixerGroup* parent) {
  // A parent from another mixer is replaced as well, so a tree stays within the mixer that owns
  // it.
  if (!parent || parent->Mixer() != this) parent = Master();
  m_groups.push_back(std::make_unique<AudioMixerGroup>(groupName, this, parent));
  return m_groups.back().get();
}

std::vector<AudioMixerGroup*> AudioMixer::FindMatchingGroups(const std::string& subPath) const {
  std::vector<AudioMixerGroup*> out;
  for (auto& g : m_groups)
    if (g->Path().find(subPath) != std::string::npos) out.push_back(g.get());
  return out;
}

std::shared_ptr<AudioMixerGroup> AudioMixer::Share(AudioMixerGroup* group) {
  if (!group || group->Mixer() != this) return nullptr;
  // Shares the mixer's reference count while pointing at the group, so dropping the handle never
  // deletes the group on its own.
  return std::shared_ptr<AudioMixerGroup>(shared_from_this(), group);
}

std::shared_ptr<AudioMixerGroup> AudioMixer::FindGroup(const std::string& subPath) {
  auto found = FindMatchingGroups(subPath);
  // Groups are searched in the order they were added, so a parent is found before its children,
  // whose paths contain its own.
  return found.empty() ? nullptr : Share(found.front());
}

void AudioMixer::ExposeParameter(const std::string& parameter, AudioMixerGroup* group, MixerGroupParameter what,
                                 float defaultValue) {
  if (!group || group->Mixer() != this) group = Master();
  Exposed e{group, what, defaultValue};
  // Exposing a name again replaces its earlier binding.
  m_exposed[parameter] = e;
  Apply(e, defaultValue);
}

void AudioMixer::Apply(const Exposed& e, float value) {
  if (e.what == MixerGroupParameter::Volume)
    SetGroupVolume(e.group, value);
  else
    SetGroupPitch(e.group, value);
}

bool AudioMixer::SetFloat(const std::string& parameter, float value) {
  auto it = m_exposed.find(parameter);
  // NaN is refused here because clamp would let it through into the gain.
  if (it == m_exposed.end() || !std::isfinite(value)) return false;
  Apply(it->second, value);
  return true;
}

bool AudioMixer::GetFloat(const std::string& parameter, float& value) const {
  auto it = m_exposed.find(parameter);
  if (it == m_exposed.end()) return false;
  // Reads the group itself, so clamping and direct setter calls show: a volume set to 50 reads
  // back as 20.
  value = it->second.what == MixerGroupParameter::Volume ? it->second.group->m_volumeDb : it->second.group->m_pitch;
  return true;
}

bool AudioMixer::ClearFloat(const std::string& parameter) {
  auto it = m_exposed.find(parameter);
  if (it == m_exposed.end()) return false;
  Apply(it->second, it->second.defaultValue);
  return true;
}

void AudioMixer::SetGroupVolume(AudioMixerGroup* group, float db) { group->m_volumeDb = std::clamp(db, -80.0f, 20.0f); }
void AudioMixer::SetGroupPitch(AudioMixerGroup* group, float pitch) { group->m_pitch = std::clamp(pitch, 0.01f, 10.0f); }

// -80 dB counts as silence and gives exactly 0 instead of 0.0001; -20 dB gives 0.1.
float AudioMixer::DbToLinear(float db) { return db <= -80.0f ? 0.0f : std::pow(10.0f, db / 20.0f); }
// 0.0001 is where the formula reaches -80, so the floor joins without a step and keeps zero and
// negative input away from log10.
float AudioMixer::LinearToDb(float linear) { return linear <= 0.0001f ? -80.0f : 20.0f * std::log10(linear); }

}  // namespace engine
