#pragma once
// Animation curves: keyframes joined by cubic Hermite segments. Each key has a value, an in-tangent and an
// out-tangent (slopes); weighted tangents turn a segment into a cubic Bezier in time whose handles reach
// `weight` of the segment's width (unweighted handles reach one third, which is the Hermite segment). An
// infinite tangent holds the left key's value until the next key (a step). Outside the keys the curve wraps
// as its pre- and post-wrap modes say.

#include <cstddef>
#include <vector>

namespace engine {

enum class WeightedMode { None = 0, In = 1, Out = 2, Both = 3 };
enum class CurveWrapMode { Clamp, Loop, PingPong };

struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;
  float outTangent = 0;
  float inWeight = 1.0f / 3.0f;
  float outWeight = 1.0f / 3.0f;
  WeightedMode weightedMode = WeightedMode::None;

  Keyframe() = default;
  Keyframe(float t, float v) : time(t), value(v) {}
  Keyframe(float t, float v, float in, float out) : time(t), value(v), inTangent(in), outTangent(out) {}
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<Keyframe> keys) { SetKeys(std::move(keys)); }

  // A straight line from (t0, v0) to (t1, v1).
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);
  // An S-curve with flat ends from (t0, v0) to (t1, v1).
  static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
  // A flat line at `value` from t0 to t1.
  static AnimationCurve Constant(float t0, float t1, float value);

  // The value at `time`. A curve without keys evaluates to 0; one key gives its value everywhere.
  float Evaluate(float time) const;

  const std::vector<Keyframe>& Keys() const { return m_keys; }
  // Replaces every key (sorted by time; of keys at the same time the last one is kept).
  void SetKeys(std::vector<Keyframe> keys);
  size_t Length() const { return m_keys.size(); }
  const Keyframe& operator[](size_t i) const { return m_keys.at(i); }

  // Adds a key and returns its index, or -1 when a key already sits at that time.
  int AddKey(const Keyframe& key);
  int AddKey(float time, float value) { return AddKey(Keyframe(time, value)); }
  // Replaces key `index`; returns its new index after re-sorting, or -1 when another key holds that time.
  int MoveKey(int index, const Keyframe& key);
  void RemoveKey(int index);
  // Gives key `index` equal tangents: the slope between its neighbours times (1 - weight), so weight 0
  // follows the neighbours and weight 1 flattens the key (weight is limited to 0..1).
  void SmoothTangents(int index, float weight);

  CurveWrapMode preWrapMode = CurveWrapMode::Clamp;
  CurveWrapMode postWrapMode = CurveWrapMode::Clamp;

 private:
  float EvaluateSegment(const Keyframe& a, const Keyframe& b, float time) const;
  std::vector<Keyframe> m_keys;
};

}  // namespace engine
