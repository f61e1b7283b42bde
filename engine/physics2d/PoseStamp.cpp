/*
 * Flattens a transform and its ancestors into one float array, ten values a level from the
 * transform up to the root, and compares that array with the hierarchy as it stands later. Take
 * records the levels, Holds and Matches test against them, and ReadPlacement writes levels of the
 * same layout for a collider below its body.
 */
#include "engine/physics2d/PoseStamp.h"

#include <cstring>

#include "engine/core/SceneObject.h"

namespace engine {
namespace {

constexpr size_t kPerTransform = 10;

void Values(const Transform& t, float* out) {
  const Vector3 p = t.LocalPosition(), s = t.LocalScale();
  const Quaternion q = t.LocalRotation();
  const float v[kPerTransform] = {p.x, p.y, p.z, q.x, q.y, q.z, q.w, s.x, s.y, s.z};
  std::memcpy(out, v, sizeof v);
}

}  // namespace

// Compared bit for bit: a value that is not a number still matches itself.
bool PoseStamp::Holds(const Transform& t) const {
  if (m_transform.empty()) return false;
  size_t at = 0;
  for (const Transform* level = &t; level; level = level->Parent(), at += kPerTransform) {
    if (at + kPerTransform > m_transform.size()) return false;
    float v[kPerTransform];
    Values(*level, v);
    if (std::memcmp(v, m_transform.data() + at, sizeof v) != 0) return false;
  }
  // Catches a parent lost since the stamp: two stamped levels are 20 floats, and a lone transform
  // now stops at 10.
  return at == m_transform.size();
}

bool PoseStamp::Matches(const Transform& t, Pose body) const {
  return std::memcmp(&body, &m_body, sizeof body) == 0 && Holds(t);
}

void PoseStamp::Take(const Transform& t, Pose body, Pose pose, bool agreed) {
  m_transform.clear();
  for (const Transform* level = &t; level; level = level->Parent()) {
    m_transform.resize(m_transform.size() + kPerTransform);
    Values(*level, m_transform.data() + m_transform.size() - kPerTransform);
  }
  m_body = body;
  m_pose = pose;
  m_agreed = agreed;
}

bool PoseStamp::ReadPlacement(const Transform& collider, const Transform& body, std::vector<float>& out) {
  out.clear();
  const Transform* level = &collider;
  for (; level && level != &body; level = level->Parent()) {
    out.resize(out.size() + kPerTransform);
    Values(*level, out.data() + out.size() - kPerTransform);
  }
  if (!level) return false;
  for (; level; level = level->Parent()) {
    const Quaternion q = level->LocalRotation();
    const Vector3 s = level->LocalScale();
    // Above the body a scale of (2, 2, 1) passes and (2, 1, 1) does not; the body's own may be
    // uneven. On false, `out` is left partly filled.
    if (q.x != 0 || q.y != 0 || (level != &body && s.x != s.y)) return false;
    out.insert(out.end(), {s.x, s.y, s.z});
  }
  return true;
}

}  // namespace engine
