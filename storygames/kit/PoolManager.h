#pragma once
// The registry of named pools (one per running engine). A pool registers itself under its object's name
// when it is made; a pool-manager component empties the registry, destroying every pool, when it is
// destroyed. Each game template carries one on its root, so a rebuilt game finds its pool names free.
// A pool whose object is being destroyed already counts as absent, so its name can be taken again.
// A pool whose object was destroyed counts as absent.

#include <map>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "storygames/kit/Pool.h"

namespace vta::PoolingSystem {

class PoolManager : public engine::Component {
 public:
  static std::map<std::string, engine::Ref<Pool>>& Pools();

  // Makes the pool (an object named `name` under `container` when given, keeping its local placement)
  // with one template entry, or adds the template to the pool of that name that exists already.
  static Pool* CreatePool(const std::string& name, const std::string& templatePath, int preLoad, bool limit,
                          int maxCount, engine::Transform* container = nullptr);
  static Pool* GetPool(const std::string& name);
  static bool ContainsPool(const std::string& name);
  static void CreatePoolOptionsContainer(Pool* pool, const std::string& templatePath, int preLoad, bool limit,
                                         int maxCount);
  static void DeactivateAllInstances(const std::string& name);
  static void DestroyPool(const std::string& name);
  static void DestroyAllPools();
  static void DestroyAllInactive(bool limitToPreLoad);
  // Registers the pool under its object's name unless the name is taken (logged as an error).
  static bool Add(Pool* pool);

  // Destroys and unregisters every pool, except those registered after a newer manager woke (a game
  // rebuilt while this one is still being destroyed keeps its pools).
  void Awake() override;
  void OnDestroy() override;

 private:
  int m_generation = 0;
};

}  // namespace vta::PoolingSystem
