#pragma once
// A transform and the simulated body that follows it, as they were when the 2D physics last brought them
// together: while neither has changed since, the body needs no look at the transform. The transform is
// kept as the local position, rotation and scale of it and of every transform above it (equal values give
// the same world pose, whichever objects hold them), with the pose they give.

#include <vector>

namespace engine {

class Transform;

struct PoseStamp {
  // A position and an angle (radians) in the plane.
  struct Pose {
    float x = 0, y = 0, angle = 0;
  };

  // Whether `t` is as stamped; its pose is then pose().
  bool Holds(const Transform& t) const;
  // Whether `t` and the body are both as stamped.
  bool Matches(const Transform& t, Pose body) const;
  // `agreed`: the body was brought to the transform's pose (it was not refused, lying out of range).
  void Take(const Transform& t, Pose body, Pose pose, bool agreed);
  void Clear() { m_transform.clear(); }
  Pose pose() const { return m_pose; }
  bool Agreed() const { return !m_transform.empty() && m_agreed; }

  // What places a collider on `collider` on a body following `body` (which is `collider` or above it),
  // in `out`: the local values of the transforms from `collider` up to `body`, and the scales of `body`
  // and of those above it. That holds while `body` and those above it turn only in the plane and those
  // above scale evenly; false when they do not (the placement must then be worked out).
  static bool ReadPlacement(const Transform& collider, const Transform& body, std::vector<float>& out);

 private:
  std::vector<float> m_transform;  // empty: nothing stamped
  Pose m_body, m_pose;
  bool m_agreed = false;
};

}  // namespace engine
