#pragma once
// The fallback view's presentation of a surprise: the surprise stands over the device camera's picture
// until the child taps Play; then the board is put into a plain 3D scene seen by an orbit camera, the
// surprise revealed and its game started. Reopened after AR gave up, it skips the picture and the reveal:
// the board comes with the surprise at its side and the game starts 2 s later.

#include <memory>

#include "camservice/ARBaseModule.h"

namespace engine {
class AspectRatioFitter;
class Button;
class Canvas;
class RawImage;
}  // namespace engine

namespace vta {

class ARGameRotateAround;

class ARFallbackModule : public ARBaseModule {
 public:
  static constexpr float PlayDelay = 1.0f;
  static constexpr float ShownSurpriseScale = 0.5f;
  static constexpr float BoardSpawnWait = 2.5f;
  static constexpr float BypassGameDelay = 2.0f;
  // The orbit camera's set-up.
  static constexpr float OrbitDistance = 7.0f;
  static constexpr float OrbitXAngle = 35.0f;
  static constexpr float OrbitYAngle = 0.0f;
  static constexpr float OrbitSpeed = 0.25f;
  static constexpr float OrbitMinRot = -3600.0f;
  static constexpr float OrbitMaxRot = 3600.0f;
  // The share of each half of the view kept free around the cubes and the surprise.
  static constexpr float KeepInViewMargin = 0.08f;

  engine::Ref<engine::Camera> SceneCamera;
  engine::Ref<engine::RawImage> CamFeed;
  engine::Ref<engine::AspectRatioFitter> RatioFitter;
  engine::Ref<engine::Button> Play;
  engine::Ref<engine::Canvas> Canvas;
  engine::Ref<engine::SceneObject> SurpriseShow;
  engine::Ref<ARGameRotateAround> RotateCamera;
  engine::Ref<engine::SceneObject> Surprise;

  const std::shared_ptr<engine::DeviceCamera>& CamTexture() const { return m_CamTexture; }
  // Shows the camera's picture in CamFeed; the ratio fitter waits for its first frame.
  void SetCamTexture(std::shared_ptr<engine::DeviceCamera> camera);

  void SetFallbackView(engine::Camera* sceneCamera, std::shared_ptr<engine::DeviceCamera> camTexture) override;
  void Initialize() override;
  void Run(int surpriseID, std::shared_ptr<SurpriseLoadResult> loadResult, CompletionCallback onComplete,
           bool bypassUnlockAnimation) override;
  // Bound to Play.
  void OnPlay();

  void Update() override;
  void OnDestroy() override;

 private:
  engine::Routine CameraStage();
  engine::Routine BoardStage();
  engine::Routine BypassStage();
  void SetUpOrbit();
  void ShowSurpriseObject(bool shown);

  std::shared_ptr<engine::DeviceCamera> m_CamTexture;
  int m_PlayListener = 0;
  bool m_PlayBound = false;
  bool m_Played = false;
};

}  // namespace vta
