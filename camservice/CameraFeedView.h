#pragma once
// A device camera's picture shown in a raw-image view, as the fallback modules show it.

#include <memory>

namespace engine {
class AspectRatioFitter;
class DeviceCamera;
class RawImage;
}  // namespace engine

namespace vta {

struct CameraFeedView {
  // Once per frame: when the camera has a new picture, the fitter takes its aspect ratio the first time
  // (and is switched on), a playing camera's texture is shown, and the view is turned and mirrored as
  // the camera reports.
  static void Update(engine::DeviceCamera* camera, engine::RawImage* feed, engine::AspectRatioFitter* fitter);
  // Shows the camera's texture in the view.
  static void Show(engine::DeviceCamera* camera, engine::RawImage* feed);
};

}  // namespace vta
