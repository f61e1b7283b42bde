/*
 * Holds the state of one board of cards and of the power-up that falls over it. A tapped card asks
 * the board whether it may turn, marks itself face up, starts its own animation and only then
 * hands itself to ProcessCard. The store's events come in through Refresh, so the score and the
 * end of the game are decided there and not on the board.
 */
#pragma once
// The card-pairs board: it builds the grid, deals the cards, runs each turn of two picks, marks a pair
// after a quiet spell, and drops the power-ups whose powers reveal cards for a moment.

#include <string>
#include <vector>

#include "engine/anim/Tween.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/physics2d/Collision2D.h"
#include "engine/ui/events/EventHandlers.h"
#include "framework/Flux/FluxBaseRenderer.h"
#include "storygames/cardpairs/MemGameStore.h"
#include "storygames/hints/GameHintRenderer.h"
#include "storygames/kit/GameEvents.h"
#include "storygames/kit/IPoolObject.h"

namespace engine {
class AudioSource;
class GridLayoutGroup;
class ParticleSystem;
class SpriteRenderer;
class BoxCollider2D;
}  // namespace engine

namespace vta {

class MemCard;

// Instances are pooled, so a drop may get an object that has been used before; whatever differs
// between drops has to be set again through Initialize.
class MemGamePowerUp : public engine::Component,
                       public PoolingSystem::IPoolObject,
                       public engine::IPointerDownHandler,
                       public engine::ITrigger2DHandler,
                       public engine::ICollision2DHandler {
 public:
  static constexpr float FALL_SPEED = 1.5f;
  static constexpr float FUZZYNESS_MIN = -1;
  static constexpr float FUZZYNESS_MAX = 1;

  MyComponentEvent OnPickedUp, OnLost;

  // Set in the template.
  engine::Ref<engine::SpriteRenderer> m_Picture, m_BackLayer;
  std::shared_ptr<engine::Sprite> m_DefaultPicture;
  std::vector<std::shared_ptr<engine::Sprite>> m_DefaultBackFrames;

  void Initialize(std::shared_ptr<engine::Sprite> mainSprite, std::shared_ptr<AnimatedSprite> backSprite,
                  MemPowerUpType type, engine::Vector2 size, engine::Vector2 backSize);
  void SetDefaults();
  MemPowerUpType Type() const { return m_type; }
  bool IsActive() const { return m_active; }

  // Nothing can be set up here, because the sprites, type and sizes are arguments of Initialize,
  // which this hook does not receive.
  void OnSpawn() override {}
  void OnDespawn() override;
  void Update() override;
  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;
  void OnCollisionEnter2D(engine::Collision2D& collision) override;

 private:
  void Lost();

  std::shared_ptr<AnimatedSprite> m_backAnimation;
  std::shared_ptr<engine::Sprite> m_picture;
  bool m_active = false;
  float m_initialX = 0;
  float m_sway = 0;
  MemPowerUpType m_type = MemPowerUpType::None;
  engine::TaskHandle m_backTask;
};

class MemBoardRenderer : public Flux::FluxStoreRenderer<MemGameStore> {
 public:
  static constexpr const char* POOL_CARDS = "Cards";
  // MemCard declares a pool of the same name, so change both strings together.
  static constexpr const char* POOL_EFFECTS = "Effects";
  static constexpr const char* POOL_POWERUPS = "PowerUps";
  static constexpr float HINT_INTERVAL = 14;
  static constexpr float SHOW_INTERVAL = 2.5f;
  static constexpr float TIME_BETWEEN_POWERUPS = 10;

  struct FindResult {
    bool Column = false;
    int Index = 0;
    int Count = 0;
  };

  // Set in the template (templates are paths).
  std::string m_CardTemplate, m_PowerUpTemplate, m_HintEffect, m_PowerTakenEffect, m_PairRevealEffect;
  engine::Ref<engine::Transform> m_Root, m_CardContainer, m_PowerUpContainer;
  engine::Ref<engine::SceneObject> m_InputBlocker;
  engine::Ref<engine::GridLayoutGroup> m_Grid;
  engine::Ref<engine::ParticleSystem> m_VictoryEffect, m_TrailEffect;
  std::shared_ptr<engine::AudioClip> m_DealtClip, m_PowerTakenClip, m_LineRevealClip, m_PairRevealClip;

  MemGameStore* GStore() const { return m_GStore.Get(); }
  // Cards ignore taps while this is false.
  bool Ready() const { return m_Ready; }
  // A tapped card reads this before it calls ProcessCard. False means that the tap opens a turn
  // and draws a new opening effect; true makes the second card repeat the effect of the first.
  bool HasCardSelected() const { return m_first != nullptr; }
  // While true, cards refuse taps, so the child's picks do not mix with cards that a power
  // reveals.
  bool HasPowerActive() const { return m_HasPowerActive; }
  bool HintShowing() const { return m_hintShowing; }
  int RowCount() const { return m_RowCount; }
  int ColumnCount() const { return m_ColumnCount; }
  float RevealTime() const { return m_revealTime; }
  float PowerUpTimer() const { return m_powerUpTimer; }
  const std::vector<engine::Ref<MemCard>>& Cards() const { return m_cards; }
  MemCard* BoardAt(int column, int row) const;
  // The hint's two marks, when showing: on these cards.
  MemCard* HintFirst() const { return m_hintCards[0].Get(); }
  MemCard* HintSecond() const { return m_hintCards[1].Get(); }

  void LoadAssets();
  void ProcessCardGrid();
  void ShuffleCards();
  bool CanProcessCard(MemCard* card) const;
  // The card has already cleared IsFaceDown and begun its turn when it calls this, so a picked
  // card arrives face up. The card checks CanProcessCard first.
  void ProcessCard(MemCard* card);
  void UpdateHint();
  void ShowHint();
  void HideHint();
  void UpdatePowerSpawning();
  void SpawnPowerUp();
  void ActivatePower(MemPowerUpType type);
  void FlipCardPair();
  void FlipCardSequence();
  void PlayClip(const std::shared_ptr<engine::AudioClip>& clip);
  void ShowOnBoarding();
  // The last pair brings MemGameEnded instead of MemScoreChanged, so anything that must follow
  // each pair has to handle both events.
  void Refresh(Flux::EventPtr refreshEvent) override;

  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  // A turn outlasts a single call: a picked card needs 0.3 s for its opening effect and twice 0.15
  // s for its two layers, 0.6 s in all, before its face is fully shown.
  engine::Routine DoProcessCard(MemCard* card);
  void EndTurn();
  MemCard* TwinOf(const MemCard* card) const;
  void SetInputBlocked(bool blocked);
  void SetCardsTakeTouches(bool take);
  int MatchedCardCount() const;

  engine::Ref<MemGameStore> m_GStore;
  std::vector<engine::Ref<MemCard>> m_cards;
  engine::Ref<MemCard> m_first, m_second;
  engine::Ref<engine::AudioSource> m_audio;
  // Milliseconds need the 64 bits: a signed 32-bit count would overflow after about 24.8 days.
  int64_t m_lastMatchMs = 0;
  int m_RowCount = 0;
  int m_ColumnCount = 0;
  std::vector<std::vector<engine::Ref<MemCard>>> m_board;  // [column][row]
  bool m_Ready = false;
  bool m_hintShowing = false;
  engine::Ref<engine::SceneObject> m_hintEffects[2];
  // Entry i belongs to the effect at entry i of m_hintEffects, so set and clear both arrays
  // together.
  engine::Ref<MemCard> m_hintCards[2];
  bool m_processingCorrectMatch = false;
  // Starts at 5, half of TIME_BETWEEN_POWERUPS.
  float m_powerUpTimer = 5;
  engine::Ref<MemGamePowerUp> m_currentPowerUp;
  float m_screenTopOffset = 0;
  float m_revealTime = SHOW_INTERVAL;
  engine::TaskHandle m_turnTask;
  bool m_HasPowerActive = false;
  bool m_hintRegistered = false;
  bool m_built = false;
  engine::Sequence m_deal;
};

// Completes the two card-pairs hints at the child's first and second pick.
class MemoryGameOnBoarding : public GameHintRenderer<MemGameStore> {
 public:
  // MemChooseCard carries no pick number, so the event alone does not tell the first pick from the
  // second.
  void Refresh(Flux::EventPtr refreshEvent) override;
};

}  // namespace vta
