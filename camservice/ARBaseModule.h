#pragma once
// The view that presents an unlocked surprise and starts its AR game: on the AR runtime (the board placed
// on a found surface) or in the fallback view (over the camera picture, then in a plain 3D scene). The
// camera-service host makes it from a template named in the service's resource bundle, hands it the
// pieces of its view, initializes it and runs it once the surprise is loaded. Its completion callback
// ends the service in SurpriseLand.

#include <functional>
#include <memory>

#include "camservice/ICamModule.h"
#include "engine/core/SceneObject.h"

namespace engine {
class Camera;
class DeviceCamera;
}  // namespace engine

namespace vta {

class SurpriseLoadResult;

class ARBaseModule : public engine::Component, public ICamModule {
 public:
  using CompletionCallback = std::function<void()>;

  // On the AR runtime: the AR camera (ray casts and planes come from engine::ARSession).
  virtual void SetARView(engine::Camera* arCamera) = 0;
  // In the fallback view: the plain scene camera and the running device camera (null when none runs).
  virtual void SetFallbackView(engine::Camera* sceneCamera, std::shared_ptr<engine::DeviceCamera> camTexture) = 0;
  virtual void Initialize() = 0;
  // Presents the surprise (unless `bypassUnlockAnimation`) and starts its game.
  virtual void Run(int surpriseID, std::shared_ptr<SurpriseLoadResult> loadResult, CompletionCallback onComplete,
                   bool bypassUnlockAnimation) = 0;
};

}  // namespace vta
