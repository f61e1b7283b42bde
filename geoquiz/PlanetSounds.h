#pragma once
// The quiz's sounds, made here rather than shipped as recordings: a short looping tune per continent and
// the mascot's, vehicles' and panels' effects, all synthesised once per scene build.

#include <memory>
#include <string>
#include <vector>

namespace engine {
class AudioClip;
}

namespace vta::Planet {

struct PlanetSounds {
  // A tune of notes (semitones above A3; a note below -24 is a rest), each lasting noteSeconds.
  static std::shared_ptr<engine::AudioClip> Tune(const std::string& name, const std::vector<int>& notes,
                                                 float noteSeconds, float volume = 0.5f);
  // A tone gliding from one frequency to another, with a soft start and end; `wobble` (Hz) makes it waver.
  static std::shared_ptr<engine::AudioClip> Glide(const std::string& name, float fromHz, float toHz, float seconds,
                                                  float volume = 0.5f, float wobble = 0.0f);
};

}  // namespace vta::Planet
