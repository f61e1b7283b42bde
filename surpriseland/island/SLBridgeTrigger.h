#pragma once
// A trigger on a bridge: the avatar walking in loads the island behind the bridge.

#include <string>

#include "appbase/model/IslandType.h"
#include "engine/core/SceneObject.h"

namespace vta {

class SLBridgeTrigger : public engine::Component {
 public:
  vta::IslandType m_IslandType = vta::IslandType::Home;
  std::string m_AvatarTag = "Avatar";
  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace vta
