/*
 * Runs the whack-a-mole screen. Once the assets are loaded, the board starts a spawn loop that
 * takes items from a pool, places them inside the screen rectangle and connects their signals to
 * sounds. An item grows, counts down and ends by a tap or a timeout; either way it dispatches an
 * action and returns to the pool. A first-time hint ends the loop early, and a change in the hint
 * store starts it again. The score display and the hint renderer never touch the items: they react
 * to store events.
 */
#include "storygames/whack/WhacGameBoardRenderer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/media/drawing/Camera.h"
#include "engine/media/images/Sprite.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Physics2DRaycaster.h"
#include "engine/ui/Text.h"
#include "storygames/hints/OnBoardingActions.h"
#include "storygames/hints/OnBoardingControl.h"
#include "storygames/hints/OnBoardingStore.h"
#include "storygames/kit/PoolManager.h"
#include "storygames/kit/PooledEffects.h"
#include "storygames/kit/ScoreLabel.h"
#include "storyplayer/navigation/StoryPlayerDispatcher.h"

namespace vta {

using PoolingSystem::PoolManager;

namespace {

void Dispatch(Flux::ActionPtr action) { StoryPlayerDispatcher::Instance().Dispatch(action); }

bool HasFrames(const std::shared_ptr<AnimatedSprite>& animation) { return animation && !animation->SpriteList.empty(); }

// Pixels divided by pixels per unit: 200 x 100 pixels at 100 per unit give 2 x 1. A missing sprite
// or a density of 0 gives 1 x 1, which avoids the division and still leaves the collider a size.
engine::Vector2 WorldSizeOf(const std::shared_ptr<engine::Sprite>& sprite) {
  if (!sprite || sprite->PixelsPerUnit() <= 0) return {1, 1};
  return {sprite->GetRect().width / sprite->PixelsPerUnit(), sprite->GetRect().height / sprite->PixelsPerUnit()};
}

}  // namespace

// --- item ---

void WhacGamePieceRenderer::OnSpawn() {
  // Items are reused, so the pictures, scale and flags of the previous life are cleared here. A
  // leftover m_ending would make the item ignore taps.
  if (engine::SpriteRenderer* main = m_MainLayer.Get()) main->sprite = nullptr;
  if (engine::SpriteRenderer* back = m_BackLayer.Get()) back->sprite = nullptr;
  m_WhackedSprite.reset();
  m_Scale = {1, 1};
  m_Whacked = false;
  m_ending = false;
}

// Drops the handlers SpawnItem connected; otherwise a reused item would play its sound once for
// every life it has had.
void WhacGamePieceRenderer::OnDespawn() {
  OnPieceWhacked.DisconnectAll();
  OnPieceMissed.DisconnectAll();
  StopAnimations();
  m_countdown.Stop();
}

void WhacGamePieceRenderer::StopAnimations() {
  m_mainTask.Stop();
  m_backTask.Stop();
  m_whackedTask.Stop();
}

void WhacGamePieceRenderer::ReturnToPool() {
  StopAnimations();
  if (PoolingSystem::Pool* pool = PoolManager::GetPool(POOL_ITEMS)) pool->Despawn(this);
}

void WhacGamePieceRenderer::Initialize(engine::Transform* parent, const WhackItem& info, engine::Vector2 scale,
                                       engine::Vector3 position, engine::Vector2 backLayerScale, float despawnTime) {
  GetTransform().SetParent(parent, true);
  engine::SpriteRenderer* main = m_MainLayer.Get();
  if (main) main->sprite = HasFrames(info.ItemAnimation) ? info.ItemAnimation->SpriteList.front() : nullptr;
  m_WhackedSprite = info.WhackedAnim;
  // The size is read from the sprite set just above, so that assignment has to come first.
  if (engine::BoxCollider2D* collider = m_Collider.Get()) collider->SetSize(WorldSizeOf(main ? main->sprite : nullptr));
  m_Scale = scale;
  // Starts at zero size for the tween below to grow.
  GetTransform().SetLocalScale({0, 0, 1});
  GetTransform().SetPosition({position.x, position.y, 1});
  engine::SpriteRenderer* back = m_BackLayer.Get();
  if (back) back->GetTransform().SetLocalScale({backLayerScale.x, backLayerScale.y, 1});
  m_DespawnTime = despawnTime;
  // A single frame stays as a still picture and needs no coroutine.
  if (main && HasFrames(info.ItemAnimation) && info.ItemAnimation->SpriteList.size() > 1)
    m_mainTask = StartCoroutine(AnimationUtils::Animate(main, info.ItemAnimation));
  if (back && HasFrames(info.BackLayerAnim)) {
    back->sprite = info.BackLayerAnim->SpriteList.front();
    if (info.BackLayerAnim->SpriteList.size() > 1) m_backTask = StartCoroutine(AnimationUtils::Animate(back, info.BackLayerAnim));
  }
  const engine::Ref<WhacGamePieceRenderer> self(this);
  // The countdown starts only when the growth is done. With a lifetime of 2 s an untapped item is
  // on screen for 1 + 2 + 0.25 = 3.25 s.
  engine::Tween::Scale(GetTransform(), {m_Scale.x, m_Scale.y, 1}, 1.0f).SetLink(Object()).OnComplete([self] {
    if (self && self->Object().ActiveInHierarchy()) self->m_countdown = self->StartCoroutine(self->Countdown());
  });
}

engine::Routine WhacGamePieceRenderer::Countdown() {
  // A lifetime of 0 goes straight to the shrink. The hint item's largest float never runs down,
  // since subtracting a frame's time from it is lost in rounding.
  float remaining = m_DespawnTime;
  while (remaining > 0) {
    if (m_Whacked) co_return;
    remaining -= engine::Time::DeltaTime();
    co_yield nullptr;
  }
  // Catches a tap made during the last yield, when the time is already used up and the loop ends
  // without testing the flag again.
  if (m_Whacked) co_return;
  // From here on the item is missed; a tap during the shrink no longer counts.
  m_ending = true;
  const engine::Ref<WhacGamePieceRenderer> self(this);
  engine::Tween::Scale(GetTransform(), {0, 0, 1}, 0.25f).SetLink(Object()).OnComplete([self] {
    if (!self) return;
    // The signal goes out before the return to the pool, because OnDespawn disconnects its
    // listeners.
    self->OnPieceMissed();
    Dispatch(std::make_shared<WHACK_LOST_ITEM>());
    self->ReturnToPool();
  });
}

void WhacGamePieceRenderer::OnPointerClick(engine::PointerEventData&) {
  // Without this check a second tap would count twice, and a tap during the timeout shrink would
  // make one item both whacked and lost.
  if (m_Whacked || m_ending) return;
  m_Whacked = true;
  m_ending = true;
  OnPieceWhacked();
  Dispatch(std::make_shared<WHACK_WHACKED_ITEM>());
  if (HasFrames(m_WhackedSprite))
    if (engine::SpriteRenderer* main = m_MainLayer.Get()) {
      main->sprite = m_WhackedSprite->SpriteList.front();
      if (m_WhackedSprite->SpriteList.size() > 1) {
        m_mainTask.Stop();
        m_whackedTask = StartCoroutine(AnimationUtils::Animate(main, m_WhackedSprite));
      }
    }
  engine::Transform& node = GetTransform();
  // A tap can come while the item is still growing, and that tween would compete with the sequence
  // for the same scale.
  engine::Tween::Kill(&node);
  const engine::Ref<WhacGamePieceRenderer> self(this);
  const std::string effect = m_WhacEffect;
  engine::Sequence sequence = engine::Tween::NewSequence();
  // The punch is half the item's scale, so 0.5 for a scale of 1. It takes 0.7 s and the shrink
  // 0.25 s; the effect then appears at the item's position before the item is returned.
  sequence.Append(engine::Tween::PunchScale(node, {m_Scale.x / 2, m_Scale.y / 2, 0}, 0.7f, 10, 1.0f));
  sequence.Append(engine::Tween::Scale(node, {0, 0, 1}, 0.25f));
  sequence.AppendCallback([self, effect] {
    if (self) SpawnPooledEffect(effect, self->GetTransform().Position());
  });
  sequence.OnComplete([self] {
    if (self) self->ReturnToPool();
  });
  sequence.SetTarget(&node).SetLink(Object());
}

// --- board ---

void WhacGameBoardRenderer::Start() {
  // The flag starts out true, so OnDestroy unregisters nothing if Start never ran.
  m_unregistered = false;
  m_store = WhacGameStore::Instance();
  m_audio = GetComponent<engine::AudioSource>();
  m_store->RegisterObserver(this);
  OnBoardingStore::Instance().RegisterObserver(this);
}

void WhacGameBoardRenderer::OnDestroy() {
  // Set only when LoadAssets added the raycaster itself; one the camera already had is left alone.
  if (engine::Physics2DRaycaster* raycaster = m_raycaster.Get()) engine::Destroy(raycaster);
  m_raycaster.Reset();
  if (m_unregistered) return;
  m_unregistered = true;
  // The store may be gone before the board, so its existence is checked before it is fetched.
  if (WhacGameStore::InstanceExists()) WhacGameStore::Instance()->UnregisterObserver(this);
  OnBoardingStore::Instance().UnregisterObserver(this);
}

void WhacGameBoardRenderer::PlayClip(const std::shared_ptr<engine::AudioClip>& clip) {
  if (engine::AudioSource* source = m_audio.Get(); source && clip) source->PlayOneShot(clip);
}

void WhacGameBoardRenderer::Refresh(Flux::EventPtr e) {
  WhacGameStore* store = m_store.Get();
  if (!store) return;
  // Without an event the state is consulted instead, which covers a board that begins observing
  // after the assets were loaded.
  if (!e) {
    if (store->GameState > MiniGameState::Initializing) LoadAssets();
  } else if (Flux::Is<WhacAssetsLoaded>(e)) {
    LoadAssets();
  } else if (Flux::Is<WhacGameEnded>(e)) {
    PlayClip(store->VictoryClip);
  } else if (Flux::Is<OnBordingStateChanged>(e)) {
    // The hint item was tapped: spawning goes on where it paused.
    if (m_built && !m_spawnLoop.IsRunning()) StartSpawnLoop(true);
  }
}

void WhacGameBoardRenderer::LoadAssets() {
  WhacGameStore* store = m_store.Get();
  // Both a null event and WhacAssetsLoaded can lead here; a second pass would start a second spawn
  // loop.
  if (!store || m_built) return;
  m_built = true;
  m_ScreenRect = store->ScreenRect;
  if (engine::Camera* camera = engine::Camera::Main(); camera && !camera->GetComponent<engine::Physics2DRaycaster>())
    m_raycaster = camera->Object().AddComponent<engine::Physics2DRaycaster>();
  // Items look this pool up through their own POOL_ITEMS, so the two constants must keep the same
  // text.
  PoolManager::CreatePool(POOLS_ITEMS, m_ItemTemplate, 10, false, 0, m_Recycler.Get());
  PoolManager::CreatePool(POOLS_EFFECTS, m_WhacEffect, 5, false, 0, m_Recycler.Get());
  StartSpawnLoop(false);
}

float WhacGameBoardRenderer::SpawnInterval() const {
  const WhacGameStore* store = m_store.Get();
  // Without a store the difficulty counts as 0. A value of 4 would give 0.5 s.
  const int difficulty = store ? ToInt(store->Difficulty) : 0;
  // Easy (0) gives an infinite quotient, which the clamp turns into 2 s.
  const float t = difficulty == 0 ? std::numeric_limits<float>::infinity() : 2.0f / static_cast<float>(difficulty);
  return std::clamp(t, 0.2f, 2.0f);
}

void WhacGameBoardRenderer::StartSpawnLoop(bool resumed) { m_spawnLoop = StartCoroutine(SpawnLoop(resumed)); }

engine::Routine WhacGameBoardRenderer::SpawnLoop(bool resumed) {
  const float t = SpawnInterval();
  // A new loop waits a second before its first item; a resumed one goes on at once.
  if (!resumed) co_yield engine::WaitForSeconds{1.0f};
  for (;;) {
    WhacGameStore* store = m_store.Get();
    // Tested on every pass, so the loop ends by itself once the game leaves Playing.
    if (!store || store->GameState != MiniGameState::Playing) co_return;
    if (store->ItemsSprites.empty()) {
      engine::Log::Error("The whack-a-mole game has no items to show");
      co_return;
    }
    if (m_SpawnCount == 0 && store->ShowOnBoarding && !OnBoardingStore::Instance().WhacOnboardingCompleted()) {
      // The hint item waits for its tap and the loop ends here. When Refresh starts it again,
      // m_SpawnCount is 1, so this branch is not taken twice.
      WhacGamePieceRenderer* item = SpawnItem(std::numeric_limits<float>::max());
      if (OnBoardingControl* control = OnBoardingControl::Instance(); control && item)
        control->ShowClickHoverWorldPosition(item->GetTransform().Position());
      co_return;
    }
    SpawnItem(t);
    co_yield engine::WaitForSeconds{t};
  }
}

WhacGamePieceRenderer* WhacGameBoardRenderer::SpawnItem(float despawnTime) {
  WhacGameStore* store = m_store.Get();
  PoolingSystem::Pool* pool = PoolManager::GetPool(POOLS_ITEMS);
  if (!store || !pool || store->ItemsSprites.empty()) return nullptr;
  auto* item = pool->Spawn<WhacGamePieceRenderer>(m_ItemTemplate);
  if (!item) return nullptr;
  // The size is passed as the upper end, so the index is valid only as long as the integer Range
  // leaves that end out: 3 kinds give 0 to 2.
  const WhackItem& kind =
      store->ItemsSprites[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(store->ItemsSprites.size())))];
  // The rectangle runs from the screen's top-right corner to its bottom-left one; the items keep the
  // offsets inside its edges whichever way it runs.
  const engine::Rect& r = m_ScreenRect;
  // With x = 9 and width = -18, left is -9 and right is 9, so items land between -7.75 and 7.75.
  const float left = std::min(r.x, r.x + r.width), right = std::max(r.x, r.x + r.width);
  const float bottom = std::min(r.y, r.y + r.height), top = std::max(r.y, r.y + r.height);
  const engine::Vector3 position{engine::Random::Range(left + SCREEN_OFFSET_X, right - SCREEN_OFFSET_X),
                                 engine::Random::Range(bottom + SCREEN_OFFSET_Y, top - SCREEN_OFFSET_Y), 1};
  item->Initialize(&GetTransform(), kind, store->ItemScale, position, store->BackLayerScale, despawnTime);
  // The handlers stay on the item until it despawns, so they check that the board still exists.
  const engine::Ref<WhacGameBoardRenderer> self(this);
  item->OnPieceWhacked.Connect([self] {
    if (self && self->m_store) self->PlayClip(self->m_store->WhackItemClip);
  });
  item->OnPieceMissed.Connect([self] {
    if (self && self->m_store) self->PlayClip(self->m_store->MissItemClip);
  });
  // Only a successful spawn counts, so a failed one does not use up the hint's turn as first item.
  ++m_SpawnCount;
  return item;
}

// --- score ---

void WhacGameScoreRenderer::Start() {
  if (engine::Text* text = ScoreText.Get()) {
    // The label must not catch taps meant for items behind it.
    text->raycastTarget = false;
    text->text.clear();
  }
  m_store = WhacGameStore::Instance();
  FluxStoreRenderer::Start();
}

void WhacGameScoreRenderer::Refresh(Flux::EventPtr e) {
  WhacGameStore* store = m_store.Get();
  if (!store) return;
  if (!e) {
    if (store->GameState > MiniGameState::Initializing) LoadAssets();
  } else if (Flux::Is<WhacAssetsLoaded>(e)) {
    LoadAssets();
  } else if (Flux::Is<WhacScoreChanged>(e) || Flux::Is<WhacGameEnded>(e)) {
    // m_startColor is the colour ApplyStyle returned in LoadAssets, or white before that.
    if (engine::Text* text = ScoreText.Get()) ScoreLabel::Pulse(*text, 1.2f, PointEarnedTextColor, m_startColor, PULSE_TIME);
    ShowScore();
  }
}

void WhacGameScoreRenderer::LoadAssets() {
  WhacGameStore* store = m_store.Get();
  engine::Text* text = ScoreText.Get();
  if (!store || !text) return;
  m_startColor = ScoreLabel::ApplyStyle(*text, store->ScoreAttributes);
  ShowScore();
}

void WhacGameScoreRenderer::ShowScore() {
  WhacGameStore* store = m_store.Get();
  if (engine::Text* text = ScoreText.Get(); text && store)
    text->text = ScoreLabel::Format(store->ScoreAttributes, store->CurrentScore, store->TargetScore);
}

// --- hint ---

void WhacGameOnBoarding::Refresh(Flux::EventPtr e) {
  if (!e || !HintingGame()) return;
  const OnBoardingStore& hints = OnBoardingStore::Instance();
  if (Flux::Is<WhacScoreChanged>(e)) {
    // Only reports the hint as done. The hand is hidden when the hint store answers with
    // OnBordingStateChanged, the same event that lets the board resume spawning.
    if (!hints.WhacOnboardingCompleted()) Dispatch(std::make_shared<ONBOARDING_WHAC_WHACKED>());
  } else if (Flux::Is<OnBordingStateChanged>(e)) {
    OnBoardingControl* control = OnBoardingControl::Instance();
    if (hints.WhacOnboardingCompleted() && control && control->Showing()) control->Hide();
  }
}

}  // namespace vta
