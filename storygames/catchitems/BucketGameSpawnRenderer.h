#pragma once
// The catch game's source of falling things: from the bucket's first move until the game ends it drops
// one item per interval from ten columns across the top of the screen (a draw without replacement, so
// ten drops in a row use ten columns), good or bad by chance, and a power item every 10 s.

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "framework/Flux/FluxBaseRenderer.h"
#include "storygames/catchitems/BucketDropItem.h"
#include "storygames/catchitems/BucketGameStore.h"

namespace engine {
class AudioSource;
}

namespace vta {

class BucketGameSpawnRenderer : public Flux::FluxStoreRenderer<BucketGameStore> {
 public:
  static constexpr const char* POOLS_ITEMS = "Items";
  static constexpr const char* POOL_POWERUPS = "PowerUps";
  static constexpr const char* POOL_EFFECTS = "Effects";
  static constexpr int NUM_SPOTS = 10;
  static constexpr float SPAWN_DELAY = 1.2f;
  static constexpr float TIME_BETWEEN_POWERUPS = 10.0f;

  struct SpawnPoint {
    bool Enabled = true;
    float XPosition = 0;
  };

  // Set in the template.
  float SpawnHorizontalPadding = 0.5f;
  float SpawnVerticalPadding = 1.2f;
  std::string m_ItemTemplate, m_PowerUpTemplate, m_PowerTakenEffect;
  engine::Ref<engine::Transform> m_PoolContainer;

  // The items now falling (the bucket's magnet reads them).
  static std::vector<engine::Ref<BucketDropItem>>& ActiveItems();

  void CreateSpawnPoints();
  engine::Routine SpawnLoop();
  void SpawnItem(BucketDropItem* item);
  SpawnPoint GetRandomSpot();
  void UpdatePowerSpawning();
  void SpawnPowerUp();
  void PlayClip(const std::shared_ptr<engine::AudioClip>& clip);
  void Refresh(Flux::EventPtr refreshEvent) override;

  // Seconds between drops at a difficulty: 1.0 at Easy and Normal, 0.84 at Medium, 0.66 at Hard.
  static float SpawnInterval(MinigameDifficulty difficulty);

  const std::vector<SpawnPoint>& SpawnPoints() const { return m_SpawnPoints; }
  bool Spawning() const { return m_Spawning; }
  float Floor() const { return m_Floor; }
  float PowerUpTimer() const { return m_PowerUpTimer; }
  float FallSpeed() const { return m_FallSpeed; }
  BucketPowerItem* CurrentPowerUp() const { return m_CurrentPowerUp.Get(); }

  void Start() override;
  void Update() override;

 private:
  engine::Ref<BucketGameStore> m_Store;
  engine::Ref<engine::AudioSource> m_AudioSource;
  engine::Ref<BucketPowerItem> m_CurrentPowerUp;
  std::vector<SpawnPoint> m_SpawnPoints;
  bool m_Spawning = false;
  float m_Floor = 0;
  float m_ScreenTopOffset = 0;
  float m_FallSpeed = 0;
  float m_PowerUpTimer = 0;
};

}  // namespace vta
