/*
 * Keeps one table of named pools per engine state and makes, finds, empties and destroys the pools
 * in it. Name lookups go through Live, which erases an entry whose pool is gone, so even a query
 * such as ContainsPool can change the map. Beside the table runs a generation number per name,
 * written by Add from the counter that Awake raises. OnDestroy compares those numbers with its own
 * to decide which pools it takes down.
 */
#include "storygames/kit/PoolManager.h"

#include <vector>

#include "engine/core/EngineState.h"
#include "engine/core/Log.h"

namespace vta::PoolingSystem {
namespace {

struct Registry {
  std::map<std::string, engine::Ref<Pool>> pools;
  // The pool manager that was newest when each pool registered (0: none yet).
  std::map<std::string, int> generation;
  int newestManager = 0;
};

Registry& R() { return engine::EngineState<Registry>(); }

// The live pool of that name; a destroyed one is dropped from the registry.
Pool* Live(const std::string& name) {
  // The Ref can still resolve while its object is on the way out, hence the second test on
  // IsGoing. The name's generation entry stays behind here; Add overwrites it when the name is
  // registered again.
  auto& pools = PoolManager::Pools();
  auto found = pools.find(name);
  if (found == pools.end()) return nullptr;
  Pool* pool = found->second.Get();
  if (!pool || engine::IsGoing(pool->Object())) {
    pools.erase(found);
    return nullptr;
  }
  return pool;
}

}  // namespace

std::map<std::string, engine::Ref<Pool>>& PoolManager::Pools() { return R().pools; }

bool PoolManager::Add(Pool* pool) {
  if (!pool) return false;
  const std::string& name = pool->Object().Name();
  // Registering the same pool twice also ends here, with an error and false.
  if (Live(name)) {
    engine::Log::Error("Pool Manager already contains Pool: " + name);
    return false;
  }
  Pools()[name] = pool;
  // With newestManager at 2 the pool gets 2: manager 1 leaves it alone when it goes, manager 2
  // destroys it.
  R().generation[name] = R().newestManager;
  return true;
}

Pool* PoolManager::CreatePool(const std::string& name, const std::string& templatePath, int preLoad, bool limit,
                              int maxCount, engine::Transform* container) {
  if (templatePath.empty()) {
    engine::Log::Error("Failed to create pool " + name + " because component is null.");
    return nullptr;
  }
  // For an existing pool only the template is added; container is ignored and the pool stays where
  // it is.
  if (Pool* existing = Live(name)) {
    engine::Log::Warning("Pool Manager already contains Pool: " + name + ". Adding a new Pool Container Options..");
    CreatePoolOptionsContainer(existing, templatePath, preLoad, limit, maxCount);
    return existing;
  }
  // The object gets its name before the component is added, because Add takes the registry key
  // from the object.
  engine::SceneObject* object = engine::SceneObject::Create(name);
  Pool* pool = object->AddComponent<Pool>();
  CreatePoolOptionsContainer(pool, templatePath, preLoad, limit, maxCount);
  if (container) object->GetTransform().SetParent(container, false);
  return pool;
}

Pool* PoolManager::GetPool(const std::string& name) {
  Pool* pool = Live(name);
  if (!pool) engine::Log::Error("Pool Manager couldn't find Pool to return: " + name);
  return pool;
}

bool PoolManager::ContainsPool(const std::string& name) { return Live(name) != nullptr; }

void PoolManager::CreatePoolOptionsContainer(Pool* pool, const std::string& templatePath, int preLoad, bool limit,
                                             int maxCount) {
  if (!pool) {
    engine::Log::Error("Pool doesn't exist! Create a pool before adding a PoolOptionsContainer");
    return;
  }
  // A template can be listed only once per pool; a repeat leaves the first entry's limits
  // unchanged.
  if (pool->Options(templatePath)) {
    engine::Log::Error("Pool " + pool->PoolName() + " already holds the template " + templatePath);
    return;
  }
  PoolOptions options;
  options.Template = templatePath;
  options.PreLoad = preLoad;
  options.Limit = limit;
  options.MaxCount = maxCount;
  pool->PoolOptionsContainer.push_back(std::move(options));
  // PreLoad takes no arguments, so the new entry has to be in the list before the call.
  pool->PreLoad();
}

void PoolManager::DeactivateAllInstances(const std::string& name) {
  Pool* pool = Live(name);
  if (!pool) {
    engine::Log::Error("Pool Manager couldn't find Pool to deactive instances: " + name);
    return;
  }
  for (size_t i = 0; i < pool->PoolOptionsContainer.size(); ++i) {
    // A copy, not a reference: Despawn may change Active while the loop walks it.
    const auto snapshot = pool->PoolOptionsContainer[i].Active;
    for (const auto& instance : snapshot) pool->Despawn(instance.Get());
  }
}

void PoolManager::DestroyPool(const std::string& name) {
  Pool* pool = Live(name);
  if (!pool) {
    engine::Log::Error("Pool Manager couldn't find Pool to destroy: " + name);
    return;
  }
  engine::Destroy(&pool->Object());
  Pools().erase(name);
  R().generation.erase(name);
}

// Ignores generations, unlike OnDestroy: pools of a newer manager go too.
void PoolManager::DestroyAllPools() {
  auto& pools = Pools();
  for (auto& [name, pool] : pools)
    if (Pool* live = pool.Get()) engine::Destroy(&live->Object());
  pools.clear();
  R().generation.clear();
}

// Numbers start at 1, so a pool registered before any manager woke holds 0 and falls to whichever
// manager is destroyed first.
void PoolManager::Awake() { m_generation = ++R().newestManager; }

void PoolManager::OnDestroy() {
  // A game rebuilt before this one is gone registers its pools under a newer manager; those stay.
  auto& pools = Pools();
  for (auto it = pools.begin(); it != pools.end();) {
    if (R().generation[it->first] > m_generation) {
      ++it;
      continue;
    }
    if (Pool* live = it->second.Get()) engine::Destroy(&live->Object());
    // The generation goes first, since the key it is looked up by lives in the pool entry erased
    // next.
    R().generation.erase(it->first);
    it = pools.erase(it);
  }
}

void PoolManager::DestroyAllInactive(bool limitToPreLoad) {
  // Collects the pointers first, so the map is not being walked while DestroyUnused runs.
  std::vector<Pool*> live;
  for (auto& [name, pool] : Pools())
    if (Pool* p = pool.Get()) live.push_back(p);
  for (Pool* pool : live) pool->DestroyUnused(limitToPreLoad);
}

}  // namespace vta::PoolingSystem
