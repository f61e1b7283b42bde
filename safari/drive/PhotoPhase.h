#pragma once
// The photo phase of a drive: the child presses the camera button, the drive pauses, the picture is judged
// (target species in view, near enough, facing the camera), the shutter runs while the game area is
// captured, a feedback balloon tells the reason, and the round either goes on or is won: the progress is
// recorded, the photo may be saved to the child's folder and the device gallery, and the facts follow.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Signal.h"
#include "engine/math/Math.h"
#include "studiokit/flow/FSM_Base.h"

namespace engine {
class Animator;
class Button;
class Camera;
class Canvas;
class Image;
class RawImage;
class RectTransform;
class RenderTexture;
class Texture2D;
}  // namespace engine

namespace Tessant::StudioKit {
namespace Localization {
class LocalizerTextPro;
}
namespace Safari {
class UIObject;
}
}  // namespace Tessant::StudioKit

namespace Tessant::PellowMiniSafari {

class GameManager;
class GameUI;
class SplineController;
class FSMGame_SnapPhase;

// The feedback texts' localization keys; the distance, angle and wrong texts hold {0} for the species name.
struct SnapReason {
  static constexpr const char* SuccessId = "photo_reason_success";
  static constexpr const char* NoTargetId = "photo_reason_no_target";
  static constexpr const char* TargetDistanceId = "photo_reason_target_distance";
  static constexpr const char* TargetAngledId = "photo_reason_target_angle";
  static constexpr const char* TargetWrongId = "photo_reason_target_wrong";
  static constexpr const char* TapId = "photo_reason_tap_to_continue";
};

class CameraUI : public engine::Component {
 public:
  float shutterAnimationDuration = 1.0f;
  engine::Ref<engine::Canvas> screenshotCanvas;
  engine::Ref<engine::Button> cameraButton;
  engine::Ref<engine::Camera> renderCamera;
  engine::Ref<engine::Camera> renderCameraBackground;
  engine::Ref<engine::Image> fillImage;
  engine::Ref<StudioKit::Safari::UIObject> feedbackPanel;
  engine::Ref<engine::RectTransform> gameAreaBounding;
  engine::Ref<StudioKit::Localization::LocalizerTextPro> reason;
  engine::Ref<engine::RawImage> shotBackgroundImage, shotImage;
  engine::Ref<engine::Image> okImage, noImage;
  float feedbackTime = 2.0f;
  engine::Ref<engine::Animator> shutterAnimator;

  engine::Vector4 gameAreaPixel;
  engine::Signal<> onCameraButtonPressed;
  engine::Signal<> onRenderComplete;

  void Start() override;

  void SetCameraButtonEnabled(bool flag);
  void RenderPhoto();
  void TriggerShutter();
  void ShowFeedback(bool success);
  void ShowFeedback();
  void HideFeedback();
  void SetReason(const std::string& text);
  float GetFeedbackTime() const { return feedbackTime; }
  void FillCircle(float amount);
  // Writes the photo as PNG into the child's folder and hands it to the device gallery; the path, or empty
  // when there is no photo.
  std::string SavePhotoLogic();
  std::string GetScreenshotDataPath() const;

  std::shared_ptr<engine::Texture2D> Photo() const { return m_photo; }

 private:
  engine::Routine RenderTask();
  void Prepare();

  std::shared_ptr<engine::RenderTexture> rt, rtBackground;
  std::shared_ptr<engine::Texture2D> feedbackScreeshot, feedbackScreeshotBackground;
  std::shared_ptr<engine::Texture2D> m_photo;
  engine::TaskHandle m_render;
  bool m_prepared = false;
};

// Added to the game manager's object for the photo state's lifetime: the shutter and feedback timing.
class CameraShot : public engine::Component {
 public:
  engine::Ref<GameManager> gameManager;
  FSMGame_SnapPhase* state = nullptr;
  bool isRendering = false;
  engine::Ref<CameraUI> cameraUI;
  bool targetReadyToBeCaught = false;
  engine::Signal<> onSnapAnimationComplete;
  engine::Signal<> onFeedbackHidden;

  void Init(FSMGame_SnapPhase& snapState);
  void SnapAnimation();
  void HideFeedback();
  void OnRenderComplete() { isRendering = false; }
  void Unregister();
  void OnDestroy() override { Unregister(); }
  void OnSnapAnimationComplete() { onSnapAnimationComplete(); }
  void OnFeedbackHidden() { onFeedbackHidden(); }
  bool ShotRunning() const { return m_shot.IsRunning(); }

 private:
  engine::Routine Shot();
  engine::Routine FeedbackWait();
  engine::TaskHandle m_shot;
  engine::Connection m_render;
};

class FSMGame_SnapPhase : public StudioKit::Safari::FSM_Base {
 public:
  void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layer) override;
  void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& info, int layer) override;

  // The camera button: judge the picture and start the shutter.
  void OnSnap();
  float GetFSMDeltaTime() const override;
  void SetPaused(bool flag) { isPaused = flag; }
  // The reason shown for the last photo.
  const std::string& LastReason() const { return m_reason; }

 private:
  void OnShotComplete();
  void Win();
  void OnSavePhoto();
  void OnStorageAccepted();
  void Leave(int trigger);

  engine::Ref<engine::Animator> m_animator;
  engine::Ref<GameManager> gameManager;
  engine::Ref<GameUI> gameUI;
  engine::Ref<CameraUI> cameraUI;
  engine::Ref<CameraShot> cameraShot;
  engine::Ref<SplineController> splineController;
  bool isPaused = false;
  bool m_active = false;
  int m_visit = 0;
  std::string m_reason;
  std::vector<engine::Connection> m_handlers;
};

}  // namespace Tessant::PellowMiniSafari
