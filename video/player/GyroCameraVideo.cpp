/*
 * Applies the device's attitude to a target while the last prepared clip is on the sphere surface.
 * Store events switch this on or off, and LateUpdate sets the target's rotation anew from the
 * gyroscope as long as it is on.
 */
#include "video/player/GyroCameraVideo.h"

#include "engine/device/input/Input.h"
#include "video/model/VideoActions.h"

namespace vta {

void GyroCameraVideo::Refresh(Flux::EventPtr refreshEvent) {
  if (Flux::Is<VideoStoreInitializedEvent>(refreshEvent) || Flux::Is<VideoPlayerClosedEvent>(refreshEvent) ||
      Flux::Is<VideoPlaylistReceivedEvent>(refreshEvent)) {
    SetEnabled(false);
  } else if (auto prepared = Flux::As<VideoPlayerPreparedEvent>(refreshEvent)) {
    SetEnabled(prepared->Surface == VideoSurface::Sphere);
  }
}

void GyroCameraVideo::SetEnabled(bool enabled) {
  m_Enabled = enabled;
  engine::Input::SetGyroEnabled(enabled);
  if (!enabled && Target) Target->GetTransform().SetRotation(engine::Quaternion::Identity());
}

void GyroCameraVideo::LateUpdate() {
  if (!m_Enabled || !Target) return;
  engine::Quaternion attitude = engine::Input::Gyro().attitude;
  // Quaternion products do not commute, so the half turn must stay on the right and the fixed turn
  // on the left.
  engine::Quaternion turned = attitude * engine::Quaternion::Euler(0, 0, 180);
  Target->GetTransform().SetRotation(engine::Quaternion::Euler(270, 90, 180) * turned);
}

}  // namespace vta
