/*
 * Runs one spawn point, which can hold a surprise model and a bubble behind a single sphere
 * collider. Spawn creates the model, hidden unless asked otherwise, and ShowSurprise, PopBubble or
 * UnlockSurpriseWithQR reveals it later. HandleClick turns a click into an SLOpenSurprisePanel for
 * m_SurpriseID, where 0 stands for no surprise. Unload removes only the model, while ResetPoint
 * clears the whole point.
 */
#include "surpriseland/island/SLSurpriseLocationPoint.h"

#include "content/surprises/SurpriseInfo.h"
#include "content/surprises/SurpriseLoadResult.h"
#include "engine/anim/Animator.h"
#include "engine/anim/Tween.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/media/drawing/Renderer.h"
#include "engine/media/images/Sprite.h"
#include "engine/space/Collider.h"
#include "engine/space/NavMesh.h"
#include "framework/App/VTDispatcher.h"
#include "surpriseland/SLActions.h"
#include "surpriseland/SLSurpriseLocationData.h"
#include "surpriseland/island/SLSurprise2DToken.h"

namespace vta {

// A model that already has an obstacle is left as it is, so both Spawn and UnlockRoutine can call
// this.
void AddSurpriseObstacle(engine::SceneObject& model) {
  if (model.GetComponent<engine::NavMeshObstacle>()) return;
  auto* obstacle = model.AddComponent<engine::NavMeshObstacle>();
  // The footprint of the model's renderers, in the model's own frame; a unit box without any.
  engine::Bounds bounds;
  bool any = false;
  for (engine::Renderer* r : model.GetComponentsInChildren<engine::Renderer>(true)) {
    const engine::Bounds b = r->GetBounds();
    // The first renderer replaces the default bounds; extending them instead would count the
    // default box into the footprint.
    if (!any) {
      bounds = b;
      any = true;
    } else {
      bounds.Encapsulate(b.Min());
      bounds.Encapsulate(b.Max());
    }
  }
  if (any) {
    obstacle->center = model.GetTransform().InverseTransformPoint(bounds.center);
    obstacle->size = bounds.Size();
  }
}

void SLSurpriseLocationPoint::Init(const SLSurpriseLocationPointData& data) {
  GetTransform().SetPosition(data.m_Position);
  GetTransform().SetRotation(engine::Quaternion::Euler(data.m_Rotation));
}

// Looks for a collider on the object before adding one, and sets its shape again on every call.
// Whether it is enabled is left to the caller.
engine::SphereCollider& SLSurpriseLocationPoint::EnsureCollider() {
  if (!m_Collider) {
    m_Collider = GetComponent<engine::SphereCollider>();
    if (!m_Collider) m_Collider = Object().AddComponent<engine::SphereCollider>();
  }
  m_Collider->radius = ColliderRadius;
  m_Collider->center = {0, 1, 0};
  m_Collider->isTrigger = false;
  return *m_Collider;
}

void SLSurpriseLocationPoint::Spawn(const std::string& templatePath, const SurpriseInfo& surprise, bool show,
                                    const std::shared_ptr<SurpriseLoadResult>& result) {
  engine::SphereCollider& collider = EnsureCollider();
  collider.SetEnabled(false);
  m_SurpriseID = surprise.SurpriseID();
  if (m_Surprise) engine::Destroy(m_Surprise.Get());
  m_Surprise = nullptr;
  engine::SceneObject* model = engine::Instantiate(templatePath, &GetTransform());
  if (!model) {
    engine::Log::Error("[SLSurpriseLocationPoint] No model template " + templatePath + " for surprise " +
                       std::to_string(m_SurpriseID));
    return;
  }
  model->SetActive(false);
  model->GetTransform().SetLocalPosition(engine::Vector3::Zero());
  model->GetTransform().SetLocalRotation(engine::Quaternion::Identity());
  AddSurpriseObstacle(*model);
  m_Surprise = model;
  // Without a Thumbnail the token keeps the texture it has.
  if (surprise.Is2D() && result) {
    if (auto* token = model->GetComponentInChildren<SLSurprise2DToken>(true)) {
      token->GetTransform().SetLocalPosition(engine::Vector3::Zero());
      token->GetTransform().SetLocalRotation(engine::Quaternion::Identity());
      if (result->Thumbnail) token->SetTexture(result->Thumbnail->GetTexture());
    }
  }
  collider.SetEnabled(show);
  model->SetActive(show);
  // Stops at the first child branch with an Animator; the HasParameter checks allow for
  // controllers that lack these flags.
  for (engine::Transform* child : model->GetTransform().Children()) {
    if (auto* animator = child->Object().GetComponentInChildren<engine::Animator>(true)) {
      if (animator->HasParameter("Hidden")) animator->SetBool("Hidden", false);
      if (animator->HasParameter("AniLoop")) animator->SetBool("AniLoop", true);
      break;
    }
  }
}

// The caller supplies the bubble object. It is moved under this point and later let go by
// DropBubble, which hides it but doesn't destroy it.
engine::SceneObject* SLSurpriseLocationPoint::SpawnBubble(engine::SceneObject* bubble, const SurpriseInfo& surprise) {
  m_IsBubble = true;
  EnsureCollider().SetEnabled(true);
  m_SurpriseID = surprise.SurpriseID();
  m_Bubble = bubble;
  if (!bubble) return nullptr;
  bubble->GetTransform().SetParent(&GetTransform(), false);
  bubble->GetTransform().SetLocalPosition({0, 1, 0});
  // Sets the world rotation, so the bubble doesn't take on the direction the point faces.
  bubble->GetTransform().SetRotation(engine::Quaternion::Identity());
  bubble->SetActive(true);
  m_BubbleAnimator = bubble->GetComponentInChildren<engine::Animator>(true);
  if (m_BubbleAnimator && m_BubbleAnimator->HasParameter("IsActive")) m_BubbleAnimator->SetBool("IsActive", true);
  return bubble;
}

void SLSurpriseLocationPoint::DropBubble() {
  if (m_Bubble) {
    m_Bubble->SetActive(false);
    m_Bubble->GetTransform().SetParent(GetTransform().Parent(), true);
  }
  m_Bubble = nullptr;
  m_BubbleAnimator = nullptr;
}

// The model appears only after PopShowDelay, whereas onComplete runs within this call, while the
// bubble is still attached.
void SLSurpriseLocationPoint::PopBubble(std::function<void()> onStart, std::function<void()> onComplete) {
  if (onStart) onStart();
  if (m_BubbleAnimator && m_BubbleAnimator->HasParameter("IsActive")) m_BubbleAnimator->SetBool("IsActive", false);
  engine::Ref<SLSurpriseLocationPoint> self(this);
  Invoke([self] {
    if (self) self->ShowSurprise();
  }, PopShowDelay);
  if (onComplete) onComplete();
  DropBubble();
}

void SLSurpriseLocationPoint::ShowSurprise() {
  EnsureCollider().SetEnabled(true);
  if (m_Surprise) m_Surprise->SetActive(true);
}

void SLSurpriseLocationPoint::UnlockSurpriseWithQR(std::string unlockTemplate, std::function<void()> onStart,
                                                   std::function<void()> onComplete) {
  StartCoroutine(UnlockRoutine(std::move(unlockTemplate), std::move(onStart), std::move(onComplete)));
}

// After UnlockDelay, places the model at UnlockStartHeight and slides it to the point's origin
// over UnlockDuration, with the optional effect present for the same time. HandleClick ignores
// clicks throughout, because m_IsUnlocking stays set until onComplete has returned.
engine::Routine SLSurpriseLocationPoint::UnlockRoutine(std::string unlockTemplate, std::function<void()> onStart,
                                                       std::function<void()> onComplete) {
  m_IsUnlocking = true;
  co_yield engine::WaitForSeconds{UnlockDelay};
  if (onStart) onStart();
  engine::SceneObject* effect =
      unlockTemplate.empty() ? nullptr
                             : engine::Instantiate(unlockTemplate, GetTransform().Position(), engine::Quaternion::Identity());
  if (m_Surprise) {
    engine::Transform& model = m_Surprise->GetTransform();
    model.SetLocalPosition({0, UnlockStartHeight, 0});
    m_Surprise->SetActive(true);
    engine::Tween::LocalMove(model, engine::Vector3::Zero(), UnlockDuration).SetLink(*m_Surprise);
    AddSurpriseObstacle(*m_Surprise);
  }
  co_yield engine::WaitForSeconds{UnlockDuration};
  if (effect) engine::Destroy(effect);
  if (onComplete) onComplete();
  m_IsUnlocking = false;
}

void SLSurpriseLocationPoint::HandleClick() {
  if (m_IsUnlocking || m_SurpriseID == 0) return;
  // The collider stays off for ClickCooldown, so a quick second click doesn't open the panel
  // again.
  EnsureCollider().SetEnabled(false);
  VTDispatcher::Instance().Dispatch(std::make_shared<SLOpenSurprisePanel>(m_SurpriseID));
  engine::Ref<SLSurpriseLocationPoint> self(this);
  Invoke([self] {
    if (self && self->m_Collider) self->m_Collider->SetEnabled(true);
  }, ClickCooldown);
}

void SLSurpriseLocationPoint::Unload() {
  if (m_Surprise) engine::Destroy(m_Surprise.Get());
  m_Surprise = nullptr;
  // An attached bubble still needs the collider, so it goes off only when there is none.
  if (!m_Bubble && m_Collider) m_Collider->SetEnabled(false);
}

void SLSurpriseLocationPoint::ResetPoint() {
  m_SurpriseID = 0;
  m_IsBubble = false;
  // A routine stopped midway never reaches its own reset of this flag, so it is cleared here.
  m_IsUnlocking = false;
  StopAllCoroutines();
  if (m_Collider) m_Collider->SetEnabled(false);
  if (m_Surprise) engine::Destroy(m_Surprise.Get());
  m_Surprise = nullptr;
  DropBubble();
}

void SLSurpriseLocationPoint::Start() {
  if (m_Bubble) EnsureCollider().SetEnabled(true);
}

void SLSurpriseLocationPoint::LookAtParent() {
  engine::Transform* parent = GetTransform().Parent();
  if (!parent) return;
  engine::Vector3 target = parent->Position();
  // Taking the point's own height keeps the turn level: a point at height 2 with its parent at
  // height 0 looks straight ahead, not down.
  target.y = GetTransform().Position().y;
  // Directly above or below the parent there is no level direction to face, so the rotation stays.
  // The limit is a squared length: 1e-8 means a distance of 0.0001.
  if ((target - GetTransform().Position()).SqrMagnitude() < 1e-8f) return;
  GetTransform().LookAt(target);
}

}  // namespace vta
