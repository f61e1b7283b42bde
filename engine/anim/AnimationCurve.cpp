/*
 * Stores keyframes and interpolates between them. The editing methods keep the keys sorted by time
 * with no two at the same time, and evaluation depends on that order for its binary search.
 * Evaluate first brings the time into the key range by the wrap modes, then passes the two
 * surrounding keys to EvaluateSegment.
 */
#include "engine/anim/AnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/math/Math.h"

namespace engine {
namespace {

bool HasOutWeight(const Keyframe& k) {
  return k.weightedMode == WeightedMode::Out || k.weightedMode == WeightedMode::Both;
}
bool HasInWeight(const Keyframe& k) {
  return k.weightedMode == WeightedMode::In || k.weightedMode == WeightedMode::Both;
}

// Cubic Bezier in one dimension.
float Bezier(float p0, float p1, float p2, float p3, float u) {
  float v = 1.0f - u;
  return v * v * v * p0 + 3.0f * v * v * u * p1 + 3.0f * v * u * u * p2 + u * u * u * p3;
}

}  // namespace

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  // A zero-length span would divide by zero below, so it becomes a single key holding the end
  // value.
  if (t0 == t1) return AnimationCurve({Keyframe(t0, v1)});
  // From (0, 0) to (2, 10) the slope is 5; with both inner tangents equal to it, the segment is a
  // straight line.
  float slope = (v1 - v0) / (t1 - t0);
  return AnimationCurve({Keyframe(t0, v0, 0, slope), Keyframe(t1, v1, slope, 0)});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
  if (t0 == t1) return AnimationCurve({Keyframe(t0, v1)});
  return AnimationCurve({Keyframe(t0, v0), Keyframe(t1, v1)});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
  return AnimationCurve({Keyframe(t0, value), Keyframe(t1, value)});
}

void AnimationCurve::SetKeys(std::vector<Keyframe> keys) {
  // The stable sort keeps keys of equal time in their given order, so the last one given replaces
  // the others in the loop.
  std::stable_sort(keys.begin(), keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
  m_keys.clear();
  for (auto& k : keys) {
    if (!m_keys.empty() && m_keys.back().time == k.time)
      m_keys.back() = k;
    else
      m_keys.push_back(k);
  }
}

int AnimationCurve::AddKey(const Keyframe& key) {
  auto it = std::lower_bound(m_keys.begin(), m_keys.end(), key.time,
                             [](const Keyframe& k, float t) { return k.time < t; });
  if (it != m_keys.end() && it->time == key.time) return -1;
  it = m_keys.insert(it, key);
  return static_cast<int>(it - m_keys.begin());
}

int AnimationCurve::MoveKey(int index, const Keyframe& key) {
  if (index < 0 || index >= static_cast<int>(m_keys.size())) throw std::out_of_range("Key index out of range");
  // Checked before erasing, so a refused move leaves the curve unchanged. The index returned on
  // success can differ from the old one, as the key is sorted in again.
  for (int i = 0; i < static_cast<int>(m_keys.size()); ++i)
    if (i != index && m_keys[i].time == key.time) return -1;
  m_keys.erase(m_keys.begin() + index);
  return AddKey(key);
}

void AnimationCurve::RemoveKey(int index) {
  if (index < 0 || index >= static_cast<int>(m_keys.size())) throw std::out_of_range("Key index out of range");
  m_keys.erase(m_keys.begin() + index);
}

void AnimationCurve::SmoothTangents(int index, float weight) {
  if (index < 0 || index >= static_cast<int>(m_keys.size())) throw std::out_of_range("Key index out of range");
  weight = Mathf::Clamp01(weight);
  Keyframe& k = m_keys[index];
  float slope = 0;
  if (m_keys.size() > 1) {
    // An end key stands in for its missing neighbour. For keys (0, 0), (1, 5), (2, 4), the middle
    // slope is (4 - 0) / 2 = 2; weight 0.5 halves it to 1 and weight 1 flattens it.
    const Keyframe& a = m_keys[index > 0 ? index - 1 : index];
    const Keyframe& b = m_keys[index + 1 < static_cast<int>(m_keys.size()) ? index + 1 : index];
    if (b.time != a.time) slope = (b.value - a.value) / (b.time - a.time);
  }
  k.inTangent = k.outTangent = slope * (1.0f - weight);
}

float AnimationCurve::EvaluateSegment(const Keyframe& a, const Keyframe& b, float time) const {
  const float dt = b.time - a.time;
  if (dt <= 0.0f) return b.value;
  // An infinite tangent makes a step: the left value holds until the right key's time.
  if (std::isinf(a.outTangent) || std::isinf(b.inTangent)) return time < b.time ? a.value : b.value;
  const float s = (time - a.time) / dt;
  if (!HasOutWeight(a) && !HasInWeight(b)) {
    // Hermite basis.
    const float s2 = s * s, s3 = s2 * s;
    const float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
    // Tangents are in value per unit of time, so `dt` scales them to the segment. At s = 0.5 the
    // factors are 0.5, 0.125, 0.5 and -0.125.
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
  }
  // Weighted: the handles are (w0, v0 + m0 w0 dt) and (1 - w1, v1 - m1 w1 dt) in segment units; find the
  // Bezier parameter whose time is s (time is monotonic for weights in 0..1), then take its value.
  const float w0 = HasOutWeight(a) ? Mathf::Clamp01(a.outWeight) : 1.0f / 3.0f;
  // A side without its own weight uses one third, at which the Bezier handle matches the Hermite
  // tangent.
  const float w1 = HasInWeight(b) ? Mathf::Clamp01(b.inWeight) : 1.0f / 3.0f;
  const float x1 = w0, x2 = 1.0f - w1;
  float lo = 0.0f, hi = 1.0f, u = s;
  // Bisection, starting from u = s; the bound on the steps ends it even if rounding keeps the
  // tolerance out of reach.
  for (int i = 0; i < 40; ++i) {
    float x = Bezier(0.0f, x1, x2, 1.0f, u);
    if (std::fabs(x - s) < 1e-6f) break;
    if (x < s) lo = u; else hi = u;
    u = 0.5f * (lo + hi);
  }
  const float y1 = a.value + a.outTangent * w0 * dt;
  const float y2 = b.value - b.inTangent * w1 * dt;
  return Bezier(a.value, y1, y2, b.value, u);
}

float AnimationCurve::Evaluate(float time) const {
  if (m_keys.empty()) return 0.0f;
  if (m_keys.size() == 1) return m_keys.front().value;
  const float first = m_keys.front().time, last = m_keys.back().time;
  const float span = last - first;
  // NaN fails both range comparisons below and would otherwise end up at the last key's value.
  if (std::isnan(time)) return m_keys.front().value;
  if (time < first || time > last) {
    CurveWrapMode mode = time < first ? preWrapMode : postWrapMode;
    if (mode == CurveWrapMode::Clamp || span <= 0.0f) return time < first ? m_keys.front().value : m_keys.back().value;
    float rel = time - first;
    // With keys from 1 to 3 and time 4.5, rel is 3.5: Loop gives 1.5, so time 2.5, while ping-pong
    // gives 0.5, so time 1.5.
    rel = mode == CurveWrapMode::Loop ? Mathf::Repeat(rel, span) : Mathf::PingPong(rel, span);
    time = first + rel;
  }
  // Finds the first key strictly later, so a time exactly on a key starts the segment to its
  // right; on the last key there is none, and its value is returned.
  auto it = std::upper_bound(m_keys.begin(), m_keys.end(), time,
                             [](float t, const Keyframe& k) { return t < k.time; });
  if (it == m_keys.end()) return m_keys.back().value;
  if (it == m_keys.begin()) return m_keys.front().value;
  return EvaluateSegment(*(it - 1), *it, time);
}

}  // namespace engine
