#pragma once
// The desktop's sound card as the platform's audio device, through SDL2: float samples queued from the
// main thread and played as the card asks for them.

#include <memory>
#include <string>

#include "engine/core/Platform.h"

namespace engine {

class SdlAudioDevice final : public AudioDevice {
 public:
  // The default output at 48 kHz stereo (or what the card offers); null with `error` set when there is
  // no sound card.
  static std::unique_ptr<SdlAudioDevice> Open(std::string& error);
  ~SdlAudioDevice() override;

  int SampleRate() const override { return m_rate; }
  int Channels() const override { return m_channels; }
  // Drops what does not fit in a quarter second of queued sound, so a stalled card does not make the
  // queue (and the delay) grow.
  void Queue(std::span<const float> samples) override;

 private:
  SdlAudioDevice(unsigned id, int rate, int channels) : m_id(id), m_rate(rate), m_channels(channels) {}
  unsigned m_id;
  int m_rate;
  int m_channels;
};

}  // namespace engine
