/*
 * Readies a star from its data and retires it once claimed. Init stores the callback and the ID
 * and type that Claim reports, and turns back on the collider and idle motion that an earlier
 * Claim stopped. Claim dispatches the award at once, but hands the star to the callback only when
 * the closing animation has ended.
 */
#include "surpriseland/island/SLIslandStar.h"

#include "engine/anim/Animator.h"
#include "engine/anim/Tween.h"
#include "engine/anim/TweenAnimation.h"
#include "engine/space/Collider.h"
#include "framework/App/VTDispatcher.h"
#include "surpriseland/SLActions.h"

namespace vta {

void SLIslandStar::Init(const SLIslandStarData& data, std::function<void(SLIslandStar*)> onClaim) {
  m_OnClaim = std::move(onClaim);
  m_StarData = data;
  m_StarID = data.m_StarID;
  m_StarType = data.m_StarType;
  GetTransform().SetPosition(data.m_Position);
  GetTransform().SetRotation(engine::Quaternion::Euler(data.m_Rotation));
  if (!m_Collider) m_Collider = GetComponent<engine::SphereCollider>();
  if (m_Collider) m_Collider->SetEnabled(true);
  // A star from the pool idles again.
  if (GetTransform().ChildCount() > 0) {
    engine::SceneObject& first = GetTransform().GetChild(0)->Object();
    if (auto* idle = first.GetComponent<engine::TweenAnimation>(); idle && idle->GetTween().Valid()) idle->GetTween().Play();
    if (auto* animator = first.GetComponent<engine::Animator>()) animator->SetEnabled(true);
  }
}

void SLIslandStar::Claim() {
  // Off before anything else, so the star can't be touched again while it animates.
  if (m_Collider) m_Collider->SetEnabled(false);
  if (GetTransform().ChildCount() > 0) {
    engine::SceneObject& first = GetTransform().GetChild(0)->Object();
    if (auto* idle = first.GetComponent<engine::TweenAnimation>()) idle->GetTween().Pause();
    if (auto* animator = first.GetComponent<engine::Animator>()) animator->SetEnabled(false);
  }
  // A Large star awards 10, any other type 1.
  VTDispatcher::Instance().Dispatch(std::make_shared<SLClaimStar>(
      m_StarID, m_StarType == IslandStartType::Large ? LargeAmount : NormalAmount, ClaimReason));
  engine::Ref<SLIslandStar> self(this);
  engine::Sequence seq = engine::Tween::NewSequence();
  seq.Append(engine::Tween::Scale(GetTransform(), GrowScale, GrowDuration))
      .Append(engine::Tween::Scale(GetTransform(), 0.0f, ShrinkDuration))
      .AppendCallback([self] {
        if (!self) return;
        // The shrink ends at scale 0 and Init doesn't set the scale, so without this a reused star
        // would stay invisible.
        self->GetTransform().SetLocalScale(engine::Vector3::One());
        if (self->m_OnClaim) self->m_OnClaim(self.Get());
      });
  seq.SetLink(Object());
}

}  // namespace vta
