/*
 * Finds an audio clip by id with a linear scan over one of three vectors, or over all three in
 * turn; a failed lookup logs a warning and gives a null pointer.
 */
#include "studiokit/audio/AudioTable.h"

#include <string>

#include "engine/core/Log.h"

namespace Tessant::StudioKit {

const std::vector<AudioData>* AudioTable::GetDataSetFromType(AudioData::AudioType type) const {
  switch (type) {
    case AudioData::AudioType::SFX: return &sfxData;
    case AudioData::AudioType::BGM: return &bgmData;
    case AudioData::AudioType::AMB: return &ambData;
  }
  engine::Log::Warning("Unexpected type '" + std::to_string(static_cast<int>(type)) + "' case");
  return nullptr;
}

std::shared_ptr<engine::AudioClip> AudioTable::GetAudioClip(AudioClipId clipId, AudioData::AudioType type) const {
  const std::vector<AudioData>* set = GetDataSetFromType(type);
  if (!set) {
    engine::Log::Warning("Audio data set not found for type " + std::to_string(static_cast<int>(type)));
    return nullptr;
  }
  // The first row with the id decides, even when its clip is null; a later duplicate is not
  // reached.
  for (const AudioData& row : *set)
    if (row.id == clipId) return row.clip;
  engine::Log::Warning("Audio data not found for clip with Id " + std::to_string(clipId));
  return nullptr;
}

std::shared_ptr<engine::AudioClip> AudioTable::GetAudioClip(AudioClipId clipId) const {
  // A null clip counts as a miss here, so the search moves on. An id held only by ambData logs two
  // warnings before its clip is returned.
  for (AudioData::AudioType type : {AudioData::AudioType::SFX, AudioData::AudioType::BGM, AudioData::AudioType::AMB})
    if (auto clip = GetAudioClip(clipId, type)) return clip;
  return nullptr;
}

}  // namespace Tessant::StudioKit
