/*
 * Runs the board of a pairs game: it builds and deals the cards, judges each two picks, hints at a
 * pair after idle time and drops power-ups that reveal cards. Store events arrive in Refresh,
 * which builds the board once through LoadAssets; the end of the deal sets m_Ready, and from then
 * on Update drives the hint and power-up timers. Turns and power-ups share the picks m_first and
 * m_second, the input blocker and the idle clock m_lastMatchMs, so a change to one has to respect
 * the other. A small observer at the end advances the first-time hints.
 */
#include "storygames/cardpairs/MemBoardRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/device/screen/Screen.h"
#include "engine/math/Random.h"
#include "engine/media/drawing/Camera.h"
#include "engine/media/drawing/ParticleSystem.h"
#include "engine/media/images/Sprite.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "storygames/cardpairs/MemCard.h"
#include "storygames/hints/OnBoardingActions.h"
#include "storygames/hints/OnBoardingControl.h"
#include "storygames/hints/OnBoardingStore.h"
#include "storygames/kit/PoolManager.h"
#include "storygames/kit/PooledEffects.h"
#include "storyplayer/navigation/StoryPlayerDispatcher.h"

namespace vta {

using PoolingSystem::PoolManager;

namespace {

void Dispatch(Flux::ActionPtr action) { StoryPlayerDispatcher::Instance().Dispatch(action); }

int64_t NowMs() { return engine::Clock::UnixMilliseconds(); }

// World size is pixels over pixels per unit: a 200 x 300 sprite at 100 per unit gives 2 x 3. A
// missing sprite or a non-positive density gives 1 x 1, so Initialize still has something to
// divide by.
engine::Vector2 WorldSizeOf(const std::shared_ptr<engine::Sprite>& sprite) {
  if (!sprite || sprite->PixelsPerUnit() <= 0) return {1, 1};
  return {sprite->GetRect().width / sprite->PixelsPerUnit(), sprite->GetRect().height / sprite->PixelsPerUnit()};
}

}  // namespace

// --- power-up ---

void MemGamePowerUp::SetDefaults() {
  // Makes a new animation instead of changing the current one, because m_backAnimation may point
  // at the animation handed to Initialize, which others share.
  m_backAnimation = std::make_shared<AnimatedSprite>();
  m_backAnimation->SpriteList = m_DefaultBackFrames;
  m_backAnimation->Delay = 0.05f;
  m_picture = m_DefaultPicture;
}

// Starts from the defaults because a pooled piece may be on its second use; without that, a null
// sprite would leave the previous piece's picture in place.
void MemGamePowerUp::Initialize(std::shared_ptr<engine::Sprite> mainSprite, std::shared_ptr<AnimatedSprite> backSprite,
                                MemPowerUpType type, engine::Vector2 size, engine::Vector2 backSize) {
  SetDefaults();
  m_type = type;
  if (mainSprite) m_picture = std::move(mainSprite);
  if (backSprite) m_backAnimation = std::move(backSprite);
  if (engine::SpriteRenderer* picture = m_Picture.Get()) picture->sprite = m_picture;
  // The old animation has to stop first, or two coroutines would drive the same renderer.
  m_backTask.Stop();
  if (engine::SpriteRenderer* back = m_BackLayer.Get())
    m_backTask = StartCoroutine(AnimationUtils::Animate(back, m_backAnimation));
  const engine::Vector2 world = WorldSizeOf(m_picture);
  // Dividing by the sprite's own size makes the piece come out at the wanted size: 1.5 wide from a
  // sprite 3 wide gives a scale of 0.5. The back layer below takes backSize as a plain scale
  // factor instead.
  GetTransform().SetLocalScale({size.x / world.x, size.y / world.y, 1});
  if (engine::SpriteRenderer* back = m_BackLayer.Get()) back->GetTransform().SetLocalScale({backSize.x, backSize.y, 1});
  // The collider is sized from the first back frame, or from the picture when the animation has no
  // frames, as front() needs a non-empty list.
  if (auto* collider = GetComponent<engine::BoxCollider2D>())
    collider->SetSize(
        WorldSizeOf(m_backAnimation->SpriteList.empty() ? m_picture : m_backAnimation->SpriteList.front()));
  // Read from the current position, so the caller must place the piece before calling Initialize;
  // Update sways around this x.
  m_initialX = GetTransform().LocalPosition().x;
  m_sway = engine::Random::Range(FUZZYNESS_MIN, FUZZYNESS_MAX);
  m_active = true;
}

// SpawnPowerUp connects new handlers on each spawn. If the old ones stayed, a reused piece would
// run them again and be despawned more than once.
void MemGamePowerUp::OnDespawn() {
  OnPickedUp.DisconnectAll();
  OnLost.DisconnectAll();
}

void MemGamePowerUp::Update() {
  if (!m_active) return;
  engine::Vector3 p = GetTransform().LocalPosition();
  p.y -= FALL_SPEED * engine::Time::DeltaTime();
  // The sway depends on height, not time, and is measured from m_initialX, so it stays within 0.5
  // units either side and doesn't drift. With m_sway at 2, one full swing takes about 3.14 units
  // of fall.
  p.x = m_initialX + 0.5f * std::sin(p.y * m_sway);
  GetTransform().SetLocalPosition(p);
}

void MemGamePowerUp::OnPointerDown(engine::PointerEventData&) {
  if (!m_active) return;
  // Cleared before anything is reported, so a piece ends either as picked up or as lost, and only
  // once. The power is dispatched before OnPickedUp because that handler gives the piece back to
  // the pool.
  m_active = false;
  Dispatch(std::make_shared<MemPickedPower>(m_type));
  m_backTask.Stop();
  OnPickedUp(this);
}

void MemGamePowerUp::Lost() {
  if (!m_active) return;
  m_active = false;
  m_backTask.Stop();
  OnLost(this);
}

void MemGamePowerUp::OnTriggerEnter2D(engine::Collider2D&) { Lost(); }
void MemGamePowerUp::OnCollisionEnter2D(engine::Collision2D&) { Lost(); }

// --- board ---

void MemBoardRenderer::Start() {
  // Refresh returns at once without a store, so this has to be set before events can have an
  // effect.
  m_GStore = MemGameStore::Instance();
  // Gives the spawn timer a head start of five seconds, which makes the first power-up come sooner
  // than the gap between later ones.
  m_powerUpTimer = 5;
  FluxStoreRenderer::Start();
  OnBoardingStore::Instance().RegisterObserver(this);
  m_hintRegistered = true;
}

void MemBoardRenderer::OnDestroy() {
  FluxStoreRenderer::OnDestroy();
  // The flag is set only in Start, so an object destroyed before it started doesn't unregister an
  // observer it never added.
  if (m_hintRegistered) OnBoardingStore::Instance().UnregisterObserver(this);
  m_hintRegistered = false;
}

// The board is indexed by column first. Null means either outside the board or a slot with no
// card, which happens when the last row is short, so callers test the result.
MemCard* MemBoardRenderer::BoardAt(int column, int row) const {
  if (column < 0 || column >= static_cast<int>(m_board.size())) return nullptr;
  const auto& cells = m_board[static_cast<size_t>(column)];
  if (row < 0 || row >= static_cast<int>(cells.size())) return nullptr;
  return cells[static_cast<size_t>(row)].Get();
}

void MemBoardRenderer::PlayClip(const std::shared_ptr<engine::AudioClip>& clip) {
  if (!clip) return;
  if (engine::AudioSource* source = m_audio.Get()) source->PlayOneShot(clip);
}

// Stacked at the centre for the deal, the cards take no touch (the top one would catch every tap); a
// tap falls through to the page until they are dealt.
void MemBoardRenderer::SetCardsTakeTouches(bool take) {
  if (engine::Transform* root = m_Root.Get())
    if (auto* group = root->Object().GetComponent<engine::CanvasGroup>()) group->blocksRaycasts = take;
}

// A plain switch, not a count: turns and power-ups both use it, and the last call decides.
void MemBoardRenderer::SetInputBlocked(bool blocked) {
  if (engine::SceneObject* blocker = m_InputBlocker.Get()) blocker->SetActive(blocked);
}

void MemBoardRenderer::Refresh(Flux::EventPtr e) {
  MemGameStore* store = m_GStore.Get();
  if (!store) return;
  if (!e) {
    // Without an event there is only the store's state to go by. If it's already past
    // Initializing, the board is built now; m_built keeps a later MemAssetsLoaded from building it
    // again.
    if (!m_built && store->GameState > MiniGameState::Initializing) LoadAssets();
  } else if (Flux::Is<MemAssetsLoaded>(e)) {
    LoadAssets();
  } else if (Flux::Is<MemGameEnded>(e)) {
    PlayClip(store->VictoryClip);
    if (engine::ParticleSystem* victory = m_VictoryEffect.Get()) {
      victory->Stop(true, engine::ParticleSystemStopBehavior::StopEmittingAndClear);
      victory->Play();
    }
    // Stops Update from running hints and power-up spawning once the game has ended.
    m_Ready = false;
    m_first.Reset();
    m_second.Reset();
  } else if (Flux::Is<OnBordingStateChanged>(e)) {
    const OnBoardingStore& hints = OnBoardingStore::Instance();
    OnBoardingControl* control = OnBoardingControl::Instance();
    // ShowOnBoarding pointed at the front card, so once the first step is done and the second
    // isn't, the pointer moves to that card's twin.
    if (hints.MemoryFirstOnBoardCompleted() && !hints.MemorySecondOnBoardCompleted() && control &&
        control->Showing() && store->ShowOnBoarding && !m_cards.empty()) {
      control->Hide();
      if (MemCard* twin = TwinOf(m_cards.front().Get())) control->ShowClickHoverUiElement(twin->FocusedRt());
    }
  } else if (auto power = Flux::As<MemPickedPower>(e)) {
    ActivatePower(power->Type);
  }
}

// Builds the board once, in a fixed order: pools, grid size, cards, pictures, then layout and
// deal. Pictures are handed out at random while m_cards keeps its spawn order, which
// ProcessCardGrid relies on to map cards to rows and columns.
void MemBoardRenderer::LoadAssets() {
  MemGameStore* store = m_GStore.Get();
  if (!store || m_built) return;
  m_built = true;
  // Easy reveals for 2.5 s; each harder level takes 0.5 s off, never below the 0.6 s a card needs to
  // turn face up.
  m_revealTime = std::max(SHOW_INTERVAL - 0.5f * static_cast<float>(ToInt(store->Difficulty)), 0.6f);
  PoolManager::CreatePool(POOL_POWERUPS, m_PowerUpTemplate, 2, false, 0, m_PowerUpContainer.Get());
  // The effects pool is only added to here, so it must already exist; otherwise these effects and
  // the hint effects are skipped.
  if (PoolingSystem::Pool* effects = PoolManager::GetPool(POOL_EFFECTS)) {
    PoolManager::CreatePoolOptionsContainer(effects, m_PowerTakenEffect, 2, false, 0);
    PoolManager::CreatePoolOptionsContainer(effects, m_PairRevealEffect, 2, false, 0);
  }
  m_cards.clear();
  m_audio = GetComponent<engine::AudioSource>();

  engine::Vector2 reference{1920, 1080};
  if (engine::Canvas* canvas = store->GameCanvas.Get())
    if (auto* scaler = canvas->GetComponent<engine::CanvasScaler>()) reference = scaler->referenceResolution;
  // World height of a point 10 pixels above the top edge, where power-ups start so that they fall
  // into view.
  if (const engine::Camera* camera = engine::Camera::Main())
    m_screenTopOffset =
        camera->ScreenToWorldPoint({0, static_cast<float>(engine::Screen::Height()) + 10, 0}).y;

  if (store->PowerCollectedSound) m_PowerTakenClip = store->PowerCollectedSound;
  if (store->PowerShowPairActivatedSound) m_PairRevealClip = store->PowerShowPairActivatedSound;
  if (store->PowerShowSequenceActivatedSound) m_LineRevealClip = store->PowerShowSequenceActivatedSound;

  engine::GridLayoutGroup* grid = m_Grid.Get();
  if (grid) {
    grid->spacing = store->CellSpacing;
    grid->cellSize = store->CellSize;
  }
  // Counts spacing on both sides of a cell and keeps one column spare. For 1920 x 1080 with cells
  // of 200 and spacing of 10, 1920 / 220 gives 8, less 1 is 7 columns, and 1080 / 220 gives 4
  // rows: room for 28 cards. Too many cards only cause a warning; the board is still built.
  const int columns = static_cast<int>(reference.x / (store->CellSize.x + 2 * store->CellSpacing.x)) - 1;
  const int rows = static_cast<int>(reference.y / (store->CellSize.y + 2 * store->CellSpacing.y));
  if (columns * rows < 2 * store->NumCards)
    engine::Log::Warning("The defined configuration does not fit inside the screen. At the current size and spacing, "
                         "you can only fit: (" + std::to_string(rows) + ", " + std::to_string(columns) + ")");
  // Aims at a board close to square, within the rows that fit: 10 pairs are 20 cards, whose root
  // 4.47 is cut to 4 rows, leaving 5 columns.
  m_RowCount = std::min(rows, static_cast<int>(std::sqrt(static_cast<float>(2 * store->NumCards))));
  if (grid) {
    grid->constraint = engine::GridLayoutGroup::Constraint::FixedRowCount;
    grid->constraintCount = std::max(m_RowCount, 1);
  }

  PoolManager::CreatePool(POOL_CARDS, m_CardTemplate, store->NumCards, false, 0, m_CardContainer.Get());
  PoolingSystem::Pool* pool = PoolManager::GetPool(POOL_CARDS);
  std::vector<MemCard*> freeCards;
  for (int i = 0; pool && i < 2 * store->NumCards; ++i) {
    auto* card = pool->Spawn<MemCard>(m_CardTemplate);
    if (!card) continue;
    card->GetTransform().SetParent(m_Root ? m_Root.Get() : &GetTransform(), false);
    m_cards.emplace_back(card);
    freeCards.push_back(card);
  }

  std::vector<std::shared_ptr<engine::Sprite>> freePictures = store->CardImages;
  std::vector<int> pictureIds(freePictures.size());
  for (size_t i = 0; i < pictureIds.size(); ++i) pictureIds[i] = static_cast<int>(i);
  // Removes the card it returns, so a card can't be given two pictures.
  auto take = [](std::vector<MemCard*>& cards) {
    const auto index = static_cast<size_t>(engine::Random::Range(0, static_cast<int>(cards.size())));
    MemCard* card = cards[index];
    cards.erase(cards.begin() + static_cast<std::ptrdiff_t>(index));
    return card;
  };
  // Each pass gives one id and one picture to two random cards, then drops the picture so that no
  // other pair gets that entry. The store therefore has to supply at least NumCards pictures.
  for (int id = 0; id < store->NumCards && freeCards.size() >= 2; ++id) {
    MemCard* first = take(freeCards);
    const auto pick = static_cast<size_t>(engine::Random::Range(0, static_cast<int>(freePictures.size())));
    const std::shared_ptr<engine::Sprite> picture = freePictures[pick];
    for (MemCard* card : {first, take(freeCards)})
      card->Initialize(picture, store->CardFrontLayerSprite, store->CardBackLayerSprite, store->CardBackSprite,
                       store->CardLayer2Offset, id, this, store->ShouldAnimateCardsFacingDown);
    freePictures.erase(freePictures.begin() + static_cast<std::ptrdiff_t>(pick));
  }

  m_lastMatchMs = NowMs();
  if (PoolingSystem::Pool* effects = PoolManager::GetPool(POOL_EFFECTS)) {
    // The two hint effects are spawned once and kept hidden; ShowHint and HideHint only switch
    // them on and off.
    for (auto& slot : m_hintEffects) {
      slot = effects->Spawn(m_HintEffect);
      if (engine::SceneObject* effect = slot.Get()) effect->SetActive(false);
    }
  }
  // The grid has to be read before the shuffle, which piles the cards up and so loses the layout
  // positions.
  ProcessCardGrid();
  ShuffleCards();
}

void MemBoardRenderer::ProcessCardGrid() {
  // The layout is rebuilt at once because the positions are needed in this same call.
  if (engine::GridLayoutGroup* grid = m_Grid.Get())
    if (auto* rect = dynamic_cast<engine::RectTransform*>(&grid->GetTransform()))
      engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
  m_ColumnCount = 0;
  std::vector<float> seen;
  for (const auto& ref : m_cards) {
    auto* rect = dynamic_cast<engine::RectTransform*>(&ref->GetTransform());
    const float x = rect ? rect->AnchoredPosition().x : ref->GetTransform().LocalPosition().x;
    // Cards fill the grid row by row, so the first x that comes up again marks the second row.
    // Positions 0, 110, 220, 0 give three columns; the small tolerance absorbs rounding.
    if (std::any_of(seen.begin(), seen.end(), [x](float s) { return std::abs(s - x) < 1e-3f; })) break;
    seen.push_back(x);
    ++m_ColumnCount;
  }
  m_board.assign(static_cast<size_t>(m_ColumnCount), std::vector<engine::Ref<MemCard>>(static_cast<size_t>(m_RowCount)));
  for (int i = 0; i < m_RowCount; ++i)
    for (int j = 0; j < m_ColumnCount; ++j) {
      // With three columns, card 4 lands in row 1, column 1. Indexes past the last card leave
      // their slot empty.
      const int index = i * m_ColumnCount + j;
      if (index < static_cast<int>(m_cards.size()))
        m_board[static_cast<size_t>(j)][static_cast<size_t>(i)] = m_cards[static_cast<size_t>(index)];
    }
}

void MemBoardRenderer::ShuffleCards() {
  // An active grid could put the cards back in their cells while they are piled up and dealt; the
  // last callback turns it on again.
  if (engine::GridLayoutGroup* grid = m_Grid.Get()) grid->SetEnabled(false);
  SetCardsTakeTouches(false);
  engine::Vector3 centre{};
  if (const engine::Camera* camera = engine::Camera::Main())
    centre = camera->ScreenToWorldPoint(
        {static_cast<float>(engine::Screen::Width()) / 2, static_cast<float>(engine::Screen::Height()) / 2, 0});
  std::vector<engine::Vector3> laidOut;
  for (size_t i = 0; i < m_cards.size(); ++i) {
    engine::Transform& t = m_cards[i]->GetTransform();
    // Saved before the card moves to the centre, as this is where the deal sends it back to.
    laidOut.push_back(t.Position());
    t.SetPosition(centre);
    if (i + 1 < m_cards.size()) t.SetLocalEulerAngles({0, 0, engine::Random::Range(-15.0f, 15.0f)});
  }
  // The pile rests for 2 seconds, then each card flies out in 0.1 seconds with its turn joined to
  // the move. For 16 cards the final callback comes after about 3.6 seconds; only then do cards
  // take touches and Update start its work.
  m_deal = engine::Tween::NewSequence();
  m_deal.AppendInterval(2.0f);
  for (size_t i = 0; i < m_cards.size(); ++i) {
    engine::Transform& t = m_cards[i]->GetTransform();
    m_deal.Append(engine::Tween::Move(t, laidOut[i], 0.1f));
    m_deal.Join(engine::Tween::LocalRotate(t, {0, 0, 360}, 0.1f, engine::RotateMode::FastBeyond360));
    m_deal.AppendCallback([this] { PlayClip(m_DealtClip); });
  }
  m_deal.AppendCallback([this] {
    if (engine::GridLayoutGroup* grid = m_Grid.Get()) grid->SetEnabled(true);
    SetCardsTakeTouches(true);
    MemGameStore* store = m_GStore.Get();
    if (store && store->ShowOnBoarding && !OnBoardingStore::Instance().MemoryFirstOnBoardCompleted())
      Invoke([this] { ShowOnBoarding(); }, 1.0f);
    m_Ready = true;
    // Restarts the idle clock so that the time spent dealing doesn't count towards the first hint.
    m_lastMatchMs = NowMs();
  });
  m_deal.SetLink(*this);
}

void MemBoardRenderer::ShowOnBoarding() {
  OnBoardingControl* control = OnBoardingControl::Instance();
  if (!control || m_cards.empty()) return;
  control->ShowClickHoverUiElement(m_cards.front()->FocusedRt());
}

// Refuses a third card while two picks are still being judged; the card passed in plays no part.
bool MemBoardRenderer::CanProcessCard(MemCard*) const { return m_first == nullptr || m_second == nullptr; }

void MemBoardRenderer::ProcessCard(MemCard* card) {
  HideHint();
  if (MemGameStore* store = m_GStore.Get()) PlayClip(store->TurnClip);
  // The task is kept so that ActivatePower can stop a turn halfway.
  m_turnTask = StartCoroutine(DoProcessCard(card));
}

engine::Routine MemBoardRenderer::DoProcessCard(MemCard* card) {
  const engine::Ref<MemCard> picked(card);
  m_lastMatchMs = NowMs();
  if (m_first == nullptr) {
    m_first = picked;
    SetInputBlocked(false);
    co_return;
  }
  m_second = picked;
  SetInputBlocked(true);
  const bool match = m_first->ID == m_second->ID;
  // Set before the wait, so a power-up picked up meanwhile leaves this pair and its turn running.
  if (match) m_processingCorrectMatch = true;
  co_yield engine::WaitForSeconds{0.7f};
  MemGameStore* store = m_GStore.Get();
  MemCard* first = m_first.Get();
  MemCard* second = m_second.Get();
  if (!store || !first || !second) co_return;
  if (!match) {
    PlayClip(store->WrongClip);
    first->Wrong(0.5f);
    second->Wrong(0.5f);
    co_yield engine::WaitForSeconds{0.5f};
    if (MemCard* a = m_first.Get()) a->Hide();
    if (MemCard* b = m_second.Get()) b->Hide();
    Dispatch(std::make_shared<MEM_UNLOCK_FAILED>());
    EndTurn();
  } else {
    PlayClip(store->MatchClip);
    first->Correct(0.25f);
    second->Correct(0.25f);
    co_yield engine::WaitForSeconds{0.5f};
    Dispatch(std::make_shared<MEM_UNLOCKED_CARD>());
    EndTurn();
    m_processingCorrectMatch = false;
  }
}

void MemBoardRenderer::EndTurn() {
  m_first.Reset();
  m_second.Reset();
  // Makes the hint interval count from the end of the turn, right or wrong.
  m_lastMatchMs = NowMs();
  SetInputBlocked(false);
}

void MemBoardRenderer::Update() {
  MemGameStore* store = m_GStore.Get();
  if (!store || store->GameState != MiniGameState::Playing || !m_Ready) return;
  UpdateHint();
  UpdatePowerSpawning();
}

// LoadAssets gives each id to two cards, so the other card with the same id is the twin. A null
// card gives null.
MemCard* MemBoardRenderer::TwinOf(const MemCard* card) const {
  if (!card) return nullptr;
  for (const auto& other : m_cards)
    if (other.Get() != card && other->ID == card->ID) return other.Get();
  return nullptr;
}

void MemBoardRenderer::UpdateHint() {
  if (m_hintShowing || NowMs() - m_lastMatchMs <= static_cast<int64_t>(HINT_INTERVAL * 1000)) return;
  // A card that is face up but unmatched means a turn or a reveal is going on. The clock is
  // restarted, not just skipped, so the hint waits a full interval more.
  for (const auto& card : m_cards)
    if (!card->IsFaceDown && !card->IsMatched) {
      m_lastMatchMs = NowMs();
      return;
    }
  ShowHint();
}

void MemBoardRenderer::ShowHint() {
  MemCard* first = nullptr;
  for (const auto& card : m_cards)
    if (card->IsFaceDown) {
      first = card.Get();
      break;
    }
  MemCard* twin = TwinOf(first);
  if (!first || !twin) return;
  m_hintCards[0] = first;
  m_hintCards[1] = twin;
  for (int i = 0; i < 2; ++i)
    if (engine::SceneObject* effect = m_hintEffects[i].Get()) {
      effect->SetActive(true);
      effect->GetTransform().SetPosition(m_hintCards[i]->GetTransform().Position());
    }
  m_hintShowing = true;
}

// Also called when no hint is showing, as on each pick; it then just restarts the idle clock.
void MemBoardRenderer::HideHint() {
  for (auto& effect : m_hintEffects)
    if (engine::SceneObject* e = effect.Get()) e->SetActive(false);
  m_hintCards[0].Reset();
  m_hintCards[1].Reset();
  m_lastMatchMs = NowMs();
  m_hintShowing = false;
}

int MemBoardRenderer::MatchedCardCount() const {
  return static_cast<int>(std::count_if(m_cards.begin(), m_cards.end(), [](const auto& c) { return c->IsMatched; }));
}

void MemBoardRenderer::UpdatePowerSpawning() {
  // Ends the drops near the finish. Of 16 cards the limit is 11 matched: with 10 matched and six
  // left pieces still come, with 12 matched and four left they don't.
  if (MatchedCardCount() >= static_cast<int>(m_cards.size()) - 5) return;
  m_powerUpTimer += engine::Time::DeltaTime();
  if (m_powerUpTimer >= TIME_BETWEEN_POWERUPS) {
    SpawnPowerUp();
    m_powerUpTimer = 0;
  }
}

void MemBoardRenderer::SpawnPowerUp() {
  MemGameStore* store = m_GStore.Get();
  PoolingSystem::Pool* pool = PoolManager::GetPool(POOL_POWERUPS);
  if (!store || !pool) return;
  // Seven of the ten values from 0 to 9 choose RevealCards, so it comes about 70 percent of the
  // time.
  const MemPowerUpType type = engine::Random::Range(0, 10) < 7 ? MemPowerUpType::RevealCards : MemPowerUpType::RevealPair;
  auto* powerUp = pool->Spawn<MemGamePowerUp>(m_PowerUpTemplate);
  if (!powerUp) return;
  m_currentPowerUp = powerUp;
  const std::string taken = m_PowerTakenEffect;
  // Captures the effect's name instead of this and looks the pool up when called, so the handler
  // doesn't depend on the board. The effect comes first because it needs the piece's position
  // before the piece is despawned.
  powerUp->OnPickedUp.Connect([taken](engine::Component* piece) {
    SpawnPooledEffect(taken, piece->GetTransform().Position());
    if (PoolingSystem::Pool* p = PoolManager::GetPool(POOL_POWERUPS)) p->Despawn(piece);
  });
  powerUp->OnLost.Connect([](engine::Component* piece) {
    if (PoolingSystem::Pool* p = PoolManager::GetPool(POOL_POWERUPS)) p->Despawn(piece);
  });
  const float minX = store->ScreenRect.x;
  const float maxX = store->ScreenRect.x + store->ScreenRect.width;
  // Shrinking both edges keeps pieces off the sides when the rectangle is centred on 0: edges at
  // -9 and 9 give a range of -7.2 to 7.2.
  powerUp->GetTransform().SetPosition({engine::Random::Range(0.8f * minX, 0.8f * maxX), m_screenTopOffset, 1});
  powerUp->Initialize(store->PowerUpSprite, store->PowerUpBackSprite, type, store->PowerUpSize, store->PowerUpBackSize);
}

void MemBoardRenderer::ActivatePower(MemPowerUpType type) {
  if (MatchedCardCount() == static_cast<int>(m_cards.size())) {
    // So low that adding frame times can't bring the timer back to the spawn threshold.
    m_powerUpTimer = -std::numeric_limits<float>::max();
    return;
  }
  m_HasPowerActive = true;
  SetInputBlocked(true);
  PlayClip(m_PowerTakenClip);
  HideHint();
  // A pair already found correct keeps its cards and its running turn; only the other unmatched
  // cards are reset. Any other turn is stopped and its picks dropped, or it would wake after its
  // wait and act on cards the power-up is showing. A wrong pair stopped before its end reports no
  // failure.
  if (m_processingCorrectMatch) {
    for (const auto& card : m_cards)
      if (!card->IsMatched && card != m_first && card != m_second) card->ResetCard();
  } else {
    for (const auto& card : m_cards)
      if (!card->IsMatched) card->ResetCard();
    if (m_turnTask.Valid()) {
      m_turnTask.Stop();
      m_first.Reset();
      m_second.Reset();
    }
  }
  // From here the reveal owns the input block, and both flip methods have to clear
  // m_HasPowerActive and unblock input on each way out.
  if (type == MemPowerUpType::RevealPair)
    FlipCardPair();
  else if (type == MemPowerUpType::RevealCards)
    FlipCardSequence();
  else
    m_HasPowerActive = false;
}

void MemBoardRenderer::FlipCardPair() {
  std::vector<MemCard*> faceDown;
  for (const auto& card : m_cards)
    if (card->IsFaceDown && !card->IsMatched) faceDown.push_back(card.Get());
  if (faceDown.empty()) {
    // Only while the last pair is being matched: that turn ends the game.
    m_HasPowerActive = false;
    SetInputBlocked(false);
    return;
  }
  MemCard* card = faceDown[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(faceDown.size())))];
  MemCard* twin = TwinOf(card);
  PlayClip(m_PairRevealClip);
  // Held as Refs because the callback runs after the reveal time, when a card may no longer exist.
  const engine::Ref<MemCard> a(card), b(twin);
  for (MemCard* shown : {card, twin}) {
    if (!shown) continue;
    shown->Show();
    SpawnPooledEffect(m_PairRevealEffect, shown->GetTransform().Position());
  }
  Invoke(
      [this, a, b] {
        if (a) a->Hide();
        if (b) b->Hide();
        m_HasPowerActive = false;
        SetInputBlocked(false);
      },
      m_revealTime);
}

// Reveals the row or column with the most unmatched cards. Rows are listed first and the sort is
// stable, so a tie goes to a row before a column and to the lower index. On a full board of 4 rows
// and 5 columns, row 0 wins with 5 cards; once each row is down to 3, a column with 4 wins.
void MemBoardRenderer::FlipCardSequence() {
  std::vector<FindResult> results;
  for (int i = 0; i < m_RowCount; ++i) {
    FindResult r{false, i, 0};
    for (int j = 0; j < m_ColumnCount; ++j)
      if (MemCard* card = BoardAt(j, i); card && !card->IsMatched) ++r.Count;
    results.push_back(r);
  }
  for (int j = 0; j < m_ColumnCount; ++j) {
    FindResult r{true, j, 0};
    for (int i = 0; i < m_RowCount; ++i)
      if (MemCard* card = BoardAt(j, i); card && !card->IsMatched) ++r.Count;
    results.push_back(r);
  }
  std::stable_sort(results.begin(), results.end(), [](const FindResult& a, const FindResult& b) { return a.Count > b.Count; });
  std::vector<engine::Ref<MemCard>> line;
  if (!results.empty()) {
    const FindResult& best = results.front();
    const int length = best.Column ? m_RowCount : m_ColumnCount;
    for (int k = 0; k < length; ++k) {
      MemCard* card = best.Column ? BoardAt(best.Index, k) : BoardAt(k, best.Index);
      if (card && !card->IsMatched) line.emplace_back(card);
    }
  }
  if (line.empty()) {
    m_HasPowerActive = false;
    SetInputBlocked(false);
    return;
  }
  PlayClip(m_LineRevealClip);
  if (engine::ParticleSystem* trail = m_TrailEffect.Get()) {
    trail->Object().SetActive(true);
    trail->GetTransform().SetPosition(line.front()->GetTransform().Position());
    trail->Play();
    const engine::Ref<engine::ParticleSystem> trailRef(trail);
    // The trail takes 0.32 seconds a card, close to the 0.3 seconds between card turns, so it
    // moves along with the reveal.
    engine::Tween::Move(trail->GetTransform(), line.back()->GetTransform().Position(),
                        static_cast<float>(line.size()) * 0.32f)
        .OnComplete([trailRef] {
          if (!trailRef) return;
          trailRef->Stop();
          trailRef->Object().SetActive(false);
        });
  }
  engine::Sequence reveal = engine::Tween::NewSequence();
  for (size_t k = 0; k < line.size(); ++k) {
    if (k > 0) reveal.AppendInterval(0.3f);
    const engine::Ref<MemCard> card = line[k];
    reveal.AppendCallback([card] {
      if (card) card->Show();
    });
  }
  reveal.SetLink(*this);
  // The hiding time grows with the line, as its last card turns late. Five cards on Easy hide
  // after 2.5 + 1.25 = 3.75 seconds; the fifth turned at 1.2, so it still shows for about 2.55.
  Invoke(
      [this, line] {
        for (const auto& card : line)
          if (card) card->Hide();
        m_HasPowerActive = false;
        SetInputBlocked(false);
      },
      m_revealTime + 0.25f * static_cast<float>(line.size()));
}

// --- hints ---

void MemoryGameOnBoarding::Refresh(Flux::EventPtr e) {
  if (!e || !HintingGame()) return;
  const OnBoardingStore& hints = OnBoardingStore::Instance();
  if (Flux::Is<MemChooseCard>(e)) {
    // One choice reports one step at most. The resulting state change lets the board move the
    // pointer to the twin; after the second step the branch below hides it.
    if (!hints.MemoryFirstOnBoardCompleted())
      Dispatch(std::make_shared<ONBOARDING_MEMORY_SEL_FIRST>());
    else if (!hints.MemorySecondOnBoardCompleted())
      Dispatch(std::make_shared<ONBOARDING_MEMORY_SEL_SECOND>());
  } else if (Flux::Is<OnBordingStateChanged>(e)) {
    OnBoardingControl* control = OnBoardingControl::Instance();
    if (hints.MemorySecondOnBoardCompleted() && control && control->Showing()) control->Hide();
  }
}

}  // namespace vta
