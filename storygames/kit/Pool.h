#pragma once
// Named object pools of the mini-games. A pool is a component on a scene object whose name is the pool's
// name; it keeps one entry per object template (a template path), with that template's active and
// deactivated instances. Spawning takes the oldest deactivated instance, or makes a new one unless the
// entry is at its limit; despawning deactivates the instance under the pool's container, at once or
// after a delay. Instances are named "<template name>-001", "-002", ... per entry.
//
//   auto* pool = PoolManager::CreatePool("Balls", "Templates/Ball", 2, false, 0, recycleBin);
//   engine::SceneObject* ball = pool->Spawn("Templates/Ball", position, rotation, parent);
//   pool->Despawn(ball);

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace vta::PoolingSystem {

enum class NotificationType { None = 0, Interface = 1, SendMessage = 2, BroadcastMessage = 3 };

class PoolOptions {
 public:
  enum class NotificationEvent { OnSpawn = 0, OnDespawn = 1 };

  std::vector<engine::Ref<engine::SceneObject>> Active;
  // Oldest first.
  std::vector<engine::Ref<engine::SceneObject>> Inactive;
  std::string Template;
  int PreLoad = 0;
  bool Limit = false;
  int MaxCount = 0;
  NotificationType Notification = NotificationType::Interface;
  // The serial of the last instance made.
  int m_Index = 0;

  int TotalCount() const { return static_cast<int>(Active.size() + Inactive.size()); }
};

// A pending timed removal.
struct PoolTimeObject {
  engine::Ref<engine::SceneObject> Instance;
  float Time = 0;
};

class Pool : public engine::Component {
 public:
  // Inactive instances, and instances spawned without a parent, live under it.
  engine::Ref<engine::Transform> Container;
  std::vector<PoolOptions> PoolOptionsContainer;

  // The pool's name (its object's name).
  const std::string& PoolName() const { return Object().Name(); }

  // The new active instance, or null (a null template, or an entry at its limit). A template the pool
  // does not hold is added on the fly and its instance placed under the container.
  engine::SceneObject* Spawn(const std::string& templatePath);
  engine::SceneObject* Spawn(const std::string& templatePath, engine::Vector3 position, engine::Quaternion rotation,
                             engine::Transform* parent = nullptr);
  template <class T>
  T* Spawn(const std::string& templatePath, engine::Vector3 position = {},
           engine::Quaternion rotation = engine::Quaternion::Identity(), engine::Transform* parent = nullptr) {
    engine::SceneObject* made = Spawn(templatePath, position, rotation, parent);
    return made ? made->GetComponent<T>() : nullptr;
  }
  // Spawns and despawns again after `duration` seconds; 0.05 s or less is refused with a warning.
  engine::SceneObject* SpawnForDuration(const std::string& templatePath, float duration);
  engine::SceneObject* SpawnForDuration(const std::string& templatePath, engine::Vector3 position,
                                        engine::Quaternion rotation, float duration,
                                        engine::Transform* parent = nullptr);
  template <class T>
  T* SpawnForDuration(const std::string& templatePath, engine::Vector3 position, engine::Quaternion rotation,
                      float duration, engine::Transform* parent = nullptr) {
    engine::SceneObject* made = SpawnForDuration(templatePath, position, rotation, duration, parent);
    return made ? made->GetComponent<T>() : nullptr;
  }

  // Null is ignored. A delay above 0 removes the instance later (silently skipped when by then it is not
  // active in this pool); otherwise at once, with a warning when the pool does not hold it.
  void Despawn(engine::SceneObject* instance, float delay = 0);
  void Despawn(engine::Component* instance, float delay = 0);

  // Destroys deactivated instances: all of them, or those beyond each entry's preload count.
  void DestroyUnused(bool limitToPreLoad);
  void DestroyTemplateCount(const std::string& templatePath, int count);
  // Makes instances until every entry holds its preload count.
  void PreLoad();

  engine::SceneObject* operator[](int index) const;
  int Count() const { return static_cast<int>(m_AllActive.size()); }
  const std::vector<engine::Ref<engine::SceneObject>>& GetActiveInstances() const { return m_AllActive; }
  // The entry of a template, or null.
  PoolOptions* Options(const std::string& templatePath);

  void Awake() override;
  void OnDestroy() override;

 private:
  friend class PoolManager;
  engine::SceneObject* ActivateOne(PoolOptions& options, engine::Vector3 position, engine::Quaternion rotation);
  engine::SceneObject* Make(PoolOptions& options, engine::Vector3 position, engine::Quaternion rotation);
  void DeactivateIn(PoolOptions& options, engine::SceneObject& instance);
  void Notify(const PoolOptions& options, engine::SceneObject& instance, PoolOptions::NotificationEvent event);
  void RemoveFromAllActive(engine::SceneObject& instance);
  // Under the container, deactivated in the entry, out of the active list.
  void TakeBack(PoolOptions& options, engine::SceneObject& instance);
  engine::Transform* ContainerNode() const;
  engine::Routine DespawnLater(PoolTimeObject timed);

  std::vector<engine::Ref<engine::SceneObject>> m_AllActive;
};

}  // namespace vta::PoolingSystem
