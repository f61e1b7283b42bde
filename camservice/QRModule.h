#pragma once
// The scanner fed by the AR runtime's camera: on each camera frame it converts the latest camera picture,
// asynchronously, to a third of its width and height, RGB, mirrored left to right, and hands it to the
// decoding worker. Used when the camera service runs on the AR runtime.

#include <memory>

#include "camservice/QRBaseModule.h"
#include "engine/core/Signal.h"

namespace engine {
class Camera;
class Texture2D;
}  // namespace engine

namespace vta {

class QRModule : public QRBaseModule {
 public:
  // The AR camera whose frames it listens to.
  engine::Ref<engine::Camera> CameraManager;
  // Receives the converted frames; made on the first one.
  std::shared_ptr<engine::Texture2D> Texture;

  // Keeps the camera, shows and speaks "QR_PLACE" and listens to the camera's frames.
  void Init(engine::Camera* camera);
  void Stop() override;
  // A conversion is under way.
  bool Converting() const { return m_Converting; }

 protected:
  engine::Routine GetSize() override;
  void HandOverFrame() override;

 private:
  engine::Routine Convert(int width, int height);

  engine::Connection m_FrameConnection;
  bool m_Converting = false;
};

}  // namespace vta
