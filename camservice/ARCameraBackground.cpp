/*
 * Each late update first brings the session camera's picture into the feed, then switches both
 * cameras by whether a picture is really there; disabling takes the same path with no picture.
 */
#include "camservice/ARCameraBackground.h"

#include "camservice/CameraFeedView.h"
#include "engine/device/capture/ARSession.h"
#include "engine/device/capture/DeviceCamera.h"
#include "engine/media/drawing/Camera.h"
#include "engine/media/images/Texture2D.h"
#include "engine/ui/RawImage.h"

namespace vta {

void ARCameraBackground::LateUpdate() {
  engine::DeviceCamera* camera = engine::ARSession::SessionCamera();
  CameraFeedView::Update(camera, Feed.Get(), Fitter.Get());
  Show(camera && camera->Texture() && Feed && Feed->texture);
}

void ARCameraBackground::OnDisable() { Show(false); }

void ARCameraBackground::Show(bool shown) {
  if (auto* background = BackgroundCamera.Get()) background->SetEnabled(shown);
  // Clearing depth alone keeps the picture already drawn underneath; a solid colour would paint
  // over it.
  if (auto* scene = SceneCamera.Get())
    scene->clearFlags = shown ? engine::CameraClearFlags::Depth : engine::CameraClearFlags::SolidColor;
  if (!shown)
    if (auto* feed = Feed.Get()) feed->texture = nullptr;
}

}  // namespace vta
