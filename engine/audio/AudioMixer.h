#pragma once
// Audio mixers: a tree of groups under "Master", each with a volume in decibels (and a pitch), and named
// exposed parameters bound to a group's volume or pitch that code sets and reads by name.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class AudioMixer;

class AudioMixerGroup {
 public:
  AudioMixerGroup(std::string name, AudioMixer* mixer, AudioMixerGroup* parent)
      : name(std::move(name)), m_mixer(mixer), m_parent(parent) {}
  std::string name;
  AudioMixer* Mixer() const { return m_mixer; }
  AudioMixerGroup* Parent() const { return m_parent; }
  // "Master/Music/Songs".
  std::string Path() const;
  // The group's own volume in dB (-80 .. 20) and pitch.
  float VolumeDb() const;
  float Pitch() const;
  // The linear gain of the group and every group above it (-80 dB and below is silence).
  float EffectiveGain() const;

 private:
  friend class AudioMixer;
  AudioMixer* m_mixer;
  AudioMixerGroup* m_parent;
  float m_volumeDb = 0.0f;
  float m_pitch = 1.0f;
};

enum class MixerGroupParameter { Volume, Pitch };

class AudioMixer : public std::enable_shared_from_this<AudioMixer> {
 public:
  // A mixer with its "Master" group.
  static std::shared_ptr<AudioMixer> Create(std::string name);
  explicit AudioMixer(std::string name);
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  std::string name;
  AudioMixerGroup* Master() const { return m_groups.front().get(); }
  // Adds a group under `parent` (the master group when null).
  AudioMixerGroup* AddGroup(const std::string& groupName, AudioMixerGroup* parent = nullptr);
  // Groups whose path contains `subPath` ("Music" or "Master/Music").
  std::vector<AudioMixerGroup*> FindMatchingGroups(const std::string& subPath) const;
  // A handle to one of this mixer's groups that keeps the mixer alive (for audio sources' output).
  // Needs a mixer made by Create.
  std::shared_ptr<AudioMixerGroup> Share(AudioMixerGroup* group);
  std::shared_ptr<AudioMixerGroup> FindGroup(const std::string& subPath);

  // Exposes a group's volume (dB) or pitch under a name, starting at `defaultValue`.
  void ExposeParameter(const std::string& parameter, AudioMixerGroup* group, MixerGroupParameter what,
                       float defaultValue);
  bool HasParameter(const std::string& parameter) const { return m_exposed.count(parameter) > 0; }
  // False (and nothing changed) when no parameter of that name is exposed. Volumes are clamped to
  // -80 .. 20 dB, pitches to 0.01 .. 10.
  bool SetFloat(const std::string& parameter, float value);
  bool GetFloat(const std::string& parameter, float& value) const;
  // Returns the parameter to its default.
  bool ClearFloat(const std::string& parameter);

  // Direct group settings (what a snapshot would hold).
  void SetGroupVolume(AudioMixerGroup* group, float db);
  void SetGroupPitch(AudioMixerGroup* group, float pitch);

  static float DbToLinear(float db);
  static float LinearToDb(float linear);

 private:
  struct Exposed {
    AudioMixerGroup* group;
    MixerGroupParameter what;
    float defaultValue;
  };
  void Apply(const Exposed& e, float value);
  std::vector<std::unique_ptr<AudioMixerGroup>> m_groups;
  std::map<std::string, Exposed> m_exposed;
};

}  // namespace engine
