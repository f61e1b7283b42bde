/*
 * Copies the AR session's camera position and rotation onto its own object in every Update.
 */
#include "engine/device/capture/ARTrackedPose.h"

#include "engine/device/capture/ARSession.h"

namespace engine {

void ARTrackedPose::Update() {
  const ARPose pose = ARSession::CameraPose();
  GetTransform().SetPosition(pose.position);
  GetTransform().SetRotation(pose.rotation);
}

}  // namespace engine
