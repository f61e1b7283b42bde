/*
 * Opens the default SDL output without a callback and pushes interleaved float samples into SDL's
 * own queue, skipping a batch whenever too much sound is already waiting.
 */
#include "engine/audio/SdlAudio.h"

#include <SDL2/SDL.h>

namespace engine {

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(std::string& error) {
  if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  SDL_AudioSpec want{};
  want.freq = 48000;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  SDL_AudioSpec have{};
  SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have,
                                             SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
  if (id == 0) {
    error = SDL_GetError();
    return nullptr;
  }
  SDL_PauseAudioDevice(id, 0);
  // The rate and channel count come from what SDL opened, since the flags above let both differ
  // from the request.
  return std::unique_ptr<SdlAudioDevice>(new SdlAudioDevice(id, have.freq, have.channels));
}

SdlAudioDevice::~SdlAudioDevice() { SDL_CloseAudioDevice(m_id); }

void SdlAudioDevice::Queue(std::span<const float> samples) {
  // In bytes: 48000 Hz stereo gives 48000 * 2 * 4 / 4 = 96000. A batch is queued whole or dropped
  // whole.
  const Uint32 limit = static_cast<Uint32>(m_rate * m_channels * sizeof(float) / 4);
  if (SDL_GetQueuedAudioSize(m_id) > limit) return;
  SDL_QueueAudio(m_id, samples.data(), static_cast<Uint32>(samples.size_bytes()));
}

}  // namespace engine
