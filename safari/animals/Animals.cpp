/*
 * Fills the tiles of a drive with animals and runs them once they are placed. SpawnController
 * works out which species are in play and picks free points on a tile; each chosen Spawnpoint
 * draws a species and an animation, takes an instance from the pool, hands it a path if it walks
 * or runs, and starts it. From there Animal drives the animator, the spline follower and the
 * sounds, while AnimalNavigation sets speed and heading per frame. The target species is held back
 * until enough tiles have passed.
 */
#include "safari/animals/Animals.h"
#include "studiokit/app/ModuleLog.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/EngineState.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/space/Collider.h"
#include "framework/Toolkit/containers/VTRecycler.h"
#include "framework/VTExternal/VTExternalInterface.h"
#include "safari/app/ApplicationController.h"
#include "safari/app/HostAssets.h"
#include "safari/drive/GameManager.h"
#include "safari/drive/Track.h"
#include "studiokit/audio/AudioManager.h"

namespace Tessant::PellowMiniSafari {

namespace {
// The spawner in charge: set in Awake or Start, released in OnDestroy.
engine::EngineLocal<engine::Ref<SpawnController>> g_spawner;

ApplicationController* App() { return ApplicationController::Instance(); }

template <class T>
const T& PickOne(const std::vector<T>& list) {
  // The list must not be empty, since there is no element 0 to return then; callers check first.
  // The upper bound of the integer Range is exclusive, so size() is never drawn.
  return list[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(list.size())))];
}

// The order in which a point lists the animations an entry allows.
constexpr std::pair<EAnimationType, int32_t> kAnimationOrder[] = {
    {EAnimationType::Custom, AllowCustom}, {EAnimationType::Drink, AllowDrink},
    {EAnimationType::Eat, AllowEat},       {EAnimationType::Idle, AllowIdle},
    {EAnimationType::LookAround, AllowLookAround}, {EAnimationType::Run, AllowRun},
    {EAnimationType::Sleep, AllowSleep},   {EAnimationType::Talk, AllowTalk},
    {EAnimationType::Walk, AllowWalk},
};
}  // namespace

// These names are also the animator's trigger names and the names PlayAnimation accepts, so
// changing one here breaks both unless the controllers change too.
std::string ToString(EAnimationType type) {
  switch (type) {
    case EAnimationType::Idle: return "Idle";
    case EAnimationType::Walk: return "Walk";
    case EAnimationType::Run: return "Run";
    case EAnimationType::Drink: return "Drink";
    case EAnimationType::Eat: return "Eat";
    case EAnimationType::Custom: return "Custom";
    case EAnimationType::LookAround: return "LookAround";
    case EAnimationType::Sleep: return "Sleep";
    case EAnimationType::Talk: return "Talk";
  }
  return "Idle";
}

// ---- views and animals ----

void NPCView::Start() {
  // A reference already set is kept; the component lookup fills in a missing one.
  if (!animator) animator = engine::Ref<engine::Animator>(GetComponent<engine::Animator>());
  if (!boxCollider) boxCollider = engine::Ref<engine::BoxCollider>(GetComponent<engine::BoxCollider>());
}

// Scales the box by the local scale and moves it to the world position; rotation is not applied.
// With centre (0, 1, 0), size (2, 2, 2), scale 2 and position (5, 0, 0) the bounds get centre (5,
// 2, 0) and extents (2, 2, 2).
void NPCView::OnColliderChanged() {
  engine::BoxCollider* box = boxCollider ? boxCollider.Get() : GetComponent<engine::BoxCollider>();
  if (!box) return;
  const engine::Vector3 s = GetTransform().LocalScale();
  const engine::Vector3 c = box->center;
  const engine::Vector3 size = box->size;
  colliderBounds.center = engine::Vector3{c.x * s.x, c.y * s.y, c.z * s.z} + GetTransform().Position();
  colliderBounds.extents = engine::Vector3{size.x * s.x, size.y * s.y, size.z * s.z} * 0.5f;
}

engine::Bounds NPCView::GetGlobalColliderBounds() {
  // Recomputed on each call because the animal may have moved since the last one.
  OnColliderChanged();
  return colliderBounds;
}

void NPCBase::Start() {
  if (m_takeAnimatorOnStart && !animator) animator = engine::Ref<engine::Animator>(GetComponent<engine::Animator>());
}

void NPCBase::SetRevealed(bool revealed) {
  if (revealed)
    OnRevealEvent(this);
  else
    OnConcealEvent(this);
}

void NPCBase::SetTrigger(int hash) {
  if (engine::Animator* a = animator.Get()) a->SetTrigger(hash);
}

namespace {
engine::Vector3 RigPosition() {
  GameManager* manager = GameManager::Instance();
  Player* rig = manager ? manager->GetPlayer() : nullptr;
  // Without a manager or a rig the origin stands in, so distance and angle are then measured from
  // there.
  return rig ? rig->GetTransform().Position() : engine::Vector3();
}
}  // namespace

float NPCBase::GetDistance() const { return (GetTransform().Position() - RigPosition()).Magnitude(); }

float NPCBase::GetAngle() const {
  const engine::Vector3 away = GetTransform().Position() - RigPosition();
  // The result is 0 when the animal looks straight at the rig and 180 when it looks straight away:
  // facing the rig, its forward is opposite to the direction away from it, which is 180 degrees,
  // and 180 - 180 = 0.
  return 180.0f - std::fabs(engine::Vector3::Angle(GetTransform().Forward(), away));
}

void AnimalNavigation::Start() {
  // m_connected keeps a repeated Start from connecting twice, which would report one arrival two
  // times.
  if (engine::SplineFollower* follower = m_splineFollower.Get(); follower && !m_connected) {
    follower->onEndReached.Connect([this] { OnEndReached(); });
    m_connected = true;
  }
}

void AnimalNavigation::Init(const AnimalData& data, bool isWalking) {
  m_minSpeed = isWalking ? data.minWalkSpeed : data.minRunSpeed;
  m_maxSpeed = isWalking ? data.maxWalkSpeed : data.maxRunSpeed;
  m_acceleration = isWalking ? data.walkAccelerationRate : data.runAccelerationRate;
  m_deceleration = isWalking ? data.walkDecelerationRate : data.runDecelerationRate;
}

void AnimalNavigation::Update() {
  engine::SplineFollower* follower = m_splineFollower.Get();
  // Animals that stand still have their follower disabled, so neither speed nor heading is touched
  // for them.
  if (!follower || !follower->spline || !follower->Enabled() || !follower->follow) return;
  const SplineSpeedLaw law{m_acceleration, m_deceleration, m_minSpeed, m_maxSpeed, m_tangentBeginOffset, m_tangentEndOffset};
  engine::Vector3 b;
  // The last speed is fed back in, so the speed builds up from frame to frame; Step also writes
  // the point to look at into b.
  follower->followSpeed = law.Step(*follower->spline, follower->Percent(), follower->Direction(), follower->followSpeed, &b);
  engine::Transform& t = GetTransform();
  const engine::Vector3 to = b - t.Position();
  // A target this close gives no usable direction to look in. Otherwise the turn closes a share of
  // the remaining angle: at 0.02 s per frame, 5 * 0.02 = a tenth of it.
  if (to.Magnitude() > 0.01f)
    t.SetRotation(engine::Quaternion::Slerp(t.Rotation(), engine::Quaternion::LookRotation(to), 5.0f * engine::Time::DeltaTime()));
}

void Animal::Start() {
  NPCBase::Start();
  if (engine::AudioSource* source = audioSource.Get())
    if (StudioKit::AudioManager* audio = StudioKit::AudioManager::Instance())
      source->outputAudioMixerGroup = audio->GetAudioMixerGroup(StudioKit::MusicChannelTypeEnum::SFX1);
}

AnimalData* Animal::Data() {
  // The row is cached once found. If there is no application yet the result is null and the next
  // call tries again, so callers must test it.
  if (!animalData)
    if (ApplicationController* app = App()) animalData = app->GetAnimalTable().GetAnimalData(type);
  return animalData;
}

void Animal::PlayAnimation(EAnimationType t) {
  animationType = t;
  engine::SplineFollower* follower = splineFollower.Get();
  // A trigger still waiting from an earlier standing animation would otherwise fire in the middle
  // of the new one.
  CancelInvoke(m_pendingTrigger);
  const int hash = engine::Animator::StringToHash(ToString(t));
  if (t == EAnimationType::Walk || t == EAnimationType::Run) {
    if (follower) {
      // The path is copied to the follower here, so SetWalkingPath or SetRunningPath must come
      // before this call; a path set later has no effect until the animation is played again.
      follower->spline = t == EAnimationType::Walk ? walkingPath : runningPath;
      follower->SetEnabled(true);
      follower->follow = true;
    }
    SetTrigger(hash);
    return;
  }
  if (follower) {
    // The follower is stopped at once, though the trigger comes later, so the animal does not
    // slide along its path in a standing pose.
    follower->follow = false;
    follower->SetEnabled(false);
  }
  // The random wait of up to 1.5 s keeps animals placed together from moving in step.
  m_pendingTrigger = Invoke([this, hash] { SetTrigger(hash); }, engine::Random::Range(0.0f, 1.5f));
}

void Animal::PlayAnimation(const std::string& name) {
  // Searches from 0 up to Talk, so a type numbered after Talk would not be found by name. An
  // unknown name changes nothing.
  for (int i = 0; i <= static_cast<int>(EAnimationType::Talk); ++i)
    if (ToString(static_cast<EAnimationType>(i)) == name) return PlayAnimation(static_cast<EAnimationType>(i));
}

void Animal::SetWalkingPath(engine::Spline* spline) {
  walkingPath = engine::Ref<engine::Spline>(spline);
  if (AnimalData* data = Data(); data && nav) nav->Init(*data, true);
}

void Animal::SetRunningPath(engine::Spline* spline) {
  // Dropping the cached row makes Data() look it up again for the current type before the run
  // limits are read.
  animalData = nullptr;
  runningPath = engine::Ref<engine::Spline>(spline);
  if (AnimalData* data = Data(); data && nav) nav->Init(*data, false);
}

void Animal::InitNavigation() {
  // Loads the running limits; SetWalkingPath is what switches to the walking ones.
  if (AnimalData* data = Data(); data && nav) nav->Init(*data, false);
}

std::shared_ptr<engine::AudioClip> Animal::GetAudioClip(EAnimationType t) {
  AnimalData* data = Data();
  if (!data) return nullptr;
  std::string name;
  switch (t) {
    case EAnimationType::Walk: name = data->audioWalk; break;
    case EAnimationType::Run: name = data->audioRun; break;
    case EAnimationType::Drink: name = data->audioDrink; break;
    case EAnimationType::Eat: name = data->audioEat; break;
    case EAnimationType::Custom: name = data->audioCustom; break;
    case EAnimationType::Sleep: name = data->audioSleep; break;
    // Idle, LookAround and Talk have no clip, and PlaySound ignores the null.
    default: return nullptr;
  }
  return HostAssets::Clip(name);
}

void Animal::PlaySound() { PlaySound(animationType); }
void Animal::PlaySound(EAnimationType t) { PlaySound(GetAudioClip(t)); }
void Animal::PlaySound(std::shared_ptr<engine::AudioClip> clip) {
  engine::AudioSource* source = audioSource.Get();
  // A sound in progress is not cut off: a clip asked for meanwhile is dropped, not queued.
  if (!clip || !source || source->IsPlaying()) return;
  source->clip = std::move(clip);
  source->Play();
}

// Asks the first layer's current state whether it goes by the name of each state's motion, and
// returns that motion name. The result is empty without an animator, a controller or a match, and
// with several matches the last one counts.
std::string Animal::CurrentAnimationName() {
  engine::Animator* a = animator.Get();
  std::string found;
  if (a && a->Controller() && !a->Controller()->Layers().empty()) {
    const engine::AnimatorStateInfo info = a->GetCurrentAnimatorStateInfo(0);
    for (const engine::AnimatorState& state : a->Controller()->Layers().front().stateMachine.states)
      if (state.motion && info.IsName(state.motion->name)) found = state.motion->name;
  }
  StudioKit::ModuleLog::Info("anim:" + found);
  return found;
}

float Animal::CurrentAnimationLenght() {
  engine::Animator* a = animator.Get();
  const std::string name = CurrentAnimationName();
  // A name that is not empty proves that the controller and its first layer exist, so they are
  // used here without another check. The fallback length is 1.
  if (a && !name.empty())
    for (const engine::AnimatorState& state : a->Controller()->Layers().front().stateMachine.states)
      if (state.motion && state.motion->name == name) return state.motion->length;
  return 1.0f;
}

void Animal::JumpToTime(float normalizedTime) {
  engine::Animator* a = animator.Get();
  const std::string name = CurrentAnimationName();
  if (a && !name.empty()) a->Play(name, 0, normalizedTime);
}

// ---- spawn points ----

std::vector<EAnimationType> Spawnpoint::GetAnimationsAllowed(const Spawnable& entry) {
  std::vector<EAnimationType> allowed;
  // The result follows the table, not the entry: one that allows Idle and Eat gives Eat, then
  // Idle.
  for (const auto& [type, bit] : kAnimationOrder)
    if (entry.animationType & bit) allowed.push_back(type);
  return allowed;
}

// Builds the species map once, from the entries whose species is in play; m_order keeps the order
// in which they first appear. While the map is still empty, later calls try again.
void Spawnpoint::PopulateDict() {
  if (!m_spawnDict.empty()) return;
  SpawnController* spawner = SpawnController::Instance();
  const std::vector<EAnimalType> valid = spawner ? spawner->GetValidAnimals() : std::vector<EAnimalType>();
  for (const Spawnable& entry : spawnableData) {
    const bool isValid = std::find(valid.begin(), valid.end(), entry.animalType) != valid.end();
    if (isValid && !m_spawnDict.count(entry.animalType)) {
      m_spawnDict[entry.animalType];
      m_order.push_back(entry.animalType);
    }
    if (m_spawnDict.count(entry.animalType)) {
      std::vector<EAnimationType>& list = m_spawnDict[entry.animalType];
      // Entries of the same species share one list and repeats are kept, which weights the draw.
      // Entries allowing Eat and Idle, then Idle alone, give Eat, Idle, Idle, so Idle comes up two
      // times in three.
      for (EAnimationType t : GetAnimationsAllowed(entry)) list.push_back(t);
    }
  }
}

bool Spawnpoint::IsValid() {
  PopulateDict();
  SpawnController* spawner = SpawnController::Instance();
  // When the target may appear any point will do; until then the point needs at least one other
  // species, or Spawn would find nothing to place.
  if (spawner && spawner->CanSpawnTargetAnimal()) return true;
  ApplicationController* app = App();
  const EAnimalType target = app ? app->GetCurrentAnimalType() : EAnimalType::None;
  return std::any_of(m_order.begin(), m_order.end(), [&](EAnimalType t) { return t != target; });
}

engine::Spline* Spawnpoint::GetPath(bool isWalking) const {
  const std::vector<engine::Ref<engine::Spline>>& paths = isWalking ? walkingPaths : runningPaths;
  // PickOne needs a filled list. A null path is passed on to the animal as it is.
  if (paths.empty()) return nullptr;
  return PickOne(paths).Get();
}

// Places at most one animal: gathers the species allowed now, draws one, may swap the target for a
// decoy, then sets up the instance. Several early returns leave the point empty, so a call does
// not guarantee an animal.
void Spawnpoint::Spawn() {
  PopulateDict();
  ApplicationController* app = App();
  if (!app) return;
  SpawnController* spawner = SpawnController::Instance();
  const EAnimalType target = app->GetCurrentAnimalType();
  const int32_t g = app->GetPersistentData().GetGlobalCurrentLevel();

  std::vector<EAnimalType> candidates;
  if (spawner && spawner->CanSpawnTargetAnimal()) {
    candidates = m_order;
  } else {
    // While the target is held back it is left out here. The loop relies on None being numbered
    // after the species.
    for (int i = 0; i < static_cast<int>(EAnimalType::None); ++i) {
      const EAnimalType t = static_cast<EAnimalType>(i);
      if (t != target && m_spawnDict.count(t)) candidates.push_back(t);
    }
  }
  if (candidates.empty()) return;

  std::vector<EAnimalType> decoys;
  const bool holdsTarget = std::find(candidates.begin(), candidates.end(), target) != candidates.end();
  // Half of the time the target is chosen outright and the others become decoys. With three
  // candidates that makes its chance 1/2 + 1/2 * 1/3 = 2/3 before the level rule below.
  if (candidates.size() > 1 && holdsTarget && engine::Random::Range(0.0f, 1.0f) < 0.5f) {
    for (EAnimalType t : candidates)
      if (t != target) decoys.push_back(t);
    candidates = {target};
  }
  EAnimalType key = PickOne(candidates);
  if (key == target && g > 5) {
    // From global level 6 on, a drawn target may be withdrawn: 1% at level 6, 10% at level 15, and
    // no more than 50%, reached at level 55. The point then takes a decoy, or stays empty if the
    // target came from the plain draw and there are none.
    const float p = std::min(static_cast<float>(g - 5) * 0.01f, 0.5f);
    if (engine::Random::Range(0.0f, 1.0f) > 1.0f - p) {
      if (decoys.empty()) return;
      key = PickOne(decoys);
    }
  }
  const std::vector<EAnimationType>& animations = m_spawnDict[key];
  // A species whose entries allow no animation is in the map with an empty list, which PickOne
  // cannot take.
  if (animations.empty()) return;
  const EAnimationType animation = PickOne(animations);

  const AnimalData* data = app->GetAnimalTable().GetAnimalData(key);
  if (!data) return;
  vta::VTRecycler* pool = spawner ? spawner->Pool() : nullptr;
  // Without a pool the template is instantiated directly.
  engine::SceneObject* object = pool ? pool->Create(data->animalTemplate) : engine::Instantiate(data->animalTemplate);
  if (!object) return;
  object->GetTransform().SetParent(&GetTransform());
  // Position and rotation are set after parenting, so the animal stands exactly at the point
  // wherever its template or earlier use had left it.
  object->GetTransform().SetPosition(GetTransform().Position());
  object->GetTransform().SetRotation(GetTransform().Rotation());
  object->SetActive(true);
  currentAnimal = engine::Ref<engine::SceneObject>(object);
  Animal* animal = object->GetComponent<Animal>();
  if (!animal) return;
  // The path goes in before PlayAnimation, which copies it to the follower.
  if (animation == EAnimationType::Run) animal->SetRunningPath(GetPath(false));
  if (animation == EAnimationType::Walk) animal->SetWalkingPath(GetPath(true));
  animal->PlayAnimation(animation);
}

// ---- the spawner ----

SpawnController* SpawnController::Instance() { return g_spawner.Get().Get(); }

void SpawnController::Awake() {
  // The first spawner to wake keeps the place; Start tries again in case it has become free by
  // then.
  if (!g_spawner.Get()) g_spawner = engine::Ref<SpawnController>(this);
}

void SpawnController::OnDestroy() {
  // A spawner that never held the place must not clear it for the one that does.
  if (g_spawner.Get().Get() == this) g_spawner = engine::Ref<SpawnController>();
}

void SpawnController::Start() {
  if (!g_spawner.Get()) g_spawner = engine::Ref<SpawnController>(this);
  // The spawner stays with its drive: one kept across scene loads would hold the species and the tile count
  // of its first drive, take its whole drive scene along, and keep the next drive's spawner from taking over.
  spawnedTiles = 0;
  if (!m_validComputed) CalculateValidAnimals();
}

vta::VTRecycler* SpawnController::Pool() {
  // Searched for on first use and kept; null if the scene has none.
  if (!pool) pool = engine::Ref<vta::VTRecycler>(engine::FindObjectOfType<vta::VTRecycler>());
  return pool.Get();
}

void SpawnController::CalculateValidAnimals() {
  m_validComputed = true;
  validAnimals.clear();
  ApplicationController* app = App();
  if (!app) return;
  for (const Level& level : app->GetLevelTable().levels) {
    // The target is added before the lock is tested, so the first locked level still counts. With
    // levels A and B unlocked and C and D locked, the list is A, B, C.
    validAnimals.push_back(level.targetType);
    if (!level.lockableContent.Unlocked()) break;
  }
}

const std::vector<EAnimalType>& SpawnController::GetValidAnimals() {
  if (!m_validComputed) CalculateValidAnimals();
  return validAnimals;
}

// The target must be among the species in play, and the level's count of tiles must have passed:
// with tilesBeforeTarget at 3 the answer is false at 0, 1 and 2 tiles and true from 3. Without a
// manager or a story level there is no tile count to wait for.
bool SpawnController::CanSpawnTargetAnimal() {
  ApplicationController* app = App();
  const EAnimalType target = app ? app->GetCurrentAnimalType() : EAnimalType::None;
  const std::vector<EAnimalType>& valid = GetValidAnimals();
  if (std::find(valid.begin(), valid.end(), target) == valid.end()) return false;
  GameManager* manager = GameManager::Instance();
  if (!manager) return true;
  Level* level = manager->GetCurrentStoryLevel();
  return !level || spawnedTiles >= level->tilesBeforeTarget;
}

// Returns positions in the list rather than points, leaving out used ones, empty references and
// points with nothing to offer.
std::vector<int> SpawnController::CreateIndexesListExcept(const std::vector<engine::Ref<Spawnpoint>>& points,
                                                          const std::vector<int>& used) {
  std::vector<int> indexes;
  for (int i = 0; i < static_cast<int>(points.size()); ++i)
    if (std::find(used.begin(), used.end(), i) == used.end() && points[static_cast<size_t>(i)] &&
        points[static_cast<size_t>(i)]->IsValid())
      indexes.push_back(i);
  return indexes;
}

void SpawnController::PopulateTile(LevelTile& tile) {
  if (!m_validComputed) CalculateValidAnimals();
  // The + 1 makes maxAnimals reachable: a minimum of 1 and a maximum of 3 give 1, 2 or 3.
  const int n = engine::Random::Range(tile.minAnimals, tile.maxAnimals + 1);
  std::vector<int> used;
  for (int i = 0; i < n; ++i) {
    const std::vector<int> candidates = CreateIndexesListExcept(tile.spawnpoints, used);
    // The list does not grow again once it is empty, so a tile with few usable points gets fewer
    // than n animals. No point is taken twice.
    if (candidates.empty()) continue;
    used.push_back(PickOne(candidates));
  }
  for (int index : used) tile.spawnpoints[static_cast<size_t>(index)]->Spawn();
}

void SpawnController::InitWeights(int n) {
  // A negative count is treated as 0. With all weights at 1 their sum equals their number, and
  // weightSum must be kept equal to the sum if weights change.
  weights.assign(static_cast<size_t>(std::max(0, n)), 1.0f);
  weightSum = static_cast<float>(weights.size());
}

// Walks the running total until it reaches the draw: with weights 1, 1, 1 and a draw of 1.4 the
// totals are 1, then 2, which gives index 1. If no total reaches it the result is the number of
// weights, one past the last index, and an empty table gives 0, so check it before indexing.
int SpawnController::GetSpawnIndex() const {
  const float r = engine::Random::Range(0.0f, weightSum);
  float t = 0;
  for (size_t i = 0; i < weights.size(); ++i) {
    t += weights[i];
    if (t >= r) return static_cast<int>(i);
  }
  return static_cast<int>(weights.size());
}

void Baloon::SetBaloonContent(const std::string& key) {
  // Without a text component the key is dropped.
  if (StudioKit::Localization::LocalizerTextPro* localizer = text.Get()) localizer->UpdateLocalization(key);
}

}  // namespace Tessant::PellowMiniSafari
