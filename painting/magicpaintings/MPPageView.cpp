/*
 * Turns store events into what the player sees of a page: its instance, the paper sheets that
 * stand in for it while it moves, and the page buttons. Refresh picks the reaction by event type
 * and starts a coroutine for anything that takes time. Each animation puts the page's texture on a
 * sheet, hides or swaps the real page behind it, and sends MPPreventChangeDrawing at its start and
 * MPAllowChangeDrawing near its end. ShowPage sets the current painter, which the event handlers
 * and the animations share and which may be null.
 */
#include "painting/magicpaintings/MPPageView.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/io/Resources.h"
#include "engine/media/drawing/Camera.h"
#include "engine/media/drawing/Material.h"
#include "engine/media/drawing/Mesh.h"
#include "engine/media/images/RenderTexture.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "painting/engine/ui/PaintScreen.h"
#include "painting/magicpaintings/MPPaintingRenderer.h"

namespace VTMagicPaintings {

using Flux::As;
using Flux::Is;

namespace {

// Asks whether the store exists before fetching it, so callers get null and can leave early when
// there is none.
MPStore* LiveStore() { return MPStore::InstanceExists() ? MPStore::Instance() : nullptr; }

template <class A, class... Args>
void Send(Args... args) {
  MPDispatcher::Instance().Dispatch(std::make_shared<A>(args...));
}

// Scale 0 keeps a sheet active but invisible, so its animator can take up a pose before scale 1
// shows it.
void Activate(MPPaperSheetRenderer* sheet, float scale) {
  if (!sheet) return;
  sheet->Object().SetActive(true);
  sheet->GetTransform().SetLocalScale(engine::Vector3(scale, scale, scale));
}

}  // namespace

// ---- camera shot and paper sheet ------------------------------------------------------------------

std::shared_ptr<engine::Texture> MPCameraShot::TakeScreenshot(int width, int height) {
  auto* camera = Object().GetComponent<engine::Camera>();
  // The camera's object is active only for the length of the shot. Each call returns the same
  // texture, so whoever still holds an earlier shot sees the new picture.
  Object().SetActive(true);
  if (!_RenderTexture) _RenderTexture = std::make_shared<engine::RenderTexture>(width, height, 24);
  if (camera) {
    camera->SetAspect(static_cast<float>(width) / static_cast<float>(height));
    camera->targetTexture = _RenderTexture;
    camera->Render();
    // Detaches the texture again, so the camera keeps no target between shots.
    camera->targetTexture = nullptr;
  }
  Object().SetActive(false);
  return _RenderTexture;
}

// Yields once after setting the trigger, which gives the animator a chance to take the pose before
// the caller goes on. The routine keeps only the pointer, so the trigger name must outlive it, as
// the string literals passed below do.
engine::Routine MPPaperSheetRenderer::SetAndWait(const char* trigger) {
  if (auto* animator = _Animator.Get()) animator->SetTrigger(trigger);
  co_yield nullptr;
}

engine::Routine MPPaperSheetRenderer::Center() { return SetAndWait("Center_position"); }
engine::Routine MPPaperSheetRenderer::GoToRight() { return SetAndWait("Right_position"); }
engine::Routine MPPaperSheetRenderer::GoToLeft() { return SetAndWait("Left_position"); }

// Both move triggers are cleared first, so one left over from an earlier move cannot fire after
// this one.
void MPPaperSheetRenderer::MoveLeft() {
  if (auto* animator = _Animator.Get()) {
    animator->ResetTrigger("move_left");
    animator->ResetTrigger("move_right");
    animator->SetTrigger("move_left");
  }
}

void MPPaperSheetRenderer::MoveRight() {
  if (auto* animator = _Animator.Get()) {
    animator->ResetTrigger("move_left");
    animator->ResetTrigger("move_right");
    animator->SetTrigger("move_right");
  }
}

// A bool and not a trigger: the sheet stays in its 3D view state until this is called with false.
void MPPaperSheetRenderer::MoveVertical(bool value) {
  if (auto* animator = _Animator.Get()) {
    animator->ResetTrigger("move_left");
    animator->ResetTrigger("move_right");
    animator->SetBool("3DView", value);
  }
}

void MPPaperSheetRenderer::CaptureDrawingTexture(std::shared_ptr<engine::Texture> texture) {
  auto* sheet = _SheetDeformer.Get();
  if (!sheet) return;
  auto material = sheet->GetMaterial();
  if (!material) return;
  material->SetMainTexture(nullptr);
  if (texture) material->SetMainTexture(std::move(texture));
}

std::shared_ptr<engine::Texture> MPPaperSheetRenderer::SheetTexture() const {
  auto* sheet = const_cast<engine::MeshRenderer*>(_SheetDeformer.Get());
  auto material = sheet ? sheet->GetMaterial() : nullptr;
  return material ? material->mainTexture() : nullptr;
}

void MPPaperSheetRenderer::CaptureCurrentDrawing() {
  if (auto* shot = _CameraShot.Get()) CaptureDrawingTexture(shot->TakeScreenshot(1920, 1080));
}

void MPPaperSheetRenderer::ShowMeshRenderer() {
  if (auto* renderer = _MeshRenderer.Get()) renderer->SetEnabled(true);
}

void MPPaperSheetRenderer::HideMeshRenderer() {
  if (auto* renderer = _MeshRenderer.Get()) renderer->SetEnabled(false);
}

// ---- page view ------------------------------------------------------------------------------------

engine::SceneObject* MPDrawingPageRenderer::CurrentPage() const {
  auto* container = _DrawingContainer.Get();
  if (!container) return nullptr;
  // A page passed to Destroy can still be among the children, so it is skipped; otherwise the
  // leaving page could be taken for the new one.
  for (engine::Transform* child : container->GetTransform().Children())
    if (!child->Object().IsDestroying()) return &child->Object();
  return nullptr;
}

void MPDrawingPageRenderer::Refresh(Flux::EventPtr event) {
  MPStore* store = LiveStore();
  if (!event || !store) return;
  if (Is<MPStoreReady>(event)) {
    // Set before the load is requested, so the flag is in place whenever the loaded event arrives.
    // The first page then appears at once, as there is no leaving page to animate.
    _FirstDrawing = true;
    Send<MPLoadDrawing>(0);
  } else if (auto loaded = As<MPDrawingLoaded>(event)) {
    if (_FirstDrawing) {
      _FirstDrawing = false;
      ShowPage();
    } else {
      StartCoroutine(DoPaperSheetAnimations(loaded->Navigation, false));
    }
  } else if (Is<MPLoadedEmptySheet>(event)) {
    StartCoroutine(DoPaperSheetAnimations(MPSheetNavigation::Forward, false));
  } else if (Is<MPToolChanged>(event)) {
    // A change of tool starts the page afresh: ResetDrawing redraws the page picture and reloads
    // the drawing, which also binds the area map that belongs to the new tool.
    if (auto* painter = _CurrentPaintRenderer.Get()) painter->ResetDrawing();
  } else if (auto changed = As<MPUIStateChanged>(event)) {
    if (store->CurrentUIState == MPUIState::Model3D) {
      auto* painter = _CurrentPaintRenderer.Get();
      // The texture goes to the store before the sheet starts to move; without a painter a null
      // texture is sent.
      Send<MPSaveModel3DTexture>(painter ? painter->DrawingTexture() : nullptr);
      StartCoroutine(DoVerticalMovementUpAnimation());
    } else if (store->CurrentUIState == MPUIState::Main && changed->Previous == MPUIState::Model3D) {
      StartCoroutine(DoVerticalMovementDownAnimation());
    }
  } else if (auto replay = As<MPReplayDrawing>(event)) {
    if (auto* painter = _CurrentPaintRenderer.Get()) painter->ReplayDrawing(replay->Instant, replay->Clear);
  } else if (Is<MPCloseContent>(event)) {
    if (auto* painter = _CurrentPaintRenderer.Get()) painter->Object().SetActive(false);
  } else if (Is<MPSavePaint>(event)) {
    auto* painter = _CurrentPaintRenderer.Get();
    // The saved message appears only when SavePaint reports success.
    if (painter && painter->SavePaint()) StartCoroutine(FadeTextColor());
  }
}

void MPDrawingPageRenderer::ShowPage() {
  MPStore* store = LiveStore();
  auto* container = _DrawingContainer.Get();
  if (!store || !container || !store->CurrentDrawing || !store->CurrentDrawing->Template) {
    engine::Log::Warning("[MPDrawingPageRenderer] The page has no template to show");
    // Clears the reference so that later events find no painter instead of one from an earlier
    // page.
    _CurrentPaintRenderer = nullptr;
    return;
  }
  engine::SceneObject* page = engine::Instantiate(*store->CurrentDrawing->Template,
                                                  store->CurrentDrawing->TemplateName, &container->GetTransform());
  auto* painter = page ? page->GetComponentInChildren<MPPaintingRenderer>(true) : nullptr;
  _CurrentPaintRenderer = painter;
  if (!painter) return;
  painter->LoadDrawing(store->CurrentDrawing, store->Settings);
  painter->SetAudioSources(_BrushPaintAudio.Get(), _BucketPaintAudio.Get());
}

// Swaps pages behind two sheets. Going forward, sheet A carries the leaving page and B the
// arriving one; going back, the roles are exchanged. The real page is absent or hidden while the
// sheets move.
engine::Routine MPDrawingPageRenderer::DoPaperSheetAnimations(MPSheetNavigation navigation, bool) {
  const bool forward = navigation == MPSheetNavigation::Forward;
  MPPaperSheetRenderer* first = forward ? _SheetRendererA.Get() : _SheetRendererB.Get();
  MPPaperSheetRenderer* second = forward ? _SheetRendererB.Get() : _SheetRendererA.Get();
  const char* rig = forward ? "move_left" : "move_right";

  Send<MPPreventChangeDrawing>();
  if (auto* a = _CameraParentAnimator.Get()) a->SetTrigger(rig);
  if (auto* a = _CameraAnimator.Get()) a->SetTrigger(rig);
  Activate(first, 0);
  if (first) co_yield first->Center();

  // The leaving picture must be taken here, before the painter is unloaded and its page destroyed.
  if (first) first->CaptureDrawingTexture(_CurrentPaintRenderer ? _CurrentPaintRenderer->DrawingTexture() : nullptr);
  Activate(first, 1);
  // Passes the canvas to the store's cache while the painter still exists, so that the page can
  // get its painting back later.
  if (auto* painter = _CurrentPaintRenderer.Get()) painter->UnloadDrawing();
  _CurrentPaintRenderer = nullptr;
  if (auto* leaving = CurrentPage()) engine::Destroy(leaving);
  for (auto& object : _ObjectsToHideDuringTransition)
    if (auto* o = object.Get()) o->SetActive(false);
  if (first) forward ? first->MoveLeft() : first->MoveRight();
  co_yield nullptr;

  if (auto* audio = _AudioSource.Get(); audio && _PageMoveClip) audio->PlayOneShot(_PageMoveClip);
  if (second) co_yield second->Center();

  // The new page has to exist before its picture can go onto the second sheet. It is then hidden
  // until the move is over.
  ShowPage();
  Activate(second, 1);
  if (second) second->CaptureDrawingTexture(_CurrentPaintRenderer ? _CurrentPaintRenderer->DrawingTexture() : nullptr);
  if (auto* page = CurrentPage()) page->SetActive(false);
  if (second) {
    // Named, not a conditional expression: g++ 12 destroys a class temporary of a conditional inside
    // co_yield twice.
    engine::Routine move = forward ? second->GoToRight() : second->GoToLeft();
    co_yield move;
  }

  if (second) forward ? second->MoveLeft() : second->MoveRight();
  // Has to cover the sheets' and the camera rig's move; a shorter wait would put the real page
  // back in mid-motion.
  co_yield engine::WaitForSeconds{1.2f};

  // The real page comes back before the sheets go, so there is no gap between them.
  if (auto* page = CurrentPage()) page->SetActive(true);
  if (first) first->Object().SetActive(false);
  if (second) second->Object().SetActive(false);
  for (auto& object : _ObjectsToHideDuringTransition)
    if (auto* o = object.Get()) o->SetActive(true);
  Send<MPAllowChangeDrawing>();
  // Runs last, when the old page is gone and the sheets are off, so what only they used can be
  // released.
  engine::Resources::UnloadUnusedAssets();
}

// Lifts sheet A into the 3D view. Sheet and page are left as they are at the end, the sheet active
// and the page hidden, until the downward animation puts the page back.
engine::Routine MPDrawingPageRenderer::DoVerticalMovementUpAnimation() {
  MPPaperSheetRenderer* sheet = _SheetRendererA.Get();
  Send<MPPreventChangeDrawing>();
  Activate(sheet, 0);
  if (sheet) co_yield sheet->Center();
  if (auto* environment = _Environment.Get()) environment->SetActive(false);
  if (sheet) sheet->CaptureDrawingTexture(_CurrentPaintRenderer ? _CurrentPaintRenderer->DrawingTexture() : nullptr);
  Activate(sheet, 1);
  if (auto* page = CurrentPage()) page->SetActive(false);
  co_yield nullptr;
  if (sheet) sheet->MoveVertical(true);
  co_yield engine::WaitForSeconds{1.7f};
  Send<MPAllowChangeDrawing>();
  engine::Resources::UnloadUnusedAssets();
}

engine::Routine MPDrawingPageRenderer::DoVerticalMovementDownAnimation() {
  MPPaperSheetRenderer* sheet = _SheetRendererA.Get();
  Send<MPPreventChangeDrawing>();
  Activate(sheet, 0);
  if (sheet) sheet->CaptureDrawingTexture(_CurrentPaintRenderer ? _CurrentPaintRenderer->DrawingTexture() : nullptr);
  Activate(sheet, 1);
  co_yield engine::WaitForSeconds{0.2f};
  if (sheet) sheet->MoveVertical(false);
  co_yield engine::WaitForSeconds{3.7f};
  if (auto* page = CurrentPage()) page->SetActive(true);
  if (sheet) sheet->Object().SetActive(false);
  Send<MPAllowChangeDrawing>();
  engine::Resources::UnloadUnusedAssets();
}

engine::Routine MPDrawingPageRenderer::FadeTextColor() { return VTPaintEngine::SavedMessageTask(_SavedMessage); }

void MPDrawingPageRenderer::OnDestroy() {
  if (auto* painter = _CurrentPaintRenderer.Get()) {
    // The painter's parent may have been switched off by an animation, so it is made active before
    // the base class cleans up.
    if (auto* parent = painter->GetTransform().Parent()) parent->Object().SetActive(true);
  }
  FluxStoreRenderer::OnDestroy();
}

// ---- middle layer ---------------------------------------------------------------------------------

void MPMiddleLayerRenderer::Refresh(Flux::EventPtr event) {
  MPStore* store = LiveStore();
  if (!store) return;
  if (Is<MPStoreReady>(event)) {
    // With a single page there is nowhere to go, so the buttons are hidden and get no listeners.
    if (store->PageCount() < 2) {
      if (auto* root = _MiddleLayerRoot.Get()) root->SetActive(false);
    } else {
      if (auto* b = _PreviousDrawingButton.Get()) b->onClick.AddListener([this] { OnPreviousButtonClicked(); });
      if (auto* b = _NextDrawingButton.Get()) b->onClick.AddListener([this] { OnNextButtonClicked(); });
    }
  } else if (auto changed = As<MPUIStateChanged>(event)) {
    if (store->CurrentUIState == MPUIState::Model3D) {
      if (auto* root = _MiddleLayerRoot.Get()) root->SetActive(false);
    } else if (store->CurrentUIState == MPUIState::Main && changed->Previous == MPUIState::Model3D) {
      StartCoroutine(ShowButtons(3));
    }
  }
  // Runs after whichever branch was taken, so every event brings the buttons in line with the
  // replay state.
  if (auto* b = _PreviousDrawingButton.Get()) b->SetInteractable(!store->IsReplaying);
  if (auto* b = _NextDrawingButton.Get()) b->SetInteractable(!store->IsReplaying);
}

engine::Routine MPMiddleLayerRenderer::ShowButtons(float delay) {
  MPStore* store = LiveStore();
  // Repeats the page count test, since showing the root here would bring back buttons that were
  // hidden for a single page.
  if (!store || store->PageCount() <= 1) co_return;
  co_yield engine::WaitForSeconds{delay};
  if (auto* root = _MiddleLayerRoot.Get()) root->SetActive(true);
}

void MPMiddleLayerRenderer::OnPreviousButtonClicked() {
  VTPaintEngine::PlayTap(_TapAudioSource.Get());
  // The tap sound plays even when the store accepts no actions; only the page change is held back.
  if (MPStore* store = LiveStore(); store && store->CanExecuteActions) Send<MPGallerySelectPrevDrawing>();
}

void MPMiddleLayerRenderer::OnNextButtonClicked() {
  VTPaintEngine::PlayTap(_TapAudioSource.Get());
  if (MPStore* store = LiveStore(); store && store->CanExecuteActions) Send<MPGallerySelectNextDrawing>();
}

}  // namespace VTMagicPaintings
