#pragma once
// Audio clips: interleaved float samples (-1..1) with a channel count and a sample rate. Decoded from WAV,
// OGG/Vorbis, FLAC and the other formats libsndfile reads; written as 16-bit WAV. Shared assets.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

enum class AudioDataLoadState { Unloaded, Loading, Loaded, Failed };

class AudioClip {
 public:
  // A silent clip of `lengthSamples` frames. Throws std::invalid_argument for a length, channel count
  // or frequency below 1.
  static std::shared_ptr<AudioClip> Create(std::string name, int lengthSamples, int channels, int frequency,
                                           bool stream = false);
  // Decodes encoded audio; null with `error` set (and nothing else changed) when the data is not audio.
  static std::shared_ptr<AudioClip> Decode(std::span<const uint8_t> bytes, std::string name,
                                           std::string* error = nullptr);
  static std::shared_ptr<AudioClip> LoadFromFile(const std::string& path, std::string* error = nullptr);
  // 16-bit PCM WAV of the whole clip.
  std::vector<uint8_t> EncodeToWav() const;

  std::string name;
  // Length in sample frames (one sample per channel).
  int Samples() const { return m_frames; }
  int Channels() const { return m_channels; }
  int Frequency() const { return m_frequency; }
  float Length() const { return static_cast<float>(m_frames) / static_cast<float>(m_frequency); }
  bool Stream() const { return m_stream; }
  AudioDataLoadState LoadState() const { return AudioDataLoadState::Loaded; }

  // Copies interleaved samples starting at frame `offsetSamples`; reading past the end wraps around to
  // the start. False when the offset lies outside the clip.
  bool GetData(std::span<float> data, int offsetSamples) const;
  bool SetData(std::span<const float> data, int offsetSamples);
  std::span<const float> Data() const { return m_data; }
  // One sample of one channel (frame index wraps around; 0 for a channel out of range).
  float SampleAt(int64_t frame, int channel) const;

 private:
  int m_frames = 0;
  int m_channels = 1;
  int m_frequency = 44100;
  bool m_stream = false;
  std::vector<float> m_data;
};

}  // namespace engine
