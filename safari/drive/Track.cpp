/*
 * Drives the jeep over tiles that are laid ahead of it and taken away behind it. LevelGenerator
 * spawns or reloads tiles and hands their splines to SplineController, which follows the first and
 * queues the others. When the follower reports the end of a spline, a flag is set; the next
 * FixedUpdate swaps in the queued spline and calls NextSlot, which spawns, shifts and drops tiles.
 * Template names and live tiles sit in two lists that must stay in the same order, because the
 * names are what a later drive is rebuilt from.
 */
#include "safari/drive/Track.h"

#include <cmath>
#include <stdexcept>

#include "engine/audio/AudioSource.h"
#include "engine/core/EngineState.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/media/drawing/ParticleSystem.h"
#include "framework/Toolkit/containers/VTRecycler.h"
#include "safari/animals/Animals.h"
#include "safari/app/ApplicationController.h"
#include "safari/drive/GameManager.h"

namespace Tessant::PellowMiniSafari {

namespace {
engine::EngineLocal<engine::Ref<LevelGenerator>> g_generator;

// Null while there is no application controller; callers check for it and go on without saved
// progress.
PersistentData* SavedRecord() {
  ApplicationController* app = ApplicationController::Instance();
  return app ? &app->GetPersistentData() : nullptr;
}

// The z of a tile's origin relative to its entry marker.
float BeginOffset(const LevelTile& tile) {
  return tile.GetTransform().Position().z - tile.tileBegin->Position().z;
}
}  // namespace

// ---- tiles ----

void LevelTile::Start() {
  // Tiles from LevelGenerator are filled by its Populate, so without this check they would be
  // populated twice.
  if (!debug) return;
  if (SpawnController* spawner = SpawnController::Instance()) spawner->PopulateTile(*this);
}

float LevelTile::Length() const {
  // A missing marker gives 0, which makes UpdateLevelTilePosition leave the tile where it is.
  if (!tileBegin || !tileEnd) return 0.0f;
  return tileEnd->Position().z - tileBegin->Position().z;
}

void PlayerFollower::FixedUpdate() {
  if (!m_PlayerTransform) return;
  const engine::Vector3 own = GetTransform().Position();
  GetTransform().SetPosition({own.x, own.y, m_PlayerTransform->Position().z});
}

// ---- the tile window ----

LevelGenerator* LevelGenerator::Instance() { return g_generator.Get().Get(); }

void LevelGenerator::Awake() {
  // The first generator to wake keeps the slot, and OnDestroy clears it only for that same one, so
  // a second instance cannot unseat it.
  if (!g_generator.Get()) g_generator = engine::Ref<LevelGenerator>(this);
}

void LevelGenerator::OnDestroy() {
  if (g_generator.Get().Get() == this) g_generator = engine::Ref<LevelGenerator>();
}

void LevelGenerator::Start() {
  Init();
  StartGame();
}

void LevelGenerator::Init() {
  PersistentData* saved = SavedRecord();
  // With no saved record the drive starts from the beginning.
  m_startFromBeginning = saved ? saved->GetShowGameCinematic() : true;
  m_spawnedTileObjs.clear();
  m_levelTiles.clear();
}

void LevelGenerator::StartGame() {
  if (m_startFromBeginning) {
    m_firstTile = true;
    Populate(SpawnTile());
  } else {
    m_firstTile = false;
    ReloadLevelConfiguration();
  }
  // Set last: SpawnTile draws from startTileTemplates while this is false, and Update adds no
  // tiles until it is true.
  m_isGameStarted = true;
}

void LevelGenerator::Update() {
  // Adds at most one tile per frame, so a fresh track of one tile reaches the default three after
  // two updates.
  if (m_isGameStarted && static_cast<int32_t>(m_levelTiles.size()) < maxTiles) UpdateLevelGeneration();
}

void LevelGenerator::UpdateLevelGeneration() { Populate(SpawnTile()); }

void LevelGenerator::Populate(LevelTile* tile) {
  if (!tile) return;
  if (SpawnController* spawner = SpawnController::Instance()) spawner->PopulateTile(*tile);
}

// Looks up the scene's pool on first use. Null means there is none, and callers then instantiate
// and destroy objects directly.
vta::VTRecycler* LevelGenerator::Pool() {
  if (!pool) pool = engine::Ref<vta::VTRecycler>(engine::FindObjectOfType<vta::VTRecycler>());
  return pool.Get();
}

engine::SceneObject* LevelGenerator::TakeFromPool(const std::string& templatePath) {
  vta::VTRecycler* recycler = Pool();
  engine::SceneObject* object = recycler ? recycler->Create(templatePath) : engine::Instantiate(templatePath);
  if (!object) return nullptr;
  object->GetTransform().SetParent(&GetTransform());
  // A recycled object may still have the placement of its last use. The first tile of a fresh
  // track stays at this origin.
  object->GetTransform().SetPosition(engine::Vector3());
  object->GetTransform().SetRotation(engine::Quaternion::Identity());
  object->SetActive(true);
  return object;
}

void LevelGenerator::StoreConfiguration() {
  if (PersistentData* saved = SavedRecord()) saved->SetLevelConfiguration(m_spawnedTileObjs);
}

LevelTile* LevelGenerator::SpawnTile() {
  if (SpawnController* spawner = SpawnController::Instance()) spawner->TileSpawned();

  std::vector<const WeightedTile*> candidates;
  if (!m_isGameStarted) {
    for (const WeightedTile& tile : startTileTemplates) candidates.push_back(&tile);
  } else {
    // The previous template is left out so that it does not come twice in a row, except when it is
    // the sole entry and leaving it out would empty the draw.
    const bool everyEntry = _lastSpawnedTile.empty() || gameTileTemplates.size() == 1;
    for (const WeightedTile& tile : gameTileTemplates)
      if (everyEntry || tile.tileTemplate != _lastSpawnedTile) candidates.push_back(&tile);
  }
  float sum = 0;
  for (const WeightedTile* tile : candidates) sum += tile->tileWeight;
  // Weighted draw over a running sum. With weights 1 and 3 the sum is 4; r = 2.5 is not below 1
  // but is below 4, so the second tile is taken.
  const float r = engine::Random::Range(0.0f, sum);
  float t = 0;
  for (const WeightedTile* tile : candidates) {
    t += tile->tileWeight;
    if (r < t) {
      _lastSpawnedTile = tile->tileTemplate;
      break;
    }
  }

  engine::SceneObject* object = TakeFromPool(_lastSpawnedTile);
  LevelTile* tile = object ? object->GetComponent<LevelTile>() : nullptr;
  if (!tile) {
    // The object is in no list yet, so it has to be destroyed here before the throw.
    if (object) engine::Destroy(object);
    throw std::runtime_error("The tile template " + _lastSpawnedTile + " holds no LevelTile component");
  }
  if (!m_levelTiles.empty() && m_levelTiles.back()) {
    // Puts the new tile's entry marker on the last tile's end. If the origin lies 20 past the
    // marker and the last tile ends at 60, the origin goes to 80 and the marker to 60.
    const float z = BeginOffset(*tile) + m_levelTiles.back()->tileEnd->Position().z;
    tile->GetTransform().SetPosition({0, 0, z});
  }
  if (SplineController* driver = splineController.Get()) driver->AddTile(*tile);
  m_levelTiles.emplace_back(tile);
  m_spawnedTileObjs.push_back(_lastSpawnedTile);
  StoreConfiguration();
  return tile;
}

void LevelGenerator::NextSlot() {
  m_currentSlot += 1;
  // With the default windowSize of 2 the slot goes from 0 to 1 and matches at once, so each
  // crossing moves the window.
  if (m_currentSlot != windowSize - 1) return;
  // On a fresh track the jeep starts on the window's first tile. Its first crossing only shifts
  // the tiles, which leaves one tile behind the jeep; from then on the oldest tile can be dropped.
  if (m_firstTile) {
    m_firstTile = false;
    m_currentSlot = 0;
    UpdateLevelTilePosition();
    return;
  }
  // Spawned before the shift, because the new tile is placed against the last one's end and must
  // then move back together with it.
  Populate(SpawnTile());
  m_currentSlot = 0;
  UpdateLevelTilePosition();

  if (m_levelTiles.empty()) return;
  LevelTile* oldest = m_levelTiles.front().Get();
  vta::VTRecycler* recycler = Pool();
  if (oldest) {
    // Animals go back before their tile, and the spawnpoints are cleared so that a reused tile
    // does not point at an animal it no longer owns.
    for (const engine::Ref<Spawnpoint>& point : oldest->spawnpoints) {
      if (!point || !point->currentAnimal) continue;
      if (recycler)
        recycler->Recycle(point->currentAnimal.Get());
      else
        engine::Destroy(point->currentAnimal.Get());
      point->currentAnimal = nullptr;
    }
    if (recycler)
      recycler->Recycle(&oldest->Object());
    else
      engine::Destroy(&oldest->Object());
  }
  // Both lists lose their front entry together; otherwise the saved names would no longer match
  // the tiles.
  m_levelTiles.erase(m_levelTiles.begin());
  m_spawnedTileObjs.erase(m_spawnedTileObjs.begin());
  StoreConfiguration();
}

void LevelGenerator::UpdateLevelTilePosition() {
  for (const engine::Ref<LevelTile>& tile : m_levelTiles) {
    if (!tile) continue;
    const engine::Vector3 p = tile->GetTransform().Position();
    // Each tile moves by its own length, so the joints stay closed only if the tiles are equally
    // long. With length 40, a tile at 80 goes to 40.
    tile->GetTransform().SetPosition({p.x, p.y, p.z - tile->Length() * static_cast<float>(windowSize - 1)});
  }
}

void LevelGenerator::ReloadLevelConfiguration() {
  PersistentData* saved = SavedRecord();
  m_spawnedTileObjs = saved ? saved->GetLevelConfiguration() : std::vector<std::string>();
  // The game has not started yet at this point, so the replacement tile comes from
  // startTileTemplates and m_firstTile is set as for a fresh drive.
  if (m_spawnedTileObjs.size() < 3) {
    engine::Log::Error("LevelGenerator: the saved track holds fewer than three tiles; a new track is laid");
    m_spawnedTileObjs.clear();
    m_firstTile = true;
    Populate(SpawnTile());
    return;
  }
  LevelTile* tiles[3] = {nullptr, nullptr, nullptr};
  for (size_t i = 0; i < 3; ++i) {
    engine::SceneObject* object = TakeFromPool(m_spawnedTileObjs[i]);
    if (!object) continue;
    object->SetName("Tile_" + std::to_string(engine::Random::Range(0, 65535)));
    tiles[i] = object->GetComponent<LevelTile>();
  }
  // The jeep resumes on the middle tile, at the origin, so this one lies behind it and its spline
  // is not given to the driver. With length 40 and the origin at mid-tile, BeginOffset is 20 and
  // the tiles stand at -40, 0 and 40.
  if (tiles[0]) tiles[0]->GetTransform().SetPosition({0, 0, -2.0f * BeginOffset(*tiles[0])});
  if (tiles[1]) {
    Populate(tiles[1]);
    // Must come before the third tile: the first spline added becomes the current one and takes
    // the saved percent.
    if (SplineController* driver = splineController.Get()) driver->AddTile(*tiles[1]);
  }
  _lastSpawnedTile = m_spawnedTileObjs[2];
  if (tiles[2]) {
    tiles[2]->GetTransform().SetPosition({0, 0, 2.0f * BeginOffset(*tiles[2])});
    Populate(tiles[2]);
    if (SplineController* driver = splineController.Get()) driver->AddTile(*tiles[2]);
  }
  // A tile that failed to load is stored as null, which keeps the positions in line with
  // m_spawnedTileObjs.
  for (LevelTile* tile : tiles) m_levelTiles.emplace_back(tile);
}

// ---- the speed law ----

float SplineSpeedLaw::Step(const engine::Spline& spline, double percent, engine::Vector3 direction, float speed,
                           engine::Vector3* lookAhead) const {
  const engine::Vector3 a = spline.EvaluatePosition(percent + tangentBeginOffset);
  const engine::Vector3 b = spline.EvaluatePosition(percent + tangentEndOffset);
  if (lookAhead) *lookAhead = b;
  const engine::Vector3 ahead = (b - a).Normalized();
  // For a unit direction this is the cosine of the angle to the track ahead; 0.9 is about 26
  // degrees.
  const float d = engine::Vector3::Dot(direction, ahead);
  if (d > 0.9f)
    speed += acceleration;
  else
    speed -= d * deceleration;
  // The rates apply per call, and the limits cut off any overshoot: 2.99 + 0.025 becomes 3.0 with
  // a maximum of 3.
  return std::clamp(speed, minSpeed, maxSpeed);
}

// ---- the jeep's driver ----

void SplineController::Start() {
  // The level's parameters replace the member defaults, which stay in force when there is no
  // GameManager.
  if (GameManager* manager = GameManager::Instance()) {
    const LevelParameters& p = manager->GetLevelParameters();
    m_minSpeed = p.minJeepSpeed;
    m_maxSpeed = p.maxJeepSpeed;
    m_acceleration = p.accelerationRate;
    m_breakSpeed = p.decelerationRate;
  }
  if (!audioSource) engine::Log::Warning("Missing audioSource component");
  if (engine::SplineFollower* follower = m_splineFollower.Get(); follower && !m_connected) {
    follower->onEndReached.Connect([this] { OnEndReached(); });
    m_connected = true;
  }
}

void SplineController::OnDestroy() {}

void SplineController::AddTile(LevelTile& tile) {
  engine::Spline* spline = tile.spline.Get();
  // The first spline is followed at once, from the saved percent if that is above 0; later ones
  // wait in the queue for CrossOntoNextTile.
  if (!m_currentSpline) {
    m_currentSpline = spline;
    if (engine::SplineFollower* follower = m_splineFollower.Get()) {
      follower->spline = spline;
      PersistentData* saved = SavedRecord();
      if (saved && saved->GetSplineTravelled() > 0)
        follower->SetPercent(saved->GetSplineTravelled());
      else
        follower->SetPercent(0.0);
    }
  } else {
    m_nextSplines.emplace_back(spline);
  }
}

void SplineController::StartMovement() {
  if (engine::SplineFollower* follower = m_splineFollower.Get()) follower->follow = true;
  if (engine::AudioSource* source = audioSource.Get()) source->Play();
  for (const engine::Ref<engine::ParticleSystem>& p : particles)
    if (p) p->Play();
}

void SplineController::StopMovement() {
  // Only following stops; Update still calls SteerStep, and followSpeed is not reset.
  if (engine::SplineFollower* follower = m_splineFollower.Get()) follower->follow = false;
  if (engine::AudioSource* source = audioSource.Get()) source->Stop();
  for (const engine::Ref<engine::ParticleSystem>& p : particles)
    if (p) p->Stop();
}

void SplineController::SkipTutorial() { SetTravelledDistance(introPrecent); }

// Also true once the jeep has driven this far by itself.
bool SplineController::IsSkipped() const { return GetTravelledDistance() >= introPrecent; }

double SplineController::GetTravelledDistance() const {
  const engine::SplineFollower* follower = m_splineFollower.Get();
  return follower ? std::clamp(follower->Percent(), 0.0, 1.0) : 0.0;
}

void SplineController::SetTravelledDistance(double percent) {
  if (engine::SplineFollower* follower = m_splineFollower.Get()) follower->SetPercent(percent);
}

// Only sets a flag, so the spline is not swapped inside the follower's own callback; FixedUpdate
// does the crossing.
void SplineController::OnEndReached() { m_endReached = true; }

void SplineController::Update() {
  if (m_currentSpline) SteerStep();
  if (m_followersEndReached) {
    m_followersEndReached = false;
    const engine::SplineFollower* follower = m_splineFollower.Get();
    const float speed = follower ? follower->followSpeed : 0.0f;
    for (const engine::Ref<PlayerFollower>& f : m_playerFollowers) {
      if (!f) continue;
      const engine::Vector3 p = f->GetTransform().Position();
      // Runs once after a crossing, with the speed SteerStep has just set. Speed 3, a frame of
      // 0.02 and a remainder of 0.04 give 0.06 - 35 - 0.04 = -34.98.
      f->GetTransform().SetPosition({p.x, p.y, speed * engine::Time::DeltaTime() - 35.0f - m_crossRemainder});
    }
  }
}

void SplineController::SteerStep() {
  engine::SplineFollower* follower = m_splineFollower.Get();
  engine::Spline* spline = m_currentSpline.Get();
  if (!follower || !spline) return;
  const double p = follower->Percent();
  const SplineSpeedLaw law{m_acceleration, m_breakSpeed, m_minSpeed, m_maxSpeed, m_tangentBeginOffset, m_tangentEndOffset};
  engine::Vector3 b;
  follower->followSpeed = law.Step(*spline, p, follower->Direction(), follower->followSpeed, &b);

  // Turning is held near both ends. At 0.995 the far look-ahead point would be at 1.005, past the
  // end of the spline.
  if (p > 0.01 && p < 0.99) {
    engine::Transform& jeep = GetTransform();
    const engine::Vector3 to = b - jeep.Position();
    // A zero vector has no direction to look along.
    if (to.Magnitude() > 0) {
      const engine::Quaternion look = engine::Quaternion::LookRotation(to);
      // Covers a share of the remaining turn: a tenth for a frame of 0.02.
      jeep.SetRotation(engine::Quaternion::Slerp(jeep.Rotation(), look, 5.0f * engine::Time::DeltaTime()));
    }
    GameManager* manager = GameManager::Instance();
    MoveCamera* view = manager ? manager->GetMoveCamera() : nullptr;
    if (m_cameraRoot && view && view->GetMovementEnabled() && !view->UseGyro()) {
      const float qx = jeep.Rotation().x;
      const float ex = m_cameraStartRotation.EulerAngles().x;
      const float sy = m_cameraStartRotation.y;
      m_cameraRoot->SetRotation(engine::Quaternion::Euler(-qx, 0, 0) * engine::Quaternion::Euler(-ex, -sy, 0));
    }
  }
}

void SplineController::LateUpdate() {
  // CrossOntoNextTile measures the rest of the old spline from this percent.
  if (const engine::SplineFollower* follower = m_splineFollower.Get()) m_lastPercent = follower->Percent();
}

void SplineController::FixedUpdate() {
  if (m_endReached) CrossOntoNextTile();
}

void SplineController::CrossOntoNextTile() {
  m_endReached = false;
  engine::SplineFollower* follower = m_splineFollower.Get();
  // With no spline queued the jeep stays on the old one, and the flag is already cleared until the
  // end is reported again.
  if (!follower || m_nextSplines.empty()) return;
  const float left = m_currentSpline ? m_currentSpline->CalculateLength(m_lastPercent, 1.0) : 0.0f;
  // The part of this step that reaches past the old spline is carried over to the new one. Speed 3
  // over 0.02 is 0.06; with 0.04 left, the jeep starts 0.02 in.
  const float over = follower->followSpeed * engine::Time::FixedDeltaTime() - left;
  m_crossRemainder = left;
  m_nextSpline = m_nextSplines.front();
  m_nextSplines.pop_front();
  m_currentSpline = m_nextSpline;
  follower->spline = m_currentSpline;
  follower->SetDistance(over);
  m_followersEndReached = true;
  // Comes last, when the follower is already on the new spline; the tile NextSlot spawns then adds
  // its spline to the queue.
  if (LevelGenerator* generator = LevelGenerator::Instance()) generator->NextSlot();
}

}  // namespace Tessant::PellowMiniSafari
