#pragma once
// The endless track of the drive: a short window of tiles laid end to end along z, drawn by weight from the
// tile lists, moved back by one tile whenever the jeep crosses onto the next, and kept in the saved record
// so that a later drive resumes on the same tiles. The jeep's driver follows the tiles' splines with its
// own speed law, and player followers keep scene objects level with the jeep.

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "engine/anim/Spline.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"

namespace engine {
class AudioSource;
class ParticleSystem;
}  // namespace engine

namespace vta {
class VTRecycler;
}

namespace Tessant::PellowMiniSafari {

class Spawnpoint;

struct WeightedTile {
  std::string tileTemplate;
  float tileWeight = 1.0f;
};

// On the root of every tile template.
class LevelTile : public engine::Component {
 public:
  engine::Ref<engine::Transform> tileBegin;
  engine::Ref<engine::Transform> tileEnd;
  engine::Ref<engine::Spline> spline;
  std::vector<engine::Ref<Spawnpoint>> spawnpoints;
  int32_t minAnimals = 0;
  int32_t maxAnimals = 0;
  // A tile placed by hand populates itself when it starts.
  bool debug = false;

  void Start() override;
  // tileEnd z - tileBegin z.
  float Length() const;
};

// Keeps its object level with the jeep along z.
class PlayerFollower : public engine::Component {
 public:
  engine::Ref<engine::Transform> m_PlayerTransform;
  void FixedUpdate() override;
};

class SplineController;

class LevelGenerator : public engine::Component {
 public:
  std::vector<WeightedTile> startTileTemplates;
  std::vector<WeightedTile> gameTileTemplates;
  int32_t maxTiles = 3;
  int32_t windowSize = 2;
  engine::Ref<SplineController> splineController;
  // The pool tiles come from and go back to (the scene's pool when unset).
  engine::Ref<vta::VTRecycler> pool;

  // The live generator, or null.
  static LevelGenerator* Instance();

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void Init();
  void StartGame();
  void UpdateLevelGeneration();
  // Draws, places and registers one tile; throws when the template holds no LevelTile.
  LevelTile* SpawnTile();
  // The jeep crossed onto the next tile.
  void NextSlot();
  void ReloadLevelConfiguration();
  void UpdateLevelTilePosition();
  // The templates at window positions 0, 1 and 2 (empty when the window is shorter).
  std::string GetPrevTile() const { return At(0); }
  std::string GetCurrentTile() const { return At(1); }
  std::string GetNextTile() const { return At(2); }

  const std::vector<engine::Ref<LevelTile>>& LevelTiles() const { return m_levelTiles; }
  const std::vector<std::string>& SpawnedTileObjs() const { return m_spawnedTileObjs; }
  bool IsGameStarted() const { return m_isGameStarted; }

 private:
  std::string At(size_t i) const { return i < m_spawnedTileObjs.size() ? m_spawnedTileObjs[i] : std::string(); }
  vta::VTRecycler* Pool();
  engine::SceneObject* TakeFromPool(const std::string& templatePath);
  void StoreConfiguration();
  void Populate(LevelTile* tile);

  bool m_startFromBeginning = true;
  int32_t m_currentSlot = 0;
  bool m_isGameStarted = false;
  bool m_firstTile = false;
  std::string _lastSpawnedTile;
  std::vector<std::string> m_spawnedTileObjs;
  std::vector<engine::Ref<LevelTile>> m_levelTiles;
};

class SplineController : public engine::Component {
 public:
  engine::Ref<engine::AudioSource> audioSource;
  engine::Ref<engine::SplineFollower> m_splineFollower;
  engine::Ref<engine::Transform> m_cameraRoot;
  std::vector<engine::Ref<PlayerFollower>> m_playerFollowers;
  std::vector<engine::Ref<engine::ParticleSystem>> particles;
  engine::Quaternion m_cameraStartRotation;
  float introPrecent = 0.71f;

  float m_acceleration = 0.025f;
  float m_minSpeed = 1.5f;
  float m_maxSpeed = 3.0f;
  float m_breakSpeed = 0.05f;
  float m_tangentBeginOffset = 0.005f;
  float m_tangentEndOffset = 0.01f;

  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void LateUpdate() override;
  void OnDestroy() override;

  void AddTile(LevelTile& tile);
  void StartMovement();
  void StopMovement();
  void SkipTutorial();
  bool IsSkipped() const;
  double GetTravelledDistance() const;
  void SetTravelledDistance(double percent);
  void OnEndReached();

  engine::Spline* CurrentSpline() const { return m_currentSpline.Get(); }
  size_t QueuedSplines() const { return m_nextSplines.size(); }

 private:
  void SteerStep();
  void CrossOntoNextTile();

  engine::Ref<engine::Spline> m_currentSpline;
  engine::Ref<engine::Spline> m_nextSpline;
  std::deque<engine::Ref<engine::Spline>> m_nextSplines;
  double m_lastPercent = 0;
  bool m_endReached = false;
  bool m_followersEndReached = false;
  // What was left of the old spline at the last crossing.
  float m_crossRemainder = 0;
  bool m_connected = false;
};

// The speed law the jeep and the walking animals share: faster on straights, slower in bends; returns the
// new speed and the far look-ahead point.
struct SplineSpeedLaw {
  float acceleration, deceleration, minSpeed, maxSpeed, tangentBeginOffset, tangentEndOffset;
  float Step(const engine::Spline& spline, double percent, engine::Vector3 direction, float speed,
             engine::Vector3* lookAhead) const;
};

}  // namespace Tessant::PellowMiniSafari
