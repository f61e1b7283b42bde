#include "engine/math/Random.h"

#include "engine/core/EngineState.h"
#include "engine/io/Settings.h"

namespace engine {
namespace {

// Each engine draws from a generator of its own, seeded at its first use from the setting random.seed
// (tests and scripted runs set it, so what the app draws repeats); 0 seeds it from the device.
struct RandomState {
  std::mt19937 generator;
  bool seeded = false;
};

}  // namespace

std::mt19937& Random::Generator() {
  RandomState& state = EngineState<RandomState>();
  if (!state.seeded) {
    const auto seed = static_cast<uint32_t>(Settings::GetInt("random.seed", 0));
    state.generator.seed(seed != 0 ? seed : std::random_device{}());
    state.seeded = true;
  }
  return state.generator;
}

void Random::InitState(uint32_t seed) {
  RandomState& state = EngineState<RandomState>();
  state.generator.seed(seed);
  state.seeded = true;
}
bool Random::SeededBySetting() { return Settings::GetInt("random.seed", 0) != 0; }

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
