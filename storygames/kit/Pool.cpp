/*
 * Hands out scene objects by template path and takes them back for reuse. An instance moves
 * between its entry's Active and Inactive lists, while m_AllActive repeats the active ones across
 * entries, so spawning and despawning must update both. Spawn goes through ActivateOne, which
 * reuses or makes an instance and notifies it; immediate and delayed despawns both end in
 * TakeBack. The lists hold Refs that read as null once their object is destroyed, so they are
 * filtered or tested before use.
 */
#include "storygames/kit/Pool.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "storygames/kit/IPoolObject.h"
#include "storygames/kit/PoolManager.h"

namespace vta::PoolingSystem {
namespace {

using ObjectList = std::vector<engine::Ref<engine::SceneObject>>;

bool Contains(const ObjectList& list, const engine::SceneObject* object) {
  return std::any_of(list.begin(), list.end(), [object](const auto& ref) { return ref.Get() == object; });
}

void Remove(ObjectList& list, const engine::SceneObject* object) {
  auto found = std::find_if(list.begin(), list.end(), [object](const auto& ref) { return ref.Get() == object; });
  if (found != list.end()) list.erase(found);
}

std::string FormatDuration(float value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%g", value);
  return buffer;
}

}  // namespace

// Preloads the entries present at this moment; one added later is filled only by another PreLoad
// call. Container is reset to the pool's own transform.
void Pool::Awake() {
  PoolManager::Add(this);
  Container = &GetTransform();
  PreLoad();
}

// Only drops the references; the instances themselves are not destroyed here.
void Pool::OnDestroy() {
  m_AllActive.clear();
  for (auto& options : PoolOptionsContainer) {
    options.Active.clear();
    options.Inactive.clear();
  }
}

engine::Transform* Pool::ContainerNode() const {
  engine::Transform* node = Container.Get();
  return node ? node : &GetTransform();
}

PoolOptions* Pool::Options(const std::string& templatePath) {
  for (auto& options : PoolOptionsContainer)
    if (options.Template == templatePath) return &options;
  return nullptr;
}

engine::SceneObject* Pool::Make(PoolOptions& options, engine::Vector3 position, engine::Quaternion rotation) {
  engine::SceneObject* made = engine::Instantiate(options.Template, position, rotation);
  if (!made) return nullptr;
  char serial[16];
  std::snprintf(serial, sizeof serial, "-%03d", options.m_Index + 1);
  made->SetName(made->Name() + serial);
  // Counted only after a successful make, so a failure leaves no gap in the names. The serial is
  // padded to three digits but not cut: the thousandth is "-1000".
  ++options.m_Index;
  return made;
}

void Pool::PreLoad() {
  for (size_t i = 0; i < PoolOptionsContainer.size(); ++i) {
    if (PoolOptionsContainer[i].Template.empty()) {
      engine::Log::Warning("Pool " + PoolName() + " has an entry without a template; nothing preloaded");
      continue;
    }
    // Active instances count too: with PreLoad 5, two active and one inactive, two more are made.
    // Limit and MaxCount are not consulted.
    while (PoolOptionsContainer[i].TotalCount() < PoolOptionsContainer[i].PreLoad) {
      engine::SceneObject* made = Make(PoolOptionsContainer[i], {}, engine::Quaternion::Identity());
      // The total would not grow after a failed make, so going on would loop forever.
      if (!made) break;
      made->SetActive(false);
      PoolOptionsContainer[i].Inactive.emplace_back(made);
      made->GetTransform().SetParent(ContainerNode(), true);
    }
  }
}

// Interface reaches at most one component, SendMessage all matching ones on the object, and
// BroadcastMessage those in its children as well. The targets are collected before the first call.
void Pool::Notify(const PoolOptions& options, engine::SceneObject& instance, PoolOptions::NotificationEvent event) {
  std::vector<IPoolObject*> targets;
  switch (options.Notification) {
    case NotificationType::None:
      return;
    case NotificationType::Interface:
      if (auto* target = instance.GetComponent<IPoolObject>()) targets.push_back(target);
      break;
    case NotificationType::SendMessage:
      targets = instance.GetComponents<IPoolObject>();
      break;
    case NotificationType::BroadcastMessage:
      targets = instance.GetComponentsInChildren<IPoolObject>(true);
      break;
  }
  for (IPoolObject* target : targets) {
    if (event == PoolOptions::NotificationEvent::OnSpawn)
      target->OnSpawn();
    else
      target->OnDespawn();
  }
}

engine::SceneObject* Pool::ActivateOne(PoolOptions& options, engine::Vector3 position, engine::Quaternion rotation) {
  engine::SceneObject* instance = nullptr;
  // Instances destroyed with their scene while they waited are no longer part of the pool.
  std::erase_if(options.Inactive, [](const auto& ref) { return ref == nullptr; });
  // Reuse comes before the limit check, so a full entry can still serve a waiting instance. Taking
  // from the front while DeactivateIn appends at the back makes the reuse oldest first.
  if (!options.Inactive.empty()) {
    instance = options.Inactive.front().Get();
    options.Inactive.erase(options.Inactive.begin());
  } else {
    // Destroyed instances must not use up the limit. With MaxCount 3 and three live instances the
    // request is refused, but if one of them was destroyed a new one is made.
    std::erase_if(options.Active, [](const auto& ref) { return ref == nullptr; });
    if (options.Limit && static_cast<int>(options.Active.size()) >= options.MaxCount) return nullptr;
    instance = Make(options, position, rotation);
    if (!instance) return nullptr;
  }
  // A reused instance still has the place where it was last used.
  instance->GetTransform().SetPosition(position);
  instance->GetTransform().SetRotation(rotation);
  options.Active.emplace_back(instance);
  instance->SetActive(true);
  // OnSpawn runs with the object already active and listed in its entry, but before Spawn sets the
  // parent and adds it to m_AllActive.
  Notify(options, *instance, PoolOptions::NotificationEvent::OnSpawn);
  return instance;
}

engine::SceneObject* Pool::Spawn(const std::string& templatePath) {
  return Spawn(templatePath, {}, engine::Quaternion::Identity(), nullptr);
}

engine::SceneObject* Pool::Spawn(const std::string& templatePath, engine::Vector3 position,
                                 engine::Quaternion rotation, engine::Transform* parent) {
  if (templatePath.empty()) {
    engine::Log::Error("Pool " + PoolName() + ": a null template cannot be spawned");
    return nullptr;
  }
  if (PoolOptions* options = Options(templatePath)) {
    engine::SceneObject* instance = ActivateOne(*options, position, rotation);
    if (!instance) return nullptr;
    m_AllActive.emplace_back(instance);
    instance->GetTransform().SetParent(parent ? parent : ContainerNode(), false);
    return instance;
  }
  engine::Log::Info("Pool " + PoolName() + ": the template " + templatePath + " was added to the pool " +
                    PoolName());
  // The new entry has the default options: no preload, no limit, Interface notification.
  PoolOptions added;
  added.Template = templatePath;
  // Growing the vector can move the entries, so a pointer obtained from Options earlier must not
  // be kept across a spawn. The entry remains even if making its first instance fails.
  PoolOptionsContainer.push_back(std::move(added));
  engine::SceneObject* instance = ActivateOne(PoolOptionsContainer.back(), position, rotation);
  if (!instance) return nullptr;
  instance->GetTransform().SetParent(ContainerNode(), true);
  m_AllActive.emplace_back(instance);
  return instance;
}

engine::SceneObject* Pool::SpawnForDuration(const std::string& templatePath, float duration) {
  return SpawnForDuration(templatePath, {}, engine::Quaternion::Identity(), duration, nullptr);
}

engine::SceneObject* Pool::SpawnForDuration(const std::string& templatePath, engine::Vector3 position,
                                            engine::Quaternion rotation, float duration,
                                            engine::Transform* parent) {
  if (duration <= 0.05f) {
    // The warning names only the last path segment: "Templates/Ball" is logged as "Ball".
    const auto slash = templatePath.find_last_of('/');
    const std::string name = slash == std::string::npos ? templatePath : templatePath.substr(slash + 1);
    engine::Log::Warning("SpawnForDuration:" + name + "-" + FormatDuration(duration) +
                         " failed because duration must be greater than 0.05.");
    return nullptr;
  }
  engine::SceneObject* instance = Spawn(templatePath, position, rotation, parent);
  if (instance) Despawn(instance, duration);
  return instance;
}

void Pool::RemoveFromAllActive(engine::SceneObject& instance) { Remove(m_AllActive, &instance); }

void Pool::DeactivateIn(PoolOptions& options, engine::SceneObject& instance) {
  Remove(options.Active, &instance);
  options.Inactive.emplace_back(&instance);
  // Notified before deactivation, so OnDespawn still runs on an active object, though one already
  // moved to the Inactive list.
  Notify(options, instance, PoolOptions::NotificationEvent::OnDespawn);
  instance.SetActive(false);
}

void Pool::Despawn(engine::Component* instance, float delay) {
  if (!instance) return;
  Despawn(&instance->Object(), delay);
}

void Pool::Despawn(engine::SceneObject* instance, float delay) {
  if (!instance) return;
  if (delay > 0) {
    // The wait runs as a coroutine of the pool, so a delayed request is dropped when the pool is
    // not active and enabled.
    if (IsActiveAndEnabled()) StartCoroutine(DespawnLater({instance, delay}));
    return;
  }
  for (auto& options : PoolOptionsContainer) {
    // Only active instances match, so a second despawn of the same object ends in the warning
    // below instead of listing it twice as inactive.
    if (!Contains(options.Active, instance)) continue;
    TakeBack(options, *instance);
    instance->GetTransform().SetParent(ContainerNode(), true);
    return;
  }
  engine::Log::Warning("Pool " + PoolName() + " could not despawn " + instance->Name() +
                       ": it is not an active instance of this pool");
}

engine::Routine Pool::DespawnLater(PoolTimeObject timed) {
  co_yield engine::WaitForSeconds{timed.Time};
  // Looked up again after the wait, since the object may have been destroyed meanwhile.
  engine::SceneObject* instance = timed.Instance.Get();
  if (!instance) co_return;
  for (auto& options : PoolOptionsContainer)
    if (Contains(options.Active, instance)) TakeBack(options, *instance);
}

void Pool::TakeBack(PoolOptions& options, engine::SceneObject& instance) {
  engine::Transform* container = ContainerNode();
  // Moved while still active, so by the time of OnDespawn the instance is already under the
  // container and has left its game parent.
  if (instance.GetTransform().Parent() != container) instance.GetTransform().SetParent(container, false);
  DeactivateIn(options, instance);
  RemoveFromAllActive(instance);
}

void Pool::DestroyUnused(bool limitToPreLoad) {
  for (auto& options : PoolOptionsContainer) {
    // A negative preload count is raised to 0 first, as the cast would otherwise turn it into a
    // huge number and nothing would be destroyed.
    const size_t keep = limitToPreLoad ? static_cast<size_t>(std::max(options.PreLoad, 0)) : 0;
    while (options.Inactive.size() > keep) {
      // Removes from the back, so the instances that have waited longest stay. With PreLoad 3 and
      // five inactive, the two newest go. Active instances are not counted.
      if (engine::SceneObject* instance = options.Inactive.back().Get()) engine::Destroy(instance);
      options.Inactive.pop_back();
    }
  }
}

void Pool::DestroyTemplateCount(const std::string& templatePath, int count) {
  PoolOptions* options = Options(templatePath);
  if (!options) {
    engine::Log::Error("Pool " + PoolName() + " does not hold the template " + templatePath);
    return;
  }
  const int inactive = static_cast<int>(options->Inactive.size());
  if (inactive < count) {
    engine::Log::Warning("Destroy Count value: " + std::to_string(count) + " is greater than inactive Count: " +
                         std::to_string(inactive) + ". Destroying all available inactive objects of type: " +
                         templatePath + ". Use ClearUpUnused(false) instead to achieve the same.");
    // The clamp keeps the loop from calling back() on an empty list. A negative count destroys
    // nothing.
    count = inactive;
  }
  for (int i = 0; i < count; ++i) {
    if (engine::SceneObject* instance = options->Inactive.back().Get()) engine::Destroy(instance);
    options->Inactive.pop_back();
  }
}

// Indexes follow spawn order and shift down when an earlier instance is despawned. An instance
// destroyed outside the pool keeps its slot and reads as null, so callers must test the result
// even for a valid index.
engine::SceneObject* Pool::operator[](int index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return m_AllActive[static_cast<size_t>(index)].Get();
}

}  // namespace vta::PoolingSystem
