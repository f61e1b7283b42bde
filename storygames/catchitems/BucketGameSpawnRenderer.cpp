/*
 * Feeds the game with falling objects taken from two pools. The bucket's first move starts a
 * coroutine that drops items at a fixed interval, while Update runs a separate timer for power
 * items; both go on only while the store is in Playing. Items and power items draw their columns
 * from the same set of spots. Items that are falling are also listed in shared engine state, which
 * other objects can read without knowing this renderer.
 */
#include "storygames/catchitems/BucketGameSpawnRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/EngineState.h"
#include "engine/core/Time.h"
#include "engine/device/screen/Screen.h"
#include "engine/math/Random.h"
#include "engine/media/drawing/Camera.h"
#include "storygames/kit/PoolManager.h"
#include "storygames/kit/PooledEffects.h"

namespace vta {

using PoolingSystem::PoolManager;

namespace {

struct FallingItems {
  std::vector<engine::Ref<BucketDropItem>> items;
};

}  // namespace

std::vector<engine::Ref<BucketDropItem>>& BucketGameSpawnRenderer::ActiveItems() {
  return engine::EngineState<FallingItems>().items;
}

float BucketGameSpawnRenderer::SpawnInterval(MinigameDifficulty difficulty) {
  // Each difficulty step takes 0.18 s off 1.2 s. Step 1 gives 1.02, which the upper bound cuts to
  // 1.0, and step 3 gives 0.66.
  return std::clamp(SPAWN_DELAY - 0.15f * SPAWN_DELAY * static_cast<float>(ToInt(difficulty)), 0.1f, 1.0f);
}

void BucketGameSpawnRenderer::Start() {
  m_Store = BucketGameStore::Instance();
  FluxStoreRenderer::Start();
  BucketGameStore* store = m_Store.Get();
  // World y grows upwards and the rect's height is negative, so y plus height is the bottom edge.
  // With a top of 5 and a height of -10 the floor lies at -6.2, below the visible area.
  m_Floor = store->ScreenRect.y + store->ScreenRect.height - SpawnVerticalPadding;
  if (const engine::Camera* camera = engine::Camera::Main())
    m_ScreenTopOffset = camera->ScreenToWorldPoint({0, static_cast<float>(engine::Screen::Height()) + 10, 0}).y;
  m_AudioSource = GetComponent<engine::AudioSource>();
  // Starting half full brings the first power item after about 5 s of spawning instead of 10.
  m_PowerUpTimer = TIME_BETWEEN_POWERUPS * 0.5f;
  // Taken once from the values the store holds at this moment: a base of 2.5 at difficulty step 3
  // gives 5.5.
  m_FallSpeed = store->ItemFallBaseSpeed + static_cast<float>(ToInt(store->Difficulty));
  // The list is not a member, so entries from an earlier game could still be in it.
  ActiveItems().clear();
  PoolManager::CreatePool(POOLS_ITEMS, m_ItemTemplate, 20, false, 0, m_PoolContainer.Get());
  PoolManager::CreatePool(POOL_POWERUPS, m_PowerUpTemplate, 2, false, 0, m_PoolContainer.Get());
}

void BucketGameSpawnRenderer::Refresh(Flux::EventPtr e) {
  if (!e) return;
  if (Flux::Is<BucketObjectMoved>(e)) {
    // Every further move raises the same event; the flag keeps a second loop from starting beside
    // the first.
    if (!m_Spawning) StartCoroutine(SpawnLoop());
  } else if (Flux::Is<BucketGameEnded>(e)) {
    if (engine::AudioSource* source = m_AudioSource.Get(); source && m_Store) {
      source->clip = m_Store->VictoryClip;
      if (source->clip) source->Play();
    }
    m_Spawning = false;
  }
}

void BucketGameSpawnRenderer::CreateSpawnPoints() {
  const BucketGameStore* store = m_Store.Get();
  const float left = store->ScreenRect.x, width = store->ScreenRect.width, p = SpawnHorizontalPadding;
  m_SpawnPoints.clear();
  for (int k = 0; k < NUM_SPOTS; ++k) {
    // With left -5, width 10 and padding 0.5 the columns run from -4.5 to 4.05 in steps of 0.95. A
    // screen narrower than eleven paddings yields fewer than ten: at width 4 the tenth would pass
    // the right limit, so nine remain.
    const float x = left + p + static_cast<float>(k) * (width - p) / NUM_SPOTS;
    if (x > left + width - p) break;
    m_SpawnPoints.push_back({true, x});
  }
}

engine::Routine BucketGameSpawnRenderer::SpawnLoop() {
  CreateSpawnPoints();
  const float interval = SpawnInterval(m_Store->Difficulty);
  m_Spawning = true;
  // The state is read again after each wait, so the loop ends at its next wake-up once play is
  // over. The interval stays as computed at the start.
  while (m_Store && m_Store->GameState == MiniGameState::Playing) {
    if (PoolingSystem::Pool* pool = PoolManager::GetPool(POOLS_ITEMS))
      SpawnItem(pool->Spawn<BucketDropItem>(m_ItemTemplate));
    co_yield engine::WaitForSeconds{interval};
  }
}

BucketGameSpawnRenderer::SpawnPoint BucketGameSpawnRenderer::GetRandomSpot() {
  if (m_SpawnPoints.empty()) return {};
  // Refilling happens at the start of a draw, once all the spots are used up. The last column of
  // one round can therefore be the first of the next.
  if (std::none_of(m_SpawnPoints.begin(), m_SpawnPoints.end(), [](const SpawnPoint& s) { return s.Enabled; }))
    for (SpawnPoint& spot : m_SpawnPoints) spot.Enabled = true;
  std::vector<size_t> enabled;
  for (size_t i = 0; i < m_SpawnPoints.size(); ++i)
    if (m_SpawnPoints[i].Enabled) enabled.push_back(i);
  const SpawnPoint drawn = m_SpawnPoints[enabled[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(enabled.size())))]];
  // The draw is a copy, so the original is found again by its position and taken out of the round.
  // Power items use up columns here too.
  for (SpawnPoint& spot : m_SpawnPoints)
    if (std::fabs(spot.XPosition - drawn.XPosition) <= 0.01f) spot.Enabled = false;
  return drawn;
}

void BucketGameSpawnRenderer::SpawnItem(BucketDropItem* item) {
  BucketGameStore* store = m_Store.Get();
  if (!item || !store) return;
  const float r = engine::Random::Range(0.0f, 12.0f);
  // The threshold rises with difficulty: 5.2 of 12 at step 0, about 43% bad, and 5.8 of 12 at step
  // 3, about 48%. Without bad pictures every drop is good.
  const bool bad =
      r < static_cast<float>(ToInt(store->Difficulty) + 1) / 5.0f + 5.0f && !store->BadImages.empty();
  const SpawnPoint spot = GetRandomSpot();
  const auto& images = bad ? store->BadImages : store->GoodImages;
  std::shared_ptr<AnimatedSprite> picture;
  if (!images.empty()) picture = images[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(images.size())))];
  const auto back = bad ? store->BadItemBackImage : store->GoodItemBackImage;
  // One factor scales both axes, which keeps the proportions; a variance of 0.25 gives 0.75 to
  // 1.25 times the item size.
  const float variance = engine::Random::Range(-store->ItemSizeVariance, store->ItemSizeVariance);
  const engine::Vector2 size = store->ItemSize + store->ItemSize * variance;
  item->Initialize(&GetTransform(), {spot.XPosition, store->ScreenRect.y + SpawnVerticalPadding}, size,
                   engine::Vector2{0.7f, 0.7f}, m_FallSpeed, store->BackItemRotationSpeed, store->MovementFuzzyness,
                   m_Floor, picture, back, bad);
  if (!item->Initialized) {
    // A drop without a picture (a document without good items) is not left hanging: it goes back at once.
    if (PoolingSystem::Pool* pool = PoolManager::GetPool(POOLS_ITEMS)) pool->Despawn(item);
    return;
  }
  // Listed only after a successful initialization, so the magnet never sees a drop that was handed
  // straight back. The handler removes the item again when it reports its destruction.
  ActiveItems().emplace_back(item);
  const engine::Ref<BucketDropItem> ref(item);
  item->OnItemDestroyed.Connect([ref] {
    auto& active = ActiveItems();
    active.erase(std::remove(active.begin(), active.end(), ref), active.end());
  });
}

void BucketGameSpawnRenderer::Update() {
  if (m_Spawning) UpdatePowerSpawning();
}

void BucketGameSpawnRenderer::UpdatePowerSpawning() {
  if (!m_Store || m_Store->GameState != MiniGameState::Playing) return;
  m_PowerUpTimer += engine::Time::DeltaTime();
  if (m_PowerUpTimer >= TIME_BETWEEN_POWERUPS) {
    SpawnPowerUp();
    // Reset even if no power item could be spawned, so the next attempt comes a full period later.
    m_PowerUpTimer = 0;
  }
}

void BucketGameSpawnRenderer::SpawnPowerUp() {
  BucketGameStore* store = m_Store.Get();
  PoolingSystem::Pool* pool = PoolManager::GetPool(POOL_POWERUPS);
  if (!store || !pool) return;
  const auto type = engine::Random::Range(0, 2) == 0 ? BucketPowerType::Magnet : BucketPowerType::Shield;
  auto* power = pool->Spawn<BucketPowerItem>(m_PowerUpTemplate);
  if (!power) return;
  m_CurrentPowerUp = power;
  // Copied so that the handler holds its own string and does not depend on this renderer.
  const std::string effect = m_PowerTakenEffect;
  power->OnPickedUp.Connect([effect](engine::Component* piece) {
    // The effect needs the piece's position, so it is placed before the piece returns to the pool.
    SpawnPooledEffect(effect, piece->GetTransform().Position());
    if (PoolingSystem::Pool* p = PoolManager::GetPool(POOL_POWERUPS)) p->Despawn(piece);
  });
  power->OnLost.Connect([](engine::Component* piece) {
    if (PoolingSystem::Pool* p = PoolManager::GetPool(POOL_POWERUPS)) p->Despawn(piece);
  });
  // Power items start 10 pixels above the screen's top edge and fall at the base speed, without
  // the difficulty bonus that ordinary items get.
  power->GetTransform().SetPosition({GetRandomSpot().XPosition, m_ScreenTopOffset, 1});
  power->Initialize(&GetTransform(), store->PowerSize, store->PowerBackSize, store->ItemFallBaseSpeed,
                    store->BackItemRotationSpeed, store->MovementFuzzyness, m_Floor, store->PowerSprite,
                    store->PowerBackSprite, type);
}

void BucketGameSpawnRenderer::PlayClip(const std::shared_ptr<engine::AudioClip>& clip) {
  if (engine::AudioSource* source = m_AudioSource.Get(); source && clip) source->PlayOneShot(clip);
}

}  // namespace vta
