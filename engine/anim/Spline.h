#pragma once
// Splines: Catmull-Rom curves through control points in the object's local space, measured by length, so
// that a percent (0 to 1) is a share of the curve's length; and a follower that moves an object along one.
// Lengths assume a uniform scale of the spline's object.

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Signal.h"

namespace engine {

class Spline : public Component {
 public:
  // Control points in the object's local space; the curve passes through each.
  std::vector<Vector3> points;
  // Joins the last point back to the first.
  bool closed = false;

  Vector3 EvaluatePosition(double percent) const;
  // The unit tangent at the percent, pointing towards the end.
  Vector3 EvaluateDirection(double percent) const;
  // The length of the curve between two percents (either order).
  float CalculateLength(double from = 0.0, double to = 1.0) const;
  // The percent reached after travelling `distance` (negative: backwards) from `from`, clamped to [0, 1].
  double Travel(double from, float distance) const;
  // The percent of the curve point nearest to a world point.
  double Project(Vector3 worldPoint) const;

 private:
  struct Table {
    std::vector<Vector3> points;
    bool closed = false;
    std::vector<float> lengths;  // cumulative local length at each sample
  };
  const Table& Samples() const;
  Vector3 LocalAt(double percent) const;
  mutable Table m_table;
};

class SplineFollower : public Component {
 public:
  enum class UpdateMethod { Update, FixedUpdate, LateUpdate };
  enum class Wrap { Default, Loop, PingPong };

  Ref<Spline> spline;
  // Units a second along the curve; negative moves back.
  float followSpeed = 1.0f;
  // Moves on its own every frame while set.
  bool follow = true;
  UpdateMethod updateMethod = UpdateMethod::Update;
  Wrap wrapMode = Wrap::Default;
  // Turns the object to face along the curve.
  bool applyRotation = true;
  // Raised each time the follower arrives at the end (or the start, moving back).
  Signal<> onEndReached;
  Signal<> onBeginningReached;

  double Percent() const { return m_percent; }
  Vector3 Position() const;
  Vector3 Direction() const;
  void SetPercent(double percent);
  // Places the follower `distance` units from the spline's start.
  void SetDistance(float distance);
  // Moves along the curve by a distance now (what each frame does with speed x time).
  void Move(float distance);

  void Update() override;
  void FixedUpdate() override;
  void LateUpdate() override;

 private:
  void Apply();
  double m_percent = 0;
  int m_pingPong = 1;
};

}  // namespace engine
