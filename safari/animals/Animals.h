#pragma once
// The animals of the drive and the rules that place them: the spawner decides how many animals a tile
// gets, on which spawn points, of which species and with which animation; the animals play it, walk or run
// along the tile's paths with the jeep's speed law, and tell the camera their distance and facing angle.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/Spline.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Signal.h"
#include "engine/math/Bounds.h"
#include "safari/app/Types.h"
#include "studiokit/l10n/Localizers.h"

namespace engine {
class AudioClip;
class AudioSource;
class BoxCollider;
}  // namespace engine

namespace vta {
class VTRecycler;
}

namespace Tessant::PellowMiniSafari {

struct AnimalData;
class LevelTile;

// The member's name is also the animator trigger that starts it.
enum class EAnimationType : int32_t { Idle = 0, Walk = 1, Run = 2, Drink = 3, Eat = 4, Custom = 5, LookAround = 6, Sleep = 7, Talk = 8 };
std::string ToString(EAnimationType type);

// A bit set of animations.
enum EAnimationsAllowed : int32_t {
  AllowIdle = 1,
  AllowWalk = 2,
  AllowRun = 4,
  AllowDrink = 8,
  AllowEat = 16,
  AllowCustom = 32,
  AllowLookAround = 64,
  AllowSleep = 128,
  AllowTalk = 256,
};

struct Spawnable {
  EAnimalType animalType = EAnimalType::None;
  int32_t animationType = AllowIdle;
};

class NPCView : public engine::Component {
 public:
  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::BoxCollider> boxCollider;
  engine::Bounds colliderBounds;

  void Start() override;
  // Centre: the box's centre scaled by the local scale plus the position; extents: its size so scaled,
  // halved. The rotation is not applied.
  void OnColliderChanged();
  engine::Bounds GetGlobalColliderBounds();
  void IdleAnimation() {}
  void WalkAnimation() {}
  void EatingAnimation() {}
};

class NPCBase : public engine::Component {
 public:
  EAnimalType type = EAnimalType::None;
  engine::Ref<NPCView> view;
  engine::Ref<engine::Animator> animator;
  engine::Signal<NPCBase*> OnRevealEvent;
  engine::Signal<NPCBase*> OnConcealEvent;

  void Start() override;

  NPCView* View() const { return view.Get(); }
  void SetView(NPCView* v) { view = engine::Ref<NPCView>(v); }
  NPCView* GetView() const { return view.Get(); }
  void SetRevealed(bool revealed);
  void SetTrigger(int hash);
  engine::Animator* GetAnimator() const { return animator.Get(); }
  EAnimalType GetAnimalType() const { return type; }
  // Distance to the camera rig.
  float GetDistance() const;
  // 180 - |angle between the animal's forward and (animal - rig)|: 0 faces the camera, 180 its back.
  float GetAngle() const;

 protected:
  bool m_takeAnimatorOnStart = true;
};

class AnimalNavigation : public engine::Component {
 public:
  engine::Ref<engine::SplineFollower> m_splineFollower;
  engine::Ref<engine::Spline> m_currentSpline;
  float m_acceleration = 0.025f;
  float m_minSpeed = 1.5f;
  float m_maxSpeed = 3.0f;
  float m_deceleration = 0.05f;
  float m_tangentBeginOffset = 0.005f;
  float m_tangentEndOffset = 0.01f;
  bool m_endReached = false;

  void Start() override;
  void Update() override;
  void Init(const AnimalData& data, bool isWalking);
  void OnEndReached() { m_endReached = true; }

 private:
  bool m_connected = false;
};

class Animal : public NPCBase {
 public:
  Animal() { m_takeAnimatorOnStart = false; }

  engine::Ref<AnimalNavigation> nav;
  engine::Ref<engine::SplineFollower> splineFollower;
  engine::Ref<engine::Spline> walkingPath;
  engine::Ref<engine::Spline> runningPath;
  EAnimationType animationType = EAnimationType::Idle;
  engine::Ref<engine::AudioSource> audioSource;

  void Start() override;

  // The species' data from the module's animal table, looked up on first use.
  AnimalData* Data();
  void PlayAnimation(EAnimationType type);
  void PlayAnimation(const std::string& name);
  void SetWalkingPath(engine::Spline* spline);
  void SetRunningPath(engine::Spline* spline);
  // Running speed limits (the menu's animals).
  void InitNavigation();
  void PlaySound();
  void PlaySound(EAnimationType type);
  void PlaySound(std::shared_ptr<engine::AudioClip> clip);
  std::shared_ptr<engine::AudioClip> GetAudioClip(EAnimationType type);
  void JumpToTime(float normalizedTime);
  std::string CurrentAnimationName();
  float CurrentAnimationLenght();

 private:
  AnimalData* animalData = nullptr;
  engine::InvokeId m_pendingTrigger = 0;
};

class Spawnpoint : public engine::Component {
 public:
  std::vector<Spawnable> spawnableData;
  std::vector<engine::Ref<engine::Spline>> walkingPaths;
  std::vector<engine::Ref<engine::Spline>> runningPaths;
  // The animal object last placed here.
  engine::Ref<engine::SceneObject> currentAnimal;

  bool IsValid();
  void Spawn();
  void PopulateDict();
  static std::vector<EAnimationType> GetAnimationsAllowed(const Spawnable& entry);
  bool IsAnimalAllowed(EAnimalType type) const { return m_spawnDict.count(type) != 0; }
  static bool IsAnimationAllowed(const Spawnable& entry, int32_t animations) {
    return (entry.animationType & animations) == animations;
  }
  engine::Spline* GetPath(bool isWalking) const;
  const std::map<EAnimalType, std::vector<EAnimationType>>& SpawnDict() const { return m_spawnDict; }
  // The species in the order they entered the table.
  const std::vector<EAnimalType>& SpawnOrder() const { return m_order; }

 private:
  std::map<EAnimalType, std::vector<EAnimationType>> m_spawnDict;
  std::vector<EAnimalType> m_order;
};

class SpawnController : public engine::Component {
 public:
  int32_t spawnedTiles = 0;
  std::vector<EAnimalType> validAnimals;
  std::vector<float> weights;
  float weightSum = 0;
  // The pool animals come from (the scene's pool when unset).
  engine::Ref<vta::VTRecycler> pool;

  static SpawnController* Instance();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void PopulateTile(LevelTile& tile);
  void CalculateValidAnimals();
  const std::vector<EAnimalType>& GetValidAnimals();
  bool CanSpawnTargetAnimal();
  std::vector<int> CreateIndexesListExcept(const std::vector<engine::Ref<Spawnpoint>>& points, const std::vector<int>& used);
  void TileSpawned() { spawnedTiles += 1; }
  void InitWeights(int n);
  float GetSpawnWeight(int) const { return 1.0f; }
  int GetSpawnIndex() const;

  vta::VTRecycler* Pool();

 private:
  bool m_validComputed = false;
};

// The speech balloon of a talking animal.
class Baloon : public engine::Component {
 public:
  engine::Ref<StudioKit::Localization::LocalizerTextPro> text;
  StudioKit::Localization::LocalizerTextPro* Text() const { return text.Get(); }
  void SetBaloonContent(const std::string& key);
};

}  // namespace Tessant::PellowMiniSafari
