#pragma once
// The Photography paint screen: the camera view (live picture, the frozen photo, a reopened drawing's
// photo), the top bar with the snapshot, swap and reset buttons, the pencil box, and the intro notifier
// every paint activity carries, sending this activity's action.

#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/device/capture/DeviceCamera.h"
#include "engine/math/Math.h"
#include "framework/Flux/FluxBaseRenderer.h"
#include "painting/engine/ui/PaintScreen.h"
#include "painting/photopaint/PPStore.h"

namespace engine {
class Animator;
class AudioSource;
class Button;
class GridLayoutGroup;
class Image;
class Material;
class MeshRenderer;
class SceneObject;
class Text;
class Texture2D;
}  // namespace engine

namespace VTPhotographyPaint {

class PPPaintingRenderer;

using PPIntroAnimNotifier = VTPaintEngine::IntroFinishedNotifier<PPDispatcher, PPCameraAnimFinished>;

// The camera view: the screen quad shows the live picture of the chosen camera (mirrored for the device in
// use), then the frozen photo, under the painter's canvas.
class PPPhotographyRenderer : public Flux::FluxStoreRenderer<PPStore> {
 public:
  engine::Ref<engine::MeshRenderer> _CameraScreen;
  engine::Ref<PPPaintingRenderer> _PaintingRenderer;
  engine::Ref<engine::AudioSource> _BrushPaintAudio;
  engine::Ref<engine::SceneObject> _DrawingContainer;
  engine::Ref<engine::Text> _SavedMessage;
  // Shown instead of the camera picture on a device without a camera.
  engine::Ref<engine::SceneObject> _NoCameraNotice;
  std::unique_ptr<engine::DeviceCamera> _CameraFeedTexture;
  std::shared_ptr<engine::Texture2D> _CapturedTexture;
  std::vector<engine::CameraDeviceInfo> _Devices;
  int _CurrentDevice = 0;
  std::shared_ptr<engine::Material> _CurCameraScreenMaterial;
  bool _CameraIsRecording = false;
  bool _FrontCamera = false;
  engine::Vector3 _OriginalScale = engine::Vector3::One();

  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void Refresh(Flux::EventPtr refreshEvent) override;

 private:
  // Shows the picture on the screen quad mirrored as the saved picture will be: what is shown is saved.
  void SetScreenScale(bool horizontalFlip, bool verticalFlip);
  void StartCamera();
  void ShowLivePicture();
  // The picture on the screen quad, filling it at the picture's own aspect ratio (cut, not stretched).
  void ShowOnScreen(const std::shared_ptr<engine::Texture>& picture);
  void TakePhoto();
};

class PPTopLayerRenderer : public Flux::FluxStoreRenderer<PPStore> {
 public:
  engine::Ref<engine::Button> _ScreenshotButton, _SwapCameraButton, _ResetButton, _ColorPickerButton, _PencilButton,
      _RubberButton, _PlayButton, _NextButton, _PrevButton, _CloseBtn;
  engine::Ref<engine::Image> _ColorPickerImage;
  engine::Ref<engine::AudioSource> _TapAudioSource;
  engine::Ref<engine::Animator> _CameraAnimator;
  engine::Ref<engine::GridLayoutGroup> _LeftGroup, _RightGroup, _MiddleGroup;

  void Start() override;
  void Refresh(Flux::EventPtr refreshEvent) override;
  void Initialize();
  void UpdateButtons();
  void UpdateInteractivity();

  void OnScreenshotClicked();
  void OnResetClicked();
  void OnSwapClicked();
  void OnColorPickerClicked();
  void OnPencilClicked();
  void OnRubberClicked();
  void OnPlayClicked();
  void OnNextClicked();
  void OnPreviousClicked();
  void OnCloseClicked();

 private:
  void Tap();
  bool m_Wired = false;
};

class PPPencilSetRenderer : public Flux::FluxStoreRenderer<PPStore>, public VTPaintEngine::PencilSetRenderer {
 public:
  void Start() override;
  void Refresh(Flux::EventPtr refreshEvent) override;
};

}  // namespace VTPhotographyPaint
