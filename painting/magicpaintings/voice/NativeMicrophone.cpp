#include "painting/magicpaintings/voice/NativeMicrophone.h"

#include <algorithm>
#include <cmath>

#include "painting/magicpaintings/voice/SoundTouchProgram.h"

namespace VTMagicPaintings {

namespace {

// 1 / peak when the peak is quiet; a silent recording (peak 0) stays as it is instead of dividing by 0.
float Gain(float peak) {
  return peak > 0 && peak < NativeMicrophone::NORMALIZE_RECORDINGS_BELOW ? 1.0f / peak : 1.0f;
}

}  // namespace

std::vector<float> NativeMicrophone::RunSoundTouch(const std::vector<int16_t>& rawSamples, int sampleRate,
                                                   float pitchDelta, float ratePercentage) {
  const std::vector<int16_t> out = SoundTouchProgram::RunSoundTouchInt16(rawSamples, sampleRate, 1, pitchDelta, ratePercentage);
  int peakValue = 0;
  for (int16_t s : out) peakValue = std::max(peakValue, std::abs(static_cast<int>(s)));
  const float gain = Gain(static_cast<float>(peakValue) / 32767.0f);
  std::vector<float> result(out.size());
  for (size_t i = 0; i < out.size(); ++i) result[i] = gain * static_cast<float>(out[i]) / 32767.0f;
  return result;
}

std::vector<float> NativeMicrophone::RunSoundTouch(const std::vector<float>& rawSamples, int sampleRate,
                                                   float pitchDelta, float ratePercentage) {
  std::vector<float> out = SoundTouchProgram::RunSoundTouchFloat(rawSamples, sampleRate, 1, pitchDelta, ratePercentage);
  float peak = 0;
  for (float s : out) peak = std::max(peak, std::fabs(s));
  const float gain = Gain(peak);
  if (gain != 1.0f)
    for (float& s : out) s *= gain;
  return out;
}

}  // namespace VTMagicPaintings
