#include "engine/math/Random.h"

namespace engine {

std::mt19937& Random::Generator() {
  static std::mt19937 gen{std::random_device{}()};
  return gen;
}

void Random::InitState(uint32_t seed) { Generator().seed(seed); }

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(Generator());
}

float Random::Range(float minInclusive, float maxInclusive) {
  if (maxInclusive <= minInclusive) return minInclusive;
  float t = static_cast<float>(Generator()() - Generator().min()) /
            static_cast<float>(Generator().max() - Generator().min());
  return minInclusive + (maxInclusive - minInclusive) * t;
}

float Random::Value() { return Range(0.0f, 1.0f); }

}  // namespace engine
