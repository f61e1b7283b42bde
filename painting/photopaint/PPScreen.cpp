/*
 * Shows the Photography activity in three views: the camera picture, the top bar and the pencil
 * box. Taps and camera facts go out as actions on PPDispatcher, and the views change in Refresh
 * when an event comes back, reading the shared PPStore for the current state. PPCameraAnimFinished
 * opens the picture and wires the bar, the CameraFeed state turns on the per-frame camera work,
 * and PPPhotographyTaken freezes a frame and gives it to the painter. A reset returns to the live
 * camera.
 */
#include "painting/photopaint/PPScreen.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/device/system/Permissions.h"
#include "engine/media/drawing/Material.h"
#include "engine/media/drawing/Mesh.h"
#include "engine/media/images/Texture2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "painting/photopaint/PPPaintingRenderer.h"

namespace VTPhotographyPaint {

using Flux::Is;

namespace {

constexpr const char* kCameraPermission = "android.permission.CAMERA";

// Asks InstanceExists first, so that callers get null when there is no store; each of them tests
// for it.
PPStore* LiveStore() { return PPStore::InstanceExists() ? PPStore::Instance() : nullptr; }

// A is named by the caller and its arguments are deduced: Send<PPSaveCameraSettings>(false, true)
// dispatches a message with only the horizontal flip set.
template <class A, class... Args>
void Send(Args... args) {
  PPDispatcher::Instance().Dispatch(std::make_shared<A>(args...));
}

// A button's holder: its parent in the scene.
void ShowHolder(const engine::Ref<engine::Button>& button, bool shown) {
  if (!button) return;
  // The parent is switched, so whatever else sits in the holder goes with the button. A button
  // without a parent is left alone.
  if (auto* parent = button->GetTransform().Parent()) parent->Object().SetActive(shown);
}

}  // namespace

// ---- camera view ----

void PPPhotographyRenderer::Start() {
  FluxStoreRenderer::Start();
  if (auto* screen = _CameraScreen.Get()) {
    _CurCameraScreenMaterial = screen->GetMaterial();
    // Kept as the base for every later flip. Negating the current scale instead would turn the
    // mirror on and off from frame to frame.
    _OriginalScale = screen->GetTransform().LocalScale();
    // The screen stays hidden until PPCameraAnimFinished shows it.
    screen->Object().SetActive(false);
  }
  _Devices = engine::DeviceCamera::Devices();
  _CurrentDevice = 0;
  if (_Devices.empty()) {
    engine::Log::Warning("[PPPhotographyRenderer] This device has no camera; no photo can be taken");
    if (auto* notice = _NoCameraNotice.Get()) notice->SetActive(true);
    // _CameraFeedTexture stays null from here on, which is why each use of it is guarded.
    return;
  }
  // Only creates the camera; it begins to play in StartCamera.
  _CameraFeedTexture = std::make_unique<engine::DeviceCamera>(_Devices[0].name);
}

void PPPhotographyRenderer::SetScreenScale(bool horizontalFlip, bool verticalFlip) {
  if (!_CameraScreen) return;
  const engine::Vector3 s = _OriginalScale;
  // Mirrors by sign alone: a scale of (4, 3, 1) flipped horizontally becomes (-4, 3, 1), and
  // without flips the original returns.
  _CameraScreen->GetTransform().SetLocalScale({horizontalFlip ? -s.x : s.x, verticalFlip ? -s.y : s.y, s.z});
}

void PPPhotographyRenderer::ShowLivePicture() {
  if (_CurCameraScreenMaterial && _CameraFeedTexture) ShowOnScreen(_CameraFeedTexture->Texture());
}

void PPPhotographyRenderer::ShowOnScreen(const std::shared_ptr<engine::Texture>& picture) {
  if (!_CurCameraScreenMaterial) return;
  _CurCameraScreenMaterial->SetMainTexture(picture);
  // The picture fills the screen quad at its own aspect ratio: what overflows is cut off evenly.
  if (!picture || picture->Width() <= 0 || picture->Height() <= 0 || _OriginalScale.y == 0) return;
  // Reached only with a picture that has a size. One without keeps the previous scale and offset;
  // for the live feed, Update calls again on each playing frame.
  const float w = static_cast<float>(picture->Width()), h = static_cast<float>(picture->Height());
  // The absolute value keeps the aspect positive if the quad's own scale is mirrored.
  const engine::Rect window =
      PPPaintingRenderer::FillWindow(picture->Width(), picture->Height(), std::fabs(_OriginalScale.x / _OriginalScale.y));
  // The pixel window becomes texture fractions: for 1920 x 1080 on a 3:2 quad, 1620 / 1920 =
  // 0.84375 of the width is shown from offset 150 / 1920 = 0.078125.
  _CurCameraScreenMaterial->SetTextureScale("_MainTex", {window.width / w, window.height / h});
  _CurCameraScreenMaterial->SetTextureOffset("_MainTex", {window.x / w, window.y / h});
}

void PPPhotographyRenderer::Update() {
  // After a photo this returns at once, so the store keeps the flips sent for the camera that took
  // it.
  if (!_CameraIsRecording || !_CameraFeedTexture || !_CameraFeedTexture->IsPlaying()) return;
  _FrontCamera = _CurrentDevice < static_cast<int>(_Devices.size()) && _Devices[static_cast<size_t>(_CurrentDevice)].isFrontFacing;
  // The engine's camera pictures come upright: a front camera's is saved mirrored left to right (as a
  // mirror shows the child), a back camera's as captured, and the screen shows each as it is saved.
  Send<PPSaveCameraSettings>(false, _FrontCamera);
  SetScreenScale(_FrontCamera, false);
  ShowLivePicture();
}

// Playing does not by itself start the work in Update, which also needs _CameraIsRecording;
// Refresh sets that on the CameraFeed state and on a reset.
void PPPhotographyRenderer::StartCamera() {
  if (_CameraFeedTexture) _CameraFeedTexture->Play();
  ShowLivePicture();
}

void PPPhotographyRenderer::TakePhoto() {
  if (!_CameraIsRecording || !_CameraFeedTexture) return;
  const int w = _CameraFeedTexture->Width(), h = _CameraFeedTexture->Height();
  auto photo = std::make_shared<engine::Texture2D>(w, h, engine::TextureFormat::RGB24, false);
  // The frame is read before the camera is stopped further down.
  const std::vector<engine::Color32> frame = _CameraFeedTexture->GetPixels32();
  // Pixels are copied only when the frame matches the reported size: 640 x 480 needs exactly
  // 307200 of them.
  if (frame.size() == static_cast<size_t>(w) * static_cast<size_t>(h)) photo->SetPixels32(frame);
  photo->Apply();
  _CapturedTexture = photo;
  ShowOnScreen(photo);
  _CameraFeedTexture->Stop();
  // With this still true, Update could go on treating the screen as live instead of leaving the
  // photo there.
  _CameraIsRecording = false;
  if (_DrawingContainer) _DrawingContainer->SetActive(true);
  // The painter shares the very texture on screen, unmirrored; mirroring is applied to a copy when
  // the picture is saved.
  if (auto* painter = _PaintingRenderer.Get()) painter->Initialize(_BrushPaintAudio.Get(), photo);
}

void PPPhotographyRenderer::Refresh(Flux::EventPtr refreshEvent) {
  PPStore* store = LiveStore();
  if (!store || !refreshEvent) return;
  if (Is<PPCameraAnimFinished>(refreshEvent)) {
    if (_CameraScreen) _CameraScreen->Object().SetActive(true);
    // A picture already in the store is opened for painting with its stored flips, and the camera
    // is not started.
    if (store->PayloadTexture) {
      SetScreenScale(store->CameraHFlip, store->CameraVFlip);
      ShowOnScreen(store->PayloadTexture);
      if (auto* painter = _PaintingRenderer.Get()) painter->Initialize(_BrushPaintAudio.Get(), store->PayloadTexture);
    } else {
      if (!engine::Permissions::HasUserAuthorizedPermission(kCameraPermission))
        engine::Permissions::RequestUserPermission(kCameraPermission);
      StartCamera();
    }
    if (_DrawingContainer) _DrawingContainer->SetActive(true);
  } else if (Is<PPUIStateChanged>(refreshEvent)) {
    if (store->CurrentUIState == PPUIState::CameraFeed) {
      if (_DrawingContainer) _DrawingContainer->SetActive(false);
      _CameraIsRecording = true;
    }
  } else if (Is<PPSavePaint>(refreshEvent)) {
    auto* painter = _PaintingRenderer.Get();
    // The saved message appears only if SavePaint reports success.
    if (painter && painter->SavePaint()) StartCoroutine(VTPaintEngine::SavedMessageTask(_SavedMessage));
  } else if (auto replay = Flux::As<PPReplayDrawing>(refreshEvent)) {
    if (auto* painter = _PaintingRenderer.Get()) painter->ReplayDrawing(replay->Instant, replay->Clear);
  } else if (Is<PPPhotographyTaken>(refreshEvent)) {
    TakePhoto();
  } else if (Is<PPResetDrawing>(refreshEvent)) {
    if (_DrawingContainer) _DrawingContainer->SetActive(false);
    // Set again because TakePhoto cleared it; without it the camera would play but Update would
    // stay idle.
    _CameraIsRecording = true;
    StartCamera();
    if (_DrawingContainer) _DrawingContainer->SetActive(true);
    if (auto* painter = _PaintingRenderer.Get()) painter->Reset();
  } else if (Is<PPSwapCamera>(refreshEvent)) {
    if (_Devices.size() < 2) return;
    // The old camera is stopped before its object is replaced by the other device's.
    if (_CameraFeedTexture) _CameraFeedTexture->Stop();
    // Toggles between the first two devices only; a third one is never chosen.
    _CurrentDevice = _CurrentDevice == 0 ? 1 : 0;
    _CameraFeedTexture = std::make_unique<engine::DeviceCamera>(_Devices[static_cast<size_t>(_CurrentDevice)].name);
    StartCamera();
  }
}

void PPPhotographyRenderer::OnDestroy() {
  if (_CameraIsRecording && _CameraFeedTexture) _CameraFeedTexture->Stop();
  FluxStoreRenderer::OnDestroy();
}

// ---- top bar ----

void PPTopLayerRenderer::Start() {
  FluxStoreRenderer::Start();
  // Wired here and not in Initialize, so that closing works before the camera animation has
  // finished.
  if (auto* close = _CloseBtn.Get()) close->onClick.AddListener([this] { OnCloseClicked(); });
  VTPaintEngine::WidenButtonCells({_LeftGroup.Get(), _MiddleGroup.Get(), _RightGroup.Get()});
}

void PPTopLayerRenderer::Refresh(Flux::EventPtr refreshEvent) {
  PPStore* store = LiveStore();
  if (store && refreshEvent) {
    if (Is<PPColorPicked>(refreshEvent)) {
      if (_ColorPickerImage) _ColorPickerImage->color = store->CurrentColor;
    } else if (Is<PPCameraAnimFinished>(refreshEvent)) {
      Initialize();
    } else if (Is<PPUIStateChanged>(refreshEvent)) {
      // Other states, such as the open pencil box, leave the picker as it is.
      if (store->CurrentUIState == PPUIState::Main) ShowHolder(_ColorPickerButton, true);
      if (store->CurrentUIState == PPUIState::CameraFeed) ShowHolder(_ColorPickerButton, false);
    } else if (Is<PPPhotographyTaken>(refreshEvent) || Is<PPResetDrawing>(refreshEvent)) {
      UpdateButtons();
    } else if (Is<PPStartedReplay>(refreshEvent)) {
      if (_CameraAnimator) _CameraAnimator->SetBool("Play", true);
    } else if (Is<PPEndedReplay>(refreshEvent)) {
      if (_CameraAnimator) _CameraAnimator->SetBool("Play", false);
    }
  }
  // Runs after every refresh, handled above or not, because steps and replays change what may be
  // pressed.
  UpdateInteractivity();
}

void PPTopLayerRenderer::Initialize() {
  UpdateButtons();
  // Initialize runs on each PPCameraAnimFinished. A second round of listeners would make one tap
  // send its action twice.
  if (!m_Wired) {
    m_Wired = true;
    auto wire = [this](const engine::Ref<engine::Button>& button, void (PPTopLayerRenderer::*handler)()) {
      // The handler is captured by value because the listener outlives this call.
      if (button) button->onClick.AddListener([this, handler] { (this->*handler)(); });
    };
    wire(_ScreenshotButton, &PPTopLayerRenderer::OnScreenshotClicked);
    wire(_ResetButton, &PPTopLayerRenderer::OnResetClicked);
    wire(_SwapCameraButton, &PPTopLayerRenderer::OnSwapClicked);
    wire(_ColorPickerButton, &PPTopLayerRenderer::OnColorPickerClicked);
    wire(_PencilButton, &PPTopLayerRenderer::OnPencilClicked);
    wire(_RubberButton, &PPTopLayerRenderer::OnRubberClicked);
    wire(_PlayButton, &PPTopLayerRenderer::OnPlayClicked);
    wire(_NextButton, &PPTopLayerRenderer::OnNextClicked);
    wire(_PrevButton, &PPTopLayerRenderer::OnPreviousClicked);
  }
  if (PPStore* store = LiveStore(); store && _ColorPickerImage) _ColorPickerImage->color = store->CurrentColor;
}

void PPTopLayerRenderer::UpdateButtons() {
  PPStore* store = LiveStore();
  if (!store) return;
  const bool live = store->CurrentUIState == PPUIState::CameraFeed;
  ShowHolder(_ScreenshotButton, live && PPStore::HasCamera());
  ShowHolder(_SwapCameraButton, live && PPStore::CanShowSwap());
  // These belong to painting, the two above to the live camera, so the two groups are never shown
  // together.
  for (auto* button : {&_ResetButton, &_ColorPickerButton, &_PencilButton, &_RubberButton, &_PlayButton, &_NextButton,
                       &_PrevButton})
    ShowHolder(*button, !live);
}

void PPTopLayerRenderer::UpdateInteractivity() {
  PPStore* store = LiveStore();
  if (!store) return;
  // A replay locks every button set here. The close button is not among them and stays usable.
  const bool idle = !store->IsReplaying;
  auto set = [](const engine::Ref<engine::Button>& button, bool on) {
    if (button) button->SetInteractable(on);
  };
  set(_NextButton, store->CanRedoStep() && idle);
  set(_PrevButton, store->CurrentStartingStepIdx() >= 0 && idle);
  set(_PlayButton, store->CanPlay() && idle);
  for (auto* button : {&_ScreenshotButton, &_ColorPickerButton, &_RubberButton, &_PencilButton, &_SwapCameraButton,
                       &_ResetButton})
    set(*button, idle);
}

void PPTopLayerRenderer::Tap() { VTPaintEngine::PlayTap(_TapAudioSource.Get()); }

void PPTopLayerRenderer::OnScreenshotClicked() {
  Tap();
  if (_CameraAnimator) _CameraAnimator->SetTrigger("Snapshot");
  // Both camera buttons vanish at once, without waiting for the store's answer, so a quick second
  // tap finds no shutter.
  ShowHolder(_ScreenshotButton, false);
  ShowHolder(_SwapCameraButton, false);
  Send<PPCameraIconClicked>();
}
void PPTopLayerRenderer::OnResetClicked() {
  Tap();
  Send<PPResetDrawing>();
}
void PPTopLayerRenderer::OnSwapClicked() {
  Tap();
  Send<PPSwapCamera>();
}
void PPTopLayerRenderer::OnColorPickerClicked() {
  Tap();
  Send<PPShowPencilSet>();
}
void PPTopLayerRenderer::OnPencilClicked() {
  Tap();
  Send<PPPencilSelected>();
}
void PPTopLayerRenderer::OnRubberClicked() {
  Tap();
  Send<PPRuberSelected>();
}
void PPTopLayerRenderer::OnPlayClicked() {
  Tap();
  // Sends the defaults: neither instant nor cleared.
  Send<PPReplayDrawing>();
}
void PPTopLayerRenderer::OnNextClicked() {
  Tap();
  if (_CameraAnimator) _CameraAnimator->SetTrigger("HistoryFoward");
  Send<PPNextReplayStep>();
}
void PPTopLayerRenderer::OnPreviousClicked() {
  Tap();
  if (_CameraAnimator) _CameraAnimator->SetTrigger("HistoryBack");
  Send<PPPreviousReplayStep>();
}
void PPTopLayerRenderer::OnCloseClicked() {
  Tap();
  Send<PPCloseContent>();
}

// ---- pencil box ----

void PPPencilSetRenderer::Start() {
  FluxStoreRenderer::Start();
  Setup<PPDispatcher, PPColorPicked, PPClosePencilSet>(*this);
}

// Keeps the box in line with the store: it is open in the ColorPencilSet state and closes on any
// other. A picked colour or a reset closes it even when no store is there.
void PPPencilSetRenderer::Refresh(Flux::EventPtr refreshEvent) {
  PPStore* store = LiveStore();
  if (Is<PPUIStateChanged>(refreshEvent) && store) {
    if (store->CurrentUIState == PPUIState::ColorPencilSet) {
      // The check keeps a repeated state event from showing an open box again.
      if (!IsShown()) Show();
    } else if (IsShown()) {
      Hide(*this);
    }
  } else if (Is<PPColorPicked>(refreshEvent) || Is<PPResetDrawing>(refreshEvent)) {
    // A reset goes back to the live camera: the box closes with it.
    if (IsShown()) Hide(*this);
  }
}

}  // namespace VTPhotographyPaint
