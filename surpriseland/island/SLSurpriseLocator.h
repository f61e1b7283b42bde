#pragma once
// The arrow on the avatar that, now and then, points along the walkable path to the island's bubble: it
// shows after a while without showing, or when the avatar stood still for a while, and hides again.

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/space/NavMesh.h"

namespace engine {
class Animator;
}

namespace vta {

class SLSurpriseLocator : public engine::Component {
 public:
  // Between two path computations while shown.
  static constexpr float NavCalcInterval = 0.5f;
  // A first corner nearer than this (squared distance) makes the arrow look at the next one.
  static constexpr float NearCornerSqr = 25.0f;

  // Set in the template.
  engine::Ref<engine::Animator> m_Animator;
  float m_InactiveDuration = 10.0f;
  float m_ActiveDuration = 4.0f;
  float m_ImmobileDuration = 5.0f;

  void Initialize(engine::Transform* bubbleTransform);

  void Start() override;
  void Update() override;

  bool IsActive() const { return m_IsActive; }
  bool CanAnimate() const { return m_CanAnimate; }
  const engine::NavMeshPath& BubblePath() const { return m_BubblePath; }
  // Turns the arrow along a path (to corner 1, or corner 2 when corner 1 is near and there is one).
  void PointAlong(const engine::NavMeshPath& path);

 private:
  void SetAnimatorActive(bool active);
  void ComputePath();

  engine::Ref<engine::Transform> m_BubbleTransform;
  bool m_CanAnimate = false;
  bool m_IsActive = false;
  float m_LastShown = 0;
  float m_LastMoved = 0;
  engine::Ref<engine::Transform> m_AvatarTransform;
  engine::Vector3 m_LastPos;
  engine::NavMeshPath m_BubblePath;
  float m_NavCalcElapsed = 0;
};

}  // namespace vta
