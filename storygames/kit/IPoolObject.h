#pragma once
// What a pooled game piece hears when a pool hands it out or takes it back.

namespace vta::PoolingSystem {

class IPoolObject {
 public:
  virtual ~IPoolObject() = default;
  virtual void OnSpawn() = 0;
  virtual void OnDespawn() = 0;
};

}  // namespace vta::PoolingSystem
