#pragma once
// A studio module's sound table, filled by its designers: clips by id in three sets (effects, background
// music, ambience), and the fade times of its music channels.

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace Tessant::StudioKit {

// A module's clip id (the values of its AudioClipEnum).
using AudioClipId = int;

struct AudioData {
  enum class AudioType { SFX = 0, BGM = 1, AMB = 2 };
  AudioClipId id = -1;
  AudioType type = AudioType::SFX;
  std::shared_ptr<engine::AudioClip> clip;
};

class AudioTable {
 public:
  std::vector<AudioData> sfxData;
  std::vector<AudioData> bgmData;
  std::vector<AudioData> ambData;
  // Fade time of a channel that is stopping.
  float musicStopTime = 1.0f;
  // Fade-out time of replaced music, and easing time of the newest piece.
  float musicCrossFadeTime = 1.0f;

  // The first clip of that id in the set of the type; none (with a warning) when there is none.
  std::shared_ptr<engine::AudioClip> GetAudioClip(AudioClipId clipId, AudioData::AudioType type) const;
  // Searches the SFX, BGM and AMB sets in this order (each set without the id warns on the way).
  std::shared_ptr<engine::AudioClip> GetAudioClip(AudioClipId clipId) const;
  // The set of a type; none (with a warning) for a value outside the three.
  const std::vector<AudioData>* GetDataSetFromType(AudioData::AudioType type) const;
};

// The photo safari's music volume levels.
struct AudioVolume {
  static constexpr float LOW = 0.1f;
  static constexpr float MEDIUM = 0.3f;
  static constexpr float HIGH = 1.0f;
};

namespace Music {
// The music game's clip ids.
enum AudioClipEnum : AudioClipId {
  NONE = -1,
  MUSIC_BACKGROUND = 1,
  AMBIENT = 100,
  AMBIENT_LOADING = 101,
  BUTTON_CLICK = 201,
  UI_BOUNCE = 202,
  POPUP_SHOW = 203,
  POPUP_HIDE = 204,
};
}  // namespace Music

namespace Safari {
// The photo safari's clip ids. BUTTON_CLICK shares its value with POPUP_HIDE, so both play one row.
enum AudioClipEnum : AudioClipId {
  NONE = -1,
  MUSIC_BACKGROUND = 0,
  AMBIENT = 100,
  AMBIENT_LOADING = 101,
  BUTTON_CAMERA_PRESS = 200,
  UI_BOUNCE = 201,
  POPUP_SHOW = 202,
  POPUP_HIDE = 203,
  BUTTON_CLICK = 203,
  AR_FOCUSING = 303,
  AR_RECOGNIZED = 304,
  STAR_GAINED = 305,
  STAR_INCREASING = 306,
  CORRECT = 320,
  WRONG = 321,
  WIN_FANFARE = 322,
  NEW_TARGET = 330,
  TARGET_FOCUSING = 331,
  PHOTO_BOMBING = 332,
  FIREWORKS = 333,
  JEEP_START = 340,
  JEEP_ENGINE_LOOP = 341,
};
}  // namespace Safari

}  // namespace Tessant::StudioKit
