/*
 * Keeps a raw-image view in step with a device camera: Update waits for a new frame, then calls
 * Show for the texture.
 */
#include "camservice/CameraFeedView.h"

#include "engine/device/capture/DeviceCamera.h"
#include "engine/media/images/Texture2D.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/RawImage.h"

namespace vta {

void CameraFeedView::Show(engine::DeviceCamera* camera, engine::RawImage* feed) {
  if (feed && camera) feed->texture = camera->Texture();
}

void CameraFeedView::Update(engine::DeviceCamera* camera, engine::RawImage* feed, engine::AspectRatioFitter* fitter) {
  if (!camera || !camera->DidUpdateThisFrame()) return;
  // The fitter's enabled flag also marks that the ratio has been set.
  if (fitter && !fitter->Enabled()) {
    fitter->SetAspectRatio(static_cast<float>(camera->Width()) / static_cast<float>(camera->Height()));
    fitter->SetEnabled(true);
  }
  if (camera->IsPlaying()) Show(camera, feed);
  if (feed) {
    const bool mirrored = camera->VideoVerticallyMirrored();
    // For a reported rotation of 90, this gives 90 when mirrored and -90 otherwise.
    const float angle = (mirrored ? 180.0f : 0.0f) - static_cast<float>(camera->VideoRotationAngle());
    feed->GetTransform().SetLocalEulerAngles({0.0f, 0.0f, angle});
    // A width of -1 from x = 1 reads the texture right to left.
    feed->uvRect = mirrored ? engine::Rect{1, 0, -1, 1} : engine::Rect{0, 0, 1, 1};
  }
}

}  // namespace vta
