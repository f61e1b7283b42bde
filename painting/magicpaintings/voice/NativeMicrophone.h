#pragma once
// The recorder facade of the talking animal: the pitch and tempo pass over one mono recording and the
// normalisation of its result.

#include <cstdint>
#include <vector>

namespace VTMagicPaintings {

class NativeMicrophone {
 public:
  // A result whose peak lies below this is amplified to full scale.
  static constexpr float NORMALIZE_RECORDINGS_BELOW = 0.8f;

  // 16-bit mono samples through the pass, as floats (s / 32767), amplified when quiet. A silent result
  // (peak 0) is handed back as it is.
  static std::vector<float> RunSoundTouch(const std::vector<int16_t>& rawSamples, int sampleRate, float pitchDelta,
                                          float ratePercentage);
  static std::vector<float> RunSoundTouch(const std::vector<float>& rawSamples, int sampleRate, float pitchDelta,
                                          float ratePercentage);
};

}  // namespace VTMagicPaintings
