/*
 * Moves the catch game's items and power-ups from their set-up to the moment they are caught or
 * lost. Initialize prepares a pooled object for one fall, Update then moves it each frame until it
 * reaches the height limit, and the initialized flag marks that life: once it is cleared, further
 * updates and contacts are ignored. An item returns itself to its pool, while a power-up only
 * raises OnLost or OnPickedUp. Both use FallStep for the path, and both drop their listeners in
 * OnDespawn so that the next use starts with none.
 */
#include "storygames/catchitems/BucketDropItem.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/media/drawing/ParticleSystem.h"
#include "engine/media/images/Sprite.h"
#include "engine/physics2d/Collider2D.h"
#include "storygames/catchitems/BucketGamePaddleRenderer.h"
#include "storygames/kit/GameSprites.h"
#include "storygames/kit/PoolManager.h"
#include "storyplayer/navigation/StoryPlayerDispatcher.h"

namespace vta {

using PoolingSystem::PoolManager;

namespace {

float Draw(RandomValue range) { return engine::Random::Range(range.Min, range.Max); }

// Does nothing when no pool of that name exists.
void Despawn(const char* poolName, engine::Component* piece) {
  if (PoolingSystem::Pool* pool = PoolManager::GetPool(poolName)) pool->Despawn(piece);
}

// Turns about z against the sign of the speed: a speed of 90 over a 0.02 s frame rotates by -1.8.
void Spin(engine::SpriteRenderer* renderer, float spinSpeed) {
  if (renderer) renderer->GetTransform().Rotate({0, 0, -(engine::Time::DeltaTime() * spinSpeed)});
}

}  // namespace

// The sway depends on the new height, not on time, so x stays within 0.5 of initialX and a factor
// of 0 gives a straight fall. Example: y = 2, speed 1 and dt 0.5 give y = 1.5; with factor 2 and
// initialX 1, x is 1 + 0.5 * sin(3), about 1.07.
engine::Vector3 FallStep(engine::Vector3 local, float initialX, float swayFactor, float fallSpeed, float dt) {
  local.y -= fallSpeed * dt;
  local.x = initialX + 0.5f * std::sin(local.y * swayFactor);
  return local;
}

// --- falling item ---

void BucketDropItem::Initialize(engine::Transform* parent, engine::Vector2 pos, engine::Vector2 size,
                                engine::Vector2 /*optionalSize*/, float fallSpeed, RandomValue rotSpeed,
                                RandomValue movementFuzzyness, float heightLimit,
                                std::shared_ptr<const AnimatedSprite> sprite, std::shared_ptr<engine::Sprite> backSprite,
                                bool isBad) {
  if (!m_SpriteRenderer) m_SpriteRenderer = GetComponentInChildren<engine::SpriteRenderer>();
  m_Collider = GetComponent<engine::BoxCollider2D>();
  m_SpinSpeed = Draw(rotSpeed);
  m_SwayFactor = Draw(movementFuzzyness);
  // DisableCollisions may have switched the collider off during an earlier use of this pooled
  // object.
  if (engine::BoxCollider2D* collider = m_Collider.Get()) collider->SetEnabled(true);
  if (!sprite || sprite->SpriteList.empty()) {
    engine::Log::Error("BucketDropItem is receiving null sprite");
    // Leaves before Initialized is set, so a fresh item without a picture neither falls nor
    // reports a loss.
    return;
  }
  // Ends the animation of the previous use; otherwise two of them could write to the same
  // renderer.
  m_Animation.Stop();
  engine::SpriteRenderer* renderer = m_SpriteRenderer.Get();
  engine::SpriteRenderer* layer = m_OptionalLayer.Get();
  const std::shared_ptr<engine::Sprite>& first = sprite->SpriteList.front();
  // Clears the rotation that Spin built up during the last fall.
  if (renderer) renderer->GetTransform().SetLocalRotation(engine::Quaternion::Identity());
  // Without a back picture the item's own renderer plays the animation and the extra layer is
  // emptied. With one, the own renderer shows the back and the layer plays the animation over it.
  // In both cases the collider takes the size of the sprite on the own renderer.
  if (!backSprite) {
    if (m_Collider) m_Collider->SetSize(SpriteWorldSize(first));
    if (layer) layer->sprite = nullptr;
    if (renderer) {
      renderer->sprite = first;
      m_Animation = StartCoroutine(AnimationUtils::Animate(renderer, sprite));
    }
  } else {
    if (renderer) renderer->sprite = backSprite;
    if (m_Collider) m_Collider->SetSize(SpriteWorldSize(backSprite));
    if (layer) {
      layer->sprite = first;
      m_Animation = StartCoroutine(AnimationUtils::Animate(layer, sprite));
    }
  }
  Bad = isBad;
  if (parent) GetTransform().SetParent(parent, false);
  GetTransform().SetLocalPosition({pos.x, pos.y, 0});
  m_HeightLimit = heightLimit;
  m_FallSpeed = fallSpeed;
  // Measured after the sprite is chosen, so that the shown sprite ends up at the wanted size: a 4
  // x 4 sprite with size 2 x 1 gets the scale (0.5, 0.25).
  const engine::Vector2 shown = SpriteWorldSize(renderer ? renderer->sprite : first);
  const engine::Vector3 scale{size.x / shown.x, size.y / shown.y, 1};
  GetTransform().SetLocalScale(scale);
  if (layer) layer->GetTransform().SetLocalScale(scale);
  Initialized = true;
  // The centre of the sway, so it must be read after the parent and the position are set.
  m_InitialX = GetTransform().LocalPosition().x;
  if (engine::ParticleSystem* good = m_GoodItemEffect.Get()) good->Object().SetActive(!Bad);
  if (engine::ParticleSystem* bad = m_BadItemEffect.Get()) bad->Object().SetActive(Bad);
  Magnetized = false;
  m_Magnet.Reset();
}

void BucketDropItem::Update() {
  if (!Initialized) return;
  const float dt = engine::Time::DeltaTime();
  engine::Transform& node = GetTransform();
  if (Magnetized && m_Magnet) {
    // The pull runs at twice the fall speed and does not overshoot: with speed 3 and dt 0.02 a
    // step is at most 0.12. The height limit is not tested while the pull lasts.
    engine::Vector3 next = engine::Vector3::MoveTowards(node.Position(), m_Magnet->Position(), 2 * m_FallSpeed * dt);
    next.z = 0;
    node.SetLocalPosition(next);
  } else if (node.LocalPosition().y > m_HeightLimit) {
    node.SetLocalPosition(FallStep(node.LocalPosition(), m_InitialX, m_SwayFactor, m_FallSpeed, dt));
  } else {
    // The loss is announced and the listeners are called before the return to the pool, because
    // OnDespawn disconnects them.
    StoryPlayerDispatcher::Instance().Dispatch(std::make_shared<BUCKET_LOST_ITEM>(Bad));
    OnItemDestroyed();
    Initialized = false;
    ReturnToPool();
  }
  Spin(m_SpriteRenderer.Get(), m_SpinSpeed);
}

void BucketDropItem::ApplyMagnetPull(engine::Transform* magnet) {
  Magnetized = true;
  m_Magnet = magnet;
}

void BucketDropItem::RemoveItem() {
  // An item that has already left is ignored, so a late call, such as one from the end of a tween,
  // cannot return it to the pool twice.
  if (!Initialized) return;
  OnItemDestroyed();
  Initialized = false;
  ReturnToPool();
}

void BucketDropItem::DisableCollisions() {
  if (engine::BoxCollider2D* collider = m_Collider.Get()) collider->SetEnabled(false);
}

void BucketDropItem::ReturnToPool() {
  m_Animation.Stop();
  Despawn(POOL_ITEMS, this);
}

void BucketDropItem::OnDespawn() { OnItemDestroyed.DisconnectAll(); }

// --- power item ---

void BucketPowerItem::SetDefaults() {
  // Builds a new animation around the template's frames, so pictures given for an earlier use do
  // not carry over into this one.
  m_BackAnimation = std::make_shared<AnimatedSprite>();
  m_BackAnimation->SpriteList = m_DefaultBackFrames;
  m_BackAnimation->Delay = DEFAULT_BACK_FRAME_DELAY;
  m_FrontSprite = m_DefaultSprite;
  if (engine::SpriteRenderer* front = m_FrontLayer.Get()) front->sprite = m_DefaultSprite;
}

void BucketPowerItem::Initialize(engine::Transform* parent, engine::Vector2 size, engine::Vector2 backSize,
                                 float fallSpeed, RandomValue rotSpeed, RandomValue movementFuzzyness,
                                 float heightLimit, std::shared_ptr<engine::Sprite> mainSprite,
                                 std::shared_ptr<AnimatedSprite> backSprite, PowerUpType type) {
  SetDefaults();
  m_Type = type;
  if (mainSprite) {
    m_FrontSprite = mainSprite;
    if (engine::SpriteRenderer* front = m_FrontLayer.Get()) front->sprite = mainSprite;
  }
  // A back animation without frames counts as not given, and the default one stays.
  const bool givenBack = backSprite && !backSprite->SpriteList.empty();
  if (givenBack) m_BackAnimation = backSprite;
  if (auto* collider = GetComponent<engine::BoxCollider2D>())
    collider->SetSize(SpriteWorldSize(givenBack ? backSprite->SpriteList.front() : m_FrontSprite));
  m_BackTask.Stop();
  if (engine::SpriteRenderer* back = m_BackLayer.Get())
    m_BackTask = StartCoroutine(AnimationUtils::Animate(back, m_BackAnimation));
  m_SpinSpeed = Draw(rotSpeed);
  m_SwayFactor = Draw(movementFuzzyness);
  if (parent) GetTransform().SetParent(parent, false);
  m_HeightLimit = heightLimit;
  m_FallSpeed = fallSpeed;
  const engine::Vector2 front = SpriteWorldSize(m_FrontSprite);
  // Scaled by the front picture; the back layer's scale below has to allow for this factor.
  GetTransform().SetLocalScale({size.x / front.x, size.y / front.y, 1});
  if (engine::SpriteRenderer* back = m_BackLayer.Get()) {
    engine::Vector3 backScale{1, 1, 1};
    if (givenBack) {
      // The back layer measures size x backSize in the world, inside the scaled power item.
      const engine::Vector2 frame = SpriteWorldSize(backSprite->SpriteList.front());
      // Example for the width: size 1 and a front of 2 scale the item by 0.5. With backSize 1.5
      // and a frame of 3 the layer gets 1.5 * 2 / 3 = 1, so it shows 3 * 1 * 0.5 = 1.5 units.
      backScale = {backSize.x * front.x / frame.x, backSize.y * front.y / frame.y, 1};
    }
    back->GetTransform().SetLocalScale(backScale);
  }
  m_Initialized = true;
  // No position is passed in, so the sway centres on the x the object has at this point. Place it
  // before this call: a later change of x is overwritten by the next FallStep.
  m_InitialX = GetTransform().LocalPosition().x;
}

void BucketPowerItem::Update() {
  if (!m_Initialized) return;
  engine::Transform& node = GetTransform();
  if (node.LocalPosition().y > m_HeightLimit) {
    node.SetLocalPosition(FallStep(node.LocalPosition(), m_InitialX, m_SwayFactor, m_FallSpeed, engine::Time::DeltaTime()));
  } else {
    // Cleared before OnLost, so a contact that comes afterwards cannot still hand out the power.
    m_Initialized = false;
    m_BackTask.Stop();
    OnLost(this);
  }
  Spin(m_FrontLayer.Get(), m_SpinSpeed);
}

void BucketPowerItem::OnTriggerEnter2D(engine::Collider2D& other) {
  // The shield and the bucket both belong to the bucket: the first contact takes the power.
  if (!m_Initialized || !other.Object().GetComponentInParent<BucketGamePaddleRenderer>()) return;
  // Cleared first, so a second contact finds the item already taken and the power is dispatched
  // once.
  m_Initialized = false;
  StoryPlayerDispatcher::Instance().Dispatch(std::make_shared<BucketPickedPower>(m_Type));
  m_BackTask.Stop();
  OnPickedUp(this);
}

void BucketPowerItem::OnDespawn() {
  OnLost.DisconnectAll();
  OnPickedUp.DisconnectAll();
}

}  // namespace vta
