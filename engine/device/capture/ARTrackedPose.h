#pragma once
// Puts its object where the AR session's camera is: on the camera rig of an AR view, so that what is
// placed on a found surface is seen as the device's camera sees it.

#include "engine/core/SceneObject.h"

namespace engine {

class ARTrackedPose : public Component {
 public:
  void Update() override;
};

}  // namespace engine
