/*
 * Evaluates a gradient at one time: colour and alpha are sampled from their own key lists with the
 * same t and mode, then joined into one Color.
 */
#include "engine/media/images/Gradient.h"

#include <algorithm>

namespace engine {
namespace {

// The value of sorted keys at t: the nearest key outside their span, else the blend (or the earlier key).
template <class Key, class Value, class Get>
Value Sample(std::vector<Key> keys, float t, GradientMode mode, Value fallback, Get get) {
  if (keys.empty()) return fallback;
  // The sort works on a copy, so the gradient's lists keep their order. Stability matters for keys
  // of equal time: exactly at that time the first listed counts, and a blend just past it starts
  // from the last, which gives a hard edge.
  std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
  if (t <= keys.front().time) return get(keys.front());
  for (size_t i = 1; i < keys.size(); ++i) {
    if (t > keys[i].time) continue;
    // Steps to the key that ends the interval: with keys at 0 and 0.5, t = 0.2 gives the key at
    // 0.5.
    if (mode == GradientMode::Fixed) return get(keys[i]);
    const float span = keys[i].time - keys[i - 1].time;
    const float f = span > 0 ? (t - keys[i - 1].time) / span : 1.0f;
    const Value a = get(keys[i - 1]);
    const Value b = get(keys[i]);
    return a + (b - a) * f;
  }
  return get(keys.back());
}

}  // namespace

Color Gradient::Evaluate(float time) const {
  const float t = Mathf::Clamp01(time);
  struct Rgb {
    float r, g, b;
    Rgb operator+(const Rgb& o) const { return {r + o.r, g + o.g, b + o.b}; }
    Rgb operator-(const Rgb& o) const { return {r - o.r, g - o.g, b - o.b}; }
    Rgb operator*(float f) const { return {r * f, g * f, b * f}; }
  };
  const Rgb rgb = Sample(colorKeys, t, mode, Rgb{1, 1, 1},
                         [](const GradientColorKey& k) { return Rgb{k.color.r, k.color.g, k.color.b}; });
  const float alpha = Sample(alphaKeys, t, mode, 1.0f, [](const GradientAlphaKey& k) { return k.alpha; });
  return Color(rgb.r, rgb.g, rgb.b, alpha);
}

}  // namespace engine
