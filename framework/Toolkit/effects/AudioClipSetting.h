#pragma once
// A data asset of sound settings: a clip with the volume, pitch and loop flag to play it with.

#include <memory>

#include "engine/audio/AudioClip.h"

namespace vta {

struct AudioClipSetting {
  std::shared_ptr<engine::AudioClip> Clip;
  float Volume = 1.0f;
  float Pitch = 1.0f;
  bool Loop = false;
};

}  // namespace vta
