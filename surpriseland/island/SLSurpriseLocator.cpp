/*
 * Runs a two-state timer from Update. While hidden, it watches the time since the arrow last
 * showed and the time since it last moved; while shown, it refreshes the path to the bubble at
 * intervals and turns the arrow along it on each frame. Initialize must first hand over a bubble
 * transform, because Update does nothing without one.
 */
#include "surpriseland/island/SLSurpriseLocator.h"

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"

namespace vta {

void SLSurpriseLocator::SetAnimatorActive(bool active) {
  if (m_Animator && m_Animator->HasParameter("Active")) m_Animator->SetBool("Active", active);
}

void SLSurpriseLocator::Start() {
  SetAnimatorActive(false);
  m_AvatarTransform = GetTransform().Parent();
  m_BubblePath = engine::NavMeshPath{};
  m_LastPos = GetTransform().Position();
}

// Null switches the arrow off. Both clocks restart here, so with the default durations it stays
// hidden for at least 5 seconds.
void SLSurpriseLocator::Initialize(engine::Transform* bubbleTransform) {
  m_BubbleTransform = bubbleTransform;
  m_CanAnimate = bubbleTransform != nullptr;
  m_IsActive = false;
  SetAnimatorActive(false);
  m_LastShown = m_LastMoved = engine::Time::Elapsed();
}

void SLSurpriseLocator::ComputePath() {
  m_BubblePath.ClearCorners();
  if (m_BubbleTransform)
    engine::NavMesh::CalculatePath(GetTransform().Position(), m_BubbleTransform->Position(), engine::NavMesh::AllAreas,
                                   m_BubblePath);
}

void SLSurpriseLocator::PointAlong(const engine::NavMeshPath& path) {
  const auto& corners = path.corners;
  if (corners.size() < 2) return;
  const engine::Vector3 here = GetTransform().Position();
  engine::Vector3 target = corners[1];
  // The limit is squared: a corner 4 units away gives 16, within 25, so the arrow looks past it.
  if (corners.size() > 2 && (corners[1] - here).SqrMagnitude() <= NearCornerSqr) target = corners[2];
  // A target at the arrow's own position gives no direction to look in.
  if ((target - here).SqrMagnitude() > 1e-8f) GetTransform().LookAt(target);
}

void SLSurpriseLocator::Update() {
  if (!m_CanAnimate) return;
  const float now = engine::Time::Elapsed();
  const engine::Vector3 position = GetTransform().Position();
  if (!(position == m_LastPos)) m_LastMoved = now;
  m_LastPos = position;

  if (!m_IsActive) {
    if (now - m_LastShown > m_InactiveDuration || now - m_LastMoved > m_ImmobileDuration) {
      ComputePath();
      m_NavCalcElapsed = NavCalcInterval;
      m_LastShown = now;
      m_IsActive = true;
      SetAnimatorActive(true);
    }
    return;
  }
  if (now - m_LastShown > m_ActiveDuration) {
    // Both clocks restart, or an avatar that stood still during the showing would bring the arrow
    // back on the next frame.
    m_LastShown = m_LastMoved = now;
    m_IsActive = false;
    SetAnimatorActive(false);
    m_BubblePath.ClearCorners();
    m_NavCalcElapsed = 0;
    return;
  }
  m_NavCalcElapsed -= engine::Time::DeltaTime();
  if (m_NavCalcElapsed <= 0) {
    ComputePath();
    m_NavCalcElapsed = NavCalcInterval;
  }
  PointAlong(m_BubblePath);
}

}  // namespace vta
