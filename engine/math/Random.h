#pragma once
// The engine's seedable random numbers (main thread): one generator per engine, seeded from the setting
// random.seed (0: from the device) unless InitState seeds it. Integer ranges exclude their maximum, float
// ranges include it, as callers of the engine expect.

#include <cstdint>
#include <random>

namespace engine {

class Random {
 public:
  static void InitState(uint32_t seed);
  // Whether the setting random.seed fixes the draws: then a caller that would reseed from the clock
  // leaves the generator alone, so a seeded run draws alike every time.
  static bool SeededBySetting();
  // An integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
  static int Range(int minInclusive, int maxExclusive);
  // A float in [minInclusive, maxInclusive].
  static float Range(float minInclusive, float maxInclusive);
  // A float in [0, 1].
  static float Value();
  // The generator itself, for standard algorithms.
  static std::mt19937& Generator();
};

}  // namespace engine
