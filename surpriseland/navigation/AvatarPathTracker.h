#pragma once
// Footstep markers along a planned path, taken from an object pool: a step marker at each corner and a
// target marker at the end; a marker the avatar walks into goes back to the pool.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/space/NavMesh.h"

namespace vta {

class VTRecycler;

class AvatarPathItem : public engine::Component {
 public:
  std::function<void(AvatarPathItem*)> OnAvatarTouch;
  void OnTriggerEnter(engine::Collider& other) override;
};

class AvatarPathTracker : public engine::Component {
 public:
  // Markers made ahead when the tracker starts and before each path.
  static constexpr int PrefillCount = 10;

  engine::Ref<VTRecycler> m_Recycler;
  // Templates of the step and the target markers (each with an AvatarPathItem at its root).
  std::string m_StepTemplate;
  std::string m_TargetTemplate;

  void SetPath(const engine::NavMeshPath& path);
  void ClearPath() { Reset(); }
  void Reset();

  void Start() override;

  const std::vector<engine::Ref<AvatarPathItem>>& PathItems() const { return m_PathItemList; }

 private:
  AvatarPathItem* CreateItem(const std::string& templatePath, engine::Vector3 position);
  void Prefill();
  void OnItemTouched(AvatarPathItem* item);

  std::vector<engine::Ref<AvatarPathItem>> m_PathItemList;
};

}  // namespace vta
