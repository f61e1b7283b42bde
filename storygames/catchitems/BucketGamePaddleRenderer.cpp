/*
 * Builds the bucket from the store's settings, moves it by dragging, and decides what happens when
 * something touches it. Store events arrive in Refresh, which builds the bucket, starts its
 * animation, activates a picked power or switches the colliders off at the end. The shield and
 * bucket colliders report to OnShieldHit and OnBucketHit, which dispatch the catch and remove the
 * item. Both hit methods depend on m_Shielded, which the UpdateShield routine holds true for the
 * length of the power.
 */
#include "storygames/catchitems/BucketGamePaddleRenderer.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/anim/Tween.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/media/drawing/ParticleSystem.h"
#include "engine/media/images/Sprite.h"
#include "engine/physics2d/Collider2D.h"
#include "storygames/catchitems/BucketDropItem.h"
#include "storygames/catchitems/BucketGameSpawnRenderer.h"
#include "storygames/hints/OnBoardingControl.h"
#include "storygames/hints/OnBoardingStore.h"
#include "storygames/kit/GameSprites.h"
#include "storygames/kit/PoolManager.h"
#include "storygames/kit/PooledEffects.h"
#include "storyplayer/navigation/StoryPlayerDispatcher.h"

namespace vta {

using PoolingSystem::PoolManager;

namespace {

void SwitchEffect(engine::ParticleSystem* effect, bool on) {
  if (!effect) return;
  // The object is activated before Play, since an effect on an inactive object would not run.
  effect->Object().SetActive(on);
  if (on) effect->Play();
}

// The collider may sit on a child of the item, so the parents are searched too. Null means that
// something other than an item was touched.
BucketDropItem* ItemOf(engine::Collider2D* collider) {
  return collider ? collider->Object().GetComponentInParent<BucketDropItem>() : nullptr;
}

}  // namespace

void BucketGamePaddleRenderer::Start() {
  // Set before the base class starts, because the refresh made there already reads m_Store.
  m_Store = BucketGameStore::Instance();
  // Registration refreshes without an event: a store that has loaded already builds the bucket at once.
  FluxStoreRenderer::Start();
}

void BucketGamePaddleRenderer::Refresh(Flux::EventPtr e) {
  BucketGameStore* store = m_Store.Get();
  if (!store) return;
  if (!e) {
    // Covers a store that finished loading before this renderer registered and whose event has
    // therefore passed. m_Built keeps a later refresh without an event from building again.
    if (!m_Built && store->GameState > MiniGameState::Initializing) LoadAssets();
  } else if (Flux::Is<BucketAssetsLoaded>(e)) {
    LoadAssets();
  } else if (Flux::Is<BucketGameStarted>(e)) {
    // Stops an animation that LoadAssets may already have started, so that only one drives the
    // sprite.
    m_AnimationTask.Stop();
    if (engine::SpriteRenderer* renderer = m_SpriteRenderer.Get())
      m_AnimationTask = StartCoroutine(AnimationUtils::Animate(renderer, m_AnimatedSprite));
  } else if (auto power = Flux::As<BucketPickedPower>(e)) {
    ActivatePower(power->Type);
  } else if (Flux::Is<BucketGameEnded>(e)) {
    for (BucketColliderHandler* handler : {m_ShieldHandler.Get(), m_BucketHandler.Get()})
      if (handler) handler->SetEnabled(false);
  }
}

void BucketGamePaddleRenderer::LoadAssets() {
  BucketGameStore* store = m_Store.Get();
  if (!store) return;
  m_Built = true;
  if (PoolingSystem::Pool* effects = PoolManager::GetPool(POOL_EFFECTS)) {
    PoolManager::CreatePoolOptionsContainer(effects, m_GoodHitEffect, 3, false, 0);
    PoolManager::CreatePoolOptionsContainer(effects, m_BadHitEffect, 3, false, 0);
  }
  LoadCustomSounds();

  m_AnimatedSprite = store->PaddleAnimatedSprite;
  const std::shared_ptr<engine::Sprite> first =
      m_AnimatedSprite && !m_AnimatedSprite->SpriteList.empty() ? m_AnimatedSprite->SpriteList.front() : nullptr;
  if (engine::SpriteRenderer* renderer = m_SpriteRenderer.Get()) renderer->sprite = first;
  const engine::Vector2 frame = SpriteWorldSize(first);

  if (engine::ParticleSystem* trail = m_TrailEffect.Get()) {
    trail->Object().SetActive(store->ShowTrailEffect);
    if (store->ShowTrailEffect) {
      const engine::Vector2 offset = store->PaddleTrailCenterOffset;
      // Half a frame below the centre, moved by the offset: a frame 2 units high with an offset of
      // 0.2 puts the trail at y = -0.8.
      trail->GetTransform().SetLocalPosition({offset.x, -0.5f * frame.y + offset.y, 0});
      trail->Play();
    }
  }
  // When the game is already running at build time, BucketGameStarted may have gone by, so the
  // animation starts here instead.
  if (store->GameState == MiniGameState::Playing) {
    m_AnimationTask.Stop();
    if (engine::SpriteRenderer* renderer = m_SpriteRenderer.Get())
      m_AnimationTask = StartCoroutine(AnimationUtils::Animate(renderer, m_AnimatedSprite));
  }
  if (store->PaddleAnimatorController && !m_Animator) {
    auto* animator = Object().AddComponent<engine::Animator>();
    animator->SetController(store->PaddleAnimatorController);
    m_Animator = animator;
  }

  // Brings the first frame to PaddleSize: a 2 x 2 frame with size 1 x 2 gives the scale (0.5, 1).
  const engine::Vector3 scale{store->PaddleSize.x / frame.x, store->PaddleSize.y / frame.y, 1};
  GetTransform().SetLocalScale(scale);
  GetTransform().SetLocalPosition({0, store->ScreenRect.yMax() + store->PaddleSize.y * 0.5f, 0});
  // Half the bucket's width plus a small gap; a bucket 1 unit wide keeps its centre 0.55 away from
  // the screen's sides.
  m_SideMargin = store->PaddleSize.x * 0.5f + 0.05f;

  if (BucketColliderHandler* shield = m_ShieldHandler.Get()) {
    // The shield's radius is in world units, whatever the bucket's scale.
    shield->GetTransform().SetLocalScale({1 / scale.x, 1 / scale.y, 1});
    // The inverse scale set above cancels the bucket's: for a bucket at (0.5, 1) the shield gets
    // (2, 1), so the store's radius holds as it is.
    if (auto* circle = shield->GetComponent<engine::CircleCollider2D>()) circle->SetRadius(store->ShieldRadius);
    shield->Initialize();
    // The handler may outlive this renderer; the Ref then tests false and the contact is dropped.
    const engine::Ref<BucketGamePaddleRenderer> self(this);
    shield->OnCollided.Connect([self](engine::Collider2D* other) {
      if (self) self->OnShieldHit(other);
    });
  }
  if (BucketColliderHandler* bucket = m_BucketHandler.Get()) {
    if (auto* box = bucket->GetComponent<engine::BoxCollider2D>()) {
      // PaddleColliderSize is a share of the frame. With 0.8 and a frame 2 units wide the box is
      // 1.6 wide locally, which the bucket's scale turns into 0.8 of PaddleSize.
      box->SetSize({frame.x * store->PaddleColliderSize.x, frame.y * store->PaddleColliderSize.y});
      box->SetOffset(store->PaddleColliderOffset);
    }
    bucket->Initialize();
    const engine::Ref<BucketGamePaddleRenderer> self(this);
    bucket->OnCollided.Connect([self](engine::Collider2D* other) {
      if (self) self->OnBucketHit(other);
    });
  }
  // The hint comes a second after the build, and only while the bucket's hint has not been
  // completed.
  if (store->ShowOnBoarding && !OnBoardingStore::Instance().BucketOnBoardCompleted())
    Invoke([this] { ShowOnBoarding(); }, 1.0f);
}

void BucketGamePaddleRenderer::LoadCustomSounds() {
  const BucketGameStore* store = m_Store.Get();
  if (!store) return;
  // A clip the store does not provide leaves the one already set on this component in place.
  if (store->PowerCollectSound) m_PowerTakenClip = store->PowerCollectSound;
  if (store->PowerMagnetActivatedSound) m_MagnetClip = store->PowerMagnetActivatedSound;
  if (store->PowerShieldActivatedSound) m_ShieldClip = store->PowerShieldActivatedSound;
}

void BucketGamePaddleRenderer::OnDrag(engine::Vector2 delta) {
  const BucketGameStore* store = m_Store.Get();
  if (!store || store->GameState != MiniGameState::Playing) return;
  const engine::Vector3 local = GetTransform().LocalPosition();
  // With a screen from -5 to 5 and a margin of 0.55, a drag from 4 by 1 stops at 4.45. The screen
  // must be at least two margins wide, as std::clamp needs its lower bound not to exceed the upper
  // one.
  const float x = std::clamp(local.x + delta.x, store->ScreenRect.xMin() + m_SideMargin,
                             store->ScreenRect.xMax() - m_SideMargin);
  GetTransform().SetLocalPosition({x, local.y, 0});
  StoryPlayerDispatcher::Instance().Dispatch(std::make_shared<BUCKET_OBJECT_MOVED>());
}

void BucketGamePaddleRenderer::OnShieldHit(engine::Collider2D* other) {
  BucketDropItem* item = ItemOf(other);
  // The shield reacts only to bad items and only while the power is active; good ones pass through
  // to the bucket.
  if (!item || !item->Initialized || !item->Bad || !m_Shielded) return;
  StoryPlayerDispatcher::Instance().Dispatch(std::make_shared<BUCKET_COUGHT_ITEM>(ItemState{true, true}));
  SpawnPooledEffect(m_DestroyPuff, item->GetTransform().Position());
  PlayClip(m_ShieldImpactClip);
  // Comes last because the effect above still needs the item's position, and RemoveItem sends it
  // back to the pool.
  item->RemoveItem();
}

void BucketGamePaddleRenderer::OnBucketHit(engine::Collider2D* other) {
  BucketDropItem* item = ItemOf(other);
  BucketGameStore* store = m_Store.Get();
  if (!item || !item->Initialized || !store) return;
  StoryPlayerDispatcher::Instance().Dispatch(std::make_shared<BUCKET_COUGHT_ITEM>(ItemState{item->Bad, m_Shielded}));
  // The item can stay in the scene after the catch, shrinking or falling on, and must not be
  // caught a second time.
  item->DisableCollisions();
  if (item->Bad && m_Shielded) return;  // it falls on without a collider and is lost at the floor
  if (item->Bad) {
    SpawnPooledEffect(m_BadHitEffect, item->GetTransform().Position());
    PlayClip(store->BadPopClip);
    item->RemoveItem();
  } else {
    SpawnPooledEffect(m_GoodHitEffect, item->GetTransform().Position());
    engine::Transform& node = item->GetTransform();
    // A good item glides to the bucket's position at the moment of the catch while it shrinks to
    // nothing. SetLink ties both tweens to the item's object.
    engine::Tween::Move(node, GetTransform().Position(), 0.3f).SetEase(engine::Ease::OutQuad).SetLink(item->Object());
    const engine::Ref<BucketDropItem> caught(item);
    engine::Tween::Scale(node, 0.0f, 0.3f)
        .SetEase(engine::Ease::OutQuad)
        .SetLink(item->Object())
        .OnComplete([caught] {
          // The item goes back to the pool only once the shrinking has finished; RemoveItem does
          // nothing if it has left by then.
          if (caught) caught->RemoveItem();
        });
    PlayClip(store->GoodPopClip);
  }
  // Reached after good catches and unshielded bad ones, and only when the store supplied a
  // controller and a trigger name.
  if (engine::Animator* animator = m_Animator.Get(); animator && !store->PadleHitTrigger.empty())
    animator->SetTrigger(store->PadleHitTrigger);
}

void BucketGamePaddleRenderer::ActivatePower(BucketPowerType type) {
  PlayClip(m_PowerTakenClip);
  if (type == BucketPowerType::Shield) {
    PlayClip(m_ShieldClip);
    StartCoroutine(UpdateShield());
  } else if (type == BucketPowerType::Magnet) {
    PlayClip(m_MagnetClip);
    StartCoroutine(UpdateMagnet());
  }
}

engine::Routine BucketGamePaddleRenderer::UpdateShield() {
  m_Shielded = true;
  SwitchEffect(m_ShieldAura.Get(), true);
  const float difficulty = m_Store ? static_cast<float>(ToInt(m_Store->Difficulty)) : 0;
  // Each difficulty step shortens the shield by 0.7 s, so a level of 2 takes off 1.4 s.
  co_yield engine::WaitForSeconds{SHIELD_DURATION - 0.7f * difficulty};
  SwitchEffect(m_ShieldAura.Get(), false);
  m_Shielded = false;
}

engine::Routine BucketGamePaddleRenderer::UpdateMagnet() {
  SwitchEffect(m_MagnetAura.Get(), true);
  const float difficulty = m_Store ? static_cast<float>(ToInt(m_Store->Difficulty)) : 0;
  // Each difficulty step takes half a second off the magnet, so a level of 2 costs one second.
  const float duration = MAGNET_DURATION - 0.5f * difficulty;
  float elapsed = 0;
  while (elapsed < duration) {
    const engine::Vector3 here = GetTransform().Position();
    // The list is scanned again each frame, so items that spawn or drift into range later are
    // caught as well.
    for (const engine::Ref<BucketDropItem>& ref : BucketGameSpawnRenderer::ActiveItems()) {
      BucketDropItem* item = ref.Get();
      // Bad items are never pulled, and an item already pulled keeps its magnet. The pull outlasts
      // the power, since Magnetized is reset only when the item is initialized again.
      if (!item || !item->Initialized || item->Bad || item->Magnetized) continue;
      if (engine::Vector3::Distance(item->GetTransform().Position(), here) <= MAGNET_RANGE)
        item->ApplyMagnetPull(&GetTransform());
    }
    co_yield nullptr;
    // Added after the yield, so it counts the time of the frame that has just begun and not the
    // one in which the power was picked up.
    elapsed += engine::Time::DeltaTime();
  }
  SwitchEffect(m_MagnetAura.Get(), false);
}

void BucketGamePaddleRenderer::PlayClip(const ClipPtr& clip) {
  // A missing source or clip just means silence, so callers pass optional clips without testing
  // them.
  if (engine::AudioSource* source = m_AudioSource.Get(); source && clip) source->PlayOneShot(clip);
}

void BucketGamePaddleRenderer::ShowOnBoarding() {
  OnBoardingControl* control = OnBoardingControl::Instance();
  if (!control) return;
  const engine::Vector3 from = GetTransform().Position();
  // Shows the drag from the bucket's present place to a point 1.5 units to its right.
  control->ShowDragBetweenWorldPositions(from, from + engine::Vector3{1.5f, 0, 0});
}

}  // namespace vta
