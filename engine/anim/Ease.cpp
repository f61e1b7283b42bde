/*
 * Maps the elapsed fraction of a tween to the eased fraction through one switch over the curve
 * kinds. Most curves are written out in their case, while bounce and elastic share helpers above
 * it. In-out curves join two half-size pieces that meet at 0.5 in the middle. Back and elastic
 * curves may leave the range 0 to 1 on the way, so callers must accept such values.
 */
#include "engine/anim/Ease.h"

#include <cmath>

#include "engine/math/Math.h"

namespace engine {
namespace {

constexpr float kPi = Mathf::PI;
constexpr float kHalfPi = Mathf::PI / 2.0f;

// Four parabolas of the same steepness, each moved to the middle of its stretch and raised so that
// neighbours meet at 1. At t = 1/2.75 the first gives 7.5625 / 7.5625 = 1; the second, half as
// wide, starts at 0.25 + 0.75 = 1. The last one ends at 0.015625 + 0.984375 = 1.
float OutBounce(float t) {
  constexpr float n = 7.5625f;
  constexpr float d = 2.75f;
  if (t < 1.0f / d) return n * t * t;
  if (t < 2.0f / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// The out-curve turned by half a circle: time and value both run backwards.
float InBounce(float t) { return 1.0f - OutBounce(1.0f - t); }

// Shared part of the elastic curves: amplitude a (at least 1), period p, phase shift s.
struct Elastic {
  float a, p, s;
  Elastic(float amplitude, float period, float defaultPeriod) {
    p = period > 0.0f ? period : defaultPeriod;
    if (amplitude < 1.0f) {
      a = 1.0f;
      // A quarter period is what the formula below gives for a = 1, so the curve does not jump
      // where the amplitude passes 1. Raising smaller amplitudes to 1 also keeps the argument of
      // asin within its domain.
      s = p / 4.0f;
    } else {
      a = amplitude;
      // Chosen so that a * sin(2 * pi * s / p) is 1. Wave(0) is therefore -1, and the in-curve,
      // which negates it, arrives at 1.
      s = p / (2.0f * kPi) * std::asin(1.0f / a);
    }
  }
  // The decaying oscillation at u (u <= 0 before the end of an in-curve).
  float Wave(float u) const { return a * std::pow(2.0f, 10.0f * u) * std::sin((u - s) * 2.0f * kPi / p); }
};

}  // namespace

float EvaluateEase(Ease ease, float t, float ov, float period) {
  // Inputs outside the range become exactly 0 or 1, which the end tests below compare against.
  t = Mathf::Clamp01(t);
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1.0f - std::cos(t * kHalfPi);
    case Ease::OutSine: return std::sin(t * kHalfPi);
    case Ease::InOutSine: return -0.5f * (std::cos(kPi * t) - 1.0f);
    case Ease::InQuad: return t * t;
    case Ease::Unset:
    case Ease::OutQuad: return -t * (t - 2.0f);
    case Ease::InOutQuad: return t < 0.5f ? 2.0f * t * t : -1.0f + (4.0f - 2.0f * t) * t;
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: {
      float u = t - 1.0f;
      return u * u * u + 1.0f;
    }
    case Ease::InOutCubic: {
      if (t < 0.5f) return 4.0f * t * t * t;
      // Here u runs from -1 to 0 over the second half, hence the factor 0.5. The quart and quint
      // cases below leave u unscaled, from -0.5 to 0, and use 8 and 16 instead: 8 * 0.0625 = 0.5.
      float u = 2.0f * t - 2.0f;
      return 0.5f * u * u * u + 1.0f;
    }
    case Ease::InQuart: return t * t * t * t;
    case Ease::OutQuart: {
      float u = t - 1.0f;
      // An even power loses the sign of u, so it is subtracted; the odd powers of cubic and quint
      // are added.
      return 1.0f - u * u * u * u;
    }
    case Ease::InOutQuart: {
      if (t < 0.5f) return 8.0f * t * t * t * t;
      float u = t - 1.0f;
      return 1.0f - 8.0f * u * u * u * u;
    }
    case Ease::InQuint: return t * t * t * t * t;
    case Ease::OutQuint: {
      float u = t - 1.0f;
      return 1.0f + u * u * u * u * u;
    }
    case Ease::InOutQuint: {
      if (t < 0.5f) return 16.0f * t * t * t * t * t;
      float u = t - 1.0f;
      return 1.0f + 16.0f * u * u * u * u * u;
    }
    // The power never reaches 0 (at t = 0 it is 2^-10, about 0.001), so the start is returned
    // directly. The other expo cases treat their open ends the same way.
    case Ease::InExpo: return t == 0.0f ? 0.0f : std::pow(2.0f, 10.0f * (t - 1.0f));
    case Ease::OutExpo: return t == 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t);
    case Ease::InOutExpo:
      if (t == 0.0f || t == 1.0f) return t;
      if (t < 0.5f) return 0.5f * std::pow(2.0f, 20.0f * t - 10.0f);
      return 1.0f - 0.5f * std::pow(2.0f, -20.0f * t + 10.0f);
    case Ease::InCirc: return 1.0f - std::sqrt(1.0f - t * t);
    case Ease::OutCirc: {
      float u = t - 1.0f;
      return std::sqrt(1.0f - u * u);
    }
    case Ease::InOutCirc: {
      if (t < 0.5f) return 0.5f * (1.0f - std::sqrt(1.0f - 4.0f * t * t));
      float u = 2.0f * t - 2.0f;
      return 0.5f * (std::sqrt(1.0f - u * u) + 1.0f);
    }
    case Ease::InElastic: {
      // The oscillation is small but not zero at the far end, so both ends are returned exactly.
      if (t == 0.0f || t == 1.0f) return t;
      return -Elastic(ov, period, 0.3f).Wave(t - 1.0f);
    }
    case Ease::OutElastic: {
      if (t == 0.0f || t == 1.0f) return t;
      Elastic e(ov, period, 0.3f);
      return e.a * std::pow(2.0f, -10.0f * t) * std::sin((t - e.s) * 2.0f * kPi / e.p) + 1.0f;
    }
    case Ease::InOutElastic: {
      if (t == 0.0f || t == 1.0f) return t;
      Elastic e(ov, period, 0.45f);
      // u runs from -1 to 1. At u = 0 the first half gives -0.5 * -1 = 0.5 and the second -0.5 + 1
      // = 0.5, so they join.
      float u = 2.0f * t - 1.0f;
      if (u < 0.0f) return -0.5f * e.Wave(u);
      return 0.5f * e.a * std::pow(2.0f, -10.0f * u) * std::sin((u - e.s) * 2.0f * kPi / e.p) + 1.0f;
    }
    // Negative until t = ov / (ov + 1), about 0.63 with the default overshoot; this is the pull
    // back before the move.
    case Ease::InBack: return t * t * ((ov + 1.0f) * t - ov);
    case Ease::OutBack: {
      float u = t - 1.0f;
      return u * u * ((ov + 1.0f) * u + ov) + 1.0f;
    }
    case Ease::InOutBack: {
      // Each half is drawn at half height, so the overshoot is enlarged to stay visible. The
      // halves still meet at 0.5 for any s, since s cancels out at u = 1 and u = -1.
      float s = ov * 1.525f;
      float u = 2.0f * t;
      if (u < 1.0f) return 0.5f * (u * u * ((s + 1.0f) * u - s));
      u -= 2.0f;
      return 0.5f * (u * u * ((s + 1.0f) * u + s) + 2.0f);
    }
    case Ease::InBounce: return InBounce(t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce:
      return t < 0.5f ? 0.5f * InBounce(2.0f * t) : 0.5f * OutBounce(2.0f * t - 1.0f) + 0.5f;
  }
  // Reached only by a value outside the enum, which then acts as linear.
  return t;
}

std::string_view EaseName(Ease ease) {
  // Indexed by the enum's value, so the order must match the declaration of Ease; a new ease needs
  // its name at the same place.
  static constexpr std::string_view kNames[] = {
      "Unset",     "Linear",     "InSine",       "OutSine",   "InOutSine",  "InQuad",       "OutQuad",
      "InOutQuad", "InCubic",    "OutCubic",     "InOutCubic", "InQuart",   "OutQuart",     "InOutQuart",
      "InQuint",   "OutQuint",   "InOutQuint",   "InExpo",    "OutExpo",    "InOutExpo",    "InCirc",
      "OutCirc",   "InOutCirc",  "InElastic",    "OutElastic", "InOutElastic", "InBack",    "OutBack",
      "InOutBack", "InBounce",   "OutBounce",    "InOutBounce"};
  // A negative value turns into a very large one here, so the single comparison below covers both
  // sides.
  auto i = static_cast<size_t>(ease);
  return i < std::size(kNames) ? kNames[i] : "Unknown";
}

}  // namespace engine
