#pragma once
// What the AR session's camera sees, behind the AR scene: while the session runs and its camera has a
// picture, a background camera under the AR camera draws the picture over the whole screen (at the
// camera's aspect ratio, turned and mirrored as the camera reports) and the AR camera draws the scene over
// it, clearing only depth; without a picture the AR camera clears to its own colour as before.

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {
class AspectRatioFitter;
class Camera;
class RawImage;
}  // namespace engine

namespace vta {

class ARCameraBackground : public engine::Component {
 public:
  engine::Ref<engine::Camera> SceneCamera;       // the AR camera
  engine::Ref<engine::Camera> BackgroundCamera;  // draws the picture's canvas, before the AR camera
  engine::Ref<engine::RawImage> Feed;
  engine::Ref<engine::AspectRatioFitter> Fitter;

  void LateUpdate() override;
  void OnDisable() override;

 private:
  void Show(bool shown);
};

}  // namespace vta
