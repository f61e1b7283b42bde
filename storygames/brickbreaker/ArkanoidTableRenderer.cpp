/*
 * Builds the wall of blocks, drops power-ups on a timer and plays the final sound. Refresh reacts
 * to store events and LoadAssets lays out the grid once the parameters are in the store. Blocks
 * and power-ups come from pools and are set up anew by Initialize on each spawn; a destroyed block
 * calls back into the field, a finished power-up fires a signal that returns it to its pool. The
 * field reports to the store through dispatched actions, and its count of destructible blocks
 * decides when the wall is cleared.
 */
#include "storygames/brickbreaker/ArkanoidTableRenderer.h"

#include <cmath>
#include <functional>

#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/media/drawing/Camera.h"
#include "engine/media/drawing/Material.h"
#include "engine/media/drawing/ParticleSystem.h"
#include "engine/media/images/Sprite.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/device/screen/Screen.h"
#include "storygames/brickbreaker/ArkanoidBall.h"
#include "storygames/brickbreaker/ArkanoidPaddleRenderer.h"
#include "storygames/brickbreaker/ArkanoidStore.h"
#include "storygames/kit/PoolManager.h"
#include "storygames/kit/PooledEffects.h"
#include "storyplayer/navigation/StoryPlayerDispatcher.h"

namespace vta {

using PoolingSystem::PoolManager;

namespace {

void Dispatch(Flux::ActionPtr action) { StoryPlayerDispatcher::Instance().Dispatch(action); }

}  // namespace

// --- block ---

void ArkanoidBlock::Awake() {
  m_SpriteRenderer = GetComponent<engine::SpriteRenderer>();
  m_Collider = GetComponent<engine::BoxCollider2D>();
}

// Blocks are pooled, so each field that depends on the kind is written here, leaving nothing from
// an earlier use. Position and scale are set by the field's LoadAssets.
void ArkanoidBlock::Initialize(ArkanoidTableRenderer* field, const ArkanoidBlockInfo& kind) {
  m_Parent = field;
  if (engine::SpriteRenderer* renderer = m_SpriteRenderer.Get()) {
    renderer->sprite = kind.BlockImage;
    renderer->color = kind.BlockColor;
  }
  m_DamagedSprite = kind.DamagedImage;
  // Health is held to 1 to 5: a kind with 0 still takes one hit, one with 9 takes five.
  m_HealthPoints = std::clamp(kind.Health, 1, 5);
  IsIndestructible = kind.Indestructible;
  if (engine::SpriteRenderer* front = FrontLayer.Get()) {
    // Switching the layer off matters for a reused block, which may still hold the front sprite of
    // its previous kind.
    front->SetEnabled(kind.FrontLayer != nullptr);
    if (kind.FrontLayer) front->sprite = kind.FrontLayer;
  }
  if (engine::BoxCollider2D* collider = m_Collider.Get()) {
    // This is the sprite's unscaled size; the block's own scale then brings the collider to the
    // same extent as the picture.
    const engine::Vector2 size = SpriteWorldSize(kind.BlockImage);
    collider->SetSize(size);
  }
}

// Takes one health point per hit. With health 2 the first hit shows the damaged sprite and
// flashes, the second hands the block to the field, which despawns it.
void ArkanoidBlock::DamageBlock() {
  if (IsIndestructible) return;
  --m_HealthPoints;
  if (m_DamagedSprite)
    if (engine::SpriteRenderer* renderer = m_SpriteRenderer.Get()) renderer->sprite = m_DamagedSprite;
  if (m_HealthPoints > 0) {
    Flash();
    return;
  }
  // The tween must end before the block goes back to the pool, or it would go on tinting a block
  // that is out of play.
  m_FlashSequence.Kill();
  if (ArkanoidTableRenderer* field = m_Parent.Get()) field->OnBlockDestroyed(this);
}

void ArkanoidBlock::Flash() {
  // A second hit within the flash restarts it; two running sequences would both write the same
  // colour.
  m_FlashSequence.Kill();
  engine::SpriteRenderer* renderer = m_SpriteRenderer.Get();
  if (!renderer) return;
  std::shared_ptr<engine::Material> material = renderer->GetMaterial();
  if (!material) return;
  // The lambdas hold the material by shared pointer, so it lives at least as long as they do.
  auto get = [material] { return material->GetColor("_AddColor"); };
  auto set = [material](engine::Color c) { material->SetColor("_AddColor", c); };
  m_FlashSequence = engine::Tween::NewSequence();
  // The flash takes 0.6 seconds: 0.3 up to the flash colour and 0.3 back to zero, which adds
  // nothing to the sprite.
  m_FlashSequence.Append(engine::Tween::To(get, set, m_FlashColor, 0.3f));
  m_FlashSequence.Append(engine::Tween::To(get, set, m_NoFlashColor, 0.3f));
  m_FlashSequence.SetLink(*this);
}

// Covers a block that is disabled in mid-flash without having been destroyed.
void ArkanoidBlock::OnDisable() { m_FlashSequence.Kill(); }

// --- power-up ---

void ArkanoidPowerUp::OnDespawn() {
  // DropPowerUp connects fresh handlers on each spawn. Without this, a reused power-up would run
  // the old ones too and be despawned more than once.
  OnLost.DisconnectAll();
  OnPickedUp.DisconnectAll();
}

void ArkanoidPowerUp::StopBackAnimation() { m_BackAnimation.Stop(); }

// Sets up a spawned power-up: the sprites given replace the template's own, the size is reached by
// scaling, and m_Initialized goes up last, which lets Update and the trigger handler act.
void ArkanoidPowerUp::Initialize(engine::Transform* parent, engine::Vector2 size, engine::Vector2 backSize,
                                 float heightLimit, SpritePtr frontSprite, AnimatedSpritePtr backAnimation,
                                 Arkanoid::PowerUpType type) {
  m_Collider = GetComponent<engine::BoxCollider2D>();
  SpritePtr front = m_MainSprite;
  // The template's frames are the fallback, at 0.05 between frames; a given animation replaces the
  // whole object and so brings its own delay.
  m_BackAnimatedSprite = std::make_shared<AnimatedSprite>(m_BackSprites);
  m_BackAnimatedSprite->Delay = 0.05f;
  m_Type = type;
  if (frontSprite) front = frontSprite;
  if (backAnimation) m_BackAnimatedSprite = backAnimation;
  if (engine::SpriteRenderer* layer = m_FrontLayer.Get()) layer->sprite = front;
  if (engine::BoxCollider2D* collider = m_Collider.Get()) {
    // The collider follows the first frame of the given back animation, or the front sprite if
    // there is no such frame.
    const SpritePtr& shape =
        backAnimation && !backAnimation->SpriteList.empty() ? backAnimation->SpriteList.front() : front;
    collider->SetSize(SpriteWorldSize(shape));
  }
  // Stops the animation of an earlier use before a new one starts on the same layer.
  StopBackAnimation();
  if (engine::SpriteRenderer* layer = m_BackLayer.Get())
    m_BackAnimation = StartCoroutine(AnimationUtils::Animate(layer, m_BackAnimatedSprite));
  if (parent) GetTransform().SetParent(parent, false);
  m_HeightLimit = heightLimit;
  m_Speed = 3;
  const engine::Vector2 frontSize = SpriteWorldSize(front);
  // A sprite 0.5 wide shown at size 1 needs scale 2. Both sprite dimensions must be nonzero.
  const engine::Vector2 scale{size.x / frontSize.x, size.y / frontSize.y};
  GetTransform().SetLocalScale({scale.x, scale.y, 1});
  // Dividing by the parent's scale cancels it. With size 1, backSize 1.5, a frame 0.5 wide and
  // scale 2, the result is 1.5 * 1 / 0.5 / 2 = 1.5, which shows as 0.5 * 1.5 * 2 = 1.5 units. The
  // fallback frames leave this layer's scale alone.
  if (backAnimation && m_BackLayer) {
    const engine::Vector2 backFrame =
        SpriteWorldSize(backAnimation->SpriteList.empty() ? nullptr : backAnimation->SpriteList.front());
    // The back layer measures backSize times the power-up's size, inside the scaled power-up.
    m_BackLayer->GetTransform().SetLocalScale(
        {backSize.x * size.x / backFrame.x / scale.x, backSize.y * size.y / backFrame.y / scale.y, 1});
  }
  m_Initialized = true;
}

// Falls by m_Speed units per second in local space until it reaches the height limit, then reports
// itself lost.
void ArkanoidPowerUp::Update() {
  if (!m_Initialized) return;
  engine::Vector3 p = GetTransform().LocalPosition();
  if (p.y > m_HeightLimit) {
    p.y -= m_Speed * engine::Time::DeltaTime();
    GetTransform().SetLocalPosition(p);
    return;
  }
  StopBackAnimation();
  // Cleared before the signal, so that one power-up can't be both lost and picked up, or despawned
  // twice.
  m_Initialized = false;
  OnLost(this);
}

void ArkanoidPowerUp::OnTriggerEnter2D(engine::Collider2D& other) {
  if (!m_Initialized) return;
  engine::SceneObject& object = other.Object();
  // Falling past blocks and shots has no effect. Any other collider ends the power-up through
  // OnPickedUp, but the action that grants the power needs the paddle or a ball.
  if (object.GetComponentInParent<ArkanoidBlock>() || object.GetComponentInParent<ArkanoidProjectile>()) return;
  const bool paddleOrBall = object.GetComponentInParent<ArkanoidPaddleRenderer>() ||
                            object.GetComponentInParent<ArkanoidBall>();
  if (paddleOrBall && m_Type != Arkanoid::PowerUpType::None) Dispatch(std::make_shared<MG_PICK_POWERUP>(m_Type));
  StopBackAnimation();
  m_Initialized = false;
  OnPickedUp(this);
}

// --- field ---

void ArkanoidTableRenderer::Start() {
  // Refresh does nothing while this reference is empty, so it is set before the base class starts.
  m_GStore = ArkanoidStore::Instance();
  FluxStoreRenderer::Start();
}

void ArkanoidTableRenderer::Refresh(Flux::EventPtr e) {
  ArkanoidStore* store = m_GStore.Get();
  if (!store) return;
  // A call without an event is a chance to catch up: if the store finished loading before this
  // renderer listened, the wall is built now. m_Built keeps this path from building it twice.
  if (!e) {
    if (!m_Built && store->GameState > MiniGameState::Initializing) LoadAssets();
    return;
  }
  if (Flux::Is<ArkanoidAssetsLoaded>(e)) {
    LoadAssets();
  } else if (auto ended = Flux::As<ArkanoidGameEnded>(e)) {
    m_Spawning = false;
    StartCoroutine(PlayEndSound(ended->Victory));
  } else if (Flux::Is<ArkanoidPickedPower>(e)) {
    store->PlayOneShot(m_PowerUpPickupClip);
  } else if (Flux::Is<ArkanoidPaddleDrag>(e)) {
    // Power-ups wait for the player's first drag.
    m_Spawning = true;
  } else if (Flux::Is<ArkanoidAddNewBall>(e)) {
    // A new ball puts the next drop off by three seconds. With an interval of 10 and the timer at
    // 6, it falls to 3 and 7 seconds remain instead of 4; the timer may go below zero.
    m_PowerUpTimer -= 3;
  }
}

// On a win this second comes on top of the store's own, so the sound plays about two seconds after
// the last block.
engine::Routine ArkanoidTableRenderer::PlayEndSound(bool victory) {
  co_yield engine::WaitForSeconds{1.0f};
  if (ArkanoidStore* store = m_GStore.Get()) store->PlayOneShot(victory ? store->VictoryClip : store->DefeatClip);
}

void ArkanoidTableRenderer::LoadAssets() {
  ArkanoidStore* store = m_GStore.Get();
  if (!store) return;
  m_Built = true;

  PoolManager::CreatePool(POOL_POWERUPS, m_PowerUpTemplate, 2, false, 0, m_RecycleBin.Get());
  if (PoolingSystem::Pool* effects = PoolManager::GetPool(POOL_EFFECTS))
    PoolManager::CreatePoolOptionsContainer(effects, m_BlockDestroyedEffect, 2, false, 0);
  if (store->PowerUpPickupClip) m_PowerUpPickupClip = store->PowerUpPickupClip;

  // Choosing between the list and a temporary makes a copy, which the reference keeps alive to the
  // end of this method. The candidates below point into that copy, so they must not be stored
  // beyond it.
  const auto& kinds = store->BlockList ? *store->BlockList : std::vector<ArkanoidBlockInfo>{};
  bool anyIndestructible = false;
  for (const auto& kind : kinds) anyIndestructible = anyIndestructible || kind.Indestructible;
  m_UseIndestructibleBlocks = anyIndestructible && store->MaxNumberIndestructibleBlocks > 0;

  if (const engine::Camera* camera = engine::Camera::Main())
    m_ScreenHeightOffset =
        camera->ScreenToWorldPoint({0, HEIGHT_OFFSET_PERCENTAGE * static_cast<float>(engine::Screen::Height()), 0}).y;
  m_NumBlocks = 0;
  // Starting half way makes the first drop come sooner: with an interval of 10, five seconds after
  // the first drag.
  m_PowerUpTimer = store->TimeBetweenPowerUpDrops * 0.5f;
  if (kinds.empty()) {
    Dispatch(std::make_shared<AK_GENERATED_BLOCKS>(0));
    return;
  }

  // The first kind's image sets the scale for the whole wall, so blocks match BlockSize as long as
  // the images share one size.
  const engine::Vector2 imageSize = SpriteWorldSize(kinds.front().BlockImage);
  const engine::Vector3 blockScale{store->BlockSize.x / imageSize.x, store->BlockSize.y / imageSize.y, 1};
  // The half-width is cut to whole units first, then the quotient: a right edge of 8.889 gives 2 *
  // 8 = 16 units, which is 16 columns of width 1 or 10 of width 1.5.
  const int columns =
      static_cast<int>(static_cast<float>(2 * static_cast<int>(store->ScreenRight())) / store->BlockSize.x);
  // Kept as a float, so the loop below rounds up: a sum of 3 with blocks 0.4 high gives 7.5, and
  // rows 0 to 7 are laid.
  const float rows = static_cast<float>(ToInt(store->Difficulty) + 2) / store->BlockSize.y;
  PoolManager::CreatePool(POOL_BLOCKS, m_BlockTemplate, columns * static_cast<int>(rows), false, 0,
                          m_RecycleBin.Get());
  PoolingSystem::Pool* blocks = PoolManager::GetPool(POOL_BLOCKS);

  std::vector<const ArkanoidBlockInfo*> candidates;
  for (const auto& kind : kinds)
    if (!kind.Indestructible) candidates.push_back(&kind);

  for (int row = 0; static_cast<float>(row) < rows; ++row) {
    // Positions are block centres. From a top of 2.5 with unit blocks the rows lie at 2, 1 and so
    // on; a left edge of -8.889 is cut to -8, so the first column is at -7.5.
    const float y = m_ScreenHeightOffset - store->BlockSize.y / 2 - static_cast<float>(row) * store->BlockSize.y;
    float x = std::trunc(store->ScreenLeft()) + store->BlockSize.x / 2;
    // x advances in the loop header so that an empty or skipped cell still takes up its place.
    for (int column = 0; column < columns; ++column, x += store->BlockSize.x) {
      const ArkanoidBlockInfo* kind = PickKind(candidates);
      if (!kind) {
        ++m_EmptyBlocksCount;
        continue;
      }
      auto* block = blocks ? blocks->Spawn<ArkanoidBlock>(m_BlockTemplate) : nullptr;
      if (!block) continue;
      block->GetTransform().SetParent(&GetTransform(), false);
      block->GetTransform().SetLocalPosition({x, y, 0});
      block->GetTransform().SetLocalScale(blockScale);
      block->Initialize(this, *kind);
      // Indestructible blocks stay out of m_NumBlocks; otherwise the count could not reach zero
      // and the wall would never be cleared.
      if (kind->Indestructible)
        ++m_IndestructibleBlocksCount;
      else
        ++m_NumBlocks;
    }
  }
  Dispatch(std::make_shared<AK_GENERATED_BLOCKS>(m_NumBlocks));
}

// Draws the kind for one cell, null meaning an empty one. The empty draw comes first, at one
// chance in five, until the allowed number of gaps is used up.
const ArkanoidBlockInfo* ArkanoidTableRenderer::PickKind(const std::vector<const ArkanoidBlockInfo*>& candidates) {
  ArkanoidStore* store = m_GStore.Get();
  if (store->MaxNumberEmptyBlocks > 0 && m_EmptyBlocksCount < store->MaxNumberEmptyBlocks &&
      engine::Random::Range(0, 5) == 2)
    return nullptr;
  // While the indestructible quota lasts, the draw is from the full list and may still give a
  // destructible kind; after that it is from the candidates alone.
  const auto& kinds = *store->BlockList;
  if (m_UseIndestructibleBlocks && m_IndestructibleBlocksCount < store->MaxNumberIndestructibleBlocks)
    return &kinds[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(kinds.size())))];
  // A list of indestructible kinds only leaves nothing to draw: the cell stays empty.
  if (candidates.empty()) return nullptr;
  return candidates[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(candidates.size())))];
}

// The timer runs during play and after the first drag; each drop restarts it from zero.
void ArkanoidTableRenderer::Update() {
  ArkanoidStore* store = m_GStore.Get();
  if (!m_Spawning || !store || store->GameState != MiniGameState::Playing) return;
  m_PowerUpTimer += engine::Time::DeltaTime();
  if (m_PowerUpTimer >= store->TimeBetweenPowerUpDrops) {
    DropPowerUp();
    m_PowerUpTimer = 0;
  }
}

void ArkanoidTableRenderer::DropPowerUp() {
  ArkanoidStore* store = m_GStore.Get();
  PoolingSystem::Pool* pool = PoolManager::GetPool(POOL_POWERUPS);
  if (!store || !pool) return;
  // The upper bound is exclusive, so the type is 1 or 2.
  const auto type = static_cast<Arkanoid::PowerUpType>(engine::Random::Range(1, 3));
  auto* powerUp = pool->Spawn<ArkanoidPowerUp>(m_PowerUpTemplate);
  if (!powerUp) return;
  m_CurrentPowerUp = powerUp;
  const std::string collected = m_PowerCollectedEffect;
  // The handler holds its own copy of the effect's name and looks the pool up when it runs, so it
  // doesn't depend on this field. The effect is spawned first, while the piece is still in place.
  powerUp->OnPickedUp.Connect([collected](engine::Component* piece) {
    SpawnPooledEffect(collected, piece->GetTransform().Position());
    if (PoolingSystem::Pool* p = PoolManager::GetPool(POOL_POWERUPS)) p->Despawn(piece);
  });
  powerUp->OnLost.Connect([](engine::Component* piece) {
    if (PoolingSystem::Pool* p = PoolManager::GetPool(POOL_POWERUPS)) p->Despawn(piece);
  });
  const float x = engine::Random::Range(store->ScreenLeft() + 0.2f, store->ScreenRight() - 0.2f);
  powerUp->GetTransform().SetPosition({x, m_ScreenHeightOffset, 1});
  powerUp->Initialize(&GetTransform(), store->PowerUpSize, store->PowerUpBackSize, store->ScreenBottom(),
                      store->PowerUpSprite, store->BackPowerUpSprite, type);
}

// Called by a block whose health has run out. Its position is read for the effect before the pool
// takes it back.
void ArkanoidTableRenderer::OnBlockDestroyed(ArkanoidBlock* block) {
  ArkanoidStore* store = m_GStore.Get();
  SpawnPooledEffect(m_BlockDestroyedEffect, block->GetTransform().Position());
  if (PoolingSystem::Pool* pool = PoolManager::GetPool(POOL_BLOCKS)) pool->Despawn(block);
  // This action has to precede AK_BLOCKS_CLEARED, which closes the match: in the other order the
  // store would ignore the last block and its score.
  Dispatch(std::make_shared<AK_BLOCK_DESTROYED>());
  --m_NumBlocks;
  if (m_NumBlocks == 0) Dispatch(std::make_shared<AK_BLOCKS_CLEARED>());
  if (store) store->PlayOneShot(store->BlockDestroyedClip);
}

}  // namespace vta
