#pragma once
// The whack-a-mole board: items pop up one after another at random places of the screen, grow, wait
// their lifetime and shrink away, unless the child taps them first. Also the item, the score display
// and the first-time hint renderer.

#include <limits>
#include <memory>
#include <string>

#include "engine/anim/Tween.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Signal.h"
#include "engine/ui/events/EventHandlers.h"
#include "framework/Flux/FluxBaseRenderer.h"
#include "storygames/hints/GameHintRenderer.h"
#include "storygames/kit/IPoolObject.h"
#include "storygames/whack/WhacGameStore.h"

namespace engine {
class AudioSource;
class BoxCollider2D;
class Physics2DRaycaster;
class SpriteRenderer;
class Text;
}  // namespace engine

namespace vta {

class WhacGamePieceRenderer : public engine::Component,
                              public PoolingSystem::IPoolObject,
                              public engine::IPointerClickHandler {
 public:
  static constexpr const char* POOL_ITEMS = "Items";
  static constexpr const char* POOL_EFFECTS = "Effects";

  engine::Signal<> OnPieceWhacked, OnPieceMissed;

  // Set in the template.
  engine::Ref<engine::SpriteRenderer> m_MainLayer, m_BackLayer;
  engine::Ref<engine::BoxCollider2D> m_Collider;
  std::string m_WhacEffect;

  void Initialize(engine::Transform* parent, const WhackItem& info, engine::Vector2 scale, engine::Vector3 position,
                  engine::Vector2 backLayerScale, float despawnTime);
  bool Whacked() const { return m_Whacked; }
  // Tapped, or its lifetime ran out: it is on its way back to the pool.
  bool Ending() const { return m_ending; }
  float DespawnTime() const { return m_DespawnTime; }

  void OnSpawn() override;
  void OnDespawn() override;
  void OnPointerClick(engine::PointerEventData& eventData) override;

 private:
  engine::Routine Countdown();
  void StopAnimations();
  void ReturnToPool();

  std::shared_ptr<AnimatedSprite> m_WhackedSprite;
  engine::Vector2 m_Scale{1, 1};
  bool m_Whacked = false;
  bool m_ending = false;
  float m_DespawnTime = 0;
  engine::TaskHandle m_mainTask, m_backTask, m_whackedTask, m_countdown;
};

class WhacGameBoardRenderer : public Flux::FluxBaseRenderer {
 public:
  static constexpr const char* POOLS_ITEMS = "Items";
  static constexpr const char* POOLS_EFFECTS = "Effects";
  static constexpr float SCREEN_OFFSET_X = 1.25f;
  static constexpr float SCREEN_OFFSET_Y = 2.0f;

  // Set in the template (templates are paths).
  std::string m_ItemTemplate, m_WhacEffect;
  engine::Ref<engine::Transform> m_Recycler;

  WhacGamePieceRenderer* SpawnItem(float despawnTime);
  int SpawnCount() const { return m_SpawnCount; }
  // Seconds between items: 2 / difficulty within 0.2..2.
  float SpawnInterval() const;

  void Refresh(Flux::EventPtr refreshEvent) override;
  void Start() override;
  void OnDestroy() override;

 private:
  void LoadAssets();
  void StartSpawnLoop(bool resumed);
  engine::Routine SpawnLoop(bool resumed);
  void PlayClip(const std::shared_ptr<engine::AudioClip>& clip);

  engine::Ref<WhacGameStore> m_store;
  bool m_unregistered = true;
  bool m_built = false;
  engine::Ref<engine::AudioSource> m_audio;
  engine::Ref<engine::Physics2DRaycaster> m_raycaster;
  engine::Rect m_ScreenRect;
  engine::TaskHandle m_spawnLoop;
  int m_SpawnCount = 0;
};

// "<label text><score>/<target>", pulsing at every point.
class WhacGameScoreRenderer : public Flux::FluxStoreRenderer<WhacGameStore> {
 public:
  static constexpr float PULSE_TIME = 0.2f;

  // Set in the template.
  engine::Ref<engine::Text> ScoreText;
  engine::Color PointEarnedTextColor = engine::Color(1, 0.85f, 0.2f, 1);

  void Refresh(Flux::EventPtr refreshEvent) override;
  void Start() override;

 private:
  void LoadAssets();
  void ShowScore();

  engine::Ref<WhacGameStore> m_store;
  engine::Color m_startColor = engine::Color::White();
};

// Completes the whack-a-mole hint at the first point, and hides the hand.
class WhacGameOnBoarding : public GameHintRenderer<WhacGameStore> {
 public:
  void Refresh(Flux::EventPtr refreshEvent) override;
};

}  // namespace vta
