#pragma once
// The pitch and tempo pass of the talking animal's voice: a whole recording through one SoundTouch
// processor, which shifts the pitch by semitones and the tempo by a percentage independently, with a fixed
// 1 % rate change on top. It keeps nothing between recordings and runs on the recorder's thread.

#include <cstdint>
#include <memory>
#include <vector>

namespace VTMagicPaintings {

// One pass over interleaved samples of type T. TLong is the wider type integer samples are summed and
// clamped in. The library here is built for float samples; 16-bit samples are converted at its edges.
template <class T, class TLong>
class SoundTouchUtility {
 public:
  // Samples of the working buffer and the most put into the processor at once.
  static constexpr int BufferSize = 6720;

  SoundTouchUtility();
  ~SoundTouchUtility();

  void initializeSoundTouch(int audioFrequency, int audioChannels);
  // Rate change 1 %, pitch, tempo, quick seek on, no anti-alias filter, 40 ms sequences, 15 ms seek window,
  // 8 ms overlap.
  void setupSoundParameters(float pitchDelta, float ratePercentage);
  // Puts the input in chunks of at most BufferSize samples, draining the output after each chunk and after
  // the final flush. Absent input or output: nothing.
  void processLoop(const std::vector<T>* in_audioSamples, int in_audioChannels, std::vector<T>* out_convertedSamples);

  // The sample counts of each put of the last loop.
  const std::vector<int>& PutSizes() const { return m_putSizes; }

 private:
  struct Processor;
  std::unique_ptr<Processor> m_soundTouch;
  std::vector<int> m_putSizes;
};

class SoundTouchProgram {
 public:
  static std::vector<int16_t> RunSoundTouchInt16(const std::vector<int16_t>& in_audioSamples, int in_audioFrequency,
                                                 int in_audioChannels, float pitchDelta, float ratePercentage);
  static std::vector<float> RunSoundTouchFloat(const std::vector<float>& in_audioSamples, int in_audioFrequency,
                                               int in_audioChannels, float pitchDelta, float ratePercentage);
};

}  // namespace VTMagicPaintings
